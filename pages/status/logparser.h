#pragma once
// The device's log file as the log view shows it: one row of time, type and
// message per line. Toolkit-free (QtCore only).
//
// A line reads "<time stamp>\t[<type>]<message>". Lines that do not follow
// that shape still give a row, with the parts the splitting yields: without
// a tab the whole line is the rest after the time stamp, without brackets
// the type stays empty and the rest is the message. Nothing in a line can
// make the parser fail.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace qap {

struct LogEntry {
  QString time;
  QString type;
  QString message;

  friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

// The lines of a log file: one byte a character, lines ending in LF or CRLF;
// a last line without its line end counts as a line.
QStringList LogFileLines(const QByteArray& content);

// One line split into time, type and message; none for a line with nothing
// but blanks in it.
std::optional<LogEntry> ParseLogLine(QStringView line);

// Every row of a log file, in file order.
QList<LogEntry> ParseLog(const QByteArray& content);

}  // namespace qap
