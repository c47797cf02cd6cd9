#pragma once
// The report style of list views: whole rows selected one at a time,
// read-only cells, grid lines, a selection that stays visible when the list
// loses the focus, and no tree decoration.

class QTreeWidget;

void ApplyReportStyle(QTreeWidget* listView);
