/*
 * Compares access-list addresses by kind: MAC texts ignoring case, IPv4 texts by their four parsed
 * parts, and plain text equality when either side does not parse.
 */
#include "accessaddress.h"

#include "hostaddress.h"

#include <QStringList>
#include <array>
#include <optional>

namespace qap {
namespace {

std::optional<std::array<int, 4>> ipv4Value(const QString& text)
{
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4)
    return std::nullopt;
  std::array<int, 4> value{};
  // A part outside 0..255 rejects the whole text.
  for (int i = 0; i < 4; ++i) {
    value[static_cast<size_t>(i)] = DottedPartValue(parts[i]);
    if (value[static_cast<size_t>(i)] < 0 || value[static_cast<size_t>(i)] > 255)
      return std::nullopt;
  }
  return value;
}

}  // namespace

QString emptyAccessAddress(AccessAddressKind kind)
{
  return kind == AccessAddressKind::Mac ? QStringLiteral("000000000000") : QStringLiteral("0.0.0.0");
}

bool sameAccessAddress(AccessAddressKind kind, const QString& a, const QString& b)
{
  if (kind == AccessAddressKind::Mac)
    return a.compare(b, Qt::CaseInsensitive) == 0;
  const auto left = ipv4Value(a);
  const auto right = ipv4Value(b);
  if (left && right)
    return *left == *right;
  return a == b;
}

}  // namespace qap
