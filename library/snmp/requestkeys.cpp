// Table rows: the index (key) values of a row and their encoding in the
// instance part of an OID, and the end of a column walk.

#include "oidtext.h"
#include "optionlist.h"
#include "qxdatetime.h"
#include "snmprequest.h"
#include "valueconversion.h"

#include <QStringList>
#include <cstring>

namespace {

// Every failure here leaves the function by throwing, so callers get no partial result.
[[noreturn]] void raise(int code)
{
  throw QxException::fromCode(code);
}

uint64_t doubleBits(double value)
{
  uint64_t bits = 0;
  // Copies the bit pattern of the double, not its numeric value. bitsDouble reverses it exactly.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double bitsDouble(uint64_t bits)
{
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void appendBytes(QxOidParts& parts, const QByteArray& bytes)
{
  // The cast to uint8_t keeps bytes above 127 in the range 0..255. For example, byte 0xff becomes
  // 255, not a sign-extended 4294967295.
  for (const char c : bytes)
    parts.push_back(static_cast<uint8_t>(c));
}

// Low word first, as two sub-identifiers.
void appendWords(QxOidParts& parts, uint64_t value)
{
  parts.push_back(static_cast<uint32_t>(value & 0xffffffffu));
  parts.push_back(static_cast<uint32_t>(value >> 32));
}

// Sub-identifiers of a suffix; a suffix that is not dotted decimal has none to give.
QxOidParts suffixParts(const QString& suffix)
{
  // An empty suffix gives no parts, so the first key that needs one fails in need.
  if (suffix.isEmpty())
    return {};
  const std::optional<QxOidParts> parts = ParseOid(suffix);
  if (!parts)
    raise(QX_ERR_KEY_COUNT);
  return *parts;
}

// A cursor over the sub-identifiers of an instance suffix. Each take consumes from the front and
// throws QX_ERR_KEY_COUNT when too few remain.
class SuffixReader {
public:
  explicit SuffixReader(QxOidParts parts) : parts_(std::move(parts)) {}

  size_t remaining() const { return parts_.size() - next_; }
  // A key needs more sub-identifiers than the instance holds: the answer does
  // not fit the list's keys.
  void need(size_t count) const
  {
    if (count > remaining())
      raise(QX_ERR_KEY_COUNT);
  }
  uint32_t take()
  {
    need(1);
    return parts_[next_++];
  }
  QByteArray takeBytes(size_t count)
  {
    need(count);
    QByteArray bytes;
    for (size_t i = 0; i < count; ++i)
      bytes.append(static_cast<char>(parts_[next_++] & 0xffu));
    return bytes;
  }
  uint64_t takeWords()
  {
    // Reads the low word first, matching appendWords.
    const uint64_t low = take();
    const uint64_t high = take();
    return high << 32 | low;
  }
  // Gives the sub-identifiers not yet read, as text. DecodeRowInstance passes this to the next
  // key.
  QString rest() const { return OidToText(parts_.data() + next_, remaining()); }
  QxOidParts takeRest()
  {
    QxOidParts rest(parts_.begin() + static_cast<std::ptrdiff_t>(next_), parts_.end());
    next_ = parts_.size();
    return rest;
  }

private:
  QxOidParts parts_;
  size_t next_ = 0;
};

}  // namespace

QString QxSNMPRequest::ComposeRowInstance()
{
  QStringList keys;
  // Only key variables that exist in the list are encoded.
  for (int i = 0; i < Vars.PKeyCount && i < Vars.Count(); ++i) {
    // A SYN_NULL key produces no sub-identifiers, so its text is empty and it is skipped.
    const QString key = EncodeKey(i);
    if (!key.isEmpty())  // a null key encodes to nothing
      keys << key;
  }
  return keys.join(QLatin1Char('.'));
}

void QxSNMPRequest::DecodeRowInstance(const QString& suffix)
{
  // Checked before any key is decoded, so the loop below does not need to check it.
  if (Vars.PKeyCount > Vars.Count())
    raise(QX_ERR_KEY_COUNT);
  QString rest = suffix;
  for (int i = 0; i < Vars.PKeyCount; ++i) {
    // The suffix ran out before every key was read.
    if (rest.isEmpty())
      raise(QX_ERR_KEY_COUNT);
    if (!Vars.IsReadable(i))
      Vars.Item(i).ReceivedOid = BaseOid(i) + QLatin1Char('.') + suffix;
    // Each key consumes its own sub-identifiers and returns the rest for the next key.
    rest = DecodeKey(i, rest);
  }
}

QString QxSNMPRequest::EncodeKey(int index)
{
  const QxSNMPVar& var = Vars.Item(index);
  const QString text = TextToValue(var.Options, var.Value);
  // Only the last key can be implied, and an implied key is encoded without its length prefix.
  const bool implied = index == Vars.PKeyCount - 1 && Vars.IsImplied(index);
  QxOidParts parts;
  switch (var.Syntax) {
  case SYN_BOOLEAN:
    parts.push_back(text == QLatin1String("true") ? 1 : 0);
    break;
  case SYN_INTEGER:
    // Signed values travel as their 32-bit pattern and read back the same.
    parts.push_back(static_cast<uint32_t>(static_cast<int32_t>(LeadingInteger(text))));
    break;
  case SYN_COUNTER:
  case SYN_GUAGE:
  case SYN_UINTEGER:
    parts.push_back(static_cast<uint32_t>(LeadingUnsigned(text)));
    break;
  case SYN_BITSTR:
  case SYN_OCTETSTR:
  case SYN_OPAQUE:
  case SYN_DISPLAYSTR: {
    const QByteArray bytes = var.Syntax == SYN_DISPLAYSTR ? text.toLatin1() : HexToBytes(text);
    if (!implied)
      parts.push_back(static_cast<uint32_t>(bytes.size()));
    appendBytes(parts, bytes);
    break;
  }
  case SYN_NULL:
    break;
  case SYN_OBJECTID: {
    const QxOidParts value = ParseOid(text).value_or(QxOidParts{});
    if (!implied)
      parts.push_back(static_cast<uint32_t>(value.size()));
    parts.insert(parts.end(), value.begin(), value.end());
    break;
  }
  case SYN_IPADDRESS:
  case SYN_NSAPADDR: {
    const QStringList pieces = text.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
      parts.push_back(i < pieces.size() ? static_cast<uint32_t>(LeadingUnsigned(pieces[i])) : 0);
    break;
  }
  case SYN_TIMETICKS:
    parts.push_back(TextToTicks(text));
    break;
  case SYN_COUNTER64: {
    const uint64_t value = LeadingUnsigned(text);
    // The high word comes first here, unlike appendWords. DecodeKey reads Counter64 in the same
    // order.
    parts.push_back(static_cast<uint32_t>(value >> 32));
    parts.push_back(static_cast<uint32_t>(value & 0xffffffffu));
    break;
  }
  case SYN_DOUBLE:
    appendWords(parts, doubleBits(LeadingDouble(text)));
    break;
  case SYN_MACADDRESS: {
    const QByteArray bytes = HexToBytes(text);
    if (bytes.size() >= 6)
      appendBytes(parts, bytes.left(6));
    break;
  }
  case SYN_DATETIME:
    appendBytes(parts, QxDateTime(text).ToBytes());
    break;
  case SYN_BCDATETIME: {
    double serial = 0;
    TextToSerial(text, serial);
    appendWords(parts, doubleBits(serial));
    break;
  }
  default:
    raise(QX_ERR_SYNTAX);
  }
  return OidToText(parts);
}

QString QxSNMPRequest::DecodeKey(int index, const QString& suffix)
{
  QxSNMPVar& var = Vars.Item(index);
  const bool implied = index == Vars.PKeyCount - 1 && Vars.IsImplied(index);
  // The suffix is parsed in full for every key, and the remainder is handed back as text.
  SuffixReader in(suffixParts(suffix));
  QString text;
  switch (var.Syntax) {
  case SYN_BOOLEAN:
    text = in.take() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    break;
  case SYN_INTEGER:
    text = QString::number(static_cast<int32_t>(in.take()));
    break;
  case SYN_COUNTER:
  case SYN_GUAGE:
  case SYN_UINTEGER:
    text = QString::number(in.take());
    break;
  case SYN_BITSTR:
  case SYN_OCTETSTR:
  case SYN_OPAQUE:
  case SYN_DISPLAYSTR: {
    // An implied string takes every sub-identifier that is left. Otherwise its first
    // sub-identifier gives the length.
    const size_t length = implied ? in.remaining() : in.take();
    const QByteArray bytes = in.takeBytes(length);
    text = var.Syntax == SYN_DISPLAYSTR ? QString::fromLatin1(bytes) : BytesToHex(bytes);
    break;
  }
  case SYN_NULL:
    text = kNullText;
    break;
  case SYN_OBJECTID: {
    if (implied) {
      text = OidToText(in.takeRest());
    } else {
      const size_t length = in.take();
      // The length is checked against what remains before the loop, so an oversized length fails
      // immediately.
      in.need(length);
      QxOidParts value;
      for (size_t i = 0; i < length; ++i)
        value.push_back(in.take());
      text = OidToText(value);
    }
    break;
  }
  case SYN_IPADDRESS:
  case SYN_NSAPADDR: {
    in.need(4);
    QxOidParts value;
    for (int i = 0; i < 4; ++i)
      value.push_back(in.take());
    text = OidToText(value);
    break;
  }
  case SYN_TIMETICKS:
    text = TicksToText(in.take());
    break;
  case SYN_COUNTER64: {
    const uint64_t high = in.take();
    const uint64_t low = in.take();
    text = QString::number(high << 32 | low);
    break;
  }
  case SYN_DOUBLE:
    text = DoubleToText(bitsDouble(in.takeWords()));
    break;
  case SYN_MACADDRESS:
    text = BytesToHex(in.takeBytes(6));
    break;
  case SYN_DATETIME: {
    QxDateTime dt;
    // The bytes are read from 11 sub-identifiers.
    dt.FromBytes(in.takeBytes(11));
    text = dt.ToText();
    break;
  }
  case SYN_BCDATETIME:
    text = SerialToText(bitsDouble(in.takeWords()));
    break;
  default:
    raise(QX_ERR_SYNTAX);
  }
  var.Value = ValueToText(var.Options, text);
  // Returns the sub-identifiers that belong to the following keys.
  return in.rest();
}

bool QxSNMPRequest::IsColumnEnd(const QString& base, const QString& previous, const QString& received)
{
  // A request that is not a table never ends a column walk here.
  if (!Vars.IsTable())
    return false;
  // Inside the column only when the received OID continues the base at a
  // sub-identifier boundary: column 1 must not run on into column 10.
  const bool inside = received.size() > base.size() && received.startsWith(base) && received[base.size()] == QLatin1Char('.');
  if (!inside)
    return true;
  if (received == previous)
    return true;  // an agent that returns the same OID again
  // An agent that goes backwards would make the walk loop forever.
  return !previous.isEmpty() && CompareOids(received, previous) <= 0;
}
