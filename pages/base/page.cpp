#include "page.h"

#include "devicetables.h"
#include "errors.h"
#include "pendingchanges.h"
#include "snmprequest.h"
#include "secretfield.h"
#include "mainwindowaccess.h"
#include "pagelayout.h"
#include "pagelog.h"
#include "pagetexts.h"
#include "prompter.h"
#include "request2edits.h"
#include "statustarget.h"
#include "syncwait.h"
#include "valueconversion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

struct QxPage::Owned {
  std::unique_ptr<QxSNMPRequest2Edits> binding;
  bool guardsApply = true;
  bool readWithPage = true;
  bool rereadAfterWrite = true;
  bool command = false;
  bool lastReadFailed = false;
  bool inPageRead = false;  // a read of readPage() is out
  bool waiting = false;     // read() or write() waits for its answer
  // A request sent with sendRead / sendWrite is out, and its completion.
  bool awaiting = false;
  bool awaitingWrite = false;
  Done done;
};

namespace {

QxSNMPError nothingSent(int code, const QString& message)
{
  QxSNMPError result;
  result.Code = code;
  result.Message = message;
  return result;
}

// The control a declaration names, of the kind it binds; a page that declares
// a control it does not have fails when it is built, not at its first read.
template <class Control>
Control* declaredControl(const QWidget& page, const char* name, const char* kind)
{
  auto* control = qobject_cast<Control*>(page.findChild<QWidget*>(QLatin1String(name)));
  if (!control)
    throw QxException(QX_ERR_UNKNOWN, QStringLiteral("no %1 %2 on the page").arg(QLatin1String(kind), QLatin1String(name)));
  return control;
}

}  // namespace

// ---- busy holds -----------------------------------------------------------------

QxPage::BusyHold& QxPage::BusyHold::operator=(BusyHold&& other) noexcept
{
  if (this != &other) {
    release();
    page_ = std::exchange(other.page_, nullptr);
  }
  return *this;
}

void QxPage::BusyHold::release()
{
  if (QxPage* page = std::exchange(page_, nullptr).data()) {
    --page->holds_;
    page->updateBusy();
  }
}

QxPage::BusyHold QxPage::holdBusy(const QString& why)
{
  ++holds_;
  holdReason_ = why;
  updateBusy();
  return BusyHold(this);
}

// ---- construction and opening ---------------------------------------------------

QxPage::QxPage(QWidget* parent) : QDialog(parent)
{
  // The page's reads start once the page is built, from the event loop.
  QMetaObject::invokeMethod(this, &QxPage::startOpening, Qt::QueuedConnection);
}

QxPage::~QxPage()
{
  if (!closing_)
    stopTimers();
  releaseBindings();
}

void QxPage::setUpPage(QStatusBar* statusBar, std::vector<QWidget*> writingControls)
{
  makeSecretFields();
  statusBar_ = statusBar;
  writingControls_.assign(writingControls.begin(), writingControls.end());
  updateWritingControls();
  qap::onTabChange(this, [this] {
    if (shown_)
      refitWindow();
  });
}

void QxPage::setIdleControls(std::vector<QWidget*> controls)
{
  idleControls_.assign(controls.begin(), controls.end());
  updateBusy();
}

void QxPage::hideControls(std::initializer_list<QWidget*> controls)
{
  for (QWidget* control : controls)
    control->hide();
}

void QxPage::startOpening()
{
  if (closing_ || opened_)
    return;
  opened_ = true;
  guarded("opening", [this] { opening(); });
  updateBusy();
}

// ---- declared bindings ------------------------------------------------------------

QxSNMPRequest2Edits& QxPage::declare(const qap::BindingSettings& settings)
{
  return declare<QxSNMPRequest2Edits>(settings);
}

