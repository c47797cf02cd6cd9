#pragma once
// The report style of list views: whole rows selected one at a time,
// read-only cells, grid lines, a selection that stays visible when the list
// loses the focus, no tree decoration, and copy and export of the rows
// (tablecopy.h).

class QTreeWidget;

void ApplyReportStyle(QTreeWidget* listView);
