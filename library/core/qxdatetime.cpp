/*
 * Converts dates and times between three forms: text and 11-byte SNMP DateAndTime, both held by
 * QxDateTime, and a day-count serial counted from kSerialEpoch with the time of day as the
 * fraction. Text is read field by field with scanNumbers, which stops at the first mismatch, so a
 * partial text leaves the later fields 0. Serials pass through QDateTime both for display as a
 * 12-hour text and for parsing a few fixed text forms.
 */
#include "qxdatetime.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QDate kSerialEpoch(1899, 12, 30);

// Reads the integers of `text` against a pattern in which '#' stands for an
// optionally signed decimal number and every other character must match
// itself, like sscanf would. Returns the numbers read before the first
// mismatch.
std::vector<long> scanNumbers(const QString& text, const char* pattern)
{
  std::vector<long> numbers;
  qsizetype i = 0;
  for (const char* p = pattern; *p; ++p) {
    if (*p != '#') {
      // A literal pattern character must match exactly. At the first mismatch, the numbers read so
      // far are returned.
      if (i >= text.size() || text[i] != QLatin1Char(*p))
        break;
      ++i;
      continue;
    }
    // Blanks before a number are skipped, as sscanf does for a number conversion.
    while (i < text.size() && text[i].isSpace())
      ++i;
    qsizetype start = i;
    // start stays on the sign so that toLong reads "-5" as -5.
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
      ++i;
    const qsizetype digits = i;
    while (i < text.size() && text[i].isDigit())
      ++i;
    // A sign without digits, or no number at all, ends the scan.
    if (i == digits)
      break;
    numbers.push_back(text.mid(start, i - start).toLong());
  }
  return numbers;
}

}  // namespace

QxDateTime::QxDateTime()
{
  const QDateTime now = QDateTime::currentDateTime();
  year = static_cast<uint16_t>(now.date().year());
  month = static_cast<uint8_t>(now.date().month());
  day = static_cast<uint8_t>(now.date().day());
  hour = static_cast<uint8_t>(now.time().hour());
  minutes = static_cast<uint8_t>(now.time().minute());
  seconds = static_cast<uint8_t>(now.time().second());
}

QxDateTime::QxDateTime(const QString& text)
{
  // The pattern with a "+h:m" offset is tried first. A text that has it yields all nine numbers,
  // and direction stays '+'.
  std::vector<long> n = scanNumbers(text, "#-#-#,#:#:#.#,+#:#");
  direction = '+';
  if (n.size() < 9) {
    // The negative form is taken only when it matches all nine numbers. Otherwise the plain form
    // without an offset is read again, which leaves the offset 0 and the direction '+'.
    std::vector<long> minus = scanNumbers(text, "#-#-#,#:#:#.#,-#:#");
    if (minus.size() == 9) {
      n = std::move(minus);
      direction = '-';
    } else {
      n = scanNumbers(text, "#-#-#,#:#:#.#");
    }
  }
  // Fields the text did not reach read 0. For example, a text with only a date gives a time of
  // 0:0:0.0.
  n.resize(9, 0);
  year = static_cast<uint16_t>(n[0]);
  month = static_cast<uint8_t>(n[1]);
  day = static_cast<uint8_t>(n[2]);
  hour = static_cast<uint8_t>(n[3]);
  minutes = static_cast<uint8_t>(n[4]);
  seconds = static_cast<uint8_t>(n[5]);
  deciSeconds = static_cast<uint8_t>(n[6]);
  utcHours = static_cast<uint8_t>(n[7]);
  utcMinutes = static_cast<uint8_t>(n[8]);
}

QString QxDateTime::ToText() const
{
  QString text = QString::asprintf("%d-%d-%d,%d:%d:%d.%d", year, month, day, hour, minutes, seconds, deciSeconds);
  // The offset is written only when it is non-zero and the direction is a sign. A value read from
  // bytes with any other direction byte therefore prints without an offset.
  if ((utcHours != 0 || utcMinutes != 0) && (direction == '+' || direction == '-'))
    text += QString::asprintf(",%c%d:%d", direction, utcHours, utcMinutes);
  return text;
}

