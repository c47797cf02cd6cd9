#pragma once
// Copy and export of a report-style list view. Every list view styled as a
// report (ApplyReportStyle) gets them:
//
// - Ctrl+C and the context menu's "Copy" put the selected rows, or all rows
//   when none is selected, on the clipboard as tab-separated text, the column
//   titles first;
// - the context menu's "Export CSV..." saves all rows as RFC 4180 CSV (every
//   field quoted, CRLF line ends, UTF-8) under a proposed name made of the
//   device's address and the time.
//
// Only the columns a person sees are copied: hidden and zero-width columns
// (table keys, internal numbers) are left out.

#include <QByteArray>
#include <QList>
#include <QString>

class QDateTime;
class QTreeWidget;

// The columns of the view that are shown, in their visual order.
QList<int> VisibleColumns(const QTreeWidget* view);

// Tab-separated lines: the titles, then the rows (the selected ones when
// `selectedOnly` and any are selected, else all), each line ending in "\n".
// Tabs and line breaks inside a cell become blanks.
QString TableToTabText(const QTreeWidget* view, bool selectedOnly);

// The titles and every row as CSV.
QByteArray TableToCsv(const QTreeWidget* view);

// "<address>_<yyyyMMdd>_<hhmmss>.csv"; characters of the address that have no
// place in a file name become "_".
QString ExportFileName(const QString& deviceAddress, const QDateTime& time);

// Copies as Ctrl+C does.
void CopyTableRows(const QTreeWidget* view);
// Asks where to save (through the prompter) and writes the file whole or not
// at all; a failed write is shown in a "Warning" box. Returns whether a file
// was written.
bool ExportTableCsv(QTreeWidget* view);

// Adds the "Copy" (Ctrl+C) and "Export CSV..." actions and the context menu
// to the view; a second call changes nothing.
void EnableTableCopy(QTreeWidget* view);
