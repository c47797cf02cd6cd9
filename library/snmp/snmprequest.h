#pragma once
// The request engine: sends the variables of one list to the device and stores
// the answers back into them as text. GET for scalars and single instances,
// GET-NEXT walks of tables one row per request, SET; each synchronous or
// asynchronous.

#include "errors.h"
#include "snmptarget.h"
#include "snmpvar.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <vector>

// Completion of an asynchronous operation: (caller's data, the answer's
// record, the request's variables). A plain function with a data pointer fits.
using QxSNMPCompletion = std::function<void(void* data, const QxSNMPError& result, QxSNMPVarList& vars)>;

// One value a write carried, once the device has accepted the write: the
// variable, the full OID, the value as it went out and, when this request
// had read that OID before, the value the device had then.
struct QxSNMPWrittenValue {
  int index = 0;
  QString oid;
  QString value;
  bool beforeKnown = false;
  QString before;
};
using QxSNMPWriteAccepted = std::function<void(const std::vector<QxSNMPWrittenValue>& written)>;

class QxSNMPRequest {
public:
  // Called with every error the request reports.
  std::function<void(const QxSNMPError&)> OnResult;
  // Called once the device has answered a write without error, with what
  // that write carried (never for a write that failed or went unanswered).
  QxSNMPWriteAccepted OnWriteAccepted;
  bool UseGetNext = false;  // MVT_SV lists: read with one GET-NEXT instead of GET
  // Table walks of SNMPv2c and SNMPv3 ask for several rows an answer
  // (GETBULK) and hand them out one by one, exactly as a walk of one GET-NEXT
  // a row would; SNMPv1 has no GETBULK and always walks a row a request.
  bool UseGetBulk = true;
  int32_t Timeout;          // hundredths of a second; the session default at construction
  int32_t Retries = 1;
  // Each attempt waits for about three of the device's round trips (at
  // least 0.4 s, at most `Timeout`) instead of `Timeout`, and a lost one is
  // sent again up to kAdaptiveRetries times: reads and writes of plain
  // values on a link that may lose datagrams. A request the device needs
  // long to answer keeps its own `Timeout` (false), and so does a command.
  bool AdaptiveTimeout = false;
  // An asynchronous read of single values stores whatever its answer
  // brought, also when the answer is an error, as a synchronous read does:
  // the variables then show what the device sent ("(NULL)" where no value came).
  bool StoreFailedAnswers = false;
  // Attempts after the first of a plain value's read or write.
  static constexpr int kAdaptiveRetries = 4;

  // Copies of the settings records, taken at construction.
  QString Address;
  uint16_t Port;
  QString ContextEngineID;
  QString ContextName;
  uint8_t Version;
  QString ReadCommunity;
  QString WriteCommunity;
  int32_t SecurityModel;
  int32_t SecurityLevel;
  QString SecurityName;
  QString AuthPassword;
  QString PrivPassword;
  int32_t AuthProtocol;
  int32_t PrivProtocol;

  QxSNMPVarList Vars;
  QString Condition;  // logic expression over "$N" operands, tested after each result
  bool Enabled = true;
  int32_t Pending = 0;  // asynchronous operations sent and not yet completed
  uint64_t ErrorCount = 0;
  // The last error reported (code 0 until the first one).
  QxSNMPError LastError;

  // How long destruction waits for outstanding answers.
  static inline int DestroyWaitMs = 6000;

  QxSNMPRequest();
  virtual ~QxSNMPRequest();
  QxSNMPRequest(const QxSNMPRequest&) = delete;
  QxSNMPRequest& operator=(const QxSNMPRequest&) = delete;

  // Synchronous read: `first` starts a read or a walk, false continues a walk.
  // Returns whether a table row was read. `ok` becomes false when an error is
  // reported and is left alone otherwise.
  bool Read(bool first, bool& ok);
  void ReadAsync(QxSNMPCompletion handler, void* data, bool first);
  // Writes the writable variables, or those the selection ("2,0") names; a
  // value source gives the value of each selected variable by its position
  // in the selection. Selection and derived values last for this write only.
  void Write(bool& ok, const QString& selection = {}, const QStringList* values = nullptr);
  void WriteAsync(QxSNMPCompletion handler, void* data, bool valuesExpected, const QString& selection = {},
      const QStringList* values = nullptr);

