// libFuzzer target for table walks: the request engine's decision, answer by
// answer, between "a row was read", "the column has ended" and "the walk is
// over", against an agent that answers with odd, repeated, shrinking or
// backward OIDs.
//
// Input, byte by byte:
//   shape     bits 0-1: columns - 1 (1..4); bits 2-4: key columns (at most
//             the columns); bit 5: SNMPv1 (the walk ends with noSuchName,
//             else with endOfMibView); bit 6: answers taken as asynchronous
//             ones; bit 7: the table is bound to a list view
//   per column  a syntax byte (an index into the definition syntaxes) and
//             a flag byte: bit 0 not readable, bit 1 the last key is
//             implied, bit 2 derived: not read but computed by a read
//             expression over the columns (bits 3-7 choose it)
//   then records, each a kind byte (low two bits) and its fields:
//     0 an object of the agent: column byte (beyond the table: an OID after
//       it), instance (a length byte and sub-identifiers of one byte each,
//       0xff standing for 4294967295), value type byte, value (length byte
//       and bytes)
//     1 an odd answer: the GET-NEXT of object #a (a byte) answers, by the
//       mode byte: 0 the same OID, 1 the OID cut short, 2 the object before
//       it, 3 the same instance in the next column, 4 object #b (a byte),
//       5 the column's own OID without an instance
//     2 an error status (a byte) for the GET-NEXT of object #a, with the
//       error index (a byte)
//     3 the GET-NEXT of object #a answers without its last varbind
//
// The agent is a fixed function of the OIDs asked for, so a walk that comes
// back to a state it was in would go round for ever: besides memory errors
// and undefined behaviour, the target stops on a repeated state, on a row
// whose values come from outside their column, on a row without a value,
// and on an exception other than the module's own.

#include "fuzzcheck.h"

#include "errors.h"
#include "oidtext.h"
#include "snmprequest.h"
#include "syntax.h"
#include "valueconversion.h"

#include <QLoggingCategory>
#include <map>
#include <set>
#include <vector>

namespace {

const QString kTable = QStringLiteral("1.3.6.1.4.1.171.11.37.4.9.1");

const int kSyntaxes[] = {SYN_INTEGER, SYN_DISPLAYSTR, SYN_OCTETSTR, SYN_IPADDRESS, SYN_MACADDRESS, SYN_COUNTER,
    SYN_GUAGE, SYN_UINTEGER, SYN_TIMETICKS, SYN_COUNTER64, SYN_OBJECTID, SYN_BOOLEAN, SYN_BITSTR, SYN_OPAQUE,
    SYN_NSAPADDR, SYN_DOUBLE, SYN_DATETIME, SYN_BCDATETIME, SYN_NULL};
const char* const kExpressions[] = {"$0 * 2", "$1 + $0 / 3", "($0 - 1) * 100 / $1", "$7", "NOW - $0"};

struct Odd {
  int mode = -1;  // -1: none
  int other = 0;
  int errorStatus = 0;
  int errorIndex = 0;
  bool dropLast = false;
};

struct Agent {
  std::vector<QString> columns;      // column OIDs
  std::map<QString, QxVarbind> objects;  // by OID text, walked in OID order
  std::vector<QString> order;        // the objects in OID order
  std::map<QString, Odd> odd;        // by the OID asked for
  bool v1 = false;

  static bool less(const QString& a, const QString& b) { return CompareOids(a, b) < 0; }

  void sortObjects()
  {
    order.clear();
    for (const auto& [oid, vb] : objects)
      order.push_back(oid);
    std::sort(order.begin(), order.end(), less);
  }

  QxVarbind next(const QString& asked) const
  {
    for (const QString& oid : order)
      if (CompareOids(oid, asked) > 0)
        return objects.at(oid);
    QxVarbind end;
    end.oid = asked;
    end.type = QxVbType::EndOfMibView;
    return end;
  }

  QxVarbind oddAnswer(const QString& asked, const Odd& o) const
  {
    QxVarbind vb = next(asked);
    if (vb.type == QxVbType::EndOfMibView)
      vb.type = QxVbType::Integer;
    const std::optional<QxOidParts> parts = ParseOid(asked);
    switch (o.mode) {
    case 0:
      vb.oid = asked;
      break;
    case 1:
      if (parts && parts->size() > 1)
        vb.oid = OidToText(QxOidParts(parts->begin(), parts->end() - 1));
      break;
    case 2: {
      const auto at = std::lower_bound(order.begin(), order.end(), asked, less);
      if (at != order.begin())
        vb = objects.at(*(at - 1));
      break;
    }
    case 3:
      for (size_t c = 0; c + 1 < columns.size(); ++c)
        if (asked.startsWith(columns[c] + QLatin1Char('.')))
          vb.oid = columns[c + 1] + asked.mid(columns[c].size());
      break;
    case 4:
      if (!order.empty())
        vb = objects.at(order[static_cast<size_t>(o.other) % order.size()]);
      break;
    default:
      for (const QString& column : columns)
        if (asked.startsWith(column + QLatin1Char('.')))
          vb.oid = column;
      break;
    }
    return vb;
  }

