#include "request2edits.h"

#include "bindinglog.h"
#include "errors.h"
#include "optionitems.h"
#include "optionlist.h"
#include "radiogroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

QxSNMPRequest2Edits::QxSNMPRequest2Edits(QWidget* owner)
    : QxSNMPRequest2Controls(owner), Constraints(std::make_unique<QxEditConstraint>(owner, true))
{
}

QxSNMPRequest2Edits::~QxSNMPRequest2Edits()
{
  ShutDown();
  // The request may still wait for answers after this class is gone; no
  // control may reach into it meanwhile.
  for (const auto& record : Bindings)
    for (const QPointer<QWidget>& control : record->Controls)
      if (control)
        disconnect(control, nullptr, this, nullptr);
  if (ListView)
    disconnect(ListView, nullptr, this, nullptr);
}

void QxSNMPRequest2Edits::checkIndex(int varIndex) const
{
  if (varIndex < 0 || varIndex >= Request.Vars.Count())
    throw QxException::fromCommonCode(-12);
}

int QxSNMPRequest2Edits::addRecord(std::unique_ptr<ControlBinding> record)
{
  record->ControlCount = static_cast<int32_t>(record->Controls.size());
  Bindings.push_back(std::move(record));
  return static_cast<int>(Bindings.size()) - 1;
}

void QxSNMPRequest2Edits::trackChanges(QWidget* control)
{
  // Only what the person does: filling controls emits none of these.
  const auto modified = [this] {
    Modified = true;
    emit edited();
  };
  if (auto* combo = qobject_cast<QComboBox*>(control))
    connect(combo, &QComboBox::activated, this, modified);
  else if (auto* box = qobject_cast<QCheckBox*>(control))
    connect(box, &QCheckBox::clicked, this, modified);
  else if (auto* group = qobject_cast<QxRadioGroup*>(control))
    connect(group, &QxRadioGroup::itemClicked, this, modified);
  else if (auto* edit = qobject_cast<QLineEdit*>(control))
    connect(edit, &QLineEdit::textEdited, this, modified);
}

int QxSNMPRequest2Edits::BindControl(int varIndex, QWidget* control)
{
  checkIndex(varIndex);
  if (auto* combo = qobject_cast<QComboBox*>(control))
    combo->setEditable(false);
  return BindPart(varIndex, 0, Request.Vars.Item(varIndex).Syntax, nullptr, control, nullptr);
}

int QxSNMPRequest2Edits::BindPart(int varIndex, int offset, int partSyntax, const QxOptionList* options,
                                  QWidget* control, QWidget* second)
{
  checkIndex(varIndex);
  const QxSNMPVar& var = Request.Vars.Item(varIndex);
  const QxOptionList* checked = options;
  if (!checked && offset == 0 && partSyntax == var.Syntax)
    checked = var.Options;
  const ControlKind kind = KindOf(control);
  if (kind == ControlKind::ComboBox || kind == ControlKind::RadioGroup) {
    if (!checked)
      throw QxException::fromCode(QX_ERR_NO_OPTIONS);
    if (kind == ControlKind::ComboBox) {
      FillItems(*checked, static_cast<QComboBox*>(control));
      if (checked->kind() == QxOptionList::PrefixValues && !second)
        throw QxException::fromCode(QX_ERR_CONTROL_COUNT);
    } else {
      FillItems(*checked, static_cast<QxRadioGroup*>(control));
    }
  }
  auto record = std::make_unique<ControlBinding>();
  record->VarIndex = varIndex;
  record->Offset = offset;
  record->PartSyntax = partSyntax;
  record->Options = options;
  record->Controls.emplace_back(control);
  if (second)
    record->Controls.emplace_back(second);
  for (const QPointer<QWidget>& c : record->Controls)
    trackChanges(c);
  return addRecord(std::move(record));
}

int QxSNMPRequest2Edits::BindBits(int varIndex, const std::vector<QCheckBox*>& boxes,
                                  const std::vector<int>& bitIndexes)
{
  checkIndex(varIndex);
  if (boxes.empty() || bitIndexes.size() < boxes.size())
    throw QxException::fromCode(QX_ERR_CONTROL_COUNT);
  auto record = std::make_unique<ControlBinding>();
  record->VarIndex = varIndex;
  record->PartSyntax = Request.Vars.Item(varIndex).Syntax;
  for (size_t i = 0; i < boxes.size(); ++i) {
    record->Controls.emplace_back(boxes[i]);
    record->BitIndexes.push_back(bitIndexes[i]);
    trackChanges(boxes[i]);
  }
  return addRecord(std::move(record));
}

