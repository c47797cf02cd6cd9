/*
 * Converts values between the texts shown on pages and two wire forms. The first is SNMP varbinds,
 * through VarbindToText and TextToVarbind. The second is packed parts of a byte value, through
 * TextToBytes, BytesToText and ExtractPart. Each conversion switches on the syntax code: an
 * unknown code raises QX_ERR_SYNTAX, and a value that cannot be expressed raises QX_ERR_PART_VALUE
 * or QX_ERR_PART_INDEX. Received values are read by the varbind's actual type, so a value served
 * under a type other than the definition's still shows where it can. The remaining helpers give
 * hex, tick and leading-number text forms.
 */
#include "valueconversion.h"

#include "errors.h"
#include "qxdatetime.h"
#include "syntax.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Every conversion error leaves through this single exception, built from an error code.
[[noreturn]] void raise(int code)
{
  throw QxException::fromCode(code);
}

// Writes the low byte first. Bits above 8*bytes are dropped, so 0x01020304 written with 2 bytes
// gives 04 03.
void appendLe(QByteArray& out, uint64_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

void appendBe(QByteArray& out, uint64_t value, int bytes)
{
  for (int i = bytes - 1; i >= 0; --i)
    out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Reads from the last byte to the first, so byte 0 ends up lowest. Callers check beforehand that
// count bytes exist.
uint64_t readLe(const QByteArray& bytes, int count)
{
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return value;
}

// Reads the most significant byte first, which is the order of the 16-bit parts.
uint64_t readBe(const QByteArray& bytes, int count)
{
  uint64_t value = 0;
  for (int i = 0; i < count; ++i)
    value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return value;
}

// The double's bit pattern is copied through memcpy rather than by a cast, then written as 8
// bytes, low byte first.
QByteArray doubleBytes(double value)
{
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  QByteArray out;
  appendLe(out, bits, 8);
  return out;
}

double bytesDouble(const QByteArray& bytes)
{
  const uint64_t bits = readLe(bytes, 8);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Clamps to the int32 range, so 3000000000 becomes 2147483647.
int32_t saturateInt32(int64_t v)
{
  if (v > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Negative values become 0, and values above 4294967295 become 4294967295.
uint32_t saturateUInt32(int64_t v)
{
  if (v < 0)
    return 0;
  if (v > std::numeric_limits<uint32_t>::max())
    return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(v);
}

// Only the exact lower-case "true" counts; "True" and "1" are false.
bool isTrue(const QString& text)
{
  return text == QLatin1String("true");
}

bool isByteType(QxVbType t)
{
  return t == QxVbType::OctetString || t == QxVbType::Opaque || t == QxVbType::IpAddress;
}

bool isNumberType(QxVbType t)
{
  return t == QxVbType::Integer || t == QxVbType::Counter32 || t == QxVbType::Gauge32
      || t == QxVbType::TimeTicks || t == QxVbType::Counter64;
}

// The number a varbind carries, whatever its type: integers as they are, an
// octet string only when it spells a decimal number.
// A display string is sent one byte a character (Latin-1). A character
// that has no single byte is refused rather than sent as some other byte.
QByteArray displayBytes(const QString& text)
{
  // IsByteText allows only characters up to U+00FF, so toLatin1 below maps each character to
  // exactly its own byte.
  if (!IsByteText(text))
    raise(QX_ERR_PART_VALUE);
  return text.toLatin1();
}

bool isUnsignedType(QxVbType type)
{
  return type == QxVbType::Counter32 || type == QxVbType::Gauge32 || type == QxVbType::TimeTicks;
}

bool numberOf(const QxVarbind& vb, int64_t& value)
{
  // A 64-bit counter is taken first, because it lives in counter64 rather than in number.
  if (vb.type == QxVbType::Counter64) {
    value = static_cast<int64_t>(vb.counter64);
    return true;
  }
  if (isNumberType(vb.type)) {
    value = vb.number;
    return true;
  }
  if (vb.type == QxVbType::OctetString || vb.type == QxVbType::Opaque) {
    bool ok = false;
    // An octet string counts only when its whole trimmed text is an integer. For example, " 42 "
    // gives 42, while "42a" gives nothing.
    value = QString::fromLatin1(vb.bytes).trimmed().toLongLong(&ok);
    return ok;
  }
  return false;
}

// Dotted decimal of exactly four parts 0..255, read as decimal ("010" is ten).
bool parseIpv4(const QString& text, QByteArray& out)
{
  // split keeps empty parts, so "1..2.3" has four parts and is refused because of the empty one.
  const QStringList parts = text.trimmed().split(QLatin1Char('.'));
  if (parts.size() != 4)
    return false;
  out.clear();
  for (const QString& part : parts) {
    bool ok = false;
    const uint value = part.toUInt(&ok, 10);
    if (!ok || value > 255 || part.isEmpty())
      return false;
    out.append(static_cast<char>(value));
  }
  return true;
}

QString dotted(const QByteArray& bytes, int count)
{
  // Written digit by digit: the main window's address poll turns addresses
  // into text every two seconds.
  QString text;
  text.reserve(4 * count);
  // Stops at count or at the end of bytes, so fewer bytes give fewer parts.
  for (int i = 0; i < count && i < bytes.size(); ++i) {
    if (i > 0)
      text += QLatin1Char('.');
    const int value = static_cast<uint8_t>(bytes[i]);
    // Hundreds and tens digits are written only when present, so 7 gives "7" and 105 gives "105",
    // without padding.
    if (value >= 100)
      text += QLatin1Char(static_cast<char>('0' + value / 100));
    if (value >= 10)
      text += QLatin1Char(static_cast<char>('0' + value / 10 % 10));
    text += QLatin1Char(static_cast<char>('0' + value % 10));
  }
  return text;
}

QString displayText(const QByteArray& bytes)
{
  // Everything from the first zero byte on is dropped from the text.
  const qsizetype zero = bytes.indexOf('\0');
  return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

// Text of a value received under a type that does not fit the syntax.
QString printable(const QxVarbind& vb)
{
  switch (vb.type) {
  case QxVbType::Integer:
    return QString::number(vb.number);
  case QxVbType::Counter32:
  case QxVbType::Gauge32:
    return QString::number(static_cast<uint32_t>(vb.number));
  case QxVbType::TimeTicks:
    return TicksToText(static_cast<uint32_t>(vb.number));
  case QxVbType::Counter64:
    return QString::number(vb.counter64);
  case QxVbType::ObjectId:
    return vb.oidValue;
  case QxVbType::IpAddress:
    return dotted(vb.bytes, 4);
  case QxVbType::OctetString:
  case QxVbType::Opaque:
    return displayText(vb.bytes);
  // Types with no text form, such as Null, give an empty text. VarbindToText then turns that into
  // kNullText.
  default:
    return {};
  }
}

QString storedText(int syntax, const QxVarbind& vb)
{
  int64_t n = 0;
  switch (syntax) {
  case SYN_BOOLEAN:
    // Any non-zero number is true. A varbind that carries no number gives an empty text.
    return numberOf(vb, n) ? (n != 0 ? QStringLiteral("true") : QStringLiteral("false")) : QString();
  case SYN_INTEGER:
    // A 64-bit counter under an integer definition is shown in full rather than cut to 32 bits.
    if (vb.type == QxVbType::Counter64)
      return QString::number(vb.counter64);
    // Devices serve counters and gauges under integer definitions too; they
    // are unsigned, and above 2^31 they must not show as negative numbers.
    if (isUnsignedType(vb.type))
      return QString::number(static_cast<uint32_t>(vb.number));
    // Other types go through numberOf, so an octet string holding "5" shows as 5.
    return numberOf(vb, n) ? QString::number(static_cast<int32_t>(n)) : QString();
  case SYN_COUNTER:
  case SYN_GUAGE:
  case SYN_UINTEGER:
    if (vb.type == QxVbType::Counter64)
      return QString::number(vb.counter64);
    // The cast to unsigned shows an Integer -1 as 4294967295.
    return numberOf(vb, n) ? QString::number(static_cast<uint32_t>(n)) : QString();
  case SYN_TIMETICKS:
    return numberOf(vb, n) ? TicksToText(static_cast<uint32_t>(n)) : QString();
  case SYN_COUNTER64:
    return numberOf(vb, n) ? QString::number(static_cast<uint64_t>(n)) : QString();
  case SYN_OBJECTID:
    return printable(vb);
  case SYN_IPADDRESS:
  case SYN_NSAPADDR:
    // A byte value must have at least 4 bytes, and only the first four are shown.
    if (isByteType(vb.type))
      return vb.bytes.size() >= 4 ? dotted(vb.bytes, 4) : QString();
    return printable(vb);
  case SYN_BITSTR:
  case SYN_OCTETSTR:
  case SYN_OPAQUE:
  case SYN_MACADDRESS:
    // Hex syntaxes take only byte-typed values; any other type shows as empty.
    return isByteType(vb.type) ? BytesToHex(vb.bytes) : QString();
  case SYN_DISPLAYSTR:
    // An IpAddress under a display string is shown dotted, through printable, rather than as raw
    // characters.
    return isByteType(vb.type) && vb.type != QxVbType::IpAddress ? displayText(vb.bytes) : printable(vb);
  case SYN_NULL:
    return kNullText;
  // Values packed into octet strings: too short a value is no value.
  case SYN_DOUBLE:
    return isByteType(vb.type) && vb.bytes.size() >= 8 ? DoubleToText(bytesDouble(vb.bytes)) : QString();
  case SYN_DATETIME:
    if (isByteType(vb.type) && vb.bytes.size() >= 11) {
      QxDateTime dt;
      // FromBytes uses the first 11 bytes, so any longer value is cut to its DateAndTime fields.
      dt.FromBytes(vb.bytes);
      return dt.ToText();
    }
    return {};
  case SYN_BCDATETIME:
    // A bcdatetime is the serial from qxdatetime, stored as an 8-byte double, low byte first.
    return isByteType(vb.type) && vb.bytes.size() >= 8 ? SerialToText(bytesDouble(vb.bytes)) : QString();
  default:
    raise(QX_ERR_SYNTAX);
  }
}

}  // namespace

QString VarbindToText(int syntax, const QxVarbind& vb)
{
  if (!IsDefinitionSyntax(syntax))
    raise(QX_ERR_SYNTAX);
  // Hex syntaxes skip the null text. A missing value shows as empty hex, which is an empty text.
  if (IsHexSyntax(syntax))
    return storedText(syntax, vb);
  const QString text = vb.hasValue() ? storedText(syntax, vb) : QString();
  // Any other empty result, including a varbind without a value, becomes kNullText. The exception
  // is display strings, which stay empty, so an empty string reads as empty.
  if (text.isEmpty())
    return syntax == SYN_DISPLAYSTR ? QString() : kNullText;
  return text;
}

void TextToVarbind(int syntax, const QString& text, QxVarbind& vb)
{
  if (!IsDefinitionSyntax(syntax))
    raise(QX_ERR_SYNTAX);
  // Every value field is reset first so nothing from an earlier value is carried into the new one.
  vb.number = 0;
  vb.counter64 = 0;
  vb.bytes.clear();
  vb.oidValue.clear();
  // The null text sends a Null varbind, whatever the syntax.
  if (text == kNullText) {
    vb.type = QxVbType::Null;
    return;
  }
  switch (syntax) {
  case SYN_BOOLEAN:
    // Booleans are sent as Integer 1 or 0.
    vb.type = QxVbType::Integer;
    vb.number = isTrue(text) ? 1 : 0;
    break;
  case SYN_INTEGER:
    vb.type = QxVbType::Integer;
    // The text's leading integer is clamped, so "12abc" sends 12 and "99999999999" sends
    // 2147483647.
    vb.number = saturateInt32(LeadingInteger(text));
    break;
  case SYN_COUNTER:
  case SYN_GUAGE:
  case SYN_UINTEGER:
    // Counter, gauge and uinteger values are all sent as Gauge32, clamped to 0 through 4294967295.
    vb.type = QxVbType::Gauge32;
    vb.number = saturateUInt32(LeadingInteger(text));
    break;
  case SYN_BITSTR:
  case SYN_OCTETSTR:
  case SYN_OPAQUE:
  case SYN_MACADDRESS:
    vb.type = QxVbType::OctetString;
    // HexToBytes ignores non-hex characters such as separators, so "00:1A" and "001A" send the
    // same bytes.
    vb.bytes = HexToBytes(text);
    break;
  case SYN_DISPLAYSTR:
    vb.type = QxVbType::OctetString;
    vb.bytes = displayBytes(text);
    break;
  case SYN_OBJECTID:
    vb.type = QxVbType::ObjectId;
    vb.oidValue = text.trimmed();
    break;
  case SYN_IPADDRESS:
  case SYN_NSAPADDR:
    vb.type = QxVbType::IpAddress;
    // The device's "no address" is 0.0.0.0; anything else that is not an
    // address is refused rather than sent as a different address.
    if (text.trimmed().isEmpty())
      vb.bytes = QByteArray(4, '\0');
    else if (!parseIpv4(text, vb.bytes))
      raise(QX_ERR_PART_VALUE);
    break;
  case SYN_TIMETICKS:
    vb.type = QxVbType::TimeTicks;
    vb.number = TextToTicks(text);
    break;
  case SYN_COUNTER64:
    vb.type = QxVbType::Counter64;
    // A negative text sends 0 rather than a wrapped count.
    vb.counter64 = LeadingUnsigned(text);
    break;
  case SYN_DOUBLE:
    vb.type = QxVbType::OctetString;
    // Doubles are sent inside an octet string as 8 bytes, low byte first.
    vb.bytes = doubleBytes(LeadingDouble(text));
    break;
  case SYN_DATETIME:
    vb.type = QxVbType::OctetString;
    // Fields the text does not give are sent as 0.
    vb.bytes = QxDateTime(text).ToBytes();
    break;
  case SYN_BCDATETIME: {
    double serial = 0;
    // A text that no known date-time form reads is refused rather than sent as some other time.
    if (!TextToSerial(text, serial))
      raise(QX_ERR_PART_VALUE);
    vb.type = QxVbType::OctetString;
    vb.bytes = doubleBytes(serial);
    break;
  }
  case SYN_NULL:
    vb.type = QxVbType::Null;
    break;
  default:
    raise(QX_ERR_SYNTAX);
  }
}

QByteArray TextToBytes(int syntax, const QString& text)
{
  QByteArray out;
  // The null text packs to no bytes, which BytesToText reads back as kNullText.
  if (text == kNullText)
    return out;
  switch (syntax) {
  case SYN_BOOLEAN:
    // A boolean takes 4 bytes holding 1 or 0, low byte first.
    appendLe(out, isTrue(text) ? 1 : 0, 4);
    break;
  case SYN_INTEGER:
  case SYN_COUNTER:
  case SYN_GUAGE:
  case SYN_UINTEGER:
    // All 32-bit number syntaxes keep the low 4 bytes of the leading integer, so -1 packs as FF FF
    // FF FF.
    appendLe(out, static_cast<uint64_t>(LeadingInteger(text)), 4);
    break;
  case SYN_TIMETICKS:
    appendLe(out, TextToTicks(text), 4);
    break;
  case SYN_COUNTER64:
    appendLe(out, LeadingUnsigned(text), 8);
    break;
  case SYN_DOUBLE:
    out = doubleBytes(LeadingDouble(text));
    break;
  case SYN_BCDATETIME: {
    double serial = 0;
    // When the text is not read, serial stays 0, which is the epoch itself.
    TextToSerial(text, serial);
    out = doubleBytes(serial);
    break;
  }
  case SYN_BITSTR:
  case SYN_OCTETSTR:
  case SYN_OPAQUE:
  case SYN_MACADDRESS:
    out = HexToBytes(text);
    break;
  case SYN_DISPLAYSTR:
    out = displayBytes(text);
    break;
  case SYN_NULL:
    break;
  case SYN_OBJECTID:
    // Each non-empty arc becomes 4 bytes, low byte first, so ".1.3" packs the same as "1.3".
    for (const QString& part : text.split(QLatin1Char('.'), Qt::SkipEmptyParts))
      appendLe(out, static_cast<uint64_t>(LeadingInteger(part)), 4);
    break;
  case SYN_IPADDRESS:
  case SYN_NSAPADDR:
    // Writes one byte per part, the low 8 bits of its leading integer, so the byte count follows
    // the number of parts in the text.
    for (const QString& part : text.split(QLatin1Char('.')))
      out.append(static_cast<char>(LeadingInteger(part)));
    break;
  case SYN_DATETIME:
    out = QxDateTime(text).ToBytes();
    break;
  case SYN_BOOL8:
    out.append(static_cast<char>(isTrue(text) ? 1 : 0));
    break;
  case SYN_INT8:
  case SYN_UINT8:
    // Keeps the low 8 bits, so 300 packs as 44.
    out.append(static_cast<char>(LeadingInteger(text)));
    break;
  case SYN_BOOL16:
    appendBe(out, isTrue(text) ? 1 : 0, 2);
    break;
  case SYN_INT16:
  case SYN_UINT16:
    // Keeps the low 16 bits, high byte first, so 258 packs as 01 02.
    appendBe(out, static_cast<uint64_t>(LeadingInteger(text)), 2);
    break;
  default:
    raise(QX_ERR_SYNTAX);
  }
  return out;
}

QString BytesToText(int syntax, const QByteArray& bytes)
{
  // No bytes means no value: the result is kNullText, except for a display string, which stays
  // empty.
  if (bytes.isEmpty())
    return syntax == SYN_DISPLAYSTR ? QString() : kNullText;
  // Refuses a part shorter than its syntax needs instead of reading beyond it.
  auto need = [&](int n) {
    if (bytes.size() < n)
      raise(QX_ERR_PART_VALUE);
  };
  switch (syntax) {
  case SYN_BOOLEAN:
    need(4);
    return readLe(bytes, 4) != 0 ? QStringLiteral("true") : QStringLiteral("false");
  case SYN_INTEGER:
    need(4);
    return QString::number(static_cast<int32_t>(readLe(bytes, 4)));
  case SYN_COUNTER:
  case SYN_GUAGE:
  case SYN_UINTEGER:
    need(4);
    return QString::number(static_cast<uint32_t>(readLe(bytes, 4)));
  case SYN_TIMETICKS:
    need(4);
    return TicksToText(static_cast<uint32_t>(readLe(bytes, 4)));
  case SYN_COUNTER64:
    need(8);
    return QString::number(readLe(bytes, 8));
  case SYN_DOUBLE:
    need(8);
    return DoubleToText(bytesDouble(bytes));
  case SYN_BCDATETIME:
    need(8);
    return SerialToText(bytesDouble(bytes));
  case SYN_IPADDRESS:
  case SYN_NSAPADDR:
    need(4);
    return dotted(bytes, 4);
  case SYN_MACADDRESS:
    need(6);
    // Requires at least 6 bytes but shows every byte present.
    return BytesToHex(bytes);
  case SYN_DATETIME: {
    need(11);
    QxDateTime dt;
    dt.FromBytes(bytes);
    return dt.ToText();
  }
  case SYN_BITSTR:
  case SYN_OCTETSTR:
  case SYN_OPAQUE:
    return BytesToHex(bytes);
  case SYN_DISPLAYSTR:
    // Unlike displayText, this keeps every byte, including zero bytes.
    return QString::fromLatin1(bytes);
  case SYN_OBJECTID: {
    QStringList parts;
    // Reads whole 4-byte groups only, so 1 to 3 trailing bytes are dropped.
    for (int i = 0; i + 4 <= bytes.size(); i += 4)
      parts << QString::number(static_cast<uint32_t>(readLe(bytes.mid(i, 4), 4)));
    return parts.join(QLatin1Char('.'));
  }
  case SYN_NULL:
    return kNullText;
  case SYN_BOOL8:
    // Single-byte parts need no size check, because bytes is known to be non-empty here.
    return bytes[0] != 0 ? QStringLiteral("true") : QStringLiteral("false");
  case SYN_INT8:
    return QString::number(static_cast<int8_t>(bytes[0]));
  case SYN_UINT8:
    return QString::number(static_cast<uint8_t>(bytes[0]));
  case SYN_BOOL16:
    need(2);
    return readBe(bytes, 2) != 0 ? QStringLiteral("true") : QStringLiteral("false");
  case SYN_INT16:  // shown unsigned, like uint16
  case SYN_UINT16:
    need(2);
    // The cast keeps 0 through 65535, so bytes FF FF give 65535.
    return QString::number(static_cast<uint16_t>(readBe(bytes, 2)));
  default:
    raise(QX_ERR_SYNTAX);
  }
}

// The length in bytes of a packed part. It is -1 for variable-length parts, which run to the end
// of the value, and 0 for null.
int PartLength(int partSyntax)
{
  switch (partSyntax) {
  case SYN_BOOLEAN: case SYN_INTEGER: case SYN_COUNTER: case SYN_GUAGE: case SYN_UINTEGER:
  case SYN_TIMETICKS: case SYN_IPADDRESS: case SYN_NSAPADDR:
    return 4;
  case SYN_COUNTER64: case SYN_DOUBLE: case SYN_BCDATETIME:
    return 8;
  case SYN_MACADDRESS:
    return 6;
  case SYN_DATETIME:
    return 11;
  case SYN_BOOL8: case SYN_INT8: case SYN_UINT8:
    return 1;
  case SYN_BOOL16: case SYN_INT16: case SYN_UINT16:
    return 2;
  case SYN_NULL:
    return 0;
  case SYN_BITSTR: case SYN_OCTETSTR: case SYN_OBJECTID: case SYN_OPAQUE: case SYN_DISPLAYSTR:
    return -1;
  default:
    raise(QX_ERR_SYNTAX);
  }
}

QByteArray ExtractPart(const QByteArray& bytes, int offset, int partSyntax)
{
  // An empty value gives an empty part before any other check, even for a bad offset or syntax.
  if (bytes.isEmpty())
    return {};
  const int length = PartLength(partSyntax);
  // An offset equal to the size is allowed; for a variable-length part it gives an empty part.
  if (offset < 0 || offset > bytes.size())
    raise(QX_ERR_PART_INDEX);
  if (length < 0)
    return bytes.mid(offset);
  // A fixed-length part must lie wholly inside the value. For example, a 4-byte part at offset 6
  // needs 10 bytes.
  if (bytes.size() < offset + length)
    raise(QX_ERR_PART_INDEX);
  return bytes.mid(offset, length);
}

QString BytesToHex(const QByteArray& bytes)
{
  // Writes two upper-case hex digits per byte with no separators, so bytes 0A FF give "0AFF".
  return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray HexToBytes(const QString& text)
{
  QByteArray digits;
  for (const QChar c : text)
    if (c.unicode() < 128 && isxdigit(c.unicode()))  // isxdigit takes byte values only
      digits.append(static_cast<char>(c.unicode()));
  // An odd number of digits gets a leading 0, so "ABC" reads as 0A BC.
  if (digits.size() % 2)
    digits.prepend('0');
  return QByteArray::fromHex(digits);
}

QString TicksToText(uint32_t ticks)
{
  // Ticks are hundredths of a second: 8,640,000 a day, 360,000 an hour and 6,000 a minute. For
  // example, 8646100 gives "1 day 0:01:01.00".
  const unsigned long days = ticks / 8640000ul;
  const unsigned long rest = ticks % 8640000ul;
  const unsigned long h = rest / 360000ul, m = rest / 6000ul % 60, s = rest / 100ul % 60, c = rest % 100ul;
  if (days == 0)
    return QString::asprintf("%lu:%02lu:%02lu.%02lu", h, m, s, c);
  if (days == 1)
    return QString::asprintf("1 day %lu:%02lu:%02lu.%02lu", h, m, s, c);
  return QString::asprintf("%lu days, %lu:%02lu:%02lu.%02lu", days, h, m, s, c);
}

uint32_t TextToTicks(const QString& input)
{
  QString text = input.trimmed();
  uint64_t ticks = 0;
  // Reads back what TicksToText writes: an optional "N day" or "N days" with an optional comma,
  // then h:m:s.cc.
  const qsizetype dayAt = text.indexOf(QLatin1String("day"));
  if (dayAt >= 0) {
    ticks += LeadingUnsigned(text.left(dayAt)) * 8640000ull;
    text = text.mid(dayAt + (text.mid(dayAt).startsWith(QLatin1String("days")) ? 4 : 3)).trimmed();
    if (text.startsWith(QLatin1Char(',')))
      text = text.mid(1).trimmed();
  }
  if (!text.isEmpty()) {
    const QStringList hms = text.split(QLatin1Char(':'));
    // Only the form with neither a day nor a colon is a count. "5" gives 5 ticks, but "1 day 5"
    // reads the 5 as hours.
    if (hms.size() == 1 && dayAt < 0) {
      ticks += LeadingUnsigned(text);  // a bare count of hundredths
    } else {
      const uint64_t hours = LeadingUnsigned(hms.value(0));
      const uint64_t minutes = LeadingUnsigned(hms.value(1));
      const QString secondsPart = hms.value(2);
      const qsizetype dot = secondsPart.indexOf(QLatin1Char('.'));
      // The fraction digits count as hundredths exactly as written, so ".5" adds 5 rather than 50.
      const uint64_t seconds = LeadingUnsigned(dot < 0 ? secondsPart : secondsPart.left(dot));
      const uint64_t hundredths = dot < 0 ? 0 : LeadingUnsigned(secondsPart.mid(dot + 1));
      ticks += hours * 360000ull + minutes * 6000ull + seconds * 100ull + hundredths;
    }
  }
  // The sum is kept in 64 bits and clamped to the 32-bit maximum rather than wrapping.
  return static_cast<uint32_t>(std::min<uint64_t>(ticks, std::numeric_limits<uint32_t>::max()));
}

int64_t LeadingInteger(const QString& text)
{
  const QByteArray latin = text.toLatin1();
  // strtoll skips leading blanks, takes a sign and stops at the first non-digit. It gives 0 when
  // no digit leads. A character outside Latin-1 becomes '?' in toLatin1, which also stops the
  // number.
  const long long v = std::strtoll(latin.constData(), nullptr, 10);
  return v;
}

uint64_t LeadingUnsigned(const QString& text)
{
  const QByteArray latin = text.toLatin1();
  const char* p = latin.constData();
  while (*p == ' ' || *p == '\t')
    ++p;
  // Only blanks and tabs are skipped before this test. strtoull itself would turn "-5" into a huge
  // count.
  if (*p == '-')
    return 0;  // a negative count is no count
  return std::strtoull(p, nullptr, 10);
}

double LeadingDouble(const QString& text)
{
  // Decimal point is always "."; QString's own parser is locale-independent.
  const QString t = text.trimmed();
  qsizetype end = 0;
  if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
    ++end;
  // Takes the longest run of a sign, digits and points. An exponent joins it only when a digit
  // follows, so "2e" stops before the e.
  while (end < t.size() && (t[end].isDigit() || t[end] == QLatin1Char('.')))
    ++end;
  if (end < t.size() && (t[end] == QLatin1Char('e') || t[end] == QLatin1Char('E'))) {
    qsizetype exp = end + 1;
    if (exp < t.size() && (t[exp] == QLatin1Char('-') || t[exp] == QLatin1Char('+')))
      ++exp;
    if (exp < t.size() && t[exp].isDigit()) {
      end = exp;
      while (end < t.size() && t[end].isDigit())
        ++end;
    }
  }
  // Longest prefix that parses (handles "1.2.3" as 1.2).
  for (qsizetype len = end; len > 0; --len) {
    bool ok = false;
    const double v = t.left(len).toDouble(&ok);
    if (ok)
      return v;
  }
  return 0.0;
}

QString DoubleToText(double value)
{
  // Writes up to 15 significant digits and drops trailing zeros, so 0.1 shows as 0.1 and 1e20 as
  // 1e+20.
  return QString::asprintf("%.15g", value);
}

bool IsByteText(const QString& text)
{
  // True for an empty text. Any character above U+00FF makes it false.
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}