  QxSnmpAnswer answer(const std::vector<QString>& asked) const
  {
    QxSnmpAnswer a;
    bool dropLast = false;
    for (size_t i = 0; i < asked.size(); ++i) {
      const auto o = odd.find(asked[i]);
      QxVarbind vb = o != odd.end() && o->second.mode >= 0 ? oddAnswer(asked[i], o->second) : next(asked[i]);
      if (o != odd.end()) {
        if (o->second.errorStatus != 0 && a.status == ENGINE_OK) {
          a.status = o->second.errorStatus;
          a.errorIndex = o->second.errorIndex;
        }
        dropLast = dropLast || o->second.dropLast;
      }
      // An SNMPv1 agent has no exception values: the end of its view is an
      // error for the whole request, which echoes the request.
      if (v1 && vb.type == QxVbType::EndOfMibView && a.status == ENGINE_OK) {
        a.status = SNMP_ERR_NOSUCHNAME_STATUS;
        a.errorIndex = static_cast<int>(i) + 1;
      }
      a.varbinds.push_back(vb);
    }
    if (a.status != ENGINE_OK) {
      for (size_t i = 0; i < asked.size(); ++i) {
        a.varbinds[i] = QxVarbind();
        a.varbinds[i].oid = asked[i];
      }
    }
    if (dropLast && !a.varbinds.empty())
      a.varbinds.pop_back();
    return a;
  }

