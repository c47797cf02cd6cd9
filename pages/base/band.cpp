/*
 * Gives each band its tab caption and short name, and builds variable lists from a column table by
 * appending row instances to its OIDs. bandList and bothBandsList both hand their instances to
 * instanceList.
 */
#include "band.h"

#include "modelconstants.h"

namespace qap {

QString bandCaption(Band band)
{
  return QString::fromLatin1(band == Band::A ? Band11aCaption : Band11gCaption);
}

QString bandShortName(Band band)
{
  return QString::fromLatin1(band == Band::A ? "11a" : "11g");
}

QxSNMPVarList instanceList(const QxSNMPVarDef* columns, const QStringList& instances, uint8_t itemType,
                           int keyCount)
{
  QxSNMPVarList list;
  list.ItemType = itemType;
  list.PKeyCount = keyCount;
  for (const QString& instance : instances) {
    // Only the items that AddTable has just added get this instance's suffix. With a two-column
    // table and instances {"1","2"}, items 0 and 1 end in ".1", and items 2 and 3 end in ".2".
    const int first = list.Count();
    list.AddTable(columns);
    for (int i = first; i < list.Count(); ++i)
      list.Item(i).Oid += QLatin1Char('.') + instance;
  }
  return list;
}

QxSNMPVarList bandList(const QxSNMPVarDef* columns, Band band, uint8_t itemType, int keyCount)
{
  return instanceList(columns, {QString::number(instanceOf(band))}, itemType, keyCount);
}

QxSNMPVarList bothBandsList(const QxSNMPVarDef* columns, uint8_t itemType, int keyCount)
{
  return instanceList(columns, {QString::number(instanceOf(Band::A)), QString::number(instanceOf(Band::G))},
                      itemType, keyCount);
}

}  // namespace qap
