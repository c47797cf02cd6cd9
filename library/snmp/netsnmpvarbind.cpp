/*
 * Converts between net-snmp variable lists and the module's varbinds in both directions, and keeps
 * a bounded cache of parsed object names. Incoming lists are walked node by node and each value is
 * read by its ASN type into a QxVarbind. Outgoing varbinds have their name and any OID value
 * parsed, either directly or through QxOidNames, and are then appended to a PDU with the matching
 * ASN type. Answers to a request can reuse the request's name text, but only where the cache shows
 * it is spelt canonically and names the same object.
 */
#include "netsnmpvarbind.h"

#include "oidtext.h"
#include "snmplog.h"
#include "snmptarget.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <algorithm>
#include <iterator>

namespace {

QString oidText(const oid* parts, size_t count)
{
  // Copied into 32-bit sub-identifiers because net-snmp's oid type can be wider than the uint32_t
  // that OidToText reads.
  std::vector<uint32_t> narrow(parts, parts + count);
  return OidToText(narrow);
}

// The module's sub-identifiers in net-snmp's wider type, without allocating.
struct WideOid {
  // Names longer than kMaxOidParts are cut to fit the fixed array. Shorter ones fill only the
  // first `length` slots.
  explicit WideOid(const QxOidParts& parts) : length(std::min(parts.size(), std::size(id)))
  {
    std::copy_n(parts.begin(), length, id);
  }
  oid id[kMaxOidParts];
  size_t length;
};

bool sameName(const QxOidParts& parts, const oid* name, size_t length)
{
  // The name must match in both length and every sub-identifier. A prefix match is not enough.
  return parts.size() == length && std::equal(parts.begin(), parts.end(), name);
}

// Integer-like values: net-snmp stores them as a long; anything shorter is no value.
bool readLong(const netsnmp_variable_list* v, long& value)
{
  if (!v->val.integer || v->val_len < sizeof(long))
    return false;
  value = *v->val.integer;
  return true;
}

// `name`: the text of the variable's name where it is already known.
QxVarbind fromVariable(const netsnmp_variable_list* v, const QString* name)
{
  QxVarbind vb;
  // A known name avoids spelling the OID out again for every varbind of every answer.
  vb.oid = name ? *name : oidText(v->name, v->name_length);
  long number = 0;
  switch (v->type) {
  case ASN_INTEGER:
    if (readLong(v, number)) {
      vb.type = QxVbType::Integer;
      // The long is narrowed to 32 bits, so a negative INTEGER keeps its sign.
      vb.number = static_cast<int32_t>(number);
    }
    break;
  case ASN_COUNTER:
  case ASN_GAUGE:
  case ASN_TIMETICKS:
  case ASN_UINTEGER:
    if (readLong(v, number)) {
      // ASN_UINTEGER is grouped with ASN_GAUGE, so it also becomes Gauge32.
      vb.type = v->type == ASN_COUNTER ? QxVbType::Counter32
          : v->type == ASN_TIMETICKS   ? QxVbType::TimeTicks
                                       : QxVbType::Gauge32;
      vb.number = static_cast<uint32_t>(number);
    }
    break;
  case ASN_OCTET_STR:
  case ASN_BIT_STR:
  case ASN_NSAP:
  case ASN_OPAQUE:
  case ASN_IPADDRESS:
    vb.type = v->type == ASN_OPAQUE ? QxVbType::Opaque
        : v->type == ASN_IPADDRESS  ? QxVbType::IpAddress
                                    : QxVbType::OctetString;
    // A zero-length string leaves `bytes` empty rather than building it from the pointer.
    if (v->val.string && v->val_len > 0)
      vb.bytes = QByteArray(reinterpret_cast<const char*>(v->val.string), static_cast<qsizetype>(v->val_len));
    break;
  case ASN_OBJECT_ID:
    vb.type = QxVbType::ObjectId;
    if (v->val.objid)
      vb.oidValue = oidText(v->val.objid, v->val_len / sizeof(oid));
    break;
  case ASN_COUNTER64:
    if (v->val.counter64 && v->val_len >= sizeof(counter64)) {
      vb.type = QxVbType::Counter64;
      // Each half is masked to 32 bits because net-snmp keeps high and low in u_long fields, which
      // may be wider.
      vb.counter64 = (static_cast<uint64_t>(v->val.counter64->high & 0xffffffffu) << 32)
          | (v->val.counter64->low & 0xffffffffu);
    }
    break;
  case ASN_NULL:
    vb.type = QxVbType::Null;
    break;
  case SNMP_NOSUCHOBJECT:
    vb.type = QxVbType::NoSuchObject;
    break;
  case SNMP_NOSUCHINSTANCE:
    vb.type = QxVbType::NoSuchInstance;
    break;
  case SNMP_ENDOFMIBVIEW:
    vb.type = QxVbType::EndOfMibView;
    break;
  default:
    // The varbind then keeps the type a fresh QxVarbind has, and the loss is logged.
    qCWarning(lcSnmp) << "value of unknown type" << v->type << "for" << vb.oid << "taken as no value";
    break;
  }
  return vb;
}

}  // namespace

