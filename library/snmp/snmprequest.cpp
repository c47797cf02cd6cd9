#include "snmprequest.h"

#include "numlist.h"
#include "oidtext.h"
#include "snmpengine.h"
#include "snmplog.h"
#include "snmpsession.h"
#include "valueconversion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

struct QxSNMPRequest::AsyncContext {
  bool valuesExpected = true;
  bool bulk = false;  // a GETBULK whose answer holds rows to keep
  QxSnmpPdu single;   // with `bulk`: the same step as one GET-NEXT
  QxSNMPCompletion handler;
  void* data = nullptr;
  std::vector<QString> requested;  // the OIDs sent, in order
  bool write = false;
  std::vector<QxSNMPWrittenValue> written;  // what a write carries
};

namespace {

QxSnmpEngine& engine()
{
  QxSnmpEngine* e = QxSnmpEngine::Instance();
  if (!e)
    throw QxException::fromCode(QX_ERR_SESSION);
  return *e;
}

std::vector<QString> requestedOids(const QxSnmpPdu& pdu)
{
  std::vector<QString> oids;
  oids.reserve(pdu.varbinds.size());
  for (const QxVarbind& vb : pdu.varbinds)
    oids.push_back(vb.oid);
  return oids;
}

// Restores what a write changes for its own duration: selection and derived values.
class WriteScope {
public:
  explicit WriteScope(QxSNMPVarList& vars) : vars_(vars)
  {
    saved_.reserve(static_cast<size_t>(vars.Count()));
    for (int i = 0; i < vars.Count(); ++i)
      saved_.push_back({vars.Item(i).Access, vars.Item(i).Value});
  }
  ~WriteScope()
  {
    for (int i = 0; i < vars_.Count() && i < static_cast<int>(saved_.size()); ++i) {
      vars_.Item(i).Access = saved_[static_cast<size_t>(i)].first;
      vars_.Item(i).Value = saved_[static_cast<size_t>(i)].second;
    }
  }
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

private:
  QxSNMPVarList& vars_;
  std::vector<std::pair<int32_t, QString>> saved_;
};

}  // namespace

QxSNMPRequest::QxSNMPRequest()
  : Timeout(QxSNMPDefaultTimeout),
    Address(QxSNMPDevice.Address),
    Port(QxSNMPDevice.Port),
    ContextEngineID(QxSNMPScope.ContextEngineID),
    ContextName(QxSNMPScope.ContextName),
    Version(QxSNMPSecurity.Version),
    ReadCommunity(QxSNMPSecurity.ReadCommunity),
    WriteCommunity(QxSNMPSecurity.WriteCommunity),
    SecurityModel(QxSNMPSecurity.SecurityModel),
    SecurityLevel(QxSNMPSecurity.SecurityLevel),
    SecurityName(QxSNMPSecurity.SecurityName),
    AuthPassword(QxSNMPSecurity.AuthPassword),
    PrivPassword(QxSNMPSecurity.PrivPassword),
    AuthProtocol(QxSNMPSecurity.AuthProtocol),
    PrivProtocol(QxSNMPSecurity.PrivProtocol)
{
}

QxSNMPRequest::~QxSNMPRequest()
{
  Enabled = false;
  WaitForPending(DestroyWaitMs);
  // Answers still outstanding are dropped when they arrive.
  alive_.reset();
}

