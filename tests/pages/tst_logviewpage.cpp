// The log view against the device simulator, whose log really travels by
// TFTP to the module's server: odd lines, files at block boundaries, fetches
// that fail or never come (never "Get OK!" then), and "Clear".
#include "logview.h"
#include "snmptools.h"
#include "transferpagefixture.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

using namespace qaptest;

namespace {

QString pageStatus(const QWidget& page)
{
  return status(page, "StatusBar1");
}

// The rows of the view, "time|type|message" each.
QStringList rowsOf(const QWidget& page)
{
  return rows(page, "ViewListView");
}

// A scenario whose log has these lines (JSON strings).
QString withLines(const QStringList& jsonLines)
{
  return QStringLiteral(R"({"log": {"lines": [%1]}})").arg(jsonLines.join(", "));
}

const QString kFetchSet = QStringLiteral("6.5.1.1.0=127.0.0.1 6.5.1.2.0=LogFile.RD 6.5.1.3.0=1");
const QString kConfirmClear = QStringLiteral("Warning: The device's log will be erased. Continue?");
// Long enough for the countdown after an acknowledged request.
constexpr int kOutcomeMs = 8000;

}  // namespace

class TestSystemLogPage : public QObject {
  Q_OBJECT

private slots:
  void showsTheLogWithOddLines();
  void logFileAtBlockBoundaries_data();
  void logFileAtBlockBoundaries();
  void fetchWithoutTheFile_data();
  void fetchWithoutTheFile();
  void clearEmptiesViewAndDevice();
  void refreshFetchesTheLogAgain();
  void findsAndSortsRows();
  void refusedClearIsReported();
  void cancelledClearErasesNothing();
  void closesWhenItsServerCannotListen();
};

void TestSystemLogPage::showsTheLogWithOddLines()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(withLines({
               R"("Jan 01 00:00:01\t[SYSACT]System started")",
               R"("")",
               R"("  Jan 01 00:00:02 \t[WIRELESS] 802.11g radio on")",
               R"("no tab and no brackets")",
               R"("Jan 01 00:00:03\tno brackets")",
               R"("[NOTICE]no tab")",
               R"("Jan 01 00:00:04\t[NOTICE cut short")",
               R"("")",
           })),
           qPrintable(fx.error()));
  auto page = fx.open<TLogForm>();

  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK!", kOutcomeMs);
  QCOMPARE(rowsOf(*page), QStringList({
                              "Jan 01 00:00:01|SYSACT|System started",
                              "Jan 01 00:00:02|WIRELESS| 802.11g radio on",
                              "||no tab and no brackets",
                              "Jan 01 00:00:03||no brackets",
                              "|NOTICE|no tab",
                              "Jan 01 00:00:04||NOTICE cut short",
                          }));
  QCOMPARE(page->windowTitle(), "Status \\ Log");
  // The device answers the request once the log is sent; the journal has it then.
  QVERIFY(fx.sim.waitForEntries(3));
  QCOMPARE(pdusOf(fx.sim.journal()), QStringList({"GET", "GET", "SET"}));
  QCOMPARE(describeSets(fx.sim.journal()), QStringList({kFetchSet}));
  for (const char* hidden : {"ServerEdit", "FileNameEdit", "GetCoBox", "Bt_Clear", "GetBtn"})
    QVERIFY2(page->findChild<QWidget*>(hidden)->isHidden(), hidden);
  QVERIFY(isEnabled(*page, "Clear_Btn"));
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestSystemLogPage::logFileAtBlockBoundaries_data()
{
  // The simulator's log of N bytes is made of 64-byte lines, the last one cut
  // short: a block lost or doubled changes the rows or their last one.
  const QString full = "Jan 01 00:00:00|NOTICE|Filler line %1 " + QString(20, QLatin1Char('.'));
  QTest::addColumn<int>("bytes");
  QTest::addColumn<int>("rows");
  QTest::addColumn<QString>("lastRow");
  QTest::newRow("empty log") << 0 << 0 << "";
  QTest::newRow("511 bytes") << 511 << 8 << full.arg("000008");
  QTest::newRow("512 bytes, an empty last block") << 512 << 8 << full.arg("000008");
  QTest::newRow("513 bytes") << 513 << 9 << "||J";
  QTest::newRow("1024 bytes") << 1024 << 16 << full.arg("000016");
  QTest::newRow("several blocks") << 5000 << 79 << "||Jan 01 0";
}

