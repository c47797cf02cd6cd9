#pragma once
// Variable definitions (the static tables pages declare), variables and
// variable lists. Every value is held as text.

#include "syntax.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QxOptionList;

// One row of a static table. A table ends with an all-null record ({}). The
// device's objects are defined once (deviceobjects.h, namespace dev), so pages
// write: static const QxSNMPVarDef kTable[] = {dev::bSSID,
// withOptions(dev::bChannel, &options), {}};
struct QxSNMPVarDef {
  const char* Oid = nullptr;
  const char* Name = nullptr;
  int32_t Syntax = 0;
  int32_t Access = 0;
  const QxOptionList* Options = nullptr;  // shared, never owned
  const char* ReadExpression = nullptr;
  const char* WriteExpression = nullptr;
  const char* Note = nullptr;
  const char* Value = nullptr;
  const char* ReceivedOid = nullptr;
};

// A definition with the options a page shows for its values.
constexpr QxSNMPVarDef withOptions(QxSNMPVarDef def, const QxOptionList* options)
{
  def.Options = options;
  return def;
}
// A definition with other access, where a page reads only, or only checks, a writable object.
constexpr QxSNMPVarDef withAccess(QxSNMPVarDef def, int32_t access)
{
  def.Access = access;
  return def;
}

struct QxSNMPVar {
  QString Oid;
  QString Name;
  int32_t Syntax = 0;
  int32_t Access = 0;  // the one field pages change at run time (6, 2 or 32)
  const QxOptionList* Options = nullptr;
  std::optional<QString> ReadExpression;
  std::optional<QString> WriteExpression;
  std::optional<QString> Note;
  QString Value;
  QString ReceivedOid;
  // Its value never appears in the request trace (passwords).
  bool Secret = false;
};

class QxSNMPVarList {
public:
  QString Instance;  // appended (after a dot) to every OID in requests when not empty
  int32_t PKeyCount = 0;
  uint8_t ItemType = SVT_SV;
  QString Name;

  QxSNMPVarList() = default;
  QxSNMPVarList(const QxSNMPVarDef* table, uint8_t itemType, int32_t keyCount);
  // A copy in the sense of Assign: Instance stays empty.
  QxSNMPVarList(const QxSNMPVarList& other);
  QxSNMPVarList& operator=(const QxSNMPVarList&) = delete;  // use Assign

  // Appends copies of the table's definitions up to its terminator; null adds nothing.
  void AddTable(const QxSNMPVarDef* table);
  // Deep copies of the other list's variables, ItemType, PKeyCount and Name (not Instance).
  QxSNMPVarList& Assign(const QxSNMPVarList& other);
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  // No range check beyond a debug assertion: callers stay below Count().
  QxSNMPVar& Item(int index);
  const QxSNMPVar& Item(int index) const;

  bool IsTable() const { return ItemType == MVT_FMV || ItemType == MVT_UMV; }
  bool IsKey(int index) const { return IsTable() && index < PKeyCount; }

  bool IsReadable(int index) const;
  bool IsWritable(int index) const;
  bool IsImplied(int index) const;
  bool IsShownColumn(int index) const;
  bool IsHiddenColumn(int index) const;
  int ShownCount() const;
  int HiddenCount() const;

private:
  int access(int index) const { return Item(index).Access & 0xff; }

  std::vector<QxSNMPVar> items_;
};
