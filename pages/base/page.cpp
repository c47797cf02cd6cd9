#include "page.h"

#include "errors.h"
#include "mainwindowaccess.h"
#include "pagelog.h"
#include "pagetexts.h"
#include "prompter.h"
#include "request2edits.h"
#include "statustarget.h"
#include "valueconversion.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QTime>

struct QxPage::Owned {
  std::unique_ptr<QxSNMPRequest2Edits> binding;
  bool guardsApply = true;
  bool lastReadFailed = false;
};

QxPage::QxPage(QWidget* parent) : QDialog(parent) {}

QxPage::~QxPage()
{
  if (!closing_) {
    stopTimers();
    detachHandlers();
  }
  releaseBindings();
}

void QxPage::setUpPage(QStatusBar* statusBar, std::vector<QWidget*> writingControls)
{
  statusBar_ = statusBar;
  writingControls_.assign(writingControls.begin(), writingControls.end());
  updateWritingControls();
}

// ---- bindings ----------------------------------------------------------------

QxSNMPRequest2Edits& QxPage::addBinding(const qap::BindingSettings& settings)
{
  return addBinding<QxSNMPRequest2Edits>(settings);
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
  if (s.timeout_.count() > 0)
    request.Timeout = qap::snmpTimeout(s.timeout_);
  request.Retries = s.command_ ? 0 : s.retries_;
  binding->SetStatusTarget(s.statusTarget_);
  // A time-out stops every later request of this opening, not only reads.
  request.Enabled = !silent_;

  QxSNMPRequest2Controls* const raw = binding.get();
  connect(raw, &QxSNMPRequest2Controls::readFinished, this,
          [this, raw](const QxSNMPError& result) { readFinished(raw, result); });
  bindings_.push_back({std::move(binding), settings.guardsApply_});
}

bool QxPage::anyBindingBusy() const
{
  for (const Owned& owned : bindings_)
    if (owned.binding->Busy)
      return true;
  return false;
}

void QxPage::setRequestsEnabled(bool enabled)
{
  for (Owned& owned : bindings_)
    owned.binding->Request.Enabled = enabled;
}

void QxPage::detachHandlers()
{
  for (Owned& owned : bindings_) {
    QxSNMPRequest2Edits& b = *owned.binding;
    b.disconnect(this);
    b.OnReadDone = nullptr;
    b.OnWriteDone = nullptr;
    b.OnBeforeRead = nullptr;
    b.OnBeforeWrite = nullptr;
    b.OnAfterRead = nullptr;
    b.OnAfterWrite = nullptr;
    b.OnListSelect = nullptr;
    b.Request.OnResult = nullptr;
  }
}

void QxPage::releaseBindings()
{
  // Nothing of the page may run while a binding waits for its answers.
  detachHandlers();
  setRequestsEnabled(false);
  while (!bindings_.empty()) {
    std::unique_ptr<QxSNMPRequest2Edits> last = std::move(bindings_.back().binding);
    bindings_.pop_back();
    last.reset();
  }
}

// ---- reads and writing controls ------------------------------------------------

void QxPage::readFinished(QxSNMPRequest2Controls* binding, const QxSNMPError& result)
{
  if (closing_)
    return;
  const bool failed = result.Code != QX_OK;
  bool guardsApply = false;
  for (Owned& owned : bindings_) {
    if (owned.binding.get() == binding) {
      owned.lastReadFailed = failed;
      guardsApply = owned.guardsApply;
    }
  }
  if (result.Code == QX_ERR_TIMEOUT) {
    if (!silent_)
      qCWarning(lcPageBase).noquote() << objectName() << "the device did not answer; no further reads";
    silent_ = true;
    awaitingGoodRead_ = true;
    setRequestsEnabled(false);
    showStatus(qap::texts::DeviceSilent);
  } else if (!failed) {
    awaitingGoodRead_ = false;
  } else if (guardsApply && readFailure_ == ReadFailure::DisableApply) {
    qCDebug(lcPageBase).noquote() << objectName() << "read failed:" << result.Message;
    showStatus(FormatStatusLine(0, result.Message, binding->Request.Vars.Name, QTime::currentTime()));
  }
  updateWritingControls();
  guarded("page rules", [this] { pageRules(); });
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

void QxPage::updateWritingControls()
{
  const bool enabled = applyWanted_ && readsAllowWriting();
  for (const QPointer<QWidget>& control : writingControls_)
    if (control)
      control->setEnabled(enabled);
}

void QxPage::setApplyEnabled(bool enabled)
{
  applyWanted_ = enabled;
  updateWritingControls();
}

void QxPage::resumeReads()
{
  if (!silent_ || closing_)
    return;
  silent_ = false;
  setRequestsEnabled(true);
  updateWritingControls();
}

// ---- errors, status and message boxes ----------------------------------------

bool QxPage::guarded(const char* context, const std::function<void()>& operation)
{
  try {
    operation();
    return true;
  } catch (const QxException& e) {
    qCWarning(lcPageBase).noquote() << objectName() << context << e.message();
    showStatus(e.message());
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
  if (!closeQuery())
    return;
  if (closeRule_ == CloseRule::RefuseWhileBusy && anyBindingBusy()) {
    qCDebug(lcPageBase).noquote() << objectName() << "close refused while a request is outstanding";
    return;
  }
  finishClose(result);
}

void QxPage::finishClose(int result)
{
  closing_ = true;
  stopTimers();
  detachHandlers();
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

void QxPage::showEvent(QShowEvent* event)
{
  if (!shown_) {
    shown_ = true;
    setFixedSize(size().expandedTo(sizeHint()));
    qap::centreOnMainWindow(this);
  }
  QDialog::showEvent(event);
}

void QxPage::refitWindow()
{
  if (layout())
    layout()->activate();
  setFixedSize(sizeHint());
  qap::keepOnScreen(this);
}
