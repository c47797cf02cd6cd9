/*
 * Parses the format text of one edit into a QxEditFormat and checks texts against it.
 * ParseEditFormat reads the "%", the conversion letter and, for 'n', the delimiter, sets the
 * conversion's default bounds, then hands the text inside the braces to parseOptions.
 * SplitEditFormats first cuts a combined text into such pieces. FirstRefusedChar judges each typed
 * character, while CheckExitText judges the whole text on leaving and builds a QxEditRefusal from
 * the common message with its placeholders filled. A syntax error throws through badFormat, so
 * ParseEditFormat never returns a partly parsed format.
 */
#include "editformat.h"

#include "errors.h"
#include "valueconversion.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The largest value a delimited number may have; saturatingNumber and clampToListRange both stop
// at it.
constexpr uint32_t kMaxListNumber = std::numeric_limits<uint32_t>::max();
// The characters a minimum or maximum option may hold; after a length they also tell a minimum
// option "n" apart from the required flag.
const QString kNumberChars = QStringLiteral("-0123456789.");

[[noreturn]] void badFormat()
{
  throw QxException::fromCommonCode(QC_BAD_FORMAT);
}

bool isDigit(QChar c)
{
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
  return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
      || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Bounds before any option: the full 32-bit signed or unsigned range for 'i' and 'u'; an "n" or
// "x" option later overrides only the bound it names.
void setDefaultBounds(QxEditFormat& f)
{
  if (f.Conversion == QLatin1Char('i')) {
    f.Minimum = -2147483648.0;
    f.Maximum = 2147483647.0;
  } else if (f.Conversion == QLatin1Char('u')) {
    f.Minimum = 0;
    f.Maximum = 4294967295.0;
  } else {
    f.Minimum = DBL_MIN;
    f.Maximum = DBL_MAX;
  }
}

// Reads the run of characters of `allowed` at `pos`; at least one is required.
QString takeRun(const QString& body, qsizetype& pos, const QString& allowed)
{
  const qsizetype start = pos;
  while (pos < body.size() && allowed.contains(body[pos]))
    ++pos;
  // Example: an "x" with no number after it leaves pos at start, and the format is refused.
  if (pos == start)
    badFormat();
  return body.mid(start, pos - start);
}

// Reads option letters one at a time; each case moves pos past its own argument, so options may
// come in any order and a repeated option overwrites its number. Example: "n1x65535" sets Minimum
// 1, then Maximum 65535.
void parseOptions(const QString& body, QxEditFormat& f)
{
  static const QString digits = QStringLiteral("0123456789");
  qsizetype pos = 0;
  while (pos < body.size()) {
    const QChar option = body[pos++];
    switch (option.unicode()) {
    case 'e':
      // The very next character, whatever it is, becomes the advance character; an "e" at the end
      // of the body is refused.
      if (pos >= body.size())
        badFormat();
      f.AdvanceChar = body[pos++];
      break;
    case 'l':
      // Example: "l12fa" sets Length 12, then EF_EXACT and EF_AUTOADVANCE; in "l4n5" the n is
      // followed by a digit, so the loop stops there and the next pass reads minimum 5.
      f.Length = takeRun(body, pos, digits).toInt();
      // Up to three flag letters follow the digits. An "n" followed by a
      // number is the minimum option, not the required flag.
      for (int flags = 0; flags < 3 && pos < body.size(); ++flags) {
        const QChar c = body[pos];
        if (c == QLatin1Char('a'))
          f.Flags |= EF_AUTOADVANCE;
        else if (c == QLatin1Char('f'))
          f.Flags |= EF_EXACT;
        else if (c == QLatin1Char('n') && !(pos + 1 < body.size() && kNumberChars.contains(body[pos + 1])))
          f.Flags |= EF_REQUIRED;
        else
          break;
        ++pos;
      }
      break;
    case 'n':
      f.Minimum = LeadingDouble(takeRun(body, pos, kNumberChars));
      break;
    case 'x':
      f.Maximum = LeadingDouble(takeRun(body, pos, kNumberChars));
      break;
    case 'w':
      f.Width = takeRun(body, pos, digits).toInt();
      break;
    // An unknown letter, including one left after the flag loop stopped, makes the whole format
    // invalid: "l4z" is refused.
    default:
      badFormat();
    }
  }
}

QString generalNumber(double value)
{
  return DoubleToText(value);
}

// Digits read as one unsigned number that saturates instead of wrapping, so
// that a number too large for 32 bits is refused rather than read modulo 2^32.
uint64_t saturatingNumber(const QString& digits)
{
  // Example: "4294967296" passes the limit on its last digit and returns 4294967296, above any
  // maximum, so the range check refuses it; "" reads as 0 and "12a" as 12.
  uint64_t value = 0;
  for (const QChar c : digits) {
    if (!isDigit(c))
      break;
    value = value * 10 + static_cast<uint64_t>(c.unicode() - '0');
    if (value > kMaxListNumber)
      return static_cast<uint64_t>(kMaxListNumber) + 1;
  }
  return value;
}

uint32_t clampToListRange(double value)
{
  // Examples: -5 and NaN give 0, 65535.9 gives 65535, and 1e12 gives 4294967295.
  if (!(value > 0))  // also NaN
    return 0;
  if (value >= static_cast<double>(kMaxListNumber))
    return kMaxListNumber;
  return static_cast<uint32_t>(std::trunc(value));
}

QxEditRefusal refusal(int code, std::initializer_list<std::pair<const char*, QString>> values)
{
  // Each placeholder pair is replaced in turn in the common message of `code`.
  QString message = CommonText(code);
  for (const auto& [placeholder, value] : values)
    message = ReplacePlaceholder(message, QLatin1String(placeholder), value);
  return {code, message};
}

}  // namespace