void QxPage::adopt(std::unique_ptr<QxSNMPRequest2Edits> binding, const qap::BindingSettings& settings)
{
  QxSNMPRequest& request = binding->Request;
  const qap::BindingSettings& s = settings;
  if (s.band_)
    request.Vars.Assign(qap::bandList(s.table_, *s.band_, s.itemType_, s.keyCount_));
  else if (!s.instances_.isEmpty())
    request.Vars.Assign(qap::instanceList(s.table_, s.instances_, s.itemType_, s.keyCount_));
  else
    request.Vars.Assign(QxSNMPVarList(s.table_, s.itemType_, s.keyCount_));
  if (!s.name_.isEmpty())
    request.Vars.Name = s.name_;
  binding->Asynchronous = s.asynchronous_;
  // A command is sent once, so that a lost answer cannot run it twice.
  // Plain values are sent again when a datagram is lost: each attempt waits
  // as long as the device's round trip suggests, or, where the device needs
  // long to answer, the declared time-out is shared among the attempts, so
  // that a silent device costs the declared time-out once.
  request.Retries = s.command_ ? 0 : QxSNMPRequest::kAdaptiveRetries;
  request.AdaptiveTimeout = !s.command_ && s.timeout_.count() == 0;
  if (s.timeout_.count() > 0)
    request.Timeout = qap::snmpTimeout(s.timeout_ / (1 + request.Retries));
  // The page reads its bindings together; one it waits for elsewhere shows
  // what a failed read left, as a waiting read does.
  request.StoreFailedAnswers = !s.asynchronous_;
  binding->SetStatusTarget(s.statusTarget_);
  // A time-out stops every later request of this opening, not only reads
  // (unless the page keeps polling).
  request.Enabled = !silent_ || afterTimeout_ == AfterTimeout::KeepPolling;
  try {
    bindControls(*binding, settings);
  } catch (const QxException& error) {
    // A declaration names its controls and formats once, in the code: a
    // fault here is the page's own and shows at once in every test.
    qFatal("%s: binding %s: %s", qPrintable(objectName()), qPrintable(request.Vars.Name),
           qPrintable(error.message()));
  }

  QxSNMPRequest2Edits* const edits = binding.get();
  if (s.table_ == qap::SaveTable || s.savesConfiguration_) {
    // Saved, discarded or restored, the device has no unsaved changes left.
    request.OnWriteAccepted = [](const std::vector<QxSNMPWrittenValue>&) { qap::PendingChanges::instance().clear(); };
  } else if (!s.command_) {
    request.OnWriteAccepted = [this, edits](const std::vector<QxSNMPWrittenValue>& written) {
      recordAccepted(*edits, written);
    };
  }

  // Edits the person made on any control of the binding.
  connect(edits, &QxSNMPRequest2Edits::edited, this, [this] { edited_ = true; });

  QxSNMPRequest2Controls* const raw = binding.get();
  connect(raw, &QxSNMPRequest2Controls::readFinished, this,
          [this, raw](const QxSNMPError& result) { finished(raw, false, result); });
  connect(raw, &QxSNMPRequest2Controls::writeFinished, this,
          [this, raw](const QxSNMPError& result) { finished(raw, true, result); });
  Owned owned;
  owned.binding = std::move(binding);
  owned.guardsApply = s.guardsApply_;
  owned.readWithPage = s.readWithPage_;
  owned.rereadAfterWrite = s.rereadAfterWrite_;
  owned.command = s.command_;
  bindings_.push_back(std::move(owned));
}

