#include "oidtext.h"

#include <algorithm>

namespace {

// Reads the sub-identifier at `pos` (after an optional leading dot); false at
// the end of the text or where the text stops being an OID.
bool nextPart(QStringView text, qsizetype& pos, uint32_t& value)
{
  if (pos == 0 && text.startsWith(QLatin1Char('.')))
    ++pos;
  if (pos >= text.size())
    return false;
  uint64_t v = 0;
  const qsizetype start = pos;
  for (; pos < text.size() && text[pos] != QLatin1Char('.'); ++pos) {
    const QChar c = text[pos];
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
    v = v * 10 + static_cast<uint64_t>(c.unicode() - '0');
    if (v > UINT32_MAX)
      return false;
  }
  if (pos == start)
    return false;
  if (pos < text.size()) {
    ++pos;  // the dot
    if (pos == text.size())
      return false;  // a trailing dot
  }
  value = static_cast<uint32_t>(v);
  return true;
}

// Whether the whole text is an OID of 1..128 sub-identifiers.
bool isOid(QStringView text)
{
  qsizetype pos = 0;
  size_t count = 0;
  uint32_t value = 0;
  while (nextPart(text, pos, value))
    ++count;
  return count > 0 && count <= kMaxOidParts && pos == text.size();
}

}  // namespace

std::optional<QxOidParts> ParseOid(const QString& text)
{
  if (!isOid(text))
    return std::nullopt;
  QxOidParts parts;
  parts.reserve(16);
  qsizetype pos = 0;
  uint32_t value = 0;
  while (nextPart(text, pos, value))
    parts.push_back(value);
  return parts;
}

QString OidToText(const uint32_t* parts, size_t count)
{
  // Built in a byte buffer: this runs for every varbind of every answer.
  QByteArray text(static_cast<qsizetype>(count) * 11, Qt::Uninitialized);
  char* out = text.data();
  for (size_t i = 0; i < count; ++i) {
    if (i > 0)
      *out++ = '.';
    char digits[10];
    int n = 0;
    uint32_t v = parts[i];
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    while (n > 0)
      *out++ = digits[--n];
  }
  text.truncate(out - text.data());
  return QString::fromLatin1(text);
}

int CompareOids(const QString& a, const QString& b)
{
  const bool validA = isOid(a);
  const bool validB = isOid(b);
  if (!validA || !validB)
    return validA ? 1 : (validB ? -1 : 0);
  // Compared as they are read, without building the sub-identifier lists.
  qsizetype pa = 0, pb = 0;
  for (;;) {
    uint32_t va = 0, vb = 0;
    const bool moreA = nextPart(a, pa, va);
    const bool moreB = nextPart(b, pb, vb);
    if (!moreA || !moreB)
      return moreA ? 1 : (moreB ? -1 : 0);
    if (va != vb)
      return va < vb ? -1 : 1;
  }
}
