// libFuzzer target for answer handling: varbinds of every type and any length,
// as net-snmp hands them over, converted for every syntax a variable may have.
//
// An input is a run of varbinds: a type byte (any ASN.1 tag, known or not),
// an OID (a length byte and that many sub-identifiers of one byte), a value
// length byte and the value's bytes, which are copied into a buffer of
// exactly that length, so that a read past the value is a sanitizer report.
// A last flag bit of the type's length byte gives a null value pointer.
//
// Every varbind goes through the adapter's conversion, then for every
// syntax through the text a read stores (with and without an option list),
// the text a write sends back, the parts an edit shows and the request
// trace. Besides memory errors and undefined behaviour the target stops on:
// an exception from the conversion of a definition syntax, an exception
// other than the module's own, a value the adapter invented (bytes it did not
// receive), a write of a read text that reads back as another text for the
// value's own type, and a conversion that does not settle after one round.

#include "fuzzcheck.h"

#include "editsplit.h"
#include "errors.h"
#include "netsnmpvarbind.h"
#include "optionlist.h"
#include "snmprequest.h"
#include "syntax.h"
#include "valueconversion.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <QLoggingCategory>
#include <cstring>
#include <vector>

namespace {

const QxOptionList kOnOff({{0, "Disable"}, {1, "Enable"}});

// Every syntax a definition may carry, the part syntaxes and a few that are neither.
std::vector<int> allSyntaxes()
{
  std::vector<int> syntaxes;
  for (int s = 0; s < 200; ++s)
    if (IsDefinitionSyntax(s) || (s >= SYN_BOOL8 && s <= SYN_UINT16) || s == 0 || s == 77 || s == 192)
      syntaxes.push_back(s);
  return syntaxes;
}
const std::vector<int> kSyntaxes = allSyntaxes();

// A request whose single variable is converted by the request's own rules.
class Store : public QxSNMPRequest {
public:
  QString stored(int syntax, const QxOptionList* options, const QxVarbind& vb)
  {
    Vars.Clear();
    static const QxSNMPVarDef table[] = {{"1.3.6.1.4.1.171.11.37.4.1.1", "v", SYN_INTEGER, ACC_READWRITE}, {}};
    Vars.AddTable(table);
    Vars.Item(0).Syntax = syntax;
    Vars.Item(0).Options = options;
    StoreValue(0, vb);
    return Vars.Item(0).Value;
  }
};

// The type a syntax naturally travels as: a write of what a read of this type
// stored must carry the same value.
bool naturalType(int syntax, const QxVarbind& vb)
{
  const QxVbType type = vb.type;
  if (syntax == SYN_IPADDRESS)
    return type == QxVbType::IpAddress && vb.bytes.size() == 4;
  switch (syntax) {
  case SYN_INTEGER: return type == QxVbType::Integer;
  case SYN_COUNTER: case SYN_GUAGE: case SYN_UINTEGER:
    return type == QxVbType::Gauge32 || type == QxVbType::Counter32;
  case SYN_TIMETICKS: return type == QxVbType::TimeTicks;
  case SYN_COUNTER64: return type == QxVbType::Counter64;
  case SYN_OCTETSTR: case SYN_BITSTR: case SYN_OPAQUE: case SYN_MACADDRESS:
    return type == QxVbType::OctetString;
  default: return false;
  }
}

// What a varbind carries, for comparing a value with its round trip.
QString carried(const QxVarbind& vb)
{
  switch (vb.type) {
  case QxVbType::Integer:
    return QString::number(static_cast<int32_t>(vb.number));
  case QxVbType::Counter32: case QxVbType::Gauge32: case QxVbType::TimeTicks:
    return QString::number(static_cast<uint32_t>(vb.number));
  case QxVbType::Counter64:
    return QString::number(vb.counter64);
  case QxVbType::OctetString: case QxVbType::Opaque: case QxVbType::IpAddress:
    return QString::fromLatin1(vb.bytes.toHex());
  case QxVbType::ObjectId:
    return vb.oidValue;
  default:
    return {};
  }
}

void checkAdapter(const netsnmp_variable_list& v, const QxVarbind& vb)
{
  // Bytes come from the value only, never from beyond it.
  if (vb.bytes.size() > static_cast<qsizetype>(v.val_len))
    Fail("the adapter made a value longer than the one received");
  if (!vb.bytes.isEmpty() && std::memcmp(vb.bytes.constData(), v.val.string, static_cast<size_t>(vb.bytes.size())) != 0)
    Fail("the adapter changed the bytes of a value");
  DescribeVarbind(vb);
}

template <typename F>
void moduleErrorsOnly(F&& f)
{
  try {
    f();
  } catch (const QxException&) {
  }
}

void convert(Store& store, const QxVarbind& vb)
{
  for (const int syntax : kSyntaxes) {
    const bool definition = IsDefinitionSyntax(syntax);
    QString text;
    try {
      text = VarbindToText(syntax, vb);
    } catch (const QxException& e) {
      if (definition)
        Fail("a definition syntax refused a received value", QString::number(syntax) + QLatin1Char(' ') + e.message());
      continue;
    }
    if (!definition)
      Fail("a text for a syntax no definition may carry", QString::number(syntax));
    if (store.stored(syntax, nullptr, vb) != text)
      Fail("the request stored another text than the conversion gives");
    if (syntax == SYN_INTEGER || syntax == SYN_BOOLEAN)
      store.stored(syntax, &kOnOff, vb);

    // Writing the text back.
    QxVarbind written;
    moduleErrorsOnly([&] {
      TextToVarbind(syntax, text, written);
      if (naturalType(syntax, vb) && text != kNullText && carried(written) != carried(vb))
        Fail("a value read and written back changed", QString::number(syntax) + QLatin1Char(' ') + text);
      const QString again = VarbindToText(syntax, written);
      QxVarbind twice;
      TextToVarbind(syntax, again, twice);
      if (VarbindToText(syntax, twice) != again)
        Fail("a value does not settle after one write and read", QString::number(syntax) + QLatin1Char(' ') + again);
    });

    // The edits a value is shown in.
    moduleErrorsOnly([&] {
      QStringList edits(12);
      SplitToEdits(syntax, text, vb.bytes, edits);
      JoinFromEdits(syntax, edits);
    });
  }
  // Parts of a byte value that controls show, at every offset.
  for (int offset = -1; offset <= vb.bytes.size() + 1; ++offset)
    for (const int part : kSyntaxes)
      moduleErrorsOnly([&] { BytesToText(part, ExtractPart(vb.bytes, offset, part)); });
  for (const int syntax : kSyntaxes)
    moduleErrorsOnly([&] { TextToBytes(syntax, BytesToText(syntax, vb.bytes)); });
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
  std::vector<netsnmp_variable_list> vars;
  std::vector<std::vector<u_char>> values;
  vars.reserve(16);  // never moved: each name points into its own variable
  values.reserve(16);
  while (!in.empty() && vars.size() < 16) {
    vars.emplace_back();
    netsnmp_variable_list& v = vars.back();
    v.type = in.byte();
    const QByteArray name = in.chunk();
    v.name = v.name_loc;
    v.name_length = std::min<size_t>(static_cast<size_t>(name.size()), MAX_OID_LEN);
    for (size_t i = 0; i < v.name_length; ++i)
      v.name[i] = static_cast<uint8_t>(name[static_cast<qsizetype>(i)]);
    const uint8_t lengthByte = in.byte();
    const QByteArray value = in.bytes(lengthByte & 0x7f);
    values.emplace_back(value.begin(), value.end());
    v.val.string = (lengthByte & 0x80) ? nullptr : values.back().data();
    v.val_len = (lengthByte & 0x80) ? value.size() : values.back().size();
  }
  for (size_t i = 0; i + 1 < vars.size(); ++i)
    vars[i].next_variable = &vars[i + 1];
  const std::vector<QxVarbind> varbinds = VarbindsFromNetsnmp(vars.empty() ? nullptr : vars.data());
  if (varbinds.size() != vars.size())
    Fail("the adapter lost or added varbinds");
  Store store;
  for (size_t i = 0; i < varbinds.size(); ++i) {
    if (vars[i].val.string)
      checkAdapter(vars[i], varbinds[i]);
    convert(store, varbinds[i]);
  }
  return 0;
}
