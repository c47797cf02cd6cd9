/*
 * Runs the read and write sequences of one request for a page's controls, calling the subclass
 * hooks in a fixed order: BeforeRead or BeforeWrite, then AcceptResult or CollectValues, then
 * AfterRead or AfterWrite. Synchronous operations run under a BusyGuard and a QxSyncWait owner,
 * then report success and emit the finished signal. Asynchronous ones set Busy and give the
 * request a completion that routes each answer to readDone or writeDone. Every completion captures
 * the shared alive_ flag, so ShutDown and Abandon make outstanding answers do nothing by setting
 * it false. Answers that arrive while the owner holds a synchronous wait are deferred.
 */
#include "request2controls.h"

#include "bindinglog.h"
#include "prompter.h"
#include "syncwait.h"

#include <QTime>
#include <limits>

namespace {

// The record handed to OnResult and to the finished signals after a successful operation; Done is
// set so handlers see a finished operation.
QxSNMPError successRecord()
{
  QxSNMPError record;
  record.Code = QX_OK;
  record.Message = CodeText(QX_OK);
  record.Done = true;
  record.ErrorNumber = std::numeric_limits<uint64_t>::max();
  return record;
}

// What a failed synchronous operation reported; the request clears its last
// error before each one.
QxSNMPError failureRecord(const QxSNMPRequest& request)
{
  // A failure that left LastError at QX_OK is reported as QX_ERR_UNKNOWN, so a failed operation
  // never emits a QX_OK record.
  if (request.LastError.Code != QX_OK)
    return request.LastError;
  QxSNMPError record;
  record.Code = QX_ERR_UNKNOWN;
  record.Message = CodeText(QX_ERR_UNKNOWN);
  return record;
}

// Busy is cleared when a synchronous operation leaves with an error.
class BusyGuard {
public:
  // Holds a reference: the flag must outlive the guard, which in Refresh and Apply is the
  // binding's own Busy, cleared on every exit of the scope.
  explicit BusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyGuard() { busy_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

private:
  bool& busy_;
};

}  // namespace

QxSNMPRequest2Controls::QxSNMPRequest2Controls(QWidget* owner) : Owner(owner) {}

QxSNMPRequest2Controls::~QxSNMPRequest2Controls()
{
  // ShutDown returns at once when alive_ is already false, so the most derived destructor and this
  // one may both call it.
  ShutDown();
}

void QxSNMPRequest2Controls::ShutDown()
{
  if (!*alive_)
    return;
  *alive_ = false;
  // Disabling the request first stops a table walk from sending its next step (readDone checks
  // Enabled); answers that arrive during the wait find the flag false.
  Request.Enabled = false;
  Request.WaitForPending(QxSNMPRequest::DestroyWaitMs);
}

QxSNMPCompletion QxSNMPRequest2Controls::completion(void (QxSNMPRequest2Controls::*handler)(const QxSNMPError&))
{
  // The copy keeps the flag readable after the binding is destroyed, so a late answer checks it
  // without touching the binding.
  std::shared_ptr<bool> alive = alive_;
  return [this, alive, handler](void*, const QxSNMPError& answer, QxSNMPVarList&) {
    if (!*alive)
      return;
    // The owner is in the middle of a step of its own (a synchronous request
    // of the same window): the answer is handled once that step is over.
    if (QxSyncWait::holding(Owner)) {
      // The deferred call checks the flag again, because the binding may be shut down or abandoned
      // before the owner's step ends.
      QxSyncWait::later(Owner, [this, alive, handler, answer] {
        if (*alive)
          (this->*handler)(answer);
      });
      return;
    }
    (this->*handler)(answer);
  };
}

void QxSNMPRequest2Controls::Abandon()
{
  // Without a running operation there is nothing to drop, and the current flag is kept.
  if (!Busy)
    return;
  // The completions already handed to the request hold the old flag.
  *alive_ = false;
  // A fresh flag lets the next operation's completions run while the old ones stay dropped.
  alive_ = std::make_shared<bool>(true);
  Busy = false;
  MessageKind = 0;
}

QString QxSNMPRequest2Controls::FilterText()
{
  if (!FilterSource || Filter.isEmpty())
    return {};
  return FilterSource->ExpandExpression(Filter, QStringLiteral("#"), true);
}

bool QxSNMPRequest2Controls::acceptsResult(const QString& filterText)
{
  // A result must pass both the binding's filter and the request's own Condition.
  return Request.EvaluateCondition(filterText) && Request.EvaluateCondition(Request.Condition);
}

void QxSNMPRequest2Controls::acceptIfFiltered()
{
  if (!acceptsResult(filterText_))
    return;
  AcceptResult();
  // Counts accepted results only: a table of 10 rows of which the filter accepts 3 ends with
  // RowCount 3.
  ++RowCount;
}

void QxSNMPRequest2Controls::reportSuccess()
{
  if (Request.OnResult)
    Request.OnResult(successRecord());
}

bool QxSNMPRequest2Controls::Refresh()
{
  qCDebug(lcBinding) << "refresh" << Request.Vars.Name << (Asynchronous ? "async" : "sync")
                     << Request.Vars.Count() << "variables";
  bool success = true;
  MessageKind = 0;
  // Nothing is read, so nothing shown is cleared either.
  if (!Request.Enabled)
    return Asynchronous;
  BeforeRead();
  // Expanded once per read, so every row of the read is tested against the same values of the
  // filter source.
  filterText_ = FilterText();
  RowCount = 0;
  if (Asynchronous) {
    Busy = true;
    try {
      // The first call passes true; each continuation from readDone passes false, as the
      // synchronous loop does with Read.
      Request.ReadAsync(completion(&QxSNMPRequest2Controls::readDone), nullptr, true);
    } catch (...) {
      // Left set, Busy would keep the page from ever closing.
      Busy = false;
      throw;
    }
    return success;
  }

  {
    BusyGuard busy(Busy);
    // While this owner exists, answers for other bindings of the same window are deferred until
    // the read is over.
    const QxSyncWait::Owner waiting(Owner);
    Request.LastError = {};
    if (Request.Vars.IsTable()) {
      // Each Read reports whether a row came; success may turn false on any step, and the loop
      // still ends when no row comes.
      for (bool row = Request.Read(true, success); row; row = Request.Read(false, success))
        acceptIfFiltered();
    } else {
      // A failed read is accepted all the same: the controls show what the
      // read left in the variables ("(NULL)" where no value came).
      Request.Read(true, success);
      acceptIfFiltered();
    }
    // AfterRead runs with Busy still set; the guard clears it before success is reported and the
    // signal emitted.
    AfterRead();
  }
  if (success)
    reportSuccess();
  qCDebug(lcBinding) << "refresh done" << Request.Vars.Name << "rows" << RowCount << "success" << success;
  emitFinished(false, success ? successRecord() : failureRecord(Request));
  return success;
}

void QxSNMPRequest2Controls::emitFinished(bool write, const QxSNMPError& result)
{
  // After ShutDown or Abandon no signal is emitted, which keeps the header's promise for late
  // answers.
  if (!*alive_)
    return;
  if (write)
    emit writeFinished(result);
  else
    emit readFinished(result);
}

void QxSNMPRequest2Controls::readDone(const QxSNMPError& answer)
{
  qCDebug(lcBinding) << "read answer" << Request.Vars.Name << "code" << answer.Code << "done" << answer.Done;
  if (answer.Code != QX_OK) {
    // The local copy keeps the flag readable even if OnReadDone destroys the binding, which would
    // free the member.
    const std::shared_ptr<bool> alive = alive_;
    Busy = false;
    MessageKind = 0;
    if (OnReadDone)
      OnReadDone(this, answer);
    if (*alive)
      emitFinished(false, answer);
    return;
  }
  try {
    // For a table, each answer not yet Done is one row: it is accepted and the next step is sent.
    // The Done answer adds no row. A disabled request ends the walk here with AfterRead.
    if (Request.Vars.IsTable() && !answer.Done) {
      acceptIfFiltered();
      if (Request.Enabled) {
        Request.ReadAsync(completion(&QxSNMPRequest2Controls::readDone), nullptr, false);
        return;
      }
    } else if (!Request.Vars.IsTable()) {
      acceptIfFiltered();
    }
    AfterRead();
  } catch (const QxException& e) {
    Busy = false;
    MessageKind = 0;
    qCWarning(lcBinding) << "accepting a result failed:" << e.message();
    ShowError(e.message());
    QxSNMPError failed = answer;
    failed.Code = e.code();
    failed.Message = e.message();
    emitFinished(false, failed);
    return;
  }
  finishRead(answer);
}

void QxSNMPRequest2Controls::finishRead(const QxSNMPError& answer)
{
  const std::shared_ptr<bool> alive = alive_;
  // Busy is cleared before the callbacks, so a handler can start the next operation.
  Busy = false;
  MessageKind = 0;
  reportSuccess();
  if (*alive && OnReadDone)
    OnReadDone(this, answer);
  if (*alive)
    emitFinished(false, answer);
}

bool QxSNMPRequest2Controls::Apply(bool refreshAfter, bool collect, const QString& selection,
                                   const QStringList* valueSource)
{
  qCDebug(lcBinding) << "apply" << Request.Vars.Name << (Asynchronous ? "async" : "sync")
                     << "selection" << selection << (collect ? "collecting" : "as is");
  bool success = true;
  MessageKind = 1;
  RefreshAfterWrite = refreshAfter;
  BeforeWrite();
  // Restores what CollectValues changed when the scope ends: after sending, when the request is
  // disabled, or when the write throws. In the asynchronous case this happens before the answer
  // arrives.
  struct EndOfWrite {
    QxSNMPRequest2Controls* binding;
    bool collected;
    ~EndOfWrite()
    {
      if (collected)
        binding->EndOfCollectedWrite();
    }
  };

  if (Asynchronous) {
    {
      EndOfWrite end{this, collect};
      if (collect)
        CollectValues();
      Busy = true;
      // A disabled request still collects and restores the values, but sends nothing, emits no
      // signal and returns true.
      if (!Request.Enabled) {
        Busy = false;
        return success;
      }
      try {
        Request.WriteAsync(completion(&QxSNMPRequest2Controls::writeDone), nullptr, false, selection, valueSource);
      } catch (...) {
        Busy = false;
        throw;
      }
    }
    return success;
  }

  {
    BusyGuard busy(Busy);
    const QxSyncWait::Owner waiting(Owner);
    {
      EndOfWrite end{this, collect};
      if (collect)
        CollectValues();
      Request.LastError = {};
      Request.Write(success, selection, valueSource);
    }
    AfterWrite();
  }
  if (success)
    reportSuccess();
  emitFinished(true, success ? successRecord() : failureRecord(Request));
  // The result of this re-read is not returned; Apply reports the write's success only.
  if (Request.Vars.IsTable() && RefreshAfterWrite)
    Refresh();
  return success;
}

void QxSNMPRequest2Controls::writeDone(const QxSNMPError& answer)
{
  qCDebug(lcBinding) << "write answer" << Request.Vars.Name << "code" << answer.Code;
  // Copied before the callbacks for the same reason as in readDone.
  const std::shared_ptr<bool> alive = alive_;
  if (answer.Code != QX_OK) {
    Busy = false;
    MessageKind = 1;
    if (OnWriteDone)
      OnWriteDone(this, answer);
    if (*alive)
      emitFinished(true, answer);
    return;
  }
  try {
    AfterWrite();
  } catch (const QxException& e) {
    Busy = false;
    ShowError(e.message());
    QxSNMPError failed = answer;
    failed.Code = e.code();
    failed.Message = e.message();
    emitFinished(true, failed);
    return;
  }
  Busy = false;
  MessageKind = 1;
  reportSuccess();
  if (*alive && OnWriteDone)
    OnWriteDone(this, answer);
  if (*alive)
    emitFinished(true, answer);
  // A signal handler has no caller to catch a library error, so the re-read is guarded.
  if (*alive && Request.Vars.IsTable() && RefreshAfterWrite)
    RunGuarded([this] { Refresh(); });
}

void QxSNMPRequest2Controls::RunGuarded(const std::function<void()>& operation)
{
  try {
    operation();
  } catch (const QxException& e) {
    // The failed operation must not leave the binding busy; no finished signal is emitted here.
    Busy = false;
    qCWarning(lcBinding) << "binding operation failed:" << e.message();
    ShowError(e.message());
  }
}

void QxSNMPRequest2Controls::showStatusLine(int kind, const QString& errorText)
{
  StatusTarget.Show(FormatStatusLine(kind, errorText, Request.Vars.Name, QTime::currentTime()));
}

void QxSNMPRequest2Controls::ShowError(const QString& message)
{
  if (StatusTarget.IsSet())
    showStatusLine(MessageKind, message);
  else
    QxPrompter::Current().Message(Owner, ProgramFileName(), message, QxPrompter::Buttons::Ok,
                                  QxPrompter::Icon::Warning);
}

void QxSNMPRequest2Controls::ReportReadError(const QxSNMPError& error)
{
  // Setting the kind first gives the status line the read format.
  MessageKind = 0;
  ShowError(error.Message);
}

void QxSNMPRequest2Controls::ReportWriteError(const QxSNMPError& error)
{
  MessageKind = 1;
  ShowError(error.Message);
}