void QxPage::bindControls(QxSNMPRequest2Edits& binding, const qap::BindingSettings& settings)
{
  const int bandOffset = settings.bothBands_ ? qap::columnCount(settings.table_) : 0;
  // A secret never appears in the request trace.
  const auto bindSecrecy = [&binding](int var, QWidget* control) {
    if (qap::isSecretField(control))
      binding.Request.Vars.Item(var).Secret = true;
  };
  const auto bindOne = [&](const qap::ControlDeclaration& c, int var, const char* name) {
    switch (c.kind) {
    case qap::ControlDeclaration::Kind::Control: {
      QWidget* control = declaredControl<QWidget>(*this, name, "control");
      binding.BindControl(var, control);
      bindSecrecy(var, control);
      break;
    }
    case qap::ControlDeclaration::Kind::Edit: {
      auto* edit = declaredControl<QLineEdit>(*this, name, "edit");
      const int record = binding.BindEdit(var, c.format, {edit});
      binding.Bindings[static_cast<size_t>(record)]->EmptyMeans = c.emptyMeans;
      bindSecrecy(var, edit);
      break;
    }
    case qap::ControlDeclaration::Kind::List:
      binding.BindListView(declaredControl<QTreeWidget>(*this, name, "list view"), c.enableOnSelect);
      break;
    }
  };
  for (const qap::ControlDeclaration& c : settings.controls_) {
    bindOne(c, c.var, c.name);
    if (c.bandGName)
      bindOne(c, c.var + bandOffset, c.bandGName);
  }
}

QxPage::Owned* QxPage::ownedOf(const QxSNMPRequest2Controls* binding)
{
  for (Owned& owned : bindings_)
    if (owned.binding.get() == binding)
      return &owned;
  return nullptr;
}

void QxPage::setRequestsEnabled(bool enabled)
{
  for (Owned& owned : bindings_)
    owned.binding->Request.Enabled = enabled;
}

void QxPage::detachCompletions()
{
  for (Owned& owned : bindings_) {
    owned.binding->disconnect(this);
    owned.awaiting = false;
    owned.done = nullptr;
  }
}

void QxPage::releaseBindings()
{
  // Nothing of the page may run while a binding waits for its answers.
  detachCompletions();
  setRequestsEnabled(false);
  // Nothing the page sent is awaited any more.
  outstanding_ = 0;
  pageReads_ = 0;
  readingPage_ = false;
  while (!bindings_.empty()) {
    std::unique_ptr<QxSNMPRequest2Edits> last = std::move(bindings_.back().binding);
    bindings_.pop_back();
    last.reset();
  }
}

// ---- reading ------------------------------------------------------------------------

void QxPage::readPage()
{
  if (closing_)
    return;
  readingPage_ = true;
  updateBusy();
  // The reads do not depend on each other: they go out together, and what
  // depends on their values waits for afterReads().
  for (Owned& owned : bindings_) {
    if (!owned.readWithPage)
      continue;
    QxSNMPRequest2Edits& binding = *owned.binding;
    if (!binding.Request.Enabled)
      continue;
    // A read still out brings the values as well.
    if (!binding.Busy) {
      const bool asynchronous = binding.Asynchronous;
      binding.Asynchronous = true;
      guarded("read", [&binding] { binding.Refresh(); });
      binding.Asynchronous = asynchronous;
    }
    if (binding.Busy && !owned.inPageRead) {
      owned.inPageRead = true;
      ++pageReads_;
    }
  }
  if (pageReads_ == 0)
    finishPageRead();
}

bool QxPage::refreshPage()
{
  if (!mayDiscardEdits())
    return false;
  resumeReads();
  readPage();
  return true;
}

bool QxPage::mayDiscardEdits()
{
  if (!edited_)
    return true;
  if (!confirm(qap::texts::DiscardEdits))
    return false;
  edited_ = false;
  return true;
}

void QxPage::finishPageRead()
{
  if (!readingPage_)
    return;
  readingPage_ = false;
  // The fields show the device's values again.
  edited_ = false;
  editedAtWrite_ = false;
  guarded("after the reads", [this] { afterReads(); });
  guarded("page rules", [this] { pageRules(); });
  updateBusy();
}

