#pragma once
// The end of a block of MAC addresses that starts at a given address: the
// device numbers the secondary addresses of each radio consecutively.

#include <QString>

namespace qap {

struct MacRangeEnd {
  QString text;           // the end address, upper case; empty when the start is not an address
  bool overflow = false;  // the addition ran past the first digit; text is "000000000000"
};

// Adds `offset` (0 to 15) to a MAC address written as exactly 12 hex digits
// of either case, as one 48-bit number. Anything else ("(NULL)", an empty or
// shortened text, separators) gives an empty end rather than a made-up one.
MacRangeEnd macRangeEnd(const QString& start, int offset);

}  // namespace qap
