#pragma once
// The data rate selector of the performance page: the device lists its rates
// as one text ("Auto 6 9 12 ... 54"), the page offers them as "Auto" and
// "54 Mb" items and writes the chosen one back as "Auto" or "54".

#include <QString>
#include <QStringList>

namespace qap {

// The items of a rate list text, split at blanks. With `sorted` the rates
// other than "Auto" are put in ascending numeric order (5.5 counts as 5.5)
// after "Auto"; otherwise they keep the device's order.
QStringList dataRateItems(const QString& rateList, bool sorted);
// The item that shows a rate text of the device ("Auto" or "54").
QString dataRateItem(const QString& rate);
// The rate text of an item: "54 Mb" gives "54", "Auto" stays.
QString dataRateOfItem(const QString& item);

}  // namespace qap
