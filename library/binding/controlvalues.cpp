// Moving values between variables and the controls of their records.
#include "bindinglog.h"
#include "controlbinding.h"
#include "editsplit.h"
#include "errors.h"
#include "optionitems.h"
#include "optionlist.h"
#include "radiogroup.h"
#include "snmpvar.h"
#include "valueconversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Throws the module's exception for an error code; because it never returns, partText can end
// after its switch without a return value.
[[noreturn]] void raise(int code)
{
  throw QxException::fromCode(code);
}

// The syntaxes a check box without an option list may show, as the texts "true" and "false".
bool isTruthSyntax(int syntax)
{
  return syntax == SYN_BOOLEAN || syntax == SYN_BOOL8 || syntax == SYN_BOOL16;
}

// Gives the i-th control as T, or null when i is past the list, the control is gone, or it is of
// another type.
template <typename T>
T* control(const ControlBinding& r, size_t i)
{
  return i < r.Controls.size() ? qobject_cast<T*>(r.Controls[i].data()) : nullptr;
}

// Only the line edits among the controls, in their order, so a position here need not match a
// position in Controls.
std::vector<QLineEdit*> edits(const ControlBinding& r)
{
  std::vector<QLineEdit*> all;
  for (const QPointer<QWidget>& c : r.Controls)
    if (auto* edit = qobject_cast<QLineEdit*>(c.data()))
      all.push_back(edit);
  return all;
}

// Check box i shows bit BitIndexes[i]; a bit whose byte lies past the value throws, and boxes
// before it in the list keep what they were just set to.
void fillBits(const ControlBinding& r, const QByteArray& bytes)
{
  for (size_t i = 0; i < r.BitIndexes.size(); ++i) {
    const int bit = r.BitIndexes[i];
    if (BitByte(bit) >= bytes.size())
      raise(QX_ERR_PART_INDEX);
    // A gone control, or one that is not a check box, is skipped.
    if (auto* box = control<QCheckBox>(r, i))
      box->setChecked(static_cast<uint8_t>(bytes[BitByte(bit)]) & BitMask(bit));
  }
}

// The bytes reach only up to the highest byte a bit index names, and a missing box counts as
// cleared; since CollectRecords writes the whole part at Offset, bits not listed in those bytes
// become 0.
QByteArray collectBits(const ControlBinding& r)
{
  QByteArray bytes;
  for (size_t i = 0; i < r.BitIndexes.size(); ++i) {
    const int bit = r.BitIndexes[i];
    // Zero bytes are added as needed, so an index may name a byte lower than an earlier index did.
    if (bytes.size() <= BitByte(bit))
      bytes.resize(BitByte(bit) + 1, '\0');
    const auto* box = control<QCheckBox>(r, i);
    const uint8_t byte = static_cast<uint8_t>(bytes[BitByte(bit)]);
    const bool set = box && box->isChecked();
    bytes[BitByte(bit)] = static_cast<char>(set ? byte | BitMask(bit) : byte & ~BitMask(bit));
  }
  return bytes;
}

// A combo box with an edit after it: the edit shows what follows the chosen
// item's text (an OID prefix option and the rest of the OID, say).
QString restAfterItem(const ControlBinding& r, const QComboBox* combo, const QString& text)
{
  // The rest is taken by the length of the chosen item's text: with item "1.3.6.1.4" and text
  // "1.3.6.1.4.1.9" it is ".1.9", and for an OID the leading dot goes, leaving "1.9".
  QString rest = text.mid(combo->currentText().size());
  if (!rest.isEmpty() && r.PartSyntax == SYN_OBJECTID)
    rest.remove(0, 1);
  return rest;
}

}  // namespace

bool ControlBinding::IsWholeValue(const QxSNMPVar& var) const
{
  return Offset == 0 && PartSyntax == var.Syntax;
}

