// The performance page against the device simulator: what each band's tab
// shows, the number checks that refuse an entry before anything is sent, the
// writes of a band's Apply as the journal records them, refused writes, and
// failed reads that keep Apply disabled.
#include "pagefixture.h"
#include "pagetexts.h"
#include "performance.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace qaptest;

namespace {

// The operator clicks the band's tab.
void showTab(QWidget& page, const QString& band)
{
  QTabBar* tabs = page.findChild<QTabWidget*>("PC_Performace")->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(band == "a" ? 0 : 1).center());
}

// The asynchronous read of the auto channel scan has come in.
bool autoScanRead(const PageFixture& fx)
{
  for (const JournalEntry& entry : fx.sim.journal())
    if (!oidsOf(entry).isEmpty() && oidsOf(entry).first() == deviceOid("2.1.1.1.16.1") && entry.errorStatus == 0)
      return true;
  return false;
}

}  // namespace

class TestPerformancePage : public QObject {
  Q_OBJECT

private slots:
  void opensWithDeviceValues();
  void refusesNumberOutOfRange_data();
  void refusesNumberOutOfRange();
  void leavingNumberEditWarns();
  void applyWritesTheBand_data();
  void applyWritesTheBand();
  void refusedWriteLeavesBgModeAlone();
  void wdsModeChannelsAndRts();
  void failedReadKeepsApplyDisabled();
  void refreshAfterSilenceEnablesApply();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestPerformancePage::opensWithDeviceValues()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();

  QCOMPARE(page->windowTitle(), "Advanced \\ Performance");
  const auto* tabs = page->findChild<QTabWidget*>("PC_Performace");
  QCOMPARE(tabs->tabText(0), "IEEE 802.11a");
  QCOMPARE(tabs->tabText(1), "IEEE 802.11g");
  QCOMPARE(texts(*page, {"CB_Chana", "CB_DtRta", "Ed_BeInta", "Ed_DTIMa", "Ed_FragLena", "Ed_RTSa", "CB_TranPa",
                         "CB_Radioa", "CB_WMMa"}),
           QStringList({"52", "Auto", "100", "1", "2346", "2346", "Full", "ON", "Enable"}));
  QCOMPARE(texts(*page, {"CB_Chang", "CB_DtRtg", "Ed_RTSg", "CB_WMMg", "CB_bgModeg"}),
           QStringList({"6", "Auto", "1", "Disable", "Mixed"}));
  QVERIFY(!text(*page, "Ed_Freqa").isEmpty());
  QCOMPARE(items(*page, "CB_Chana").size(), 13);
  // Band g runs as "WDS with AP": it offers the WDS channels and leaves RTS to the wireless page.
  QCOMPARE(items(*page, "CB_Chang"), QStringList({"1", "6", "11"}));
  QVERIFY(!isEnabled(*page, "Ed_RTSg"));
  // Band a keeps the device's order of rates; band g sorts them by value.
  QCOMPARE(items(*page, "CB_DtRta"),
           QStringList({"Auto", "6 Mb", "9 Mb", "12 Mb", "18 Mb", "24 Mb", "36 Mb", "48 Mb", "54 Mb"}));
  QCOMPARE(items(*page, "CB_DtRtg"), QStringList({"Auto", "1 Mb", "2 Mb", "5.5 Mb", "6 Mb", "9 Mb", "11 Mb",
                                                    "12 Mb", "18 Mb", "24 Mb", "36 Mb", "48 Mb", "54 Mb"}));
  QCOMPARE(items(*page, "CB_TranPa"),
           QStringList({"Full", "Half(-3dB)", "Quarter(-6dB)", "Eighth(-9dB)", "Min"}));
  for (const char* hidden : {"CB_bgModea", "Lab_bgModea", "CB_Antenna", "Ed_Chana", "CBXApmodea", "CB_Scang"})
    QVERIFY2(!isShown(*page, hidden), hidden);
  QCOMPARE(page->findChild<QLineEdit*>("Ed_BeInta")->maxLength(), 4);
  QCOMPARE(page->findChild<QLineEdit*>("Ed_DTIMg")->maxLength(), 3);
  // Band g scans for its channel: its selector is disabled once that read is in.
  QTRY_VERIFY(autoScanRead(fx));
  QTRY_VERIFY(!isEnabled(*page, "CB_Chang"));
  QVERIFY(isEnabled(*page, "CB_Chana"));
  QVERIFY(isEnabled(*page, "Ed_RTSa"));
  QVERIFY(isEnabled(*page, "Bt_Apply_a"));
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QCOMPARE(setsOf(fx.sim.journal()).size(), 0);
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestPerformancePage::refusesNumberOutOfRange_data()
{
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("apply");
  QTest::addColumn<QString>("message");
  const QString beacon = "Please input a number between 20 and 1000.";
  const QString dtim = "Please input a number between 1 and 255.";
  const QString fragment = "Please input a number between 256 and 2346.";
  const QString rts = "Please input a number between 1 and 2346.";
  QTest::newRow("beacon 19") << "Ed_BeInta" << "19" << "Bt_Apply_a" << beacon;
  QTest::newRow("beacon 1001") << "Ed_BeIntg" << "1001" << "Bt_Apply_g" << beacon;
  QTest::newRow("beacon empty") << "Ed_BeInta" << "" << "Bt_Apply_a" << beacon;
  QTest::newRow("DTIM 0") << "Ed_DTIMa" << "0" << "Bt_Apply_a" << dtim;
  QTest::newRow("DTIM 256") << "Ed_DTIMg" << "256" << "Bt_Apply_g" << dtim;
  QTest::newRow("fragment 255") << "Ed_FragLena" << "255" << "Bt_Apply_a" << fragment;
  QTest::newRow("fragment 2347") << "Ed_FragLeng" << "2347" << "Bt_Apply_g" << fragment;
  QTest::newRow("RTS 0") << "Ed_RTSa" << "0" << "Bt_Apply_a" << rts;
  QTest::newRow("RTS 2347") << "Ed_RTSa" << "2347" << "Bt_Apply_a" << rts;
  // The edit drops letters as they are typed: no number is left.
  QTest::newRow("RTS letters") << "Ed_RTSa" << "abc" << "Bt_Apply_a" << rts;
}

void TestPerformancePage::refusesNumberOutOfRange()
{
  QFETCH(QString, field);
  QFETCH(QString, entry);
  QFETCH(QString, apply);
  QFETCH(QString, message);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();
  QTRY_VERIFY(autoScanRead(fx));

  showTab(*page, apply.right(1));
  type(*page, field, entry);
  const int mark = fx.sim.mark();
  click(*page, apply);

  QCOMPARE(fx.messages(), QStringList({"Error: " + message}));
  QCOMPARE(text(*page, field), "");
  QCOMPARE(page->focusWidget(), page->findChild<QWidget*>(field));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page), "");
}

