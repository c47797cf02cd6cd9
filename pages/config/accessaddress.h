#pragma once
// Addresses of the access control lists as the pages compare them: a MAC
// address is twelve hexadecimal digits in either case, an IPv4 address is
// its value whatever its spelling ("192.168.000.010" is 192.168.0.10).

#include <QString>

namespace qap {

enum class AccessAddressKind { Mac, Ipv4 };

// What an empty slot of the device's table holds: "000000000000" or "0.0.0.0".
QString emptyAccessAddress(AccessAddressKind kind);

// Whether two texts name the same address. Texts that are not addresses of
// the kind are the same only when they are equal.
bool sameAccessAddress(AccessAddressKind kind, const QString& a, const QString& b);

}  // namespace qap
