/*
 * Reads and rewrites the engine boot counter file, where each engine's line starts with the
 * uppercase hex of its ID. Loading stops at the first line that matches. Saving copies every other
 * line and puts this engine's line where the first match was, or at the end. Later duplicates are
 * dropped, and the whole file is committed through QSaveFile.
 */
#include "bootcounter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QByteArray linePrefix(const QByteArray& engineId)
{
  // The trailing blank keeps one ID from matching another that starts with the same hex: "AB "
  // does not match "ABCD 5".
  return engineId.toHex().toUpper() + ' ';
}

// The leading decimal number of the text after the prefix; 0 when there is none.
uint32_t leadingCount(const QByteArray& text)
{
  // Leading blanks are skipped. The value is clamped as digits accumulate, so "99999999999" reads
  // as 2147483647 instead of wrapping.
  uint64_t value = 0;
  qsizetype i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > INT32_MAX)
      return INT32_MAX;
  }
  return static_cast<uint32_t>(value);
}

bool isEngineLine(const QByteArray& line, const QByteArray& prefix)
{
  return !line.startsWith('#') && line.startsWith(prefix);
}

}  // namespace

QString BootCounterPath(const QString& directory)
{
  if (directory.isEmpty())
    return QString::fromLatin1(kBootCounterFileName);
  return QDir(directory).filePath(QString::fromLatin1(kBootCounterFileName));
}

int LoadBootCounter(const QString& path, const QByteArray& engineId, uint32_t& boots)
{
  boots = 0;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return BOOTS_FILE_OPEN;
  const QByteArray prefix = linePrefix(engineId);
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    // readLine returns an empty array both at the end and on an error; only the error state tells
    // the two apart.
    if (line.isEmpty() && file.error() != QFileDevice::NoError)
      return BOOTS_FILE_READ;
    if (isEngineLine(line, prefix)) {
      boots = leadingCount(line.mid(prefix.size()));
      return BOOTS_OK;
    }
  }
  return BOOTS_NO_ENTRY;
}

int SaveBootCounter(const QString& path, const QByteArray& engineId, uint32_t boots)
{
  const QByteArray prefix = linePrefix(engineId);
  const QByteArray ownLine = prefix + QByteArray::number(boots) + '\n';

  QByteArray content;
  bool replaced = false;
  QFile old(path);
  // A missing or unreadable old file is not an error; the new file then holds only this engine's
  // line.
  if (old.open(QIODevice::ReadOnly)) {
    while (!old.atEnd()) {
      QByteArray line = old.readLine();
      // Without the added newline, an old last line would run into the line appended after it.
      if (!line.endsWith('\n'))
        line += '\n';
      if (isEngineLine(line, prefix)) {
        if (!replaced)
          content += ownLine;
        replaced = true;
        continue;
      }
      content += line;
    }
  }
  if (!replaced)
    content += ownLine;

  // QSaveFile writes to a temporary file and replaces `path` only on commit, so the old file
  // survives a failed write.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return BOOTS_FILE_WRITE;
  if (file.write(content) != content.size() || !file.commit())
    return BOOTS_FILE_WRITE;
  return BOOTS_OK;
}