void TestPerformancePage::leavingNumberEditWarns()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();
  page->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(page.get()));
  // A page refuses to close while a read is outstanding: let the
  // asynchronous auto-scan read finish before the Escape below.
  QTRY_VERIFY(!page->anyBindingBusy());

  // The edit keeps the focus and its text; RTS is emptied.
  auto* beacon = page->findChild<QLineEdit*>("Ed_BeInta");
  beacon->setFocus();
  type(*page, "Ed_BeInta", "5");
  QTest::keyClick(beacon, Qt::Key_Tab);
  QCOMPARE(fx.messages(), QStringList({"Warning: Please input a number between 20 and 1000."}));
  QCOMPARE(page->focusWidget(), beacon);
  QCOMPARE(beacon->text(), "5");

  type(*page, "Ed_BeInta", "100");
  fx.prompter.clear();
  auto* rts = page->findChild<QLineEdit*>("Ed_RTSa");
  rts->setFocus();
  type(*page, "Ed_RTSa", "2400");
  QTest::keyClick(rts, Qt::Key_Tab);
  QCOMPARE(fx.messages(), QStringList({"Warning: Please input a number between 1 and 2346."}));
  QCOMPARE(page->focusWidget(), rts);
  QCOMPARE(rts->text(), "");

  // A number in range leaves quietly.
  fx.prompter.clear();
  type(*page, "Ed_RTSa", "2346");
  QTest::keyClick(rts, Qt::Key_Tab);
  QVERIFY(fx.prompter.shown.isEmpty());
  QVERIFY(page->focusWidget() != rts);

  // Closing the page is no exit from the edit: no range warning holds it
  // open, only the question about the edits not applied.
  beacon->setFocus();
  type(*page, "Ed_BeInta", "5");
  fx.prompter.queueAnswers({QxPrompter::Button::Ok});
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
  QCOMPARE(fx.messages(), QStringList({"Warning: " + qap::texts::DiscardEdits}));
}

