#pragma once
// A binding connects one request with the controls of one page window: it
// runs the read and write sequences (synchronous or asynchronous) with their
// hooks and callbacks and shows the outcome of asynchronous reads. What is
// shown where is left to the subclass (QxSNMPRequest2Edits).

#include "snmprequest.h"
#include "statustarget.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include <QWidget>

class QxSNMPRequest2Controls : public QObject {
  Q_OBJECT

public:
  using DoneHandler = std::function<void(QxSNMPRequest2Controls* binding, const QxSNMPError& result)>;

  // The request; pages set its Vars, Timeout, Retries and OnResult.
  QxSNMPRequest Request;
  // End of an asynchronous read or write, successful or not.
  DoneHandler OnReadDone;
  DoneHandler OnWriteDone;
  bool Asynchronous = true;
  bool Busy = false;  // a read or write of this binding is running
  QPointer<QWidget> Owner;
  int32_t RowCount = 0;  // results accepted by the last read
  int32_t MessageKind = 0;  // 0 read, 1 write: selects the status format
  bool RefreshAfterWrite = true;  // re-read a table list after a write
  // Request whose variables the filter's "#N" operands refer to; not owned,
  // and must live as long as this binding uses it.
  QxSNMPRequest* FilterSource = nullptr;
  QString Filter;

  explicit QxSNMPRequest2Controls(QWidget* owner);
  // Answers still outstanding are awaited (the request's wait) and dropped:
  // no handler of a binding runs once its destruction has begun.
  ~QxSNMPRequest2Controls() override;

  void SetStatusTarget(const QxStatusTarget& target) { StatusTarget = target; }
  const QxStatusTarget& GetStatusTarget() const { return StatusTarget; }

  // Reads the device and shows the results. Synchronous: returns false when
  // the request reported an error. Asynchronous: sends and returns true; the
  // outcome arrives through OnReadDone. Library errors are raised (QxException).
  // A disabled request sends nothing and leaves the controls and list view as
  // they are (synchronous: returns false).
  bool Refresh();
  // Collects the controls (when `collect`) and writes. `selection` ("2,0")
  // and `valueSource` narrow the write as the request's Write does.
  bool Apply(bool refreshAfter = true, bool collect = true, const QString& selection = {},
             const QStringList* valueSource = nullptr);
  // Gives up the operation under way: its answer, when it comes, is
  // dropped and no signal is emitted for it; the binding is free at once.
  void Abandon();
  // The filter with the filter source's values put in, or the empty text.
  QString FilterText();

  // Show an error as the status line of a read (kind 0) or write (kind 1), or
  // in a message box when there is no status target. No flow calls them.
  virtual void ReportReadError(const QxSNMPError& error);
  virtual void ReportWriteError(const QxSNMPError& error);

signals:
  // The end of every read or write, synchronous or asynchronous, successful
  // or not, after OnReadDone / OnWriteDone. The owning page uses them for
  // its page-wide rules; they are never emitted once destruction has begun.
  // A read that was not sent (the request is disabled) emits nothing.
  void readFinished(const QxSNMPError& result);
  void writeFinished(const QxSNMPError& result);

protected:
  virtual void BeforeRead() {}
  virtual void BeforeWrite() {}
  virtual void AcceptResult() = 0;
  virtual void CollectValues() {}
  virtual void AfterRead() {}
  virtual void AfterWrite() {}
  // Called by Apply once the write has been sent (or has failed to be),
  // so that what CollectValues changed for this write alone is put back.
  virtual void EndOfCollectedWrite() {}

  // Stops handlers and waits for outstanding answers; the most derived
  // destructor calls it while all of its members still exist.
  void ShutDown();
  // Runs a library operation from a signal handler, where no caller can
  // catch its error: the error is shown instead, as an accepted result's is.
  void RunGuarded(const std::function<void()>& operation);
  // The status line (status target) or message box for an error text.
  void ShowError(const QString& message);

  QxStatusTarget StatusTarget;

private:
  bool acceptsResult(const QString& filterText);
  void acceptIfFiltered();
  void readDone(const QxSNMPError& answer);
  void writeDone(const QxSNMPError& answer);
  void finishRead(const QxSNMPError& answer);
  void reportSuccess();
  void showStatusLine(int kind, const QString& errorText);
  void emitFinished(bool write, const QxSNMPError& result);
  QxSNMPCompletion completion(void (QxSNMPRequest2Controls::*handler)(const QxSNMPError&));

  QString filterText_;  // the filter of the running read
  // Shared with every completion handed to the request; reset when
  // destruction begins, so late answers find no binding to call.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