void QxSNMPRequest::WaitForPending(int ms)
{
  if (!QCoreApplication::instance())
    return;
  QElapsedTimer clock;
  clock.start();
  // Wakes the wait at least every 50 ms, whatever else happens.
  QTimer tick;
  tick.start(50);
  // The operator's input waits meanwhile: nothing the person starts can run
  // while the owner of this request is on its way out.
  while (Pending - delivering_ > 0 && clock.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

QString QxSNMPRequest::BaseOid(int index) const
{
  const QString& oid = Vars.Item(index).Oid;
  return Vars.Instance.isEmpty() ? oid : oid + QLatin1Char('.') + Vars.Instance;
}

void QxSNMPRequest::report(int code, bool* ok)
{
  if (ok)
    *ok = false;
  ++ErrorCount;
  QxSNMPError error;
  error.Code = code;
  error.Message = CodeText(code);
  error.ErrorNumber = ErrorCount;
  LastError = error;
  if (OnResult)
    OnResult(error);
}

void QxSNMPRequest::buildVarbinds(PduKind kind, QxSnmpPdu& pdu)
{
  const uint8_t type = Vars.ItemType;
  if (kind == PduKind::Next && (type == SVT_SV || type == MVT_SV))
    throw QxException::fromCode(QX_ERR_GETNEXT_SINGLE);
  QString rowInstance;
  bool rowInstanceKnown = false;
  for (int i = 0; i < Vars.Count(); ++i) {
    QxSNMPVar& var = Vars.Item(i);
    QxVarbind vb;
    if (kind == PduKind::Set) {
      if (Vars.IsKey(i) || !Vars.IsWritable(i))
        continue;
      switch (type) {
      case SVT_SV: vb.oid = BaseOid(i) + QLatin1String(".0"); break;
      case MVT_SV: vb.oid = BaseOid(i); break;
      case MVT_FMV:
      case MVT_UMV:
        if (!rowInstanceKnown) {
          rowInstance = ComposeRowInstance();
          rowInstanceKnown = true;
        }
        vb.oid = BaseOid(i) + QLatin1Char('.') + rowInstance;
        break;
      default: throw QxException::fromCode(QX_ERR_ITEM_TYPE);
      }
      LoadValue(i, vb);
      QxSNMPWrittenValue written;
      written.index = i;
      written.oid = vb.oid;
      written.value = var.Value;
      if (const auto known = known_.find(vb.oid); known != known_.end()) {
        written.beforeKnown = true;
        written.before = known->second;
      }
      building_.push_back(std::move(written));
    } else {
      if (!Vars.IsReadable(i))
        continue;
      // Refused before anything is sent rather than when the answer is stored.
      if (!IsDefinitionSyntax(var.Syntax))
        throw QxException::fromCode(QX_ERR_SYNTAX);
      if (kind == PduKind::First) {
        var.ReceivedOid.clear();
        vb.oid = type == SVT_SV ? BaseOid(i) + QLatin1String(".0") : BaseOid(i);
      } else {
        vb.oid = var.ReceivedOid;
      }
    }
    vb.secret = var.Secret;
    pdu.varbinds.push_back(std::move(vb));
  }
}

bool QxSNMPRequest::readCommand(QxPduCommand& command) const
{
  switch (Vars.ItemType) {
  case SVT_SV: command = QxPduCommand::Get; return true;
  case MVT_SV: command = UseGetNext ? QxPduCommand::GetNext : QxPduCommand::Get; return true;
  case MVT_FMV:
  case MVT_UMV: command = QxPduCommand::GetNext; return true;
  default: return false;
  }
}

bool QxSNMPRequest::bulkWalk() const
{
  return UseGetBulk && !bulkRefused_ && Version != SNMP_V1 && Vars.IsTable();
}

void QxSNMPRequest::askForBulk(QxSnmpPdu& pdu) const
{
  // Enough rows for the device's tables in one or two answers; an agent
  // whose message would grow too big sends fewer.
  constexpr int kBulkVarbinds = 100;
  constexpr int kMaxRows = 32;
  const int columns = std::max<int>(1, static_cast<int>(pdu.varbinds.size()));
  pdu.command = QxPduCommand::GetBulk;
  pdu.maxRepetitions = std::clamp(kBulkVarbinds / columns, 1, kMaxRows);
}

QxSnmpAnswer QxSNMPRequest::firstBulkRow(const std::vector<QString>& requested, const QxSnmpAnswer& answer)
{
  bulkRows_.clear();
  const size_t columns = requested.size();
  if (columns == 0 || answer.varbinds.size() < columns)
    return answer;
  // A last row the agent cut short is asked for again.
  const size_t rows = answer.varbinds.size() / columns;
  QxSnmpAnswer first = answer;
  first.varbinds.assign(answer.varbinds.begin(), answer.varbinds.begin() + static_cast<qsizetype>(columns));
  for (size_t r = 1; r < rows; ++r) {
    BulkRow row;
    row.answer = answer;
    const auto start = answer.varbinds.begin() + static_cast<qsizetype>(r * columns);
    row.answer.varbinds.assign(start, start + static_cast<qsizetype>(columns));
    for (size_t c = 0; c < columns; ++c)
      row.requested.push_back(answer.varbinds[(r - 1) * columns + c].oid);
    bulkRows_.push_back(std::move(row));
  }
  return first;
}

bool QxSNMPRequest::takeBulkRow(const QxSnmpPdu& pdu, QxSnmpAnswer& row)
{
  if (bulkRows_.empty())
    return false;
  // A column that ended goes on from somewhere else than the agent did: the
  // rows it sent no longer follow, and the walk asks again.
  if (bulkRows_.front().requested != requestedOids(pdu)) {
    bulkRows_.clear();
    return false;
  }
  row = std::move(bulkRows_.front().answer);
  bulkRows_.pop_front();
  return true;
}

bool QxSNMPRequest::Read(bool first, bool& ok)
{
  if (!Enabled) {
    ok = false;
    return false;
  }
  const QxSnmpTarget target = MakeTarget(*this);
  QxSnmpPdu pdu = readPdu(first);
  if (!readCommand(pdu.command)) {
    report(QX_ERR_ITEM_TYPE, &ok);
    return false;
  }
  const std::vector<QString> requested = requestedOids(pdu);
  if (first) {
    bulkRows_.clear();
    bulkRefused_ = false;
  }
  QxSnmpAnswer kept;
  if (!first && takeBulkRow(pdu, kept))
    return processAnswer(kept, requested, QX_OK, nullptr, &ok);
  const QxPduCommand single = pdu.command;
  const bool bulk = bulkWalk();
  if (bulk)
    askForBulk(pdu);
  QxSnmpAnswer answer = engine().SendSync(target, pdu);
  if (bulk && refusesBulk(answer)) {
    bulkRefused_ = true;
    pdu.command = single;
    answer = engine().SendSync(target, pdu);
  }
  const int code = answer.status == ENGINE_OK ? QX_OK : MapResult(answer.status).code;
  // noSuchName on a table walk is judged variable by variable below.
  if (code != QX_OK && !(code == QX_ERR_NOSUCHNAME && Vars.IsTable()))
    report(code, &ok);
  if (bulk && code == QX_OK)
    answer = firstBulkRow(requested, answer);
  const bool row = processAnswer(answer, requested, code, nullptr, &ok);
  if (!row)
    bulkRows_.clear();
  return row;
}

void QxSNMPRequest::ReadAsync(QxSNMPCompletion handler, void* data, bool first)
{
  if (!Enabled)
    return;
  const QxSnmpTarget target = MakeTarget(*this);
  QxSnmpPdu pdu = readPdu(first);
  auto context = std::make_shared<AsyncContext>();
  context->handler = std::move(handler);
  context->data = data;
  context->valuesExpected = true;
  if (!readCommand(pdu.command)) {
    report(QX_ERR_ITEM_TYPE, nullptr);
    ++Pending;
    deliverFailure(std::move(context), QX_ERR_ITEM_TYPE);
    return;
  }
  if (first) {
    bulkRows_.clear();
    bulkRefused_ = false;
  }
  QxSnmpAnswer kept;
  if (!first && takeBulkRow(pdu, kept)) {
    // A row already here is handed out as an answer would be: later, from
    // the event loop, never inside the call that asked for it.
    context->requested = requestedOids(pdu);
    ++Pending;
    const std::weak_ptr<int> alive = alive_;
    engine().Post([this, alive, context, kept] {
      if (!alive.expired())
        onAnswer(*context, kept);
    });
    return;
  }
  if (bulkWalk()) {
    context->single = pdu;
    askForBulk(pdu);
    context->bulk = true;
  }
  sendAsync(target, pdu, std::move(context));
}

bool QxSNMPRequest::refusesBulk(const QxSnmpAnswer& answer)
{
  // An error status (not a time-out, not a transport failure): one of the
  // rows asked for cannot be read, or the agent takes no GETBULK.
  return answer.status > 0;
}

QxSnmpPdu QxSNMPRequest::readPdu(bool first)
{
  QxSnmpPdu pdu;
  ApplyScope(*this, pdu);
  buildVarbinds(first ? PduKind::First : PduKind::Next, pdu);
  return pdu;
}

QxSnmpPdu QxSNMPRequest::writePdu(const QString& selection, const QStringList* values)
{
  QxSnmpPdu pdu;
  ApplyScope(*this, pdu);
  pdu.command = QxPduCommand::Set;
  building_.clear();
  const WriteScope scope(Vars);
  prepareWrite(selection, values, pdu);
  return pdu;
}

void QxSNMPRequest::prepareWrite(const QString& selection, const QStringList* values, QxSnmpPdu& pdu)
{
  if (!selection.isEmpty()) {
    QxNumList selected;
    selected.Delimiter = QLatin1Char(',');
    selected.Parse(selection);
    for (int i = 0; i < Vars.Count(); ++i) {
      QxSNMPVar& var = Vars.Item(i);
      const int position = selected.IndexOf(i);
      if (position < 0) {
        var.Access |= ACC_INVALID;
        continue;
      }
      var.Access &= ~ACC_INVALID;
      if (values && position < values->size())
        var.Value = values->at(position);
    }
  }
  for (int i = 0; i < Vars.Count(); ++i)
    ComputeDerived(i, false);
  buildVarbinds(PduKind::Set, pdu);
}

void QxSNMPRequest::Write(bool& ok, const QString& selection, const QStringList* values)
{
  if (!Enabled) {
    ok = false;
    return;
  }
  const QxSnmpTarget target = MakeTarget(*this);
  const QxSnmpPdu pdu = writePdu(selection, values);
  std::vector<QxSNMPWrittenValue> written = std::exchange(building_, {});
  const QxSnmpAnswer answer = engine().SendSync(target, pdu);
  const int code = MapResult(answer.status).code;
  if (code != QX_OK)
    report(code, &ok);
  else
    writeAccepted(written);
}

void QxSNMPRequest::writeAccepted(const std::vector<QxSNMPWrittenValue>& written)
{
  // The device holds these values now: a later write of the same OID
  // changes them from there.
  for (const QxSNMPWrittenValue& value : written)
    known_[value.oid] = value.value;
  if (OnWriteAccepted)
    OnWriteAccepted(written);
}

void QxSNMPRequest::WriteAsync(QxSNMPCompletion handler, void* data, bool valuesExpected, const QString& selection,
    const QStringList* values)
{
  if (!Enabled)
    return;
  const QxSnmpTarget target = MakeTarget(*this);
  const QxSnmpPdu pdu = writePdu(selection, values);
  auto context = std::make_shared<AsyncContext>();
  context->handler = std::move(handler);
  context->data = data;
  context->valuesExpected = valuesExpected;
  context->write = true;
  context->written = std::exchange(building_, {});
  sendAsync(target, pdu, std::move(context));
}

void QxSNMPRequest::sendAsync(const QxSnmpTarget& target, const QxSnmpPdu& pdu, std::shared_ptr<AsyncContext> context)
{
  context->requested = requestedOids(pdu);
  const std::weak_ptr<int> alive = alive_;
  const int status = engine().SendAsync(target, pdu, [this, alive, context](const QxSnmpAnswer& answer) {
    if (!alive.expired())
      onAnswer(*context, answer);
  });
  ++Pending;
  if (status != ENGINE_OK) {
    const int code = MapResult(status).code;
    report(code, nullptr);
    // The handler still hears of the failure, so that whoever waits for it
    // (a busy binding, a closing page) is not left waiting forever.
    deliverFailure(std::move(context), code);
  }
}

void QxSNMPRequest::deliverFailure(std::shared_ptr<AsyncContext> context, int code)
{
  const std::weak_ptr<int> alive = alive_;
  engine().Post([this, alive, context, code] {
    if (alive.expired())
      return;
    QxSNMPError record;
    record.Code = code;
    record.Message = CodeText(code);
    record.AgentAddress = Address;
    record.AgentPort = Port;
    record.Done = true;
    complete(*context, record);
  });
}

void QxSNMPRequest::onAnswer(const AsyncContext& context, const QxSnmpAnswer& answer)
{
  if (answer.status == ENGINE_CLOSING) {
    --Pending;
    return;
  }
  if (context.bulk && refusesBulk(answer) && Enabled) {
    // The same step again, a row a request, for the rest of this walk.
    bulkRefused_ = true;
    auto again = std::make_shared<AsyncContext>(context);
    again->bulk = false;
    const QxSnmpPdu single = again->single;
    --Pending;
    sendAsync(MakeTarget(*this), single, std::move(again));
    return;
  }
  const int code = MapResult(answer.status).code;
  QxSNMPError record;
  record.Code = code;
  record.Message = CodeText(code);
  record.ErrorIndex = answer.errorIndex;
  record.AgentAddress = answer.agentAddress;
  record.AgentPort = answer.agentPort;
  try {
    const bool stored = (code == QX_OK && context.valuesExpected) || (code == QX_ERR_NOSUCHNAME && Vars.IsTable())
                        || (StoreFailedAnswers && context.valuesExpected && !Vars.IsTable());
    if (stored) {
      const QxSnmpAnswer row = context.bulk && code == QX_OK ? firstBulkRow(context.requested, answer) : answer;
      processAnswer(row, context.requested, code, &record, nullptr);
    } else {
      record.Done = true;
    }
    if (record.Done)
      bulkRows_.clear();
  } catch (const QxException& e) {
    // An answer that cannot be stored ends the operation with its error.
    record.Code = e.code();
    record.Message = e.message();
    record.Done = true;
  }
  if (context.write && record.Code == QX_OK)
    writeAccepted(context.written);
  complete(context, record);
}

void QxSNMPRequest::complete(const AsyncContext& context, QxSNMPError& record)
{
  const std::weak_ptr<int> alive = alive_;
  ++delivering_;
  if (context.handler) {
    try {
      context.handler(context.data, record, Vars);
    } catch (const std::exception& e) {
      // Nothing may leave through the event loop.
      qCWarning(lcSnmp) << "completion handler failed:" << e.what();
    }
  }
  if (alive.expired())
    return;  // the handler destroyed the request
  --delivering_;
  --Pending;
}

bool QxSNMPRequest::processAnswer(const QxSnmpAnswer& answer, const std::vector<QString>& requested, int code,
    QxSNMPError* record, bool* ok)
{
  const bool table = Vars.IsTable();
  int count = 0;
  int ended = 0;
  QString suffix;
  size_t position = 0;
  for (int i = 0; i < Vars.Count(); ++i) {
    if (!Vars.IsReadable(i))
      continue;
    QxSNMPVar& var = Vars.Item(i);
    QxVarbind vb;
    if (position < answer.varbinds.size()) {
      vb = answer.varbinds[position];
    } else {
      // An answer with fewer varbinds than asked: the missing ones bring no value.
      if (position == answer.varbinds.size())
        qCWarning(lcSnmp) << "answer holds" << answer.varbinds.size() << "varbinds, fewer than asked";
      vb.oid = position < requested.size() ? requested[position] : var.ReceivedOid;
    }
    ++position;
    const QString base = BaseOid(i);
    const QString& received = vb.oid;

    if (code == QX_ERR_NOSUCHNAME && table) {
      if (var.ReceivedOid == received) {
        // SNMPv1 ends a walk with noSuchName on the OID last received.
        if (record) {
          record->Code = QX_OK;
          record->Message = CodeText(QX_OK);
          record->Done = true;
        }
        return false;
      }
      if (record) {
        record->Done = true;
        return false;
      }
      report(QX_ERR_NOSUCHNAME, ok);
    }

    if (IsColumnEnd(base, var.ReceivedOid, received)) {
      // The row's instance from the keys before this column's own value is
      // marked: a key column that ended would otherwise compose its
      // "(NOTDONE)" into the instance and start again at the table's start.
      const QString instance = ComposeRowInstance();
      var.Value = kNotDoneText;
      const QString resume = instance.isEmpty() ? base : base + QLatin1Char('.') + instance;
      // An ended column goes on from the row's instance only when that lies
      // after where it stands (a sparse column may have later rows); never
      // back, or answers whose columns disagree could make the walk read
      // the same rows for ever.
      if (var.ReceivedOid.isEmpty() || CompareOids(resume, var.ReceivedOid) > 0)
        var.ReceivedOid = resume;
      ++ended;
    } else {
      StoreValue(i, vb);
      if (vb.hasValue())
        known_[received] = var.Value;
      var.ReceivedOid = received;
      // The row instance comes from a column that delivered a value.
      if (suffix.isEmpty() && received.size() > base.size())
        suffix = received.mid(base.size() + 1);
    }
    ++count;
  }

  if (ended < count) {
    if (table)
      DecodeRowInstance(suffix);
    for (int i = 0; i < Vars.Count(); ++i)
      ComputeDerived(i, true);
    if (table)
      return true;
  }
  if (record)
    record->Done = true;
  return false;
}