void TestPerformancePage::applyWritesTheBand_data()
{
  QTest::addColumn<QString>("band");
  QTest::addColumn<QString>("channel");
  QTest::addColumn<QString>("rate");
  QTest::addColumn<QStringList>("numbers");  // beacon, DTIM, fragment, RTS
  QTest::addColumn<QStringList>("sets");
  // The lowest numbers; "54 Mb" is written as the rate 54. The B/G mode of
  // band g follows every band's write.
  QTest::newRow("band a, lowest")
      << "a" << "149" << "54 Mb" << QStringList{"20", "1", "256", "1"}
      << QStringList{"3.1.1.2.1=149 3.1.1.4.1=54 3.1.1.6.1=20 3.1.1.7.1=1 3.1.1.8.1=256 3.1.1.9.1=1 "
                     "3.1.1.10.1=1 3.1.1.11.1=1 3.1.1.12.1=1",
                     "3.1.1.14.2=0"};
  QTest::newRow("band g, highest")
      << "g" << "" << "Auto" << QStringList{"1000", "255", "2346", "2346"}
      << QStringList{"3.1.1.2.2=6 3.1.1.4.2=Auto 3.1.1.6.2=1000 3.1.1.7.2=255 3.1.1.8.2=2346 3.1.1.9.2=2346 "
                     "3.1.1.10.2=1 3.1.1.11.2=1 3.1.1.12.2=0",
                     "3.1.1.14.2=0"};
  QTest::newRow("band g, 5.5 Mb")
      << "g" << "" << "5.5 Mb" << QStringList{"100", "3", "2000", "500"}
      << QStringList{"3.1.1.2.2=6 3.1.1.4.2=5.5 3.1.1.6.2=100 3.1.1.7.2=3 3.1.1.8.2=2000 3.1.1.9.2=500 "
                     "3.1.1.10.2=1 3.1.1.11.2=1 3.1.1.12.2=0",
                     "3.1.1.14.2=0"};
}

void TestPerformancePage::applyWritesTheBand()
{
  QFETCH(QString, band);
  QFETCH(QString, channel);
  QFETCH(QString, rate);
  QFETCH(QStringList, numbers);
  QFETCH(QStringList, sets);
  // Band g a plain access point: its RTS is the operator's to type.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"2.1.1.1.7.2": 1}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();
  QTRY_VERIFY(autoScanRead(fx));

  showTab(*page, band);
  if (!channel.isEmpty())
    choose(*page, "CB_Chan" + band, channel);
  choose(*page, "CB_DtRt" + band, rate);
  const QStringList edits{"Ed_BeInt", "Ed_DTIM", "Ed_FragLen", "Ed_RTS"};
  for (int i = 0; i < edits.size(); ++i)
    type(*page, edits[i] + band, numbers[i]);
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply_" + band);

  QCOMPARE(describeSets(fx.sim.setsSince(mark)), sets);
  QCOMPARE(status(*page), QString("IEEE802.11%1 Setting Success!").arg(band));
  QVERIFY(fx.prompter.shown.isEmpty());
  // The band is read again: what was written is shown.
  const auto after = fx.sim.entriesSince(mark);
  QVERIFY(!getsOf(after, deviceOid(QString("3.1.1.6.%1").arg(band == "a" ? 1 : 2))).isEmpty());
  QCOMPARE(text(*page, "CB_DtRt" + band), rate);
  QCOMPARE(text(*page, "Ed_BeInt" + band), numbers[0]);
}

void TestPerformancePage::refusedWriteLeavesBgModeAlone()
{
  // Band a lists a rate that the device refuses for it.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"3.1.1.5.1": "Auto 6 11 54"}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();
  QTRY_VERIFY(autoScanRead(fx));

  choose(*page, "CB_DtRta", "11 Mb");
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply_a");

  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), 1);
  QVERIFY(describeSets(sets).first().contains("3.1.1.4.1=11"));
  QVERIFY(sets.first().errorStatus != 0);
  QCOMPARE(status(*page), "IEEE802.11a Setting Error!");
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestPerformancePage::wdsModeChannelsAndRts()
{
  // Band a in "WDS with AP" on a channel that only the normal list holds;
  // band g a plain access point.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"2.1.1.1.7.1": 2, "2.1.1.1.3.1": 36, "2.1.1.1.7.2": 1}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();
  QTRY_VERIFY(autoScanRead(fx));

  QCOMPARE(items(*page, "CB_Chana"), QStringList({"52", "56", "60", "64"}));
  QCOMPARE(text(*page, "CB_Chana"), "");
  QVERIFY(!isEnabled(*page, "Ed_RTSa"));
  QVERIFY(isEnabled(*page, "Ed_RTSg"));

  // With no channel chosen the channel read is written back, never an empty one.
  int mark = fx.sim.mark();
  click(*page, "Bt_Apply_a");
  QVERIFY(describeSets(fx.sim.setsSince(mark)).first().startsWith("3.1.1.2.1=36 "));
  QCOMPARE(status(*page), "IEEE802.11a Setting Success!");

  // "Refresh" fills the normal list in every mode.
  mark = fx.sim.mark();
  click(*page, "Bt_Refresh_a");
  QCOMPARE(items(*page, "CB_Chana").size(), 13);
  QCOMPARE(text(*page, "CB_Chana"), "36");
  QCOMPARE(setsOf(fx.sim.entriesSince(mark)).size(), 0);
}

