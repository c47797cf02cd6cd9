#pragma once
// Picking a row of a list with the keyboard: Return, Enter or Space on the
// current row does what a click on the row does. A double click stays a
// click, so a pick never comes twice from one gesture.

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace qap {

void pickWithKeys(QTreeWidget* view, std::function<void(QTreeWidgetItem*)> pick);

// Return or Enter in the field runs `run`, and only that: the key does not go
// on to the window's default button.
void runOnReturn(QWidget* field, std::function<void()> run);

}  // namespace qap
