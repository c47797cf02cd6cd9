// Copy and export of report-style list views: the copied text, the CSV
// bytes, the proposed file name, the Ctrl+C key and the context menu, and an
// export that cannot be written.
#include "reportview.h"
#include "scriptedprompter.h"
#include "snmpsession.h"
#include "tablecopy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// A list as the pages show one: a zero-width key column, then what a person
// reads, with cells that need quoting or that carry separators.
std::unique_ptr<QTreeWidget> clientList()
{
  auto view = std::make_unique<QTreeWidget>();
  view->setObjectName(QStringLiteral("User_ListView"));
  view->setHeaderLabels({"Index", "MAC ", "SSID", "Signal"});
  ApplyReportStyle(view.get());
  view->header()->resizeSection(0, 0);
  const QList<QStringList> rows{
      {"1", "00904B1A2B3C", "Guest, 5G", "68  %"},
      {"2", "00904B1A2B3D", "say \"hi\"", "55  %"},
      {"3", "00904B3C4D01", "caf\u00e9\tbar\nnext", "47  %"},
  };
  for (const QStringList& texts : rows)
    new QTreeWidgetItem(view.get(), texts);
  return view;
}

QAction* action(const QTreeWidget& view, const QString& name)
{
  for (QAction* a : view.actions())
    if (a->objectName() == name)
      return a;
  return nullptr;
}

}  // namespace

class TestTableCopy : public QObject {
  Q_OBJECT

private slots:
  void copiedText_data();
  void copiedText();
  void csvBytes();
  void exportFileName_data();
  void exportFileName();
  void keyAndContextMenu();
  void exportWritesTheFile();
  void failedExportSaysSoAndLeavesTheTargetAlone();
};

void TestTableCopy::copiedText_data()
{
  QTest::addColumn<int>("selectedRow");
  QTest::addColumn<bool>("movedColumn");
  QTest::addColumn<QString>("expected");
  const QString titles = "MAC \tSSID\tSignal\n";
  const QString first = "00904B1A2B3C\tGuest, 5G\t68  %\n";
  const QString second = "00904B1A2B3D\tsay \"hi\"\t55  %\n";
  // Tabs and line breaks inside a cell would split it into cells or rows.
  const QString third = "00904B3C4D01\tcaf\u00e9 bar next\t47  %\n";
  QTest::newRow("nothing selected: every row") << -1 << false << titles + first + second + third;
  QTest::newRow("one row selected: that row") << 1 << false << titles + second;
  QTest::newRow("columns in the order shown") << 0 << true << "Signal\tMAC \tSSID\n68  %\t00904B1A2B3C\tGuest, 5G\n";
}

void TestTableCopy::copiedText()
{
  QFETCH(int, selectedRow);
  QFETCH(bool, movedColumn);
  QFETCH(QString, expected);
  auto view = clientList();
  if (selectedRow >= 0)
    view->topLevelItem(selectedRow)->setSelected(true);
  if (movedColumn)
    view->header()->moveSection(3, 1);
  QCOMPARE(TableToTabText(view.get(), true), expected);
}

void TestTableCopy::csvBytes()
{
  auto view = clientList();
  view->topLevelItem(0)->setSelected(true);
  // Every row whatever the selection; every field quoted, quotes doubled,
  // line breaks kept inside their field, CRLF between records, UTF-8.
  const QByteArray expected = "\"MAC \",\"SSID\",\"Signal\"\r\n"
                              "\"00904B1A2B3C\",\"Guest, 5G\",\"68  %\"\r\n"
                              "\"00904B1A2B3D\",\"say \"\"hi\"\"\",\"55  %\"\r\n"
                              "\"00904B3C4D01\",\"caf\xc3\xa9\tbar\nnext\",\"47  %\"\r\n";
  QCOMPARE(TableToCsv(view.get()), expected);

  QTreeWidget empty;
  empty.setHeaderLabels({"MAC "});
  ApplyReportStyle(&empty);
  QCOMPARE(TableToCsv(&empty), QByteArray("\"MAC \"\r\n"));
}

