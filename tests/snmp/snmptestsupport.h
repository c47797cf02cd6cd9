#pragma once
// Small helpers shared by the SNMP layer's tests.

#include "errors.h"
#include "snmpvar.h"

#include <QString>
#include <functional>
#include <vector>

// The code of the QxException an operation raises; 0 when it raises none.
inline int RaisedCode(const std::function<void()>& operation)
{
  try {
    operation();
  } catch (const QxException& e) {
    return e.code();
  }
  return 0;
}

struct VarSpec {
  QString oid;
  int syntax;
  int access;
};

// A variable list built the way pages build theirs: from a static table.
inline QxSNMPVarList MakeVarList(const std::vector<VarSpec>& specs, uint8_t itemType, int keys = 0)
{
  std::vector<QByteArray> oids;
  std::vector<QxSNMPVarDef> defs;
  for (const VarSpec& s : specs)
    oids.push_back(s.oid.toLatin1());
  for (size_t i = 0; i < specs.size(); ++i)
    defs.push_back({oids[i].constData(), "v", specs[i].syntax, specs[i].access});
  defs.push_back({});
  return QxSNMPVarList(defs.data(), itemType, keys);
}

// Columns base.1, base.2 ... of the given syntaxes; the first `keys` are
// table keys (never requested), the others read and written.
inline QxSNMPVarList MakeColumns(const QString& base, const std::vector<int>& syntaxes, uint8_t itemType, int keys = 0)
{
  std::vector<VarSpec> specs;
  for (size_t i = 0; i < syntaxes.size(); ++i)
    specs.push_back({base + QLatin1Char('.') + QString::number(i + 1), syntaxes[i],
        static_cast<int>(i) < keys ? ACC_NOTACCESS : ACC_READWRITE});
  return MakeVarList(specs, itemType, keys);
}
