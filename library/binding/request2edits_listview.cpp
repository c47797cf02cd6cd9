// The list view of a table binding: columns from the variables, one row per
// row read, and the selected row copied into the variables and controls.
#include "bindinglog.h"
#include "reportview.h"
#include "request2edits.h"

#include <QHeaderView>
#include <QTreeWidget>

void QxSNMPRequest2Edits::BindListView(QTreeWidget* listView, bool enableOnSelect)
{
  // Selections of the old list view stop reaching this binding; a null list view unbinds it.
  if (ListView)
    disconnect(ListView, nullptr, this, nullptr);
  ListView = listView;
  EnableOnSelect = enableOnSelect;
  if (!listView)
    return;
  ApplyReportStyle(listView);
  connect(listView, &QTreeWidget::itemSelectionChanged, this, &QxSNMPRequest2Edits::selectionChanged);
  BuildColumns();
}

std::vector<int> QxSNMPRequest2Edits::ColumnVariables() const
{
  const QxSNMPVarList& vars = Request.Vars;
  std::vector<int> columns;
  for (int i = 0; i < vars.Count(); ++i)
    if (vars.IsHiddenColumn(i))
      columns.push_back(i);
  for (int i = 0; i < vars.Count(); ++i)
    if (vars.IsShownColumn(i))
      columns.push_back(i);
  return columns;
}

void QxSNMPRequest2Edits::BuildColumns()
{
  if (!ListView)
    return;
  const QxSNMPVarList& vars = Request.Vars;
  const int needed = vars.HiddenCount() + vars.ShownCount();
  // A list view that already has its columns (from its .ui, or from another
  // binding sharing it) keeps them. A QTreeWidget is never without columns:
  // one column still captioned "1" counts as none.
  const bool untouched = ListView->columnCount() == 1 && ListView->headerItem()->text(0) == QLatin1String("1");
  // Example: 4 columns needed and one column captioned "1" gives a rebuild, while 5 columns from a
  // form are kept; needing 0 never rebuilds.
  if (ListView->columnCount() >= needed && !(untouched && needed > 0))
    return;
  // Old rows are cleared because their texts follow the old column order.
  ListView->clear();
  const std::vector<int> columns = ColumnVariables();
  QStringList captions;
  for (const int i : columns)
    captions << vars.Item(i).Name;
  ListView->setColumnCount(static_cast<int>(columns.size()));
  ListView->setHeaderLabels(captions);
  const int hidden = vars.HiddenCount();
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    // Hidden columns get width 0 but stay in every row, so RowToVars can still read them back.
    if (c < hidden)
      ListView->header()->resizeSection(c, 0);
    else
      ListView->resizeColumnToContents(c);
  }
}

void QxSNMPRequest2Edits::AddRowTexts(const QStringList& texts)
{
  if (ListView)
    new QTreeWidgetItem(ListView, texts);
}

QStringList QxSNMPRequest2Edits::RowTexts() const
{
  QStringList texts;
  for (const int i : ColumnVariables())
    texts << Request.Vars.Item(i).Value;
  return texts;
}

void QxSNMPRequest2Edits::AddRow()
{
  AddRowTexts(RowTexts());
}

QTreeWidgetItem* QxSNMPRequest2Edits::selectedRow() const
{
  if (!ListView)
    return nullptr;
  const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

void QxSNMPRequest2Edits::RowToVars()
{
  const QTreeWidgetItem* row = selectedRow();
  if (!row)
    return;
  const std::vector<int> columns = ColumnVariables();
  for (int c = 0; c < static_cast<int>(columns.size()); ++c)
    Request.Vars.Item(columns[static_cast<size_t>(c)]).Value = row->text(c);
}

void QxSNMPRequest2Edits::selectionChanged()
{
  QTreeWidgetItem* row = selectedRow();
  // This runs from a signal, where an error from ListSelectionChanged has no caller to catch it.
  RunGuarded([this, row] { ListSelectionChanged(ListView, row, row != nullptr); });
}

void QxSNMPRequest2Edits::ListSelectionChanged(QTreeWidget* sender, QTreeWidgetItem* row, bool selected)
{
  if (OnListSelect)
    OnListSelect(sender, row, selected);
  if (!selected)
    return;
  if (EnableOnSelect)
    EnableBoundControls(true);
  RowToVars();
  FillControls(-1);
  // The controls now show the selected row rather than the person's edits.
  Modified = false;
}