QByteArray QxDateTime::ToBytes() const
{
  QByteArray b(11, '\0');
  // The year is stored high byte first in bytes 0 and 1, and byte 8 holds the direction character
  // itself.
  b[0] = static_cast<char>(year >> 8);
  b[1] = static_cast<char>(year & 0xff);
  b[2] = static_cast<char>(month);
  b[3] = static_cast<char>(day);
  b[4] = static_cast<char>(hour);
  b[5] = static_cast<char>(minutes);
  b[6] = static_cast<char>(seconds);
  b[7] = static_cast<char>(deciSeconds);
  b[8] = direction;
  b[9] = static_cast<char>(utcHours);
  b[10] = static_cast<char>(utcMinutes);
  return b;
}

void QxDateTime::FromBytes(const QByteArray& bytes)
{
  // Bytes past the end read as 0, so a short array gives zero fields instead of reading out of
  // range.
  auto at = [&](int i) { return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : uint8_t{0}; };
  year = static_cast<uint16_t>(at(0) << 8 | at(1));
  month = at(2);
  day = at(3);
  hour = at(4);
  minutes = at(5);
  seconds = at(6);
  deciSeconds = at(7);
  direction = static_cast<char>(at(8));
  utcHours = at(9);
  utcMinutes = at(10);
}

double DateTimeToSerial(const QDateTime& dt)
{
  const double days = static_cast<double>(kSerialEpoch.daysTo(dt.date()));
  // The serial is the whole days from the epoch plus the milliseconds of the day divided by
  // 86,400,000. For example, noon on the day after the epoch gives 1.5.
  return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime SerialToDateTime(double serial)
{
  // Far beyond any date (a value read from a device may be any double):
  // no date, and no day count too large for an integer.
  if (!std::isfinite(serial) || std::fabs(serial) > 1e12)
    return {};
  // floor keeps negative serials right. For example, -0.25 gives day -1 with fraction 0.75, which
  // is 18:00 on the day before the epoch.
  const double days = std::floor(serial);
  qint64 msecs = std::llround((serial - days) * 86400000.0);
  qint64 wholeDays = static_cast<qint64>(days);
  // Rounding a fraction just below 1 can give a full 86,400,000 ms, which QTime cannot hold. In
  // that case the time rolls over to midnight of the next day.
  if (msecs >= 86400000) {
    msecs -= 86400000;
    ++wholeDays;
  }
  return QDateTime(kSerialEpoch.addDays(wholeDays), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

double NowSerial()
{
  return DateTimeToSerial(QDateTime::currentDateTime());
}

QString SerialToText(double serial)
{
  const QDateTime dt = SerialToDateTime(serial);
  if (!dt.isValid())
    return {};
  const QTime t = dt.time();
  // This converts to a 12-hour clock: hour 0 shows as 12 am and hour 13 as 01 pm.
  const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
  return QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d %s", dt.date().year(), dt.date().month(),
                           dt.date().day(), hour12, t.minute(), t.second(), t.hour() < 12 ? "am" : "pm");
}

bool TextToSerial(const QString& text, double& serial)
{
  // Forms are tried in order, and the first that parses wins. A form that yields no valid
  // QDateTime is retried as a plain date and taken at midnight.
  static const char* const formats[] = {
    "yyyy/MM/dd hh:mm:ss ap", "yyyy/MM/dd h:mm:ss ap", "yyyy/MM/dd hh:mm:ss", "yyyy/MM/dd",
    "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd",
  };
  const QString trimmed = text.trimmed();
  for (const char* format : formats) {
    QDateTime dt = QDateTime::fromString(trimmed, QString::fromLatin1(format));
    if (!dt.isValid()) {
      const QDate d = QDate::fromString(trimmed, QString::fromLatin1(format));
      if (!d.isValid())
        continue;
      dt = QDateTime(d, QTime(0, 0));
    }
    // serial is written only on success; on failure the caller's value is left unchanged.
    serial = DateTimeToSerial(dt);
    return true;
  }
  return false;
}