void TestPerformancePage::failedReadKeepsApplyDisabled()
{
  // genErr for band g's beacon interval: band g's read fails.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"3.1.1.6.2": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();
  QTRY_VERIFY(autoScanRead(fx));
  showTab(*page, "g");

  QVERIFY(!isEnabled(*page, "Bt_Apply_g"));
  QVERIFY(!isEnabled(*page, "Bt_Apply_a"));
  QVERIFY(isEnabled(*page, "Bt_Refresh_g"));
  QVERIFY2(!status(*page).isEmpty(), "the failed read is shown");

  // A refresh that fails again keeps it so; nothing is ever written.
  const int mark = fx.sim.mark();
  click(*page, "Bt_Refresh_g");
  QVERIFY(!isEnabled(*page, "Bt_Apply_g"));
  click(*page, "Bt_Apply_g");
  QCOMPARE(setsOf(fx.sim.entriesSince(mark)).size(), 0);
}

void TestPerformancePage::refreshAfterSilenceEnablesApply()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();
  QTRY_VERIFY(autoScanRead(fx));
  QVERIFY(isEnabled(*page, "Bt_Apply_a"));

  fx.sim.pause();
  click(*page, "Bt_Refresh_a");
  QTRY_COMPARE(status(*page), "The device did not answer. Nothing can be written until a read succeeds.");
  QVERIFY(!isEnabled(*page, "Bt_Apply_a"));

  fx.sim.resume();
  click(*page, "Bt_Refresh_a");
  QTRY_VERIFY(isEnabled(*page, "Bt_Apply_a"));
  QVERIFY(isEnabled(*page, "Bt_Apply_g"));
  QCOMPARE(text(*page, "Ed_BeInta"), "100");
}

void TestPerformancePage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QString>("band");
  QTest::addColumn<QStringList>("shown");  // channel and rate selectors
  // Band a in "WDS with AP" on a channel its WDS list lacks, at a rate its
  // rate list lacks, every number at its lowest; band g's B/G mode (written
  // with every band) at its highest.
  QTest::newRow("band a, lowest, channel and rate off the lists")
      << R"({"set": {"2.1.1.1.7.1": 2, "2.1.1.1.3.1": 36, "3.1.1.4.1": "48", "3.1.1.5.1": "Auto 6 54",
                     "3.1.1.6.1": 20, "3.1.1.7.1": 1, "3.1.1.8.1": 256, "3.1.1.9.1": 1, "3.1.1.10.1": 5,
                     "3.1.1.11.1": 0, "3.1.1.12.1": 0, "3.1.1.14.2": 2}})"
      << "a" << QStringList{"", ""};
  // Band g a plain access point on a channel and at a rate its lists lack,
  // every number at its highest.
  QTest::newRow("band g, highest, channel and rate off the lists")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.16.2": 0, "2.1.1.1.3.2": 11, "2.1.1.1.4.2": "1 6",
                     "3.1.1.4.2": "5.5", "3.1.1.5.2": "Auto 1 2 11", "3.1.1.6.2": 1000, "3.1.1.7.2": 255,
                     "3.1.1.8.2": 2346, "3.1.1.9.2": 2346, "3.1.1.10.2": 1, "3.1.1.11.2": 1, "3.1.1.12.2": 1,
                     "3.1.1.14.2": 1}})"
      << "g" << QStringList{"", ""};
  // The values in the lists, for comparison: shown and written as they are.
  QTest::newRow("band g, channel and rate in the lists")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.16.2": 0, "3.1.1.4.2": "11", "3.1.1.14.2": 2}})"
      << "g" << QStringList{"6", "11 Mb"};
}

void TestPerformancePage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  QFETCH(QString, band);
  QFETCH(QStringList, shown);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_Performace>();
  QTRY_VERIFY(autoScanRead(fx));
  QTRY_VERIFY(!page->anyBindingBusy());
  showTab(*page, band);
  QCOMPARE(texts(*page, {"CB_Chan" + band, "CB_DtRt" + band}), shown);

  const auto read = fx.sim.journal();
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply_" + band);

  QCOMPARE(status(*page), QString("IEEE802.11%1 Setting Success!").arg(band));
  const auto written = fx.sim.entriesSince(mark);
  QCOMPARE(setsOf(written).size(), 2);
  QCOMPARE(changedByWrites(read, written), QStringList());
  QVERIFY(fx.prompter.shown.isEmpty());
}

QTEST_MAIN(TestPerformancePage)
#include "tst_performancepage.moc"
