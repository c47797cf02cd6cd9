#include "oidtext.h"

#include <algorithm>

std::optional<QxOidParts> ParseOid(const QString& text)
{
  QStringView rest(text);
  if (rest.startsWith(QLatin1Char('.')))
    rest = rest.mid(1);
  if (rest.isEmpty())
    return std::nullopt;
  QxOidParts parts;
  uint64_t current = 0;
  bool digitSeen = false;
  for (const QChar c : rest) {
    if (c == QLatin1Char('.')) {
      if (!digitSeen || parts.size() >= kMaxOidParts)
        return std::nullopt;
      parts.push_back(static_cast<uint32_t>(current));
      current = 0;
      digitSeen = false;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return std::nullopt;
    current = current * 10 + static_cast<uint64_t>(c.unicode() - '0');
    if (current > UINT32_MAX)
      return std::nullopt;
    digitSeen = true;
  }
  if (!digitSeen || parts.size() >= kMaxOidParts)
    return std::nullopt;
  parts.push_back(static_cast<uint32_t>(current));
  return parts;
}

QString OidToText(const uint32_t* parts, size_t count)
{
  QString text;
  text.reserve(static_cast<qsizetype>(count) * 4);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0)
      text += QLatin1Char('.');
    text += QString::number(parts[i]);
  }
  return text;
}

int CompareOids(const QString& a, const QString& b)
{
  const std::optional<QxOidParts> pa = ParseOid(a);
  const std::optional<QxOidParts> pb = ParseOid(b);
  if (!pa || !pb)
    return pa ? 1 : (pb ? -1 : 0);
  const auto order = std::lexicographical_compare_three_way(pa->begin(), pa->end(), pb->begin(), pb->end());
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
