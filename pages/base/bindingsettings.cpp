/*
 * Counts a table's columns and writes an Only selection as comma-separated variable indexes.
 */
#include "bindingsettings.h"
#include "pagerequests.h"

namespace qap {

int columnCount(const QxSNMPVarDef* table)
{
  int count = 0;
  // A null table counts as zero columns.
  while (table && table[count].Oid)
    ++count;
  return count;
}

QString Only::selection() const
{
  QStringList indexes;
  for (const int var : vars)
    indexes << QString::number(var);
  return indexes.join(QLatin1Char(','));
}

}  // namespace qap