int QxSNMPRequest2Edits::BindEdit(int varIndex, const QString& format, const std::vector<QLineEdit*>& edits)
{
  checkIndex(varIndex);
  // Each "%" and conversion letter takes the next edit.
  std::vector<QLineEdit*> taken;
  for (qsizetype i = 0; i + 1 < format.size() && taken.size() < edits.size(); ++i)
    if (format[i] == QLatin1Char('%') && QStringLiteral("shiufn").contains(format[i + 1]))
      taken.push_back(edits[taken.size()]);
  // Every edit given gets its piece of the format, so that a bad piece is
  // refused (-2) rather than leaving its edit unconstrained.
  Constraints->AddFormat(format, edits);
  if (taken.empty())
    throw QxException::fromCommonCode(QC_BAD_FORMAT);
  auto record = std::make_unique<ControlBinding>();
  record->VarIndex = varIndex;
  record->PartSyntax = Request.Vars.Item(varIndex).Syntax;
  for (QLineEdit* edit : taken) {
    record->Controls.emplace_back(edit);
    trackChanges(edit);
  }
  return addRecord(std::move(record));
}

void QxSNMPRequest2Edits::keepAcceptedTexts(const ControlBinding& record)
{
  // What the device holds is what the person last accepted: a refused exit
  // brings the read value back rather than an empty field (which a later
  // write would send as an empty or zero value).
  for (const QPointer<QWidget>& c : record.Controls)
    if (auto* edit = qobject_cast<QLineEdit*>(c.data()))
      Constraints->SetAcceptedText(edit, edit->text());
}

void QxSNMPRequest2Edits::FillControls(int varIndex)
{
  for (const auto& record : Bindings) {
    if (varIndex != -1 && record->VarIndex != varIndex)
      continue;
    if (record->VarIndex >= Request.Vars.Count()) {
      qCWarning(lcBinding) << "bound variable" << record->VarIndex << "is not in the list";
      continue;
    }
    const QxSNMPVar& var = Request.Vars.Item(record->VarIndex);
    if (var.Access & ACC_INVALID)
      continue;
    FillRecord(*record, var);
    keepAcceptedTexts(*record);
  }
}

bool QxSNMPRequest2Edits::hasRecord(int varIndex) const
{
  for (const auto& record : Bindings)
    if (record->VarIndex == varIndex)
      return true;
  return false;
}

void QxSNMPRequest2Edits::CollectControls(int varIndex)
{
  QxSNMPVarList& vars = Request.Vars;
  for (int i = 0; i < vars.Count(); ++i) {
    if ((varIndex != -1 && i != varIndex) || !vars.IsWritable(i))
      continue;
    std::vector<const ControlBinding*> records;
    for (const auto& record : Bindings)
      if (record->VarIndex == i)
        records.push_back(record.get());
    if (!records.empty())
      CollectRecords(vars.Item(i), records);
  }
}

void QxSNMPRequest2Edits::EnableBoundControls(bool enable)
{
  for (const auto& record : Bindings)
    for (const QPointer<QWidget>& control : record->Controls)
      if (control)
        control->setEnabled(enable);
}

void QxSNMPRequest2Edits::BeforeRead()
{
  if (ListView) {
    BuildColumns();
    ListView->clear();
  }
  if (OnBeforeRead)
    OnBeforeRead();
}

void QxSNMPRequest2Edits::BeforeWrite()
{
  if (OnBeforeWrite)
    OnBeforeWrite();
}

void QxSNMPRequest2Edits::AcceptResult()
{
  // A row at a time returns to the event loop between the answers of an
  // asynchronous walk anyway, so the list paints as it grows. No extra pass
  // of event processing is made here: it could run the person's clicks (a
  // close, a second Apply) in the middle of accepting a row.
  if (ListView)
    AddRow();
  else
    FillControls(-1);
}

void QxSNMPRequest2Edits::CollectValues()
{
  EndOfCollectedWrite();
  QxSNMPVarList& vars = Request.Vars;
  const bool rowSupplies = ListView && selectedRow();
  const std::vector<int> columns = ColumnVariables();
  for (int i = 0; i < vars.Count(); ++i) {
    QxSNMPVar& var = vars.Item(i);
    const bool fromRow = rowSupplies && std::find(columns.begin(), columns.end(), i) != columns.end();
    if (hasRecord(i) || fromRow) {
      var.Value.clear();
      continue;
    }
    // Nothing gives this variable a value: writing it would send an empty
    // text (0 for an integer) that nobody asked for. It keeps its value and
    // stays out of this write; a selection that names it still includes it.
    if (vars.IsWritable(i) && !vars.IsKey(i)) {
      leftOut_.emplace_back(i, var.Access);
      var.Access |= ACC_INVALID;
      qCDebug(lcBinding) << "left out of the write:" << var.Name;
    }
  }
  RowToVars();
  CollectControls(-1);
}

void QxSNMPRequest2Edits::EndOfCollectedWrite()
{
  for (const auto& [index, access] : leftOut_)
    if (index < Request.Vars.Count())
      Request.Vars.Item(index).Access = access;
  leftOut_.clear();
}

void QxSNMPRequest2Edits::AfterRead()
{
  Modified = false;
  if (ListView && Request.Vars.ItemType == MVT_FMV && EnableOnSelect)
    EnableBoundControls(false);
  if (OnAfterRead)
    OnAfterRead();
}

void QxSNMPRequest2Edits::AfterWrite()
{
  if (OnAfterWrite)
    OnAfterWrite();
}