void QxPage::noteRead(Owned& owned, const QxSNMPError& result)
{
  const bool failed = result.Code != QX_OK;
  owned.lastReadFailed = failed;
  if (result.Code == QX_ERR_TIMEOUT && afterTimeout_ == AfterTimeout::KeepPolling) {
    // noteAnswer() has taken the silence in; writing waits for a good read.
    awaitingGoodRead_ = true;
  } else if (result.Code == QX_ERR_TIMEOUT) {
    if (!silent_)
      qCWarning(lcPageBase).noquote() << objectName() << "the device did not answer; no further reads";
    silent_ = true;
    awaitingGoodRead_ = true;
    setRequestsEnabled(false);
    abandonOutstanding(owned);
    showStatus(silentText());
  } else if (!failed) {
    awaitingGoodRead_ = false;
  } else if (owned.guardsApply && readFailure_ == ReadFailure::DisableApply) {
    qCDebug(lcPageBase).noquote() << objectName() << "read failed:" << result.Message;
    showStatus(FormatStatusLine(0, result.Message, owned.binding->Request.Vars.Name, QTime::currentTime()));
  }
}

void QxPage::abandonOutstanding(const Owned& timedOut)
{
  // One time-out an opening: the page's other requests to the silent
  // device are not waited for (their answers are dropped), so the page
  // settles at once instead of after the longest of their time-outs.
  QxSNMPError silent;
  silent.Code = QX_ERR_TIMEOUT;
  silent.Message = silentText();
  std::vector<Done> completions;
  for (Owned& owned : bindings_) {
    if (&owned == &timedOut || owned.waiting || !owned.binding->Busy)
      continue;
    owned.binding->Abandon();
    owned.lastReadFailed = true;
    if (owned.inPageRead) {
      owned.inPageRead = false;
      --pageReads_;
    }
    if (owned.awaiting) {
      owned.awaiting = false;
      --outstanding_;
      if (owned.done)
        completions.push_back(std::exchange(owned.done, nullptr));
    }
  }
  for (const Done& done : completions)
    guarded("completion", [&done, &silent] { done({true, silent}); });
  if (readingPage_ && pageReads_ == 0 && !timedOut.inPageRead)
    finishPageRead();
}

void QxPage::noteAnswer(const QxSNMPError& result)
{
  if (result.Code == QX_ERR_TIMEOUT) {
    if (!silent_)
      qCWarning(lcPageBase).noquote() << objectName() << "the device did not answer; polling on at a slower pace";
    silent_ = true;
    showStatus(silentText());
    return;
  }
  if (!silent_)
    return;
  silent_ = false;
  qCInfo(lcPageBase).noquote() << objectName() << "the device answers again";
  if (statusText() == silentText())
    showStatus({});
}

QString QxPage::silentText() const
{
  if (!silentText_.isEmpty())
    return silentText_;
  return writingControls_.empty() ? qap::texts::DeviceSilentReadOnly : qap::texts::DeviceSilent;
}

void QxPage::finished(QxSNMPRequest2Controls* binding, bool write, const QxSNMPError& result)
{
  if (closing_)
    return;
  Owned* owned = ownedOf(binding);
  if (!owned)
    return;
  // Any answer, to a read or a write, tells whether the device is there.
  if (afterTimeout_ == AfterTimeout::KeepPolling)
    noteAnswer(result);
  if (!write)
    noteRead(*owned, result);
  else if (!owned->command)
    edited_ = result.Code == QX_OK ? false : editedAtWrite_ || edited_;
  if (owned->awaiting && owned->awaitingWrite == write) {
    owned->awaiting = false;
    const Done done = std::exchange(owned->done, nullptr);
    --outstanding_;
    if (done)
      guarded("completion", [&done, &result] { done({true, result}); });
  }
  if (!write) {
    // The page's own completion may have closed it.
    if (closing_)
      return;
    owned = ownedOf(binding);
    if (owned && owned->inPageRead) {
      owned->inPageRead = false;
      // A binding the page waits for shows what a failed read left in its
      // variables ("(NULL)" where no value came), as its waiting read does.
      if (result.Code != QX_OK && !owned->binding->Asynchronous && !owned->binding->Request.Vars.IsTable())
        guarded("failed read", [owned] { owned->binding->FillControls(); });
      if (--pageReads_ == 0)
        finishPageRead();
    }
    guarded("page rules", [this] { pageRules(); });
  }
  updateBusy();
}

