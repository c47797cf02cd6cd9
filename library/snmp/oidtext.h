#pragma once
// Dotted object identifiers as text: parsing, printing and ordering.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

using QxOidParts = std::vector<uint32_t>;

// The longest OID an SNMP message may carry.
inline constexpr size_t kMaxOidParts = 128;

// Sub-identifiers of a dotted text ("1.3.6.1" or ".1.3.6.1"); nothing for a
// text that is not a well-formed OID of 1..128 sub-identifiers of 32 bits.
std::optional<QxOidParts> ParseOid(const QString& text);
QString OidToText(const uint32_t* parts, size_t count);
inline QString OidToText(const QxOidParts& parts) { return OidToText(parts.data(), parts.size()); }

// Lexicographic order of two OID texts by sub-identifier (not by character):
// negative, zero or positive. A text that is not an OID sorts before any OID.
int CompareOids(const QString& a, const QString& b);
