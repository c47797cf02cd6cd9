#pragma once
// One record of a binding: a variable (or a part of its value) and the
// controls that show it. The controls are watched pointers, so a record
// never touches a control that is gone.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

class QxOptionList;
struct QxSNMPVar;

struct ControlBinding {
  int32_t VarIndex = 0;
  int32_t Offset = 0;      // byte offset of the part shown; 0 for a whole value
  int32_t PartSyntax = 0;  // the part's syntax; the variable's own for a whole value
  const QxOptionList* Options = nullptr;  // the part's option list, or none
  int32_t ControlCount = 0;
  std::vector<int32_t> BitIndexes;  // one per check box when each shows one bit; else empty
  std::vector<QPointer<QWidget>> Controls;
  // A value the device uses for "none" (the address 0.0.0.0, say), shown in
  // a single edit as an empty field; an empty field is collected as it.
  // Empty: every value is shown as it is.
  QString EmptyMeans;

  // Whether the record shows the whole value (offset 0, the variable's syntax).
  bool IsWholeValue(const QxSNMPVar& var) const;
  // The option list that applies: the record's, or for a whole value the variable's.
  const QxOptionList* EffectiveOptions(const QxSNMPVar& var) const;
};

enum class ControlKind { Label, CheckBox, ComboBox, RadioGroup, Edit, Other };
ControlKind KindOf(const QWidget* control);

// Shows the variable's value in the record's controls. Throws QxException:
// -517 a check box without options on a part that is not a truth value,
// -519 a bit beyond the value, -521 a control of an unknown kind.
void FillRecord(const ControlBinding& record, const QxSNMPVar& var);

// Takes the value of a variable back from its records, in order, into its
// `Value`. Throws QxException as FillRecord, and -522 for too few edits.
void CollectRecords(QxSNMPVar& var, const std::vector<const ControlBinding*>& records);
