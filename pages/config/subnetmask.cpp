/*
 * Checks a dotted subnet mask part by part, then as one 32-bit number.
 */
#include "subnetmask.h"

#include "hostaddress.h"

#include <QList>
#include <QStringView>
#include <cstdint>

namespace qap {

bool IsValidSubnetMask(const QString& text)
{
  if (text.startsWith(u'.') || text.count(u'.') != 3)
    return false;
  const QList<QStringView> parts = QStringView(text).split(u'.');
  uint32_t bits = 0;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const int part = DottedPartValue(parts[i]);
    const int lowest = i == 0 ? 1 : 0;
    if (part < lowest || part > 255 || part == 1)
      return false;
    bits = (bits << 8) | static_cast<uint32_t>(part);
  }
  const uint32_t hostBits = ~bits;
  const bool contiguous = (hostBits & (hostBits + 1)) == 0;
  // Together with the run test, bit 30 set means the top two bits are ones.
  const bool twoLeadingOnes = (bits & 0x40000000u) != 0;
  const bool hostPart = (bits & 1u) == 0;
  return contiguous && twoLeadingOnes && hostPart;
}

}  // namespace qap
