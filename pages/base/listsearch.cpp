#include "listsearch.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace qap {

bool findNextRow(QTreeWidget* view, const QString& text)
{
  const int count = view->topLevelItemCount();
  if (text.isEmpty() || count == 0)
    return false;
  // From the row after the one chosen, or from the top.
  const QList<QTreeWidgetItem*> chosen = view->selectedItems();
  const int current = chosen.isEmpty() ? -1 : view->indexOfTopLevelItem(chosen.first());
  for (int step = 1; step <= count; ++step) {
    QTreeWidgetItem* row = view->topLevelItem((current + step) % count);
    for (int column = 0; column < view->columnCount(); ++column) {
      if (row->text(column).contains(text, Qt::CaseInsensitive)) {
        view->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollToItem(row);
        return true;
      }
    }
  }
  return false;
}

void sortOnHeaderClick(QTreeWidget* view)
{
  // No column is sorted until the person asks: enabling sorting with an
  // indicator on a column would sort at once.
  view->header()->setSortIndicator(-1, Qt::AscendingOrder);
  view->setSortingEnabled(true);
  view->header()->setSectionsClickable(true);
}

void addRows(QTreeWidget* view, const QList<QTreeWidgetItem*>& rows)
{
  const bool sorting = view->isSortingEnabled();
  const int column = view->header()->sortIndicatorSection();
  const Qt::SortOrder order = view->header()->sortIndicatorOrder();
  view->setSortingEnabled(false);
  view->addTopLevelItems(rows);
  if (!sorting)
    return;
  // Enabling sorting again sorts by the indicator: none, unless chosen.
  view->header()->setSortIndicator(column, order);
  view->setSortingEnabled(true);
}

}  // namespace qap
