#include "logparser.h"

namespace qap {

QStringList LogFileLines(const QByteArray& content)
{
  QStringList lines = QString::fromLatin1(content).split(QLatin1Char('\n'));
  // The line end of the last line leaves an empty piece behind it.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  return lines;
}

std::optional<LogEntry> ParseLogLine(QStringView line)
{
  if (line.trimmed().isEmpty())
    return std::nullopt;
  LogEntry entry;
  // The time stamp runs up to the first tab.
  QStringView rest = line;
  if (const qsizetype tab = line.indexOf(QLatin1Char('\t')); tab >= 0) {
    entry.time = line.left(tab).trimmed().toString();
    rest = line.mid(tab + 1);
  }
  // Anything up to and including the first "[" goes; the type runs to the next "]".
  if (const qsizetype open = rest.indexOf(QLatin1Char('[')); open >= 0)
    rest = rest.mid(open + 1);
  if (const qsizetype close = rest.indexOf(QLatin1Char(']')); close >= 0) {
    entry.type = rest.left(close).toString();
    rest = rest.mid(close + 1);
  }
  entry.message = rest.toString();
  return entry;
}

QList<LogEntry> ParseLog(const QByteArray& content)
{
  QList<LogEntry> entries;
  for (const QString& line : LogFileLines(content))
    if (auto entry = ParseLogLine(line))
      entries.append(std::move(*entry));
  return entries;
}

}  // namespace qap
