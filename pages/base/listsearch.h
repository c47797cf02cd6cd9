#pragma once
// What a person does with a long list: find a text in it, and sort it by a
// column.

#include <QList>

class QString;
class QTreeWidget;
class QTreeWidgetItem;

namespace qap {

// Selects and shows the next row after the one selected (from the top when
// none is), from the top again after the last, with the text in any column
// (case ignored). False, and the selection kept, when no row has it.
bool findNextRow(QTreeWidget* view, const QString& text);

// A click on a column's header sorts the rows by it, a second click the
// other way; until then the rows keep the order they were added in.
void sortOnHeaderClick(QTreeWidget* view);
// Adds the rows in their order, then sorts them as the person chose, if so.
void addRows(QTreeWidget* view, const QList<QTreeWidgetItem*>& rows);

}  // namespace qap
