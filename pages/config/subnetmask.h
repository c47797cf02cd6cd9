#pragma once
// The subnet mask check of the LAN page.

#include <QString>

namespace qap {

// Accepts a dotted mask of contiguous one bits from the top with at least two
// of them and at least one zero bit: 192.0.0.0 up to 255.255.255.254. Each of
// the four parts must be plain decimal digits ("010" is ten).
bool IsValidSubnetMask(const QString& text);

}  // namespace qap