const QxOidNames::Entry* QxOidNames::Find(const QString& text)
{
  // On a hit, no parsing is needed.
  const auto known = parsed_.constFind(text);
  if (known != parsed_.constEnd())
    return &known.value();
  std::optional<QxOidParts> parts = ParseOid(text);
  if (!parts)
    return nullptr;
  // When the cache is full, it is emptied completely rather than trimmed, which also invalidates
  // every pointer returned before.
  if (parsed_.size() >= kLimit)
    parsed_.clear();
  Entry entry;
  // A text is canonical only if OidToText spells it back unchanged. For example, ".1.3.6" or
  // "1.03" parse but are not canonical, because the printed forms are "1.3.6" and "1.3".
  entry.canonical = OidToText(*parts) == text;
  entry.parts = std::move(*parts);
  // The returned pointer lives inside the hash, so a later insert or clear can invalidate it.
  return &parsed_.insert(text, std::move(entry)).value();
}

const QxOidNames::Entry* QxOidNames::Peek(const QString& text) const
{
  const auto known = parsed_.constFind(text);
  return known == parsed_.constEnd() ? nullptr : &known.value();
}

std::vector<QxVarbind> VarbindsFromNetsnmp(const variable_list* vars)
{
  std::vector<QxVarbind> out;
  for (const netsnmp_variable_list* v = vars; v; v = v->next_variable)
    out.push_back(fromVariable(v, nullptr));
  return out;
}

// Varbinds are matched to the request by position: the i-th answer variable is compared with the
// i-th requested name.
std::vector<QxVarbind> VarbindsFromNetsnmp(
    const variable_list* vars, const std::vector<QxVarbind>& request, const QxOidNames& names)
{
  std::vector<QxVarbind> out;
  size_t i = 0;
  for (const netsnmp_variable_list* v = vars; v; v = v->next_variable, ++i) {
    const QString* name = nullptr;
    if (i < request.size()) {
      // Peek only reads the cache and never parses. A name that Find has not seen falls back to a
      // newly spelt text.
      const QxOidNames::Entry* asked = names.Peek(request[i].oid);
      // For example, a GET for "1.3.6.1.2.1.1.3.0" answered with the same name reuses that text. A
      // GETNEXT answer naming the following object is spelt anew.
      if (asked && asked->canonical && sameName(asked->parts, v->name, v->name_length))
        name = &request[i].oid;
    }
    out.push_back(fromVariable(v, name));
  }
  return out;
}