void TestTableCopy::exportFileName_data()
{
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("expected");
  QTest::newRow("IPv4 address") << "192.168.0.50" << "192.168.0.50_20240501_073005.csv";
  QTest::newRow("host name") << "ap-3.example.net" << "ap-3.example.net_20240501_073005.csv";
  QTest::newRow("separators of paths") << "../ap/x\\y:161" << ".._ap_x_y_161_20240501_073005.csv";
  QTest::newRow("no address") << " " << "device_20240501_073005.csv";
}

void TestTableCopy::exportFileName()
{
  QFETCH(QString, address);
  QFETCH(QString, expected);
  QCOMPARE(ExportFileName(address, QDateTime(QDate(2024, 5, 1), QTime(7, 30, 5))), expected);
}

void TestTableCopy::keyAndContextMenu()
{
  auto view = clientList();
  // Styling a view twice adds nothing twice.
  ApplyReportStyle(view.get());
  QCOMPARE(view->actions().size(), 2);
  QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
  QCOMPARE(action(*view, "CopyRows")->text(), "Copy");
  QCOMPARE(action(*view, "ExportCsv")->text(), "Export CSV...");
  QCOMPARE(action(*view, "CopyRows")->shortcut(), QKeySequence(QKeySequence::Copy));

  view->show();
  view->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(view.get()));
  view->setFocus();
  view->topLevelItem(2)->setSelected(true);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), "MAC \tSSID\tSignal\n00904B3C4D01\tcaf\u00e9 bar next\t47  %\n");

  view->clearSelection();
  action(*view, "CopyRows")->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text().count('\n'), 4);
}

void TestTableCopy::exportWritesTheFile()
{
  QxScriptedPrompter prompter;
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QxSNMPDevice.Address = QStringLiteral("10.1.2.3");
  auto view = clientList();

  // Cancelled: nothing is written.
  QVERIFY(!ExportTableCsv(view.get()));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

  const QString path = dir.filePath("clients.csv");
  prompter.queueFileNames({path});
  action(*view, "ExportCsv")->trigger();
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), TableToCsv(view.get()));
  QCOMPARE(prompter.fileDialogCaptions, QStringList({"Export CSV", "Export CSV"}));
  // The proposed name: the device address and the time of the export.
  static const QRegularExpression proposed(QStringLiteral("/10\\.1\\.2\\.3_\\d{8}_\\d{6}\\.csv$"));
  QVERIFY2(proposed.match(prompter.fileDialogPaths.last()).hasMatch(), qPrintable(prompter.fileDialogPaths.last()));
  QVERIFY(prompter.shown.isEmpty());
}

void TestTableCopy::failedExportSaysSoAndLeavesTheTargetAlone()
{
  QxScriptedPrompter prompter;
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto view = clientList();

  const QString missingFolder = dir.filePath("gone/clients.csv");
  prompter.queueFileNames({missingFolder});
  QVERIFY(!ExportTableCsv(view.get()));
  QCOMPARE(prompter.shown.size(), 1);
  QCOMPARE(prompter.shown[0].caption, "Warning");
  QVERIFY2(prompter.shown[0].text.startsWith("The list could not be saved to " + QDir::toNativeSeparators(missingFolder)),
           qPrintable(prompter.shown[0].text));

  // A folder where the file should go: the write fails and the folder stays.
  const QString folder = dir.filePath("taken.csv");
  QVERIFY(QDir().mkdir(folder));
  prompter.queueFileNames({folder});
  QVERIFY(!ExportTableCsv(view.get()));
  QCOMPARE(prompter.shown.size(), 2);
  QVERIFY(QFileInfo(folder).isDir());
}

QTEST_MAIN(TestTableCopy)
#include "tst_tablecopy.moc"