  QString ComposeRowInstance();
  void DecodeRowInstance(const QString& suffix);

  // Lets the event loop run until no asynchronous answer is outstanding or
  // `ms` have passed. Owners whose completion handlers use their own members
  // call it in their destructor, before those members are gone.
  void WaitForPending(int ms);

  // Replaceable rules, in this order.
  virtual QString ExpandExpression(const QString& text, const QString& marker, bool quoteTexts);
  virtual QString DecodeKey(int index, const QString& suffix);
  virtual QString EncodeKey(int index);
  virtual void StoreValue(int index, const QxVarbind& vb);
  virtual void LoadValue(int index, QxVarbind& vb);
  virtual void ComputeDerived(int index, bool afterRead);
  virtual bool EvaluateCondition(const QString& text);
  virtual bool IsColumnEnd(const QString& base, const QString& previous, const QString& received);

  // The variable's OID with the list's instance.
  QString BaseOid(int index) const;

protected:
  // The two halves of a read without the engine between them, for a
  // subclass that delivers answers itself: the PDU of a read (`first` starts
  // a walk, false continues it), and the storing of its answer, which
  // decides whether a walk has read a row, ended or stopped going forward.
  // `code` is the answer's result (QX_OK, or an error such as noSuchName);
  // with a `record` the answer is taken as an asynchronous one.
  QxSnmpPdu readPdu(bool first);
  bool processAnswer(const QxSnmpAnswer& answer, const std::vector<QString>& requested, int code,
      QxSNMPError* record, bool* ok);

private:
  struct AsyncContext;
  // A row of a GETBULK answer not yet handed out, with the OIDs that a
  // GET-NEXT for it would have carried.
  struct BulkRow {
    std::vector<QString> requested;
    QxSnmpAnswer answer;
  };
  enum class PduKind { First, Next, Set };

  void buildVarbinds(PduKind kind, QxSnmpPdu& pdu);
  // The selection and derived values last only while the PDU is built.
  QxSnmpPdu writePdu(const QString& selection, const QStringList* values);
  bool readCommand(QxPduCommand& command) const;
  void sendAsync(const QxSnmpTarget& target, const QxSnmpPdu& pdu, std::shared_ptr<AsyncContext> context);
  void deliverFailure(std::shared_ptr<AsyncContext> context, int code);
  void onAnswer(const AsyncContext& context, const QxSnmpAnswer& answer);
  void complete(const AsyncContext& context, QxSNMPError& record);
  void prepareWrite(const QString& selection, const QStringList* values, QxSnmpPdu& pdu);
  void report(int code, bool* ok);

  bool bulkWalk() const;
  static bool refusesBulk(const QxSnmpAnswer& answer);
  void askForBulk(QxSnmpPdu& pdu) const;
  // Keeps the rows after the first of a GETBULK answer and returns the first.
  QxSnmpAnswer firstBulkRow(const std::vector<QString>& requested, const QxSnmpAnswer& answer);
  // The next kept row when it answers exactly what `pdu` asks for; else the
  // kept rows are dropped.
  bool takeBulkRow(const QxSnmpPdu& pdu, QxSnmpAnswer& row);

  // What the write being built carries, and the answer of the accepted write.
  std::vector<QxSNMPWrittenValue> building_;
  void writeAccepted(const std::vector<QxSNMPWrittenValue>& written);
  // The value each OID had in the answers to this request's reads, and
  // after its accepted writes.
  std::map<QString, QString> known_;

  std::deque<BulkRow> bulkRows_;
  // The agent refused a GETBULK of this walk: the walk goes on a row a
  // request, so that the rows before a failing one are read as before.
  bool bulkRefused_ = false;
  // Expired when the request is destroyed: late answers are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int delivering_ = 0;  // answers whose completion handler is running
};