bool QxPage::readsAllowWriting() const
{
  if (silent_ || awaitingGoodRead_)
    return false;
  if (readFailure_ == ReadFailure::KeepApply)
    return true;
  for (const Owned& owned : bindings_)
    if (owned.guardsApply && owned.lastReadFailed)
      return false;
  return true;
}

void QxPage::resumeReads()
{
  // A page that keeps polling never stopped; its silence ends with an answer.
  if (!silent_ || closing_ || afterTimeout_ == AfterTimeout::KeepPolling)
    return;
  silent_ = false;
  setRequestsEnabled(true);
  updateWritingControls();
}

// ---- requests -------------------------------------------------------------------------

void QxPage::reportRaised(const char* context, const QxException& error)
{
  qCWarning(lcPageBase).noquote() << objectName() << context << error.message();
  showStatus(error.message());
}

bool QxPage::waitFor(QxSNMPRequest2Edits& binding, bool write, const qap::Only& only, const qap::Values& values)
{
  if (closing_ || !binding.Request.Enabled)
    return false;
  Owned* owned = ownedOf(&binding);
  if (owned)
    owned->waiting = true;
  const bool asynchronous = binding.Asynchronous;
  binding.Asynchronous = false;
  bool ok = false;
  if (write)
    editedAtWrite_ = editedAtWrite_ || edited_;
  try {
    if (write) {
      const QStringList texts = values.texts;
      ok = binding.Apply(owned ? owned->rereadAfterWrite : true, true, only.selection(),
                         values.isEmpty() ? nullptr : &texts);
    } else {
      ok = binding.Refresh();
    }
  } catch (const QxException& error) {
    reportRaised(write ? "write" : "read", error);
    ok = false;
  }
  binding.Asynchronous = asynchronous;
  if ((owned = ownedOf(&binding)))
    owned->waiting = false;
  return ok;
}

bool QxPage::read(QxSNMPRequest2Edits& binding)
{
  return waitFor(binding, false, {}, {});
}

bool QxPage::write(QxSNMPRequest2Edits& binding, const qap::Only& only, const qap::Values& values)
{
  return waitFor(binding, true, only, values);
}

void QxPage::sendRead(QxSNMPRequest2Edits& binding, Done done)
{
  startRequest(binding, false, {}, {}, std::move(done));
}

void QxPage::sendWrite(QxSNMPRequest2Edits& binding, const qap::Only& only, const qap::Values& values, Done done)
{
  startRequest(binding, true, only, values, std::move(done));
}

void QxPage::startRequest(QxSNMPRequest2Edits& binding, bool write, const qap::Only& only,
                          const qap::Values& values, Done done)
{
  const auto notSent = [&done](const QxSNMPError& why) {
    if (done)
      done({false, why});
  };
  Owned* owned = ownedOf(&binding);
  if (closing_ || !owned)
    return;
  if (!binding.Request.Enabled)
    return notSent(nothingSent(QX_ERR_TIMEOUT, silentText()));
  if (binding.Busy || owned->awaiting)
    return notSent(nothingSent(QX_ERR_UNKNOWN, QStringLiteral("The last request is still out.")));

  owned->awaiting = true;
  owned->awaitingWrite = write;
  if (write)
    editedAtWrite_ = editedAtWrite_ || edited_;
  owned->done = std::move(done);
  ++outstanding_;
  updateBusy();
  const bool asynchronous = binding.Asynchronous;
  binding.Asynchronous = true;
  QString raised;
  try {
    if (write) {
      const QStringList texts = values.texts;
      binding.Apply(owned->rereadAfterWrite, true, only.selection(), values.isEmpty() ? nullptr : &texts);
    } else {
      binding.Refresh();
    }
  } catch (const QxException& error) {
    reportRaised(write ? "send write" : "send read", error);
    raised = error.message();
  }
  binding.Asynchronous = asynchronous;
  // Still waiting, but nothing is out: the request could not be built, or
  // it was not sent. No answer will come.
  owned = ownedOf(&binding);
  if (owned && owned->awaiting && !binding.Busy) {
    owned->awaiting = false;
    const Done pending = std::exchange(owned->done, nullptr);
    --outstanding_;
    updateBusy();
    if (pending)
      pending({false, nothingSent(QX_ERR_UNKNOWN, raised.isEmpty() ? silentText() : raised)});
  }
}

