/*
 * Keeps the message texts of seven families and maps error codes to them; each family is a
 * built-in table that a loaded catalog file can replace. familyOf indexes one static array by
 * family. MessageText prefers the loaded lines and falls back to the built-in ones, and CodeText
 * and MapResult turn codes and engine results into an index in the right family.
 */
#include "errors.h"

#include "messagetexts.h"

#include <QFile>
#include <QTextStream>
#include <array>
#include <vector>

namespace {

struct FamilyTexts {
  const std::vector<const char*>* builtin;
  std::vector<QString> loaded;  // empty: the built-in texts apply
};

std::array<FamilyTexts, 7>& families()
{
  // The entries must stay in QxFamily's order, because familyOf indexes this array by the
  // enumerator's value.
  static std::array<FamilyTexts, 7> all{{
    {&builtin::snmpStatus, {}},
    {&builtin::snmpV3, {}},
    {&builtin::usm, {}},
    {&builtin::snmpClass, {}},
    {&builtin::library, {}},
    {&builtin::statusFormat, {}},
    {&builtin::common, {}},
  }};
  return all;
}

FamilyTexts& familyOf(QxFamily family)
{
  return families()[static_cast<size_t>(family)];
}

// A catalog line is "blank" when nothing but blanks and control characters remain.
bool isBlankLine(const QString& line)
{
  // Characters above space, other than DEL, count as content, so a line of only tabs and blanks is
  // blank.
  for (const QChar c : line)
    if (c > QLatin1Char(' ') && c != QChar(0x7f))
      return false;
  return true;
}

// Lines of at most 1023 characters; a longer line is read as several lines,
// as a fixed-size line buffer would read it.
std::vector<QString> readCatalogLines(QFile& file)
{
  constexpr int kMaxLine = 1023;
  std::vector<QString> lines;
  QTextStream in(&file);
  while (!in.atEnd()) {
    QString line = in.readLine();  // drops "\n" and a "\r" before it
    if (line.size() <= kMaxLine) {
      lines.push_back(line);
      continue;
    }
    for (qsizetype from = 0; from < line.size(); from += kMaxLine)
      lines.push_back(line.mid(from, kMaxLine));
  }
  return lines;
}

}  // namespace

// message_ is declared before utf8_, so it is already set when utf8_ is made from it. what()
// points into utf8_ and stays valid as long as the exception lives.
QxException::QxException(int code, QString message)
  : code_(code), message_(std::move(message)), utf8_(message_.toUtf8())
{
}

QxException QxException::fromCode(int code)
{
  return QxException(code, CodeText(code));
}

QxException QxException::fromCommonCode(int code)
{
  return QxException(code, CommonText(code));
}

QString MessageText(QxFamily family, int index)
{
  const FamilyTexts& f = familyOf(family);
  if (index < 0)
    return {};
  if (!f.loaded.empty()) {
    if (static_cast<size_t>(index) < f.loaded.size())
      return f.loaded[static_cast<size_t>(index)];
  }
  if (static_cast<size_t>(index) < f.builtin->size())
    return QString::fromUtf8((*f.builtin)[static_cast<size_t>(index)]);
  return {};
}

QString CodeText(int code)
{
  if (code == 0)
    return MessageText(QxFamily::Library, 0);
  if (code <= -101 && code >= -119)
    return MessageText(QxFamily::SnmpStatus, -101 - code);
  if (code <= -201 && code >= -217)
    return MessageText(QxFamily::SnmpV3, -201 - code);
  if (code <= -301 && code >= -314)
    return MessageText(QxFamily::Usm, -301 - code);
  if (code <= -401 && code >= -423)
    return MessageText(QxFamily::SnmpClass, -401 - code);
  // The library range starts at index 1, since index 0 is code 0. So -501 gives 1 and -528 gives
  // 28, the same entry that unknown codes use.
  if (code <= -501 && code >= -528)
    return MessageText(QxFamily::Library, -500 - code);
  return MessageText(QxFamily::Library, 28);
}

QString CommonText(int code)
{
  return MessageText(QxFamily::Common, -code);
}

QxMappedResult MapResult(int r)
{
  int code = QX_ERR_UNKNOWN;
  // 0, 1400 and -1401 all mean success. Otherwise 1401 maps to -301 and 1414 to -314, -1402 to
  // -201, 7 to -107, and -5 to -405. Any other value stays unknown (-528).
  if (r == 0 || r == 1400 || r == -1401)
    code = 0;
  else if (r >= 1401 && r <= 1414)
    code = 1100 - r;
  else if (r >= -1418 && r <= -1402)
    code = r + 1201;
  else if (r >= 1 && r <= 19)
    code = -100 - r;
  else if (r >= -23 && r <= -1)
    code = r - 400;
  return {code, CodeText(code)};
}

bool LoadCatalog(QxFamily family, const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  std::vector<QString> kept;
  for (QString& line : readCatalogLines(file)) {
    // Blank lines are dropped before numbering, so entry i is the i-th non-blank line.
    if (isBlankLine(line))
      continue;
    // Catalog files spell a line break inside a message as the two characters \n.
    line.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    kept.push_back(std::move(line));
  }
  if (kept.empty())
    return false;
  familyOf(family).loaded = std::move(kept);
  return true;
}

void ResetCatalogs()
{
  for (FamilyTexts& f : families())
    f.loaded.clear();
}

QString ReplacePlaceholder(const QString& text, const QString& placeholder, const QString& value)
{
  if (placeholder.isEmpty())
    return text;
  QString result;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = text.indexOf(placeholder, from);
    if (at < 0)
      break;
    result += QStringView(text).mid(from, at - from);
    result += value;
    from = at + placeholder.size();
  }
  result += QStringView(text).mid(from);
  return result;
}
