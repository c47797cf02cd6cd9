/*
 * Spreads a value over a row of edit texts and joins those texts back into value text, per SNMP
 * syntax. SplitToEdits picks the parts for each syntax (one per byte, per address or identifier
 * part, or per time or date field), and fill writes them. JoinFromEdits reads the same layout back
 * through LeadingInteger and LeadingUnsigned. Both check the number of edits first and throw the
 * control-count error when there are too few.
 */
#include "editsplit.h"

#include "errors.h"
#include "qxdatetime.h"
#include "syntax.h"
#include "valueconversion.h"

#include <QDate>

namespace {

void needEdits(const QStringList& edits, qsizetype count)
{
  if (edits.size() < count)
    throw QxException::fromCode(QX_ERR_CONTROL_COUNT);
}

// Fills the first edits and empties the rest, so no edit keeps a stale part
// of an earlier, longer value.
void fill(QStringList& edits, const QStringList& parts)
{
  needEdits(edits, parts.size());
  for (qsizetype i = 0; i < edits.size(); ++i)
    edits[i] = i < parts.size() ? parts[i] : QString();
}

QStringList hexPerByte(const QByteArray& bytes)
{
  QStringList parts;
  for (const char b : bytes)
    parts << BytesToHex(QByteArray(1, b));
  return parts;
}

bool keepsEditsOnNull(int syntax)
{
  return syntax == SYN_IPADDRESS || syntax == SYN_NSAPADDR || syntax == SYN_TIMETICKS
      || syntax == SYN_MACADDRESS || syntax == SYN_DATETIME || syntax == SYN_BCDATETIME;
}

QString twoHexDigits(const QString& text)
{
  if (text.isEmpty())
    return QStringLiteral("00");
  if (text.size() == 1)
    return QLatin1Char('0') + text;
  return text;
}

}  // namespace

void SplitToEdits(int syntax, const QString& text, const QByteArray& bytes, QStringList& edits)
{
  // For these syntaxes a null value only has its edit count checked and leaves the edits as they
  // are. The counts are 5 for time ticks, 6 for MAC, 10 and 7 for the two date forms, and 4 for
  // addresses.
  if (text == kNullText && keepsEditsOnNull(syntax)) {
    needEdits(edits, syntax == SYN_TIMETICKS ? 5 : syntax == SYN_MACADDRESS ? 6
                   : syntax == SYN_DATETIME ? 10 : syntax == SYN_BCDATETIME ? 7 : 4);
    return;
  }
  switch (syntax) {
  case SYN_BITSTR:
  case SYN_OCTETSTR:
  case SYN_OPAQUE:
    // Each byte gets its own edit, so a value with more bytes than edits throws.
    fill(edits, hexPerByte(bytes));
    return;
  case SYN_MACADDRESS: {
    needEdits(edits, 6);
    // At most six bytes are used, and a shorter value leaves the trailing MAC edits empty.
    QStringList parts = hexPerByte(bytes.left(6));
    while (parts.size() < 6)
      parts << QString();
    fill(edits, parts);
    return;
  }
  case SYN_OBJECTID:
    fill(edits, text.split(QLatin1Char('.'), Qt::SkipEmptyParts));
    return;
  case SYN_IPADDRESS:
  case SYN_NSAPADDR: {
    needEdits(edits, 4);
    QStringList parts = text.split(QLatin1Char('.'));
    while (parts.size() < 4)
      parts << QString();
    // The parts are padded to four and cut at four. A text with fewer dots fills the rest with
    // empty edits, and extra parts are dropped.
    fill(edits, parts.mid(0, 4));
    return;
  }
  case SYN_TIMETICKS: {
    // The value counts hundredths of a second. For 9000000: days = 9000000/8640000 = 1, hours =
    // 360000/360000 = 1, minutes = 1500 % 60 = 0, seconds = 0 and hundredths = 0.
    const uint32_t t = TextToTicks(text);
    fill(edits, {QString::number(t / 8640000u), QString::number(t % 8640000u / 360000u),
                 QString::number(t / 6000u % 60u), QString::number(t / 100u % 60u), QString::number(t % 100u)});
    return;
  }
  case SYN_DATETIME: {
    const QxDateTime dt(text);
    fill(edits, {QString::number(dt.year), QString::number(dt.month), QString::number(dt.day),
                 QString::number(dt.hour), QString::number(dt.minutes), QString::number(dt.seconds),
                 QString::number(dt.deciSeconds), QString(QLatin1Char(dt.direction)),
                 QString::number(dt.utcHours), QString::number(dt.utcMinutes)});
    return;
  }
  case SYN_BCDATETIME: {
    double serial = 0;
    TextToSerial(text, serial);
    const QDateTime dt = SerialToDateTime(serial);
    fill(edits, {QString::number(dt.date().year()), QString::number(dt.date().month()),
                 QString::number(dt.date().day()), QString::number(dt.time().hour()),
                 QString::number(dt.time().minute()), QString::number(dt.time().second()),
                 QString::number(dt.time().msec())});
    return;
  }
  default:
    // Unlike fill, this writes only the first edit; any others keep their text.
    needEdits(edits, 1);
    edits[0] = text;
    return;
  }
}