// ---- busy and writing controls ----------------------------------------------------------

bool QxPage::busy() const
{
  if (outstanding_ > 0 || pageReads_ > 0 || readingPage_ || holds_ > 0)
    return true;
  for (const Owned& owned : bindings_)
    if (owned.binding->Busy)
      return true;
  return false;
}

bool QxPage::settled() const
{
  return opened_ && !busy();
}

void QxPage::updateBusy()
{
  if (closing_)
    return;
  const bool now = busy();
  updateWritingControls();
  for (const QPointer<QWidget>& control : idleControls_)
    if (control)
      control->setEnabled(!now);
  if (now != wasBusy_) {
    wasBusy_ = now;
    busyChanged(now);
  }
}

void QxPage::updateWritingControls()
{
  const bool enabled = applyWanted_ && readsAllowWriting() && !busy();
  for (const QPointer<QWidget>& control : writingControls_)
    if (control)
      control->setEnabled(enabled);
}

void QxPage::setApplyEnabled(bool enabled)
{
  applyWanted_ = enabled;
  updateWritingControls();
}

// ---- errors, status and message boxes ----------------------------------------

bool QxPage::guarded(const char* context, const std::function<void()>& operation)
{
  try {
    operation();
    return true;
  } catch (const QxException& e) {
    reportRaised(context, e);
    return false;
  }
}

QLabel* QxPage::statusPanel() const
{
  return StatusPanel(statusBar_, 0);
}

void QxPage::showStatus(const QString& text)
{
  if (QLabel* panel = statusPanel())
    panel->setText(text);
}

QString QxPage::statusText() const
{
  const QLabel* panel = statusPanel();
  return panel ? panel->text() : QString();
}

bool QxPage::refuse(QWidget* field, const QString& message, int actions, const QString& caption)
{
  QxPrompter::Current().Message(this, caption, message, QxPrompter::Buttons::Ok, QxPrompter::Icon::Warning);
  if (field && (actions & ClearField)) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
      edit->clear();
  }
  if (field && (actions & FocusField))
    field->setFocus();
  return false;
}

void QxPage::warn(const QString& message, const QString& caption)
{
  QxPrompter::Current().Message(this, caption, message, QxPrompter::Buttons::Ok, QxPrompter::Icon::Warning);
}

bool QxPage::confirm(const QString& message, const QString& caption)
{
  return QxPrompter::Current().Message(this, caption, message, QxPrompter::Buttons::OkCancel,
                                       QxPrompter::Icon::Warning)
         == QxPrompter::Button::Ok;
}

bool QxPage::checkDeviceText(QWidget* field, const QString& text, int maxBytes, const QString& lengthMessage,
                             const QString& caption)
{
  if (!IsByteText(text))
    return refuse(field, qap::texts::NotByteText, FocusField, caption);
  if (maxBytes >= 0 && text.size() > maxBytes)
    return refuse(field, lengthMessage, FocusField, caption);
  return true;
}

// ---- closing -------------------------------------------------------------------

void QxPage::done(int result)
{
  if (closing_)
    return;
  // In the middle of the page's own step (a request it waits for): the page
  // stays; it may be closed again once the step is over.
  if (QxSyncWait::holding(this))
    return refuseClose(qap::texts::WaitingForAnswer);
  if (!closeQuery())
    return;
  if (holds_ > 0)
    return refuseClose(holdReason_);
  if (closeRule_ == CloseRule::RefuseWhileBusy && busy())
    return refuseClose(qap::texts::WaitingForAnswer);
  if (!mayDiscardEdits())
    return;
  finishClose(result);
}

