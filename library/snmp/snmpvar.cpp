/*
 * Builds variable lists from null-terminated static definition tables and answers access questions
 * about their entries. fromDefinition turns each record's C strings into QStrings: absent
 * expressions and notes stay empty optionals, while absent values become empty text. The access
 * tests read only the low byte of Access, so higher bits never change whether an entry counts as
 * readable, writable, shown or hidden.
 */
#include "snmpvar.h"

namespace {

// Keeps a null pointer distinct from an empty string, so a missing expression stays nullopt rather
// than becoming empty text.
std::optional<QString> optionalText(const char* text)
{
  if (!text)
    return std::nullopt;
  return QString::fromUtf8(text);
}

QxSNMPVar fromDefinition(const QxSNMPVarDef& def)
{
  QxSNMPVar var;
  var.Oid = QString::fromUtf8(def.Oid);
  var.Name = QString::fromUtf8(def.Name);
  var.Syntax = def.Syntax;
  var.Access = def.Access;
  var.Options = def.Options;
  var.ReadExpression = optionalText(def.ReadExpression);
  var.WriteExpression = optionalText(def.WriteExpression);
  var.Note = optionalText(def.Note);
  var.Value = def.Value ? QString::fromUtf8(def.Value) : QString();
  var.ReceivedOid = def.ReceivedOid ? QString::fromUtf8(def.ReceivedOid) : QString();
  return var;
}

}  // namespace

QxSNMPVarList::QxSNMPVarList(const QxSNMPVarDef* table, uint8_t itemType, int32_t keyCount)
  : PKeyCount(keyCount), ItemType(itemType)
{
  AddTable(table);
}

QxSNMPVarList::QxSNMPVarList(const QxSNMPVarList& other)
{
  Assign(other);
}

void QxSNMPVarList::AddTable(const QxSNMPVarDef* table)
{
  if (!table)
    return;
  size_t count = 0;
  // Counts up to the terminator first so the vector grows once; a record with a null Oid ends the
  // table even if its other fields are set.
  while (table[count].Oid)
    ++count;
  items_.reserve(items_.size() + count);
  for (size_t i = 0; i < count; ++i)
    items_.push_back(fromDefinition(table[i]));
}

QxSNMPVarList& QxSNMPVarList::Assign(const QxSNMPVarList& other)
{
  if (&other == this)
    return *this;
  ItemType = other.ItemType;
  PKeyCount = other.PKeyCount;
  Name = other.Name;
  items_ = other.items_;
  return *this;
}

void QxSNMPVarList::Clear()
{
  items_.clear();
}

QxSNMPVar& QxSNMPVarList::Item(int index)
{
  Q_ASSERT(index >= 0 && index < Count());
  return items_[static_cast<size_t>(index)];
}

const QxSNMPVar& QxSNMPVarList::Item(int index) const
{
  Q_ASSERT(index >= 0 && index < Count());
  return items_[static_cast<size_t>(index)];
}

bool QxSNMPVarList::IsReadable(int index) const
{
  const int a = access(index);
  return !(a & ACC_INVALID) && (a & ACC_READONLY);
}

bool QxSNMPVarList::IsWritable(int index) const
{
  const int a = access(index);
  // Index variables of a table supply the row instance of a write.
  return !(a & ACC_INVALID) && ((a & ACC_WRITEONLY) || IsKey(index));
}

bool QxSNMPVarList::IsImplied(int index) const
{
  return access(index) & ACC_IMPLIED;
}

bool QxSNMPVarList::IsShownColumn(int index) const
{
  const int a = access(index);
  return !(a & ACC_INVALID) && !(a & ACC_HIDDEN) && (a & (ACC_NOTACCESS | ACC_DERIVED | ACC_READONLY));
}

bool QxSNMPVarList::IsHiddenColumn(int index) const
{
  const int a = access(index);
  // Only an Access equal to ACC_WRITEONLY alone counts here, and an entry with none of the shown
  // bits can be neither shown nor hidden, so ShownCount and HiddenCount need not add up to Count.
  return a == ACC_WRITEONLY || (a & ACC_INVALID) || (a & ACC_HIDDEN);
}

int QxSNMPVarList::ShownCount() const
{
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    n += IsShownColumn(i) ? 1 : 0;
  return n;
}

int QxSNMPVarList::HiddenCount() const
{
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    n += IsHiddenColumn(i) ? 1 : 0;
  return n;
}