namespace {

int addVarbind(snmp_pdu* pdu, const QxVarbind& vb, const QxOidParts& parts, const QxOidParts* value)
{
  const WideOid name(parts);
  netsnmp_variable_list* added = nullptr;
  switch (vb.type) {
  case QxVbType::Integer: {
    // Widened to long with its sign, since net-snmp reads integer values as a long of sizeof long
    // bytes.
    const long number = static_cast<long>(vb.number);
    added = snmp_pdu_add_variable(pdu, name.id, name.length, ASN_INTEGER, &number, sizeof number);
    break;
  }
  case QxVbType::Counter32:
  case QxVbType::Gauge32:
  case QxVbType::TimeTicks: {
    const u_long number = static_cast<uint32_t>(vb.number);
    const u_char type = vb.type == QxVbType::Counter32 ? ASN_COUNTER
        : vb.type == QxVbType::TimeTicks               ? ASN_TIMETICKS
                                                       : ASN_GAUGE;
    added = snmp_pdu_add_variable(pdu, name.id, name.length, type, &number, sizeof number);
    break;
  }
  case QxVbType::OctetString:
  case QxVbType::Opaque:
    added = snmp_pdu_add_variable(pdu, name.id, name.length,
        vb.type == QxVbType::Opaque ? ASN_OPAQUE : ASN_OCTET_STR, vb.bytes.constData(),
        static_cast<size_t>(vb.bytes.size()));
    break;
  case QxVbType::IpAddress:
    // Any length other than 4 bytes is refused before anything is added.
    if (vb.bytes.size() != 4)
      return ENGINE_INVALID_PDU;
    added = snmp_pdu_add_variable(pdu, name.id, name.length, ASN_IPADDRESS, vb.bytes.constData(), 4);
    break;
  case QxVbType::ObjectId: {
    // This happens when the OID value failed to parse.
    if (!value)
      return ENGINE_INVALID_OID;
    const WideOid wide(*value);
    added = snmp_pdu_add_variable(pdu, name.id, name.length, ASN_OBJECT_ID, wide.id, wide.length * sizeof(oid));
    break;
  }
  case QxVbType::Counter64: {
    counter64 number{};
    number.high = static_cast<u_long>(vb.counter64 >> 32);
    number.low = static_cast<u_long>(vb.counter64 & 0xffffffffu);
    added = snmp_pdu_add_variable(pdu, name.id, name.length, ASN_COUNTER64, &number, sizeof number);
    break;
  }
  case QxVbType::Null:
  case QxVbType::Absent:
  case QxVbType::NoSuchObject:
  case QxVbType::NoSuchInstance:
  case QxVbType::EndOfMibView:
    // Null and the exception types all go out as a null value, which carries only the name.
    added = snmp_add_null_var(pdu, name.id, name.length);
    break;
  }
  // A null result from net-snmp means the variable could not be added.
  return added ? ENGINE_OK : ENGINE_INVALID_PDU;
}

}  // namespace

int AddVarbindToNetsnmpPdu(snmp_pdu* pdu, const QxVarbind& vb)
{
  const std::optional<QxOidParts> parts = ParseOid(vb.oid);
  if (!parts)
    return ENGINE_INVALID_OID;
  std::optional<QxOidParts> value;
  if (vb.type == QxVbType::ObjectId)
    value = ParseOid(vb.oidValue);
  return addVarbind(pdu, vb, *parts, value ? &*value : nullptr);
}

int AddVarbindToNetsnmpPdu(snmp_pdu* pdu, const QxVarbind& vb, QxOidNames& names)
{
  const QxOidNames::Entry* name = names.Find(vb.oid);
  if (!name)
    return ENGINE_INVALID_OID;
  // Copied: the look-up of the value may drop the name's entry.
  if (vb.type == QxVbType::ObjectId) {
    // The parts are copied before the second Find, because that lookup may clear or rehash the
    // cache and invalidate `name`.
    const QxOidParts parts = name->parts;
    const QxOidNames::Entry* value = names.Find(vb.oidValue);
    return addVarbind(pdu, vb, parts, value ? &value->parts : nullptr);
  }
  return addVarbind(pdu, vb, name->parts, nullptr);
}

QString DescribeVarbind(const QxVarbind& vb)
{
  // The value is left out of the trace entirely, including its type.
  if (vb.secret)
    return vb.oid + QLatin1String(" = (hidden)");
  QString value;
  switch (vb.type) {
  case QxVbType::Integer:
  case QxVbType::Counter32:
  case QxVbType::Gauge32:
  case QxVbType::TimeTicks:
    value = QString::number(vb.number);
    break;
  case QxVbType::Counter64:
    value = QString::number(vb.counter64);
    break;
  case QxVbType::OctetString:
  case QxVbType::Opaque:
  case QxVbType::IpAddress:
    value = QString::fromLatin1(vb.bytes.toHex(' '));
    break;
  case QxVbType::ObjectId:
    value = vb.oidValue;
    break;
  default:
    break;
  }
  // Types that have no value, such as Null or the exception types, show only their type name.
  QString text = vb.oid + QLatin1String(" = ") + QLatin1String(VbTypeName(vb.type));
  if (!value.isEmpty())
    text += QLatin1Char(' ') + value;
  return text;
}
