#pragma once
// SNMP DateAndTime values (11 bytes) and the day-count serial used for
// "bcdatetime" values and the NOW operand of expressions.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

class QxDateTime {
public:
  QxDateTime();  // now, local time, deci-seconds 0, offset +0:0
  explicit QxDateTime(const QString& text);

  QString ToText() const;
  QByteArray ToBytes() const;  // 11 bytes, year most significant byte first
  void FromBytes(const QByteArray& bytes);  // uses the first 11 bytes; missing bytes read 0

  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minutes = 0, seconds = 0, deciSeconds = 0;
  char direction = '+';
  uint8_t utcHours = 0, utcMinutes = 0;
};

// Days since 30 December 1899 with the time of day as the fraction.
double DateTimeToSerial(const QDateTime& dt);
QDateTime SerialToDateTime(double serial);
double NowSerial();
// "yyyy/mm/dd hh:nn:ss am/pm"
QString SerialToText(double serial);
// Reads the form above and a few common date-time forms; false when none matches.
bool TextToSerial(const QString& text, double& serial);