void TestSystemLogPage::logFileAtBlockBoundaries()
{
  QFETCH(int, bytes);
  QFETCH(int, rows);
  QFETCH(QString, lastRow);
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(QStringLiteral(R"({"log": {"bytes": %1}})").arg(bytes)), qPrintable(fx.error()));
  auto page = fx.open<TLogForm>();

  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK!", kOutcomeMs);
  const QStringList shown = rowsOf(*page);
  QCOMPARE(shown.size(), rows);
  if (rows > 0)
    QCOMPARE(shown.last(), lastRow);
}

void TestSystemLogPage::fetchWithoutTheFile_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<bool>("sendsElsewhere");
  QTest::addColumn<int>("sets");
  // The device acknowledges the request and never sends: the countdown ends the wait.
  QTest::newRow("file never sent") << R"({"tftp": {"deliver": false}})" << false << 1;
  // The device's own transfer fails and it answers the request with genErr.
  QTest::newRow("device sends elsewhere") << R"({"tftp": {"timeoutMs": 200, "attempts": 2}})" << true << 1;
  QTest::newRow("request refused") << R"({"writeErrors": {"6.5.1.3.0": 5}})" << false << 1;
  // Nothing is asked of the device when the transfer settings cannot be read.
  QTest::newRow("read fails") << R"({"errors": {"6.5.1.2.0": 5}})" << false << 0;
}

void TestSystemLogPage::fetchWithoutTheFile()
{
  QFETCH(QString, scenario);
  QFETCH(bool, sendsElsewhere);
  QFETCH(int, sets);
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(scenario, sendsElsewhere ? freeUdpPort() : 0), qPrintable(fx.error()));
  auto page = fx.open<TLogForm>();

  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get file fail!", kOutcomeMs);
  QCOMPARE(fx.sim.setsSince(0).size(), sets);
  QCOMPARE(rowsOf(*page), QStringList());
  // The outcome stays: nothing later turns it into "Get OK!".
  QTest::qWait(1500);
  QCOMPARE(pageStatus(*page), "Get file fail!");
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestSystemLogPage::clearEmptiesViewAndDevice()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(withLines({R"("Jan 01 00:00:01\t[SYSACT]System started")"})), qPrintable(fx.error()));
  auto page = fx.open<TLogForm>();
  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK!", kOutcomeMs);
  QCOMPARE(rowsOf(*page).size(), 1);

  const int mark = fx.sim.mark();
  fx.prompter.queueAnswers({QxPrompter::Button::Ok});
  click(*page, "Clear_Btn");
  QCOMPARE(fx.messages(), QStringList({kConfirmClear}));
  QCOMPARE(rowsOf(*page), QStringList());
  QTRY_COMPARE(fx.sim.setsSince(mark).size(), 1);
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"6.5.2.6.0=1"}));
  QCOMPARE(fx.sim.setsSince(mark)[0].errorStatus, 0);
  QTRY_VERIFY(isEnabled(*page, "Clear_Btn"));
  QCOMPARE(pageStatus(*page), "Get OK!");
}

