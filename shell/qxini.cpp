/*
 * Scans the profile line by line for the first matching key inside a matching section. It returns
 * the default when the file won't open, the key is absent or the value is empty. Each header
 * resets the match, so a later section with the same name is searched too.
 */
#include "qxini.h"

#include <QFile>
#include <QTextStream>

namespace {

constexpr int MaxValueLength = 4095;

// Blanks and control characters at both ends go.
QString trimmed(QStringView text)
{
  qsizetype begin = 0;
  qsizetype end = text.size();
  // Anything at or below a space counts as blank, so tabs and CR go too.
  while (begin < end && text[begin].unicode() <= u' ')
    ++begin;
  while (end > begin && text[end - 1].unicode() <= u' ')
    --end;
  return text.mid(begin, end - begin).toString();
}

// Values written in quotes keep what is inside.
QString unquoted(const QString& value)
{
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

QString QxIni::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return defaultValue;
  QTextStream in(&file);
  bool inSection = false;
  QString line;
  while (in.readLineInto(&line)) {
    const QString text = trimmed(line);
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#'))
      continue;
    if (text.startsWith(u'[')) {
      const qsizetype close = text.indexOf(u']');
      // A header with no ']' takes the rest of the line as its name.
      const QString name = trimmed(QStringView(text).mid(1, close < 0 ? -1 : close - 1));
      inSection = name.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection)
      continue;
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0 || trimmed(QStringView(text).left(equals)).compare(key, Qt::CaseInsensitive) != 0)
      continue;
    // Unquotes, cuts to 4095 characters, then trims again, so `Name = " x "` gives "x".
    const QString value = trimmed(unquoted(trimmed(QStringView(text).mid(equals + 1))).left(MaxValueLength));
    return value.isEmpty() ? defaultValue : value;
  }
  return defaultValue;
}
