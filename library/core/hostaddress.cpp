#include "hostaddress.h"

#include <QList>
#include <QStringView>

namespace qap {

// A part that is not plain decimal digits (empty, signed, blanks, letters)
// counts as -1 and fails every range.
int DottedPartValue(QStringView part)
{
  if (part.isEmpty() || part.size() > 9)
    return -1;
  int value = 0;
  for (const QChar c : part) {
    if (c < u'0' || c > u'9')
      return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

bool IsValidHostAddress(const QString& text)
{
  if (text.isEmpty() || text.startsWith(u'.') || text.count(u'.') != 3)
    return false;
  if (text.indexOf(u'.') == text.size() - 1)
    return false;
  const QList<QStringView> parts = QStringView(text).split(u'.');
  const int first = DottedPartValue(parts[0]);
  const int second = DottedPartValue(parts[1]);
  const int third = DottedPartValue(parts[2]);
  const int fourth = DottedPartValue(parts[3]);
  return first >= 1 && first <= 223 && first != 127
      && second >= 0 && second <= 255
      && third >= 0 && third <= 255
      && fourth >= 1 && fourth <= 254;
}

}  // namespace qap