const QxOptionList* ControlBinding::EffectiveOptions(const QxSNMPVar& var) const
{
  // A record's own list always wins; a part without one gets none, since the variable's list
  // applies only to a whole value.
  return Options || !IsWholeValue(var) ? Options : var.Options;
}

ControlKind KindOf(const QWidget* c)
{
  if (qobject_cast<const QLabel*>(c))
    return ControlKind::Label;
  if (qobject_cast<const QCheckBox*>(c))
    return ControlKind::CheckBox;
  if (qobject_cast<const QComboBox*>(c))
    return ControlKind::ComboBox;
  if (qobject_cast<const QxRadioGroup*>(c))
    return ControlKind::RadioGroup;
  if (qobject_cast<const QLineEdit*>(c))
    return ControlKind::Edit;
  return ControlKind::Other;
}

void FillRecord(const ControlBinding& r, const QxSNMPVar& var)
{
  // A record whose first control is gone is logged and skipped rather than thrown on; its other
  // controls are not looked at.
  QWidget* first = r.Controls.empty() ? nullptr : r.Controls.front().data();
  if (!first) {
    qCWarning(lcBinding) << "the control of" << var.Name << "is gone";
    return;
  }
  QString text = TextToValue(var.Options, var.Value);
  // The value's bytes serve a part of it, bits and a value split over several
  // edits; a whole value in one control is shown from its text alone (polls
  // fill such controls every few seconds).
  const bool whole = r.IsWholeValue(var);
  QByteArray bytes;
  // Bytes are needed only for a part, bits or several controls; otherwise they stay empty.
  if (!whole || !r.BitIndexes.empty() || r.Controls.size() > 1)
    bytes = TextToBytes(var.Syntax, text);
  if (!whole) {
    // The part is cut from the whole value's bytes at Offset and read back as text in the part's
    // own syntax.
    bytes = ExtractPart(bytes, r.Offset, r.PartSyntax);
    text = BytesToText(r.PartSyntax, bytes);
  }
  const QxOptionList* options = r.EffectiveOptions(var);
  text = ValueToText(options, text);

  switch (KindOf(first)) {
  case ControlKind::Label:
    static_cast<QLabel*>(first)->setText(text);
    return;
  case ControlKind::CheckBox:
    // Per-bit boxes take precedence over any option list.
    if (!r.BitIndexes.empty()) {
      fillBits(r, bytes);
    } else if (!options) {
      if (!isTruthSyntax(r.PartSyntax))
        raise(QX_ERR_PART_SYNTAX);
      // Only the exact text "true" checks the box.
      static_cast<QCheckBox*>(first)->setChecked(text == QLatin1String("true"));
    } else {
      // Item 0 stands for unchecked and any later item for checked, matching partText, which gives
      // item 1's text for a checked box.
      static_cast<QCheckBox*>(first)->setChecked(options->IndexOfTextOrValue(text) > 0);
    }
    return;
  case ControlKind::ComboBox: {
    auto* combo = static_cast<QComboBox*>(first);
    // Without options the combo is left as it is, though the edit after it is still filled.
    if (options)
      SelectItem(*options, combo, text);
    if (auto* edit = control<QLineEdit>(r, 1))
      edit->setText(restAfterItem(r, combo, text));
    return;
  }
  case ControlKind::RadioGroup:
    if (options)
      SelectItem(*options, static_cast<QxRadioGroup*>(first), text);
    return;
  case ControlKind::Edit: {
    const std::vector<QLineEdit*> all = edits(r);
    if (all.size() == 1) {
      all.front()->setText(!r.EmptyMeans.isEmpty() && text == r.EmptyMeans ? QString() : text);
      return;
    }
    QStringList texts;
    for (const QLineEdit* edit : all)
      texts << edit->text();
    // The edits' current texts go in and come back as one text per edit, in the order edits()
    // gives.
    SplitToEdits(r.PartSyntax, text, bytes, texts);
    for (size_t i = 0; i < all.size(); ++i)
      all[i]->setText(texts[static_cast<qsizetype>(i)]);
    return;
  }
  case ControlKind::Other:
    break;
  }
  // A first control of a kind not handled above lands here.
  raise(QX_ERR_CONTROL_TYPE);
}