QxEditFormat ParseEditFormat(const QString& format)
{
  // A "%" and a conversion letter are the least a format needs.
  if (format.size() < 2 || format[0] != QLatin1Char('%'))
    badFormat();
  QxEditFormat f;
  f.Conversion = format[1];
  if (!QStringLiteral("shiufn").contains(f.Conversion))
    badFormat();
  qsizetype pos = 2;
  // For 'n' the character right after the letter is the delimiter: "%n.{l4f}" reads '.' and goes
  // on at the brace, and "%n" alone is refused.
  if (f.Conversion == QLatin1Char('n')) {
    if (pos >= format.size())
      badFormat();
    f.NumberDelimiter = format[pos++];
  }
  setDefaultBounds(f);
  // A bare format such as "%s" keeps the defaults.
  if (pos == format.size())
    return f;
  if (format[pos] != QLatin1Char('{') || !format.endsWith(QLatin1Char('}')) || format.size() - pos < 2)
    badFormat();
  // Only the text between the braces is parsed: "%u{n1x65535}" passes "n1x65535", and "%s{}"
  // passes an empty body.
  parseOptions(format.mid(pos + 1, format.size() - pos - 2), f);
  return f;
}

QStringList SplitEditFormats(const QString& format)
{
  QStringList pieces;
  qsizetype start = 0;
  // Starting at 1 keeps a leading "%" in the first piece: "%s%u{l5}" gives "%s" and "%u{l5}"; a
  // text with no later "%" gives one piece, and the empty text gives one empty piece.
  for (qsizetype i = 1; i < format.size(); ++i) {
    if (format[i] == QLatin1Char('%')) {
      pieces << format.mid(start, i - start);
      start = i;
    }
  }
  pieces << format.mid(start);
  return pieces;
}