  static constexpr int SNMP_ERR_NOSUCHNAME_STATUS = 2;
};

uint32_t subId(uint8_t b)
{
  return b == 0xff ? 4294967295u : b;
}

QxVbType valueType(uint8_t b)
{
  static const QxVbType types[] = {QxVbType::Integer, QxVbType::OctetString, QxVbType::ObjectId, QxVbType::IpAddress,
      QxVbType::Counter32, QxVbType::Gauge32, QxVbType::TimeTicks, QxVbType::Opaque, QxVbType::Counter64,
      QxVbType::Null, QxVbType::NoSuchObject, QxVbType::NoSuchInstance, QxVbType::EndOfMibView, QxVbType::Absent};
  return types[b % std::size(types)];
}

class Walk : public QxSNMPRequest {
public:
  using QxSNMPRequest::processAnswer;
  using QxSNMPRequest::readPdu;
};

// What the next request of a walk depends on: the OIDs it asks for and the
// keys it composes the instance of an ended column from.
QString walkState(const QxSNMPVarList& vars)
{
  QString state;
  for (int i = 0; i < vars.Count(); ++i) {
    state += vars.Item(i).ReceivedOid + QLatin1Char('|');
    if (vars.IsKey(i))
      state += vars.Item(i).Value + QLatin1Char('|');
  }
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  QLoggingCategory::setFilterRules(QStringLiteral("qap.*=false"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzReader in(data, size);
  const uint8_t shape = in.byte();
  const int columns = 1 + (shape & 3);
  const int keys = ((shape >> 2) & 7) % (columns + 1);
  Agent agent;
  agent.v1 = shape & 0x20;
  const bool async = shape & 0x40;

  Walk walk;
  walk.Vars.ItemType = (shape & 0x80) ? MVT_FMV : MVT_UMV;
  walk.Vars.PKeyCount = keys;
  std::vector<QByteArray> oids;
  oids.reserve(static_cast<size_t>(columns));
  std::vector<QxSNMPVarDef> table;
  std::vector<std::optional<QString>> expressions;
  for (int c = 0; c < columns; ++c) {
    agent.columns.push_back(kTable + QLatin1Char('.') + QString::number(c + 1));
    oids.push_back(agent.columns.back().toLatin1());
    const int syntax = kSyntaxes[in.byte() % std::size(kSyntaxes)];
    const uint8_t flags = in.byte();
    // A derived column is computed after each row, never read.
    int access = (flags & 4) ? ACC_DERIVED : (flags & 1) ? ACC_NOTACCESS : ACC_READONLY;
    if ((flags & 2) && c == keys - 1)
      access |= ACC_IMPLIED;
    table.push_back({oids.back().constData(), "c", syntax, access});
    expressions.push_back((flags & 4) ? std::optional(QString::fromLatin1(kExpressions[(flags >> 3) % std::size(kExpressions)]))
                                      : std::nullopt);
  }
  table.push_back({});
  walk.Vars.AddTable(table.data());
  for (int c = 0; c < columns; ++c)
    walk.Vars.Item(c).ReadExpression = expressions[static_cast<size_t>(c)];

  while (!in.empty()) {
    const uint8_t kind = in.byte();
    switch (kind & 3) {
    case 0: {
      const int column = in.byte() % (columns + 2);
      QString oid = column < columns ? agent.columns[static_cast<size_t>(column)]
                                     : kTable + QLatin1Char('.') + QString::number(column + 8);
      const QByteArray instance = in.chunk();
      for (const char b : instance)
        oid += QLatin1Char('.') + QString::number(subId(static_cast<uint8_t>(b)));
      QxVarbind vb;
      vb.oid = oid;
      vb.type = valueType(in.byte());
      const QByteArray value = in.chunk();
      vb.bytes = vb.type == QxVbType::IpAddress ? value.left(4) : value;
      for (const char b : value.left(8))
        vb.number = vb.number << 8 | static_cast<uint8_t>(b);
      vb.counter64 = static_cast<uint64_t>(vb.number);
      vb.number = vb.type == QxVbType::Integer ? static_cast<int32_t>(vb.number) : static_cast<uint32_t>(vb.number);
      if (vb.type == QxVbType::ObjectId)
        vb.oidValue = QStringLiteral("1.3.6.1.") + QString::number(value.isEmpty() ? 0 : static_cast<uint8_t>(value[0]));
      agent.objects[oid] = vb;
      break;
    }
    case 1:
    case 2:
    case 3: {
      agent.sortObjects();
      const uint8_t which = in.byte();
      // An odd answer is keyed by an object's OID (what a walk asks for
      // after it received that object) or by a column's own OID.
      QString asked;
      if (!agent.order.empty() && which < 0xf0)
        asked = agent.order[which % agent.order.size()];
      else
        asked = agent.columns[which % agent.columns.size()];
      Odd& o = agent.odd[asked];
      if ((kind & 3) == 1) {
        o.mode = in.byte() % 6;
        o.other = in.byte();
      } else if ((kind & 3) == 2) {
        o.errorStatus = 1 + in.byte() % 19;
        o.errorIndex = in.byte() % 6;
      } else {
        o.dropLast = true;
      }
      break;
    }
    }
  }
  agent.sortObjects();

  // QAP_FUZZ_TRACE=1 shows each request, answer and the walk's state.
  static const bool trace = qEnvironmentVariableIsSet("QAP_FUZZ_TRACE");
  std::set<QString> seen;
  bool first = true;
  for (int round = 0; round < 100000; ++round) {
    bool row = false;
    try {
      const QxSnmpPdu pdu = walk.readPdu(first);
      std::vector<QString> asked;
      for (const QxVarbind& vb : pdu.varbinds)
        asked.push_back(vb.oid);
      const QxSnmpAnswer answer = agent.answer(asked);
      const int code = answer.status == ENGINE_OK ? QX_OK : MapResult(answer.status).code;
      if (trace) {
        for (size_t i = 0; i < asked.size(); ++i)
          std::fprintf(stderr, "asked %s answered %s %s\n", qPrintable(asked[i]),
              i < answer.varbinds.size() ? qPrintable(answer.varbinds[i].oid) : "-",
              i < answer.varbinds.size() ? VbTypeName(answer.varbinds[i].type) : "");
        std::fprintf(stderr, "status %d index %d\n", answer.status, answer.errorIndex);
      }
      bool ok = true;
      QxSNMPError record;
      row = walk.processAnswer(answer, asked, code, async ? &record : nullptr, &ok);
      if (async && row && record.Done)
        Fail("a row read by an answer that also ended the operation");
    } catch (const QxException&) {
      return 0;  // the walk stops with the module's error
    }
    if (trace)
      for (int i = 0; i < walk.Vars.Count(); ++i)
        std::fprintf(stderr, "%s %s = %s\n", i == 0 ? (row ? "row:" : "end:") : "    ",
            qPrintable(walk.Vars.Item(i).ReceivedOid), qPrintable(walk.Vars.Item(i).Value));
    if (!row)
      return 0;
    first = false;
    bool anyValue = false;
    for (int i = 0; i < walk.Vars.Count(); ++i) {
      const QxSNMPVar& var = walk.Vars.Item(i);
      if (!walk.Vars.IsReadable(i) || var.Value == kNotDoneText)
        continue;
      anyValue = true;
      // A key's value is decoded from the row's instance, whichever column gave it.
      if (walk.Vars.IsKey(i))
        continue;
      if (!var.ReceivedOid.startsWith(var.Oid + QLatin1Char('.')))
        Fail("a row holds a value from outside its column", var.ReceivedOid);
    }
    if (!anyValue)
      Fail("a row without a value");
    if (!seen.insert(walkState(walk.Vars)).second)
      Fail("the walk came back to a state it was in: it would never end", walkState(walk.Vars));
  }
  Fail("a walk of a small table did not end");
}
