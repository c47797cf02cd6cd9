/*
 * Treats the twelve hex digits as one number and adds the offset digit by digit from the last one.
 * A carry left over past the first digit reports overflow with an all-zero address.
 */
#include "macrange.h"

namespace qap {
namespace {

constexpr int kMacDigits = 12;

int hexDigitValue(QChar c)
{
  if (c >= u'0' && c <= u'9')
    return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f')
    return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F')
    return c.unicode() - u'A' + 10;
  return -1;
}

bool isMacText(const QString& text)
{
  if (text.size() != kMacDigits)
    return false;
  for (const QChar c : text)
    if (hexDigitValue(c) < 0)
      return false;
  return true;
}

}  // namespace

MacRangeEnd macRangeEnd(const QString& start, int offset)
{
  if (!isMacText(start))
    return {};
  QString digits = start.toUpper();
  int carry = offset;
  // Digits before the last one that changes stay as they are.
  for (int i = kMacDigits - 1; i >= 0 && carry > 0; --i) {
    // For example, "00000000000F" plus 3 turns the last digit into 15+3=18, written as '2' with
    // carry 1. The next digit becomes 0+1=1 with no carry, which ends the loop and gives
    // "000000000012".
    const int sum = hexDigitValue(digits[i]) + carry;
    digits[i] = QChar(u"0123456789ABCDEF"[sum % 16]);
    carry = sum / 16;
  }
  if (carry > 0)
    return {QString(kMacDigits, u'0'), true};
  return {digits, false};
}

}  // namespace qap