int FirstRefusedChar(const QxEditFormat& format, const QString& text)
{
  // `point` lets at most one "." through for 'f'; "12.3.4" returns 4.
  bool point = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    bool allowed = false;
    switch (format.Conversion.unicode()) {
    case 'f':
      if (c == QLatin1Char('.') && !point) {
        point = true;
        allowed = true;
      } else {
        allowed = isDigit(c) || (c == QLatin1Char('-') && i == 0);
      }
      break;
    case 'h':
      allowed = isHexDigit(c);
      break;
    case 'i':
      allowed = isDigit(c) || (c == QLatin1Char('-') && i == 0);
      break;
    case 'n':
      // With delimiter '.', "1..2" returns 2 and ".1" returns 0; a delimiter at the end passes
      // while typing and is judged on exit.
      allowed = isDigit(c) || (c == format.NumberDelimiter && i > 0 && text[i - 1] != format.NumberDelimiter);
      break;
    case 'u':
      allowed = isDigit(c);
      break;
    default:
      // Texts travel to the device one byte a character: a character
      // without a single byte (beyond Latin-1) has no value there.
      allowed = c.unicode() <= 0xff;
    }
    if (!allowed)
      return static_cast<int>(i);
  }
  return -1;
}

std::optional<QxEditRefusal> CheckExitText(const QxEditFormat& format, const QString& text)
{
  // The two marker texts are never checked.
  if (text == kNotDoneText || text == kNullText)
    return std::nullopt;
  // An empty text skips every length, count and range check; only EF_REQUIRED refuses it.
  if (text.isEmpty()) {
    if (format.Flags & EF_REQUIRED)
      return refusal(QC_EMPTY, {});
    return std::nullopt;
  }
  const QString length = QString::number(format.Length);
  switch (format.Conversion.unicode()) {
  case 'f':
  case 'i':
  case 'u': {
    // The text is compared as a double: under "%u{n1x65535}", "70000" is refused with MIN 1 and
    // MAX 65535 in the message.
    const double number = LeadingDouble(text);
    if (number < format.Minimum || number > format.Maximum)
      return refusal(QC_RANGE, {{"[MIN]", generalNumber(format.Minimum)}, {"[MAX]", generalNumber(format.Maximum)}});
    return std::nullopt;
  }
  case 's':
  case 'h': {
    // Without a length any text may leave. Example: "%h{l12f}" refuses "ABC" with the hex length
    // message, while without "f" only texts longer than 12 are refused.
    if (format.Length <= 0)
      return std::nullopt;
    const bool hex = format.Conversion == QLatin1Char('h');
    if (format.Flags & EF_EXACT) {
      if (text.size() != format.Length)
        return refusal(hex ? QC_HEX_LEN : QC_LEN, {{"[LEN]", length}});
    } else if (text.size() > format.Length) {
      return refusal(hex ? QC_HEX_MAXLEN : QC_MAXLEN, {{"[MAXLEN]", length}});
    }
    return std::nullopt;
  }
  case 'n': {
    const QString delimiter(format.NumberDelimiter);
    // Split keeps empty pieces: "1.2." gives three numbers, the last one empty, which reads as 0.
    const QStringList numbers = text.split(format.NumberDelimiter);
    // Example: "%n.{l4f}" refuses "10.0.1", which has 3 numbers instead of 4.
    if (format.Length > 0) {
      if ((format.Flags & EF_EXACT) && numbers.size() != format.Length)
        return refusal(QC_NUM_COUNT, {{"[DELIMITER]", delimiter}, {"[COUNT]", length}});
      if (!(format.Flags & EF_EXACT) && numbers.size() > format.Length)
        return refusal(QC_NUM_MAXCOUNT, {{"[DELIMITER]", delimiter}, {"[MAXCOUNT]", length}});
    }
    const uint32_t minimum = NumberListMinimum(format);
    const uint32_t maximum = NumberListMaximum(format);
    // The first number out of range refuses the whole text, with the clamped bounds in the
    // message.
    for (const QString& number : numbers) {
      const uint64_t value = saturatingNumber(number);
      if (value < minimum || value > maximum)
        return refusal(QC_NUM_RANGE, {{"[DELIMITER]", delimiter},
                                      {"[MIN]", QString::number(minimum)},
                                      {"[MAX]", QString::number(maximum)}});
    }
    return std::nullopt;
  }
  default:
    return std::nullopt;
  }
}

uint32_t NumberListMinimum(const QxEditFormat& format)
{
  // Both bounds go through the same clamp, so a negative minimum counts as 0.
  return clampToListRange(format.Minimum);
}

uint32_t NumberListMaximum(const QxEditFormat& format)
{
  return clampToListRange(format.Maximum);
}