void QxPage::refuseClose(const QString& why)
{
  qCDebug(lcPageBase).noquote() << objectName() << "close refused:" << why;
  showStatus(qap::texts::cannotClose(why));
}

void QxPage::finishClose(int result)
{
  closing_ = true;
  stopTimers();
  detachCompletions();
  setRequestsEnabled(false);
  QDialog::done(result);
  releaseBindings();
}

void QxPage::stopTimers()
{
  for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
    timer->stop();
}

// ---- size and place ------------------------------------------------------------

void QxPage::setVisible(bool visible)
{
  // The page's constructor has hidden what it keeps hidden: the fields go
  // into their scroll area before anything of the page shows.
  if (visible && !shown_)
    qap::scrollPageBody(this);
  QDialog::setVisible(visible);
}

void QxPage::showEvent(QShowEvent* event)
{
  if (!shown_) {
    shown_ = true;
    setFixedSize(qap::fitToScreen(this, size().expandedTo(sizeHint())));
    qap::centreOnMainWindow(this);
  }
  QDialog::showEvent(event);
}

void QxPage::refitWindow()
{
  qap::invalidateLayouts(this);
  if (layout())
    layout()->activate();
  setFixedSize(qap::fitToScreen(this, sizeHint()));
  qap::keepOnScreen(this);
}

// ---- edits not applied, accepted writes, secrets ----------------------------------

QString QxPage::settingName(const QxSNMPRequest2Edits& binding, int var) const
{
  const QWidget* control = nullptr;
  for (const auto& record : binding.Bindings) {
    if (record->VarIndex != var)
      continue;
    for (const QPointer<QWidget>& c : record->Controls)
      if (c) {
        control = c;
        break;
      }
    if (control)
      break;
  }
  const auto clean = [](QString text) {
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
      text.chop(1);
    return text.trimmed();
  };
  QString name;
  if (control) {
    for (const QLabel* label : findChildren<QLabel*>())
      if (label->buddy() == control && !clean(label->text()).isEmpty()) {
        name = clean(label->text());
        break;
      }
    if (name.isEmpty() && !control->accessibleName().isEmpty())
      name = clean(control->accessibleName());
    if (name.isEmpty())
      if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        name = clean(button->text());
    // The same label on each band's tab: the tab tells them apart.
    for (const QTabWidget* tabs : findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(control) && !name.isEmpty())
          name = clean(tabs->tabText(i)) + QStringLiteral(": ") + name;
  }
  if (name.isEmpty())
    name = binding.Request.Vars.Item(var).Name;
  return name;
}

void QxPage::recordAccepted(const QxSNMPRequest2Edits& binding, const std::vector<QxSNMPWrittenValue>& written)
{
  const QxSNMPVarList& vars = binding.Request.Vars;
  for (const QxSNMPWrittenValue& value : written) {
    if (value.index < 0 || value.index >= vars.Count())
      continue;
    const QxSNMPVar& var = vars.Item(value.index);
    // A value written back as it was read is no change (a secret always counts).
    if (value.beforeKnown && !var.Secret && value.before == value.value)
      continue;
    qap::PendingChange change;
    change.page = windowTitle();
    change.setting = settingName(binding, value.index);
    change.before = value.beforeKnown ? value.before : QString();
    change.after = value.value;
    change.secret = var.Secret;
    change.key = QLatin1String(metaObject()->className()) + QLatin1Char('|') + value.oid;
    qap::PendingChanges::instance().record(std::move(change));
  }
}

void QxPage::makeSecretFields()
{
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    if (edit->echoMode() != QLineEdit::Normal)
      qap::makeSecretField(edit);
}
