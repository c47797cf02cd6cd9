/*
 * Converts between the device's blank-separated list of data rates and the items a rate selector
 * shows. It adds the " Mb" unit to each rate other than "Auto" and removes it again from the item
 * chosen.
 */
#include "datarates.h"

#include <algorithm>

namespace qap {

namespace {

const QString kAuto = QStringLiteral("Auto");
const QString kUnit = QStringLiteral(" Mb");

}  // namespace

QString dataRateItem(const QString& rate)
{
  return rate == kAuto ? rate : rate + kUnit;
}

QString dataRateOfItem(const QString& item)
{
  // An item longer than the unit that ends in "Mb" loses the unit.
  if (item.size() > kUnit.size() && item.endsWith(QLatin1String("Mb")))
    return item.left(item.size() - kUnit.size());
  return item;
}

QStringList dataRateItems(const QString& rateList, bool sorted)
{
  QStringList rates = rateList.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (sorted) {
    QStringList numbers;
    bool hasAuto = false;
    for (const QString& rate : rates) {
      if (rate == kAuto)
        hasAuto = true;
      else
        numbers << rate;
    }
    // "Auto" is taken out first so that only numbers are ordered, and stable_sort keeps equal
    // values in the device's order; "Auto 54 6 5.5" gives "Auto", "5.5 Mb", "6 Mb", "54 Mb".
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const QString& x, const QString& y) { return x.toDouble() < y.toDouble(); });
    rates = hasAuto ? QStringList{kAuto} + numbers : numbers;
  }
  QStringList items;
  for (const QString& rate : rates)
    items << dataRateItem(rate);
  return items;
}

}  // namespace qap