QString JoinFromEdits(int syntax, const QStringList& edits)
{
  switch (syntax) {
  case SYN_BITSTR:
  case SYN_OCTETSTR:
  case SYN_OPAQUE:
  case SYN_MACADDRESS: {
    if (syntax == SYN_MACADDRESS)
      needEdits(edits, 6);
    QString joined;
    for (qsizetype i = 0; i < (syntax == SYN_MACADDRESS ? 6 : edits.size()); ++i)
      joined += twoHexDigits(edits[i].trimmed());
    return joined.toUpper();
  }
  case SYN_OBJECTID:
  case SYN_IPADDRESS:
  case SYN_NSAPADDR: {
    const qsizetype count = syntax == SYN_OBJECTID ? edits.size() : 4;
    needEdits(edits, count);
    QStringList parts;
    for (qsizetype i = 0; i < count; ++i)
      parts << QString::number(LeadingInteger(edits[i]));
    return parts.join(QLatin1Char('.'));
  }
  case SYN_TIMETICKS: {
    needEdits(edits, 5);
    // The sum is taken in 64 bits so large day counts cannot wrap, then clamped to the 32-bit
    // maximum. For example, 500 days give 4320000000, which becomes 4294967295.
    const uint64_t t = LeadingUnsigned(edits[0]) * 8640000ull + LeadingUnsigned(edits[1]) * 360000ull
                     + LeadingUnsigned(edits[2]) * 6000ull + LeadingUnsigned(edits[3]) * 100ull
                     + LeadingUnsigned(edits[4]);
    return TicksToText(static_cast<uint32_t>(std::min<uint64_t>(t, 0xffffffffull)));
  }
  case SYN_DATETIME: {
    needEdits(edits, 10);
    QxDateTime dt;
    dt.year = static_cast<uint16_t>(LeadingInteger(edits[0]));
    uint8_t* fields[] = {&dt.month, &dt.day, &dt.hour, &dt.minutes, &dt.seconds, &dt.deciSeconds};
    for (int i = 0; i < 6; ++i)
      *fields[i] = static_cast<uint8_t>(LeadingInteger(edits[i + 1]));
    const QString direction = edits[7].trimmed();
    // An empty sign edit means +; otherwise only its first character is used.
    dt.direction = direction.isEmpty() ? '+' : direction[0].toLatin1();
    dt.utcHours = static_cast<uint8_t>(LeadingInteger(edits[8]));
    dt.utcMinutes = static_cast<uint8_t>(LeadingInteger(edits[9]));
    return dt.ToText();
  }
  case SYN_BCDATETIME: {
    needEdits(edits, 7);
    const QDate date(static_cast<int>(LeadingInteger(edits[0])), static_cast<int>(LeadingInteger(edits[1])),
                     static_cast<int>(LeadingInteger(edits[2])));
    const QTime time(static_cast<int>(LeadingInteger(edits[3])), static_cast<int>(LeadingInteger(edits[4])),
                     static_cast<int>(LeadingInteger(edits[5])), static_cast<int>(LeadingInteger(edits[6])));
    // QDate and QTime reject out-of-range fields such as month 13 or hour 25, and that throws the
    // part-value error.
    if (!date.isValid() || !time.isValid())
      throw QxException::fromCode(QX_ERR_PART_VALUE);
    return SerialToText(DateTimeToSerial(QDateTime(date, time)));
  }
  default:
    return edits.isEmpty() ? QString() : edits[0];
  }
}
