/*
 * Turns the top-level rows of a tree widget into tab-separated clipboard text or a CSV file, using
 * only the shown columns in their on-screen order. Both formats go through joinLine, which renders
 * either the title line or one row through a per-cell escaping function. EnableTableCopy attaches
 * a marker object that holds the Copy and Export actions, which call CopyTableRows and
 * ExportTableCsv; the marker's presence makes a repeat call do nothing. Export asks the prompter
 * for a path and writes through a save file.
 */
#include "tablecopy.h"

#include "bindinglog.h"
#include "prompter.h"
#include "snmpsession.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTreeWidget>

namespace {

const QString kCopierName = QStringLiteral("TableCopier");

// Only top-level items are taken; the children of an item are never copied.
QList<const QTreeWidgetItem*> rowsOf(const QTreeWidget* view, bool selectedOnly)
{
  QList<const QTreeWidgetItem*> rows;
  for (int i = 0; i < view->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = view->topLevelItem(i);
    if (!selectedOnly || row->isSelected())
      rows << row;
  }
  return rows;
}

bool anySelected(const QTreeWidget* view)
{
  return !rowsOf(view, true).isEmpty();
}

QString titleOf(const QTreeWidget* view, int column)
{
  const QTreeWidgetItem* header = view->headerItem();
  return header ? header->text(column) : QString();
}

// A tab or line break would start a new cell or row, so each one becomes a blank.
QString tabCell(QString text)
{
  static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
  return text.replace(breaks, QStringLiteral(" "));
}

QString csvField(QString text)
{
  // Inner quotes are doubled and the field is always quoted, so a"b becomes "a""b".
  text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

template <class Cell>
QString joinLine(const QTreeWidget* view, const QList<int>& columns, const QTreeWidgetItem* row, const QString& separator,
                 Cell cell)
{
  QStringList cells;
  for (const int column : columns)
    cells << cell(row ? row->text(column) : titleOf(view, column));
  return cells.join(separator);
}

// Created once per view; owns nothing but its two actions.
void addActions(QTreeWidget* view)
{
  auto* copier = new QObject(view);
  copier->setObjectName(kCopierName);

  auto* copy = new QAction(QStringLiteral("Copy"), copier);
  copy->setObjectName(QStringLiteral("CopyRows"));
  copy->setShortcut(QKeySequence::Copy);
  // Ctrl+C fires only while the view itself has focus, so other widgets keep their own copy
  // shortcut.
  copy->setShortcutContext(Qt::WidgetShortcut);
  // The view is the connection's context object, so the lambda is dropped when the view is
  // destroyed.
  QObject::connect(copy, &QAction::triggered, view, [view] { CopyTableRows(view); });

  auto* exportCsv = new QAction(QStringLiteral("Export CSV..."), copier);
  exportCsv->setObjectName(QStringLiteral("ExportCsv"));
  QObject::connect(exportCsv, &QAction::triggered, view, [view] { ExportTableCsv(view); });

  view->addAction(copy);
  view->addAction(exportCsv);
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace

QList<int> VisibleColumns(const QTreeWidget* view)
{
  QList<int> columns;
  const QHeaderView* header = view->header();
  // Walking visual positions and mapping each to its logical index gives the order the user sees
  // after dragging columns around.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (!header->isSectionHidden(column) && header->sectionSize(column) > 0)
      columns << column;
  }
  return columns;
}

QString TableToTabText(const QTreeWidget* view, bool selectedOnly)
{
  const QList<int> columns = VisibleColumns(view);
  QString text = joinLine(view, columns, nullptr, QStringLiteral("\t"), tabCell) + QLatin1Char('\n');
  // When selectedOnly is set but nothing is selected, all rows are copied.
  for (const QTreeWidgetItem* row : rowsOf(view, selectedOnly && anySelected(view)))
    text += joinLine(view, columns, row, QStringLiteral("\t"), tabCell) + QLatin1Char('\n');
  return text;
}

QByteArray TableToCsv(const QTreeWidget* view)
{
  const QList<int> columns = VisibleColumns(view);
  const QString crlf = QStringLiteral("\r\n");
  QString text = joinLine(view, columns, nullptr, QStringLiteral(","), csvField) + crlf;
  for (const QTreeWidgetItem* row : rowsOf(view, false))
    text += joinLine(view, columns, row, QStringLiteral(","), csvField) + crlf;
  return text.toUtf8();
}

QString ExportFileName(const QString& deviceAddress, const QDateTime& time)
{
  static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
  QString address = deviceAddress.trimmed();
  // The address is trimmed first. Each character other than a letter, digit, dot, underscore or
  // hyphen then becomes _, so fe80::1 gives fe80__1. An address that is empty after trimming gives
  // device.
  address.replace(unsafe, QStringLiteral("_"));
  if (address.isEmpty())
    address = QStringLiteral("device");
  return QStringLiteral("%1_%2.csv").arg(address, time.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

void CopyTableRows(const QTreeWidget* view)
{
  QGuiApplication::clipboard()->setText(TableToTabText(view, true));
}

bool ExportTableCsv(QTreeWidget* view)
{
  // The person's documents, else home; never the program's or the current folder.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists())
    folder = QDir::homePath();
  const QString proposed =
      QDir(folder).filePath(ExportFileName(QxSNMPDevice.Address, QDateTime::currentDateTime()));
  QxPrompter& prompter = QxPrompter::Current();
  const QString path =
      prompter.SaveFileName(view->window(), QStringLiteral("Export CSV"), proposed, QStringLiteral("CSV files (*.csv)"));
  // An empty path means the dialog was cancelled, and nothing is written.
  if (path.isEmpty())
    return false;

  // Written beside the target and renamed over it: a failed export leaves no
  // half file and an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(TableToCsv(view)) < 0 || !file.commit()) {
    qCWarning(lcBinding).noquote() << "export of" << view->objectName() << "to" << path << "failed:" << file.errorString();
    prompter.Message(view->window(), QStringLiteral("Warning"),
                     QStringLiteral("The list could not be saved to %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()),
                     QxPrompter::Buttons::Ok, QxPrompter::Icon::Warning);
    return false;
  }
  return true;
}

void EnableTableCopy(QTreeWidget* view)
{
  if (view->findChild<QObject*>(kCopierName, Qt::FindDirectChildrenOnly))
    return;
  addActions(view);
}