namespace {

// The text (or, for bits, the bytes) that a record's controls hold.
QString partText(const ControlBinding& r, const QxOptionList* options, QWidget* first)
{
  switch (KindOf(first)) {
  case ControlKind::Label:
    return static_cast<QLabel*>(first)->text();
  case ControlKind::CheckBox: {
    const bool checked = static_cast<QCheckBox*>(first)->isChecked();
    if (options) {
      const int index = checked ? 1 : 0;
      // Checked gives item 1's text, unchecked item 0's; a list too short for that gives empty
      // text.
      return index < options->Count() ? options->ItemAt(index).Text : QString();
    }
    if (!isTruthSyntax(r.PartSyntax))
      raise(QX_ERR_PART_SYNTAX);
    return checked ? QStringLiteral("true") : QStringLiteral("false");
  }
  case ControlKind::ComboBox: {
    QString text = static_cast<QComboBox*>(first)->currentText();
    if (const auto* edit = control<QLineEdit>(r, 1)) {
      // Rebuilds what restAfterItem split: item "1.3.6.1.4" and edit "1.9" give "1.3.6.1.4.1.9".
      if (r.PartSyntax == SYN_OBJECTID)
        text += QLatin1Char('.');
      text += edit->text();
    }
    return text;
  }
  case ControlKind::RadioGroup:
    return static_cast<QxRadioGroup*>(first)->currentText();
  case ControlKind::Edit: {
    const std::vector<QLineEdit*> all = edits(r);
    if (all.size() == 1) {
      const QString text = all.front()->text();
      return text.isEmpty() && !r.EmptyMeans.isEmpty() ? r.EmptyMeans : text;
    }
    QStringList texts;
    for (const QLineEdit* edit : all)
      texts << edit->text();
    return JoinFromEdits(r.PartSyntax, texts);
  }
  case ControlKind::Other:
    break;
  }
  raise(QX_ERR_CONTROL_TYPE);
}

}  // namespace

void CollectRecords(QxSNMPVar& var, const std::vector<const ControlBinding*>& records)
{
  // Starting from the current value's bytes keeps the parts that no record covers.
  QByteArray value = TextToBytes(var.Syntax, TextToValue(var.Options, var.Value));
  if (var.Syntax == SYN_DISPLAYSTR)
    value.clear();
  // A record of the whole value replaces it: a shorter new value (an octet
  // string, an OID) must not keep the tail of the old one.
  for (const ControlBinding* r : records)
    if (r->IsWholeValue(var))
      value.clear();
  // Records are applied in order, so where two overlap, the later one's bytes win.
  for (const ControlBinding* r : records) {
    QWidget* first = r->Controls.empty() ? nullptr : r->Controls.front().data();
    if (!first) {
      // A skipped record leaves its bytes as the starting value had them.
      qCWarning(lcBinding) << "the control of" << var.Name << "is gone; its part is not collected";
      continue;
    }
    const QxOptionList* options = r->EffectiveOptions(var);
    QByteArray part;
    if (KindOf(first) == ControlKind::CheckBox && !r->BitIndexes.empty()) {
      part = collectBits(*r);
    } else {
      part = TextToBytes(r->PartSyntax, TextToValue(options, partText(*r, options, first)));
    }
    // With Offset 4, a 2-byte part and a 3-byte value, the value grows to 6 bytes with a zero at
    // index 3, then bytes 4 and 5 are replaced.
    const qsizetype end = r->Offset + part.size();
    if (value.size() < end)
      value.resize(end, '\0');
    value.replace(r->Offset, part.size(), part);
  }
  // The bytes go back to text in the variable's syntax and then through its option list.
  var.Value = ValueToText(var.Options, BytesToText(var.Syntax, value));
}
