#pragma once
// The binding of a request's variables to a page's controls: labels, check
// boxes, combo boxes, radio groups and line edits, whole values or parts of
// them, and optionally a list view that shows a table row by row.
//
// Supported controls (ControlKind): QLabel (label or static text),
// QCheckBox, QComboBox (pick-only through BindControl; BindPart keeps an
// editable combo editable), QxRadioGroup and QLineEdit. The list view is a
// QTreeWidget in report style. Setting controls from code never runs the
// page's own handlers: pages connect them to the person-only signals
// (QComboBox::activated, QAbstractButton::clicked, QxRadioGroup::itemClicked,
// QLineEdit::textEdited), as the binding does to track Modified.
//
// A collected write (Apply with collect) sends the bound variables and, with
// a list view, the selected row's columns. Writable variables bound to
// nothing are left out of that write (their Access is restored afterwards),
// so an unbound variable is never written as an empty text or 0.

#include "controlbinding.h"
#include "editconstraint.h"
#include "request2controls.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
#include <QTreeWidget>
class QTreeWidgetItem;

class QxSNMPRequest2Edits : public QxSNMPRequest2Controls {
  Q_OBJECT

public:
  using Hook = std::function<void()>;
  using SelectHook = std::function<void(QTreeWidget* sender, QTreeWidgetItem* row, bool selected)>;

  Hook OnBeforeRead;
  Hook OnBeforeWrite;
  Hook OnAfterRead;
  Hook OnAfterWrite;
  // The page's own handler of the list view's selection; runs before the
  // binding copies a selected row into the variables and controls.
  SelectHook OnListSelect;
  QPointer<QTreeWidget> ListView;
  std::vector<std::unique_ptr<ControlBinding>> Bindings;
  // Input constraints of the bound edits (accepted texts are kept).
  std::unique_ptr<QxEditConstraint> Constraints;
  bool Modified = false;  // a bound control was changed by the person since the last read
  bool EnableOnSelect = true;

  explicit QxSNMPRequest2Edits(QWidget* owner);
  ~QxSNMPRequest2Edits() override;

  // A label, check box, combo box (switched to pick-only) or edit showing the
  // whole value. Returns the record's position in Bindings.
  int BindControl(int varIndex, QWidget* control);
  // A part of the value at a byte offset with its own syntax (193..198 for
  // parts) and option list. A combo box or radio group needs an option list
  // (-520); a prefix list (kind 3) on a combo box needs a second control, the
  // edit for the rest (-522).
  int BindPart(int varIndex, int offset, int partSyntax, const QxOptionList* options, QWidget* control,
               QWidget* second = nullptr);
  // Check boxes that each show one bit of the value (bit 0 is the most
  // significant bit of the first byte).
  int BindBits(int varIndex, const std::vector<QCheckBox*>& boxes, const std::vector<int>& bitIndexes);
  // Edits under a format (one "%..." piece per edit); throws -2 for a bad format.
  int BindEdit(int varIndex, const QString& format, const std::vector<QLineEdit*>& edits);

  // Shows the variable's value (-1: every variable) in its controls; a
  // variable excluded from requests (Access bit 32) keeps its controls.
  void FillControls(int varIndex = -1);
  // Takes the value of each writable variable (-1: all) from its controls.
  void CollectControls(int varIndex = -1);
  void EnableBoundControls(bool enable);

  // The list view of a table list: read-only, whole-row selection, grid
  // lines; the columns are built from the variables.
  void BindListView(QTreeWidget* listView, bool enableOnSelect = true);
  void BuildColumns();
  void AddRow();
  void RowToVars();
  virtual void ListSelectionChanged(QTreeWidget* sender, QTreeWidgetItem* row, bool selected);

signals:
  // The person changed a bound control (typed, picked, clicked); filling
  // the controls never emits it.
  void edited();

protected:
  void BeforeRead() override;
  void BeforeWrite() override;
  void AcceptResult() override;
  void CollectValues() override;
  void AfterRead() override;
  void AfterWrite() override;
  void EndOfCollectedWrite() override;

  // The column variables in column order: hidden columns, then shown ones.
  std::vector<int> ColumnVariables() const;
  // The values of the column variables in column order, and a new row of texts.
  QStringList RowTexts() const;
  void AddRowTexts(const QStringList& texts);

private:
  int addRecord(std::unique_ptr<ControlBinding> record);
  void checkIndex(int varIndex) const;
  void trackChanges(QWidget* control);
  void keepAcceptedTexts(const ControlBinding& record);
  bool hasRecord(int varIndex) const;
  QTreeWidgetItem* selectedRow() const;
  void selectionChanged();

  // Variables CollectValues left out of the write, with their Access.
  std::vector<std::pair<int, int32_t>> leftOut_;
};