void TestSystemLogPage::refreshFetchesTheLogAgain()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(withLines({R"("Jan 01 00:00:01\t[SYSACT]System started")"})), qPrintable(fx.error()));
  auto page = fx.open<TLogForm>();
  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK!", kOutcomeMs);
  QVERIFY(fx.sim.waitForEntries(3));

  // Another station has cleared the device's log meanwhile: it says so alone.
  const int mark = fx.sim.mark();
  QCOMPARE(setOn(fx.sim, {deviceOid("6.5.2.6.0"), "i", "1"}).exitCode, 0);
  QCOMPARE(rowsOf(*page).size(), 1);
  click(*page, "Bt_Refresh");
  QCOMPARE(pageStatus(*page), "Refresh...");
  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK!", kOutcomeMs);
  QCOMPARE(rowsOf(*page).size(), 1);
  QVERIFY2(rowsOf(*page).first().endsWith("|SYSACT|Log cleared"), qPrintable(rowsOf(*page).first()));
  QTRY_COMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"6.5.2.6.0=1", kFetchSet}));
  QVERIFY(isEnabled(*page, "Bt_Refresh"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestSystemLogPage::findsAndSortsRows()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(withLines({
               R"("Jan 01 00:00:03\t[WIRELESS]802.11a radio on")",
               R"("Jan 01 00:00:01\t[SYSACT]System started")",
               R"("Jan 01 00:00:02\t[WIRELESS]802.11g Radio on")",
           })),
           qPrintable(fx.error()));
  auto page = fx.open<TLogForm>();
  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK!", kOutcomeMs);
  // As the device lists them until the person sorts.
  const QStringList listed{"Jan 01 00:00:03|WIRELESS|802.11a radio on", "Jan 01 00:00:01|SYSACT|System started",
                           "Jan 01 00:00:02|WIRELESS|802.11g Radio on"};
  QCOMPARE(rowsOf(*page), listed);
  auto* view = page->findChild<QTreeWidget*>("ViewListView");
  const auto current = [view] { return view->currentItem() ? view->currentItem()->text(2) : QString(); };

  // Find: Return in the field, then "Find Next", case ignored, from the top
  // again after the last match.
  QCOMPARE(perform(*page, {"type:ED_Find=radio", "key:ED_Find=Return"}), QString());
  QCOMPARE(current(), "802.11a radio on");
  click(*page, "Bt_Find");
  QCOMPARE(current(), "802.11g Radio on");
  click(*page, "Bt_Find");
  QCOMPARE(current(), "802.11a radio on");
  QCOMPARE(pageStatus(*page), "");
  QCOMPARE(perform(*page, {"type:ED_Find=reboot", "click:Bt_Find"}), QString());
  QCOMPARE(current(), "802.11a radio on");
  QCOMPARE(pageStatus(*page), "\"reboot\" not found.");

  // Sort: a click on a column's header, a second click the other way.
  QHeaderView* header = view->header();
  const auto clickHeader = [header](int section) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 4, header->height() / 2));
  };
  clickHeader(0);
  QCOMPARE(rowsOf(*page), QStringList({listed[1], listed[2], listed[0]}));
  clickHeader(0);
  QCOMPARE(rowsOf(*page), QStringList({listed[0], listed[2], listed[1]}));
  clickHeader(1);
  QCOMPARE(rowsOf(*page).first(), listed[1]);
  QCOMPARE(unnamedFields(*page).join(" "), QString());
}

void TestSystemLogPage::refusedClearIsReported()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(R"({"writeErrors": {"6.5.2.6.0": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TLogForm>();
  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK!", kOutcomeMs);
  QVERIFY(!rowsOf(*page).isEmpty());

  fx.prompter.queueAnswers({QxPrompter::Button::Ok});
  click(*page, "Clear_Btn");
  // The view empties at once all the same; the refusal is reported.
  QCOMPARE(rowsOf(*page), QStringList());
  QTRY_COMPARE(pageStatus(*page), "Clear log fail!");
  QVERIFY(isEnabled(*page, "Clear_Btn"));
}

void TestSystemLogPage::cancelledClearErasesNothing()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(withLines({R"("Jan 01 00:00:01\t[SYSACT]System started")"})), qPrintable(fx.error()));
  auto page = fx.open<TLogForm>();
  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK!", kOutcomeMs);
  const QStringList shown = rowsOf(*page);
  QCOMPARE(shown.size(), 1);

  fx.prompter.queueAnswers({QxPrompter::Button::Cancel});
  const int mark = fx.sim.mark();
  click(*page, "Clear_Btn");
  QTest::qWait(300);

  QCOMPARE(fx.messages(), QStringList({kConfirmClear}));
  QCOMPARE(fx.prompter.shown.first().buttons, QxPrompter::Buttons::OkCancel);
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(rowsOf(*page), shown);
  QVERIFY(isEnabled(*page, "Clear_Btn"));
}

void TestSystemLogPage::closesWhenItsServerCannotListen()
{
  verifyClosesWithoutServer<TLogForm>();
}

QTEST_MAIN(TestSystemLogPage)
#include "tst_logviewpage.moc"
