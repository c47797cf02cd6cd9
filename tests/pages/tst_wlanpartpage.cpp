// The WLAN partition page against the device simulator: the band list shows
// one band's three boxes, "Apply" writes that band alone, and a failed read
// or write is reported.
#include "pagefixture.h"
#include "wlanpart.h"

#include <QLabel>
#include <QTest>

using namespace qaptest;

namespace {

const QStringList kBoxesA{"CB_statconneta", "CB_WLANAccessa", "CB_StationConnecta"};
const QStringList kBoxesG{"CB_statconnetg", "CB_WLANAccessg", "CB_StationConnectg"};

// Band a: stations isolated; band g: no connection to band a.
const char kDevice[] = R"({"set": {"3.2.4.1.1.1": 0, "3.2.4.1.3.2": 0}})";

bool shown(const QWidget& page, const QStringList& names, bool visible)
{
  for (const QString& name : names)
    if (isShown(page, name) != visible)
      return false;
  return true;
}

}  // namespace

class TestWlanPartPage : public QObject {
  Q_OBJECT

private slots:
  void opensWithDeviceValues();
  void bandListShowsOneBand();
  void applyWritesTheBandShown();
  void refusedWriteIsReported();
  void failedReadKeepsApplyDisabled();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestWlanPartPage::opensWithDeviceValues()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = fx.open<TFM_WLANPart>();

  QCOMPARE(page->windowTitle(), "Advanced \\ WLAN Partition");
  QCOMPARE(items(*page, "CB_Wband"), QStringList({"IEEE 802.11a", "IEEE 802.11g"}));
  QCOMPARE(text(*page, "CB_Wband"), "IEEE 802.11a");
  QVERIFY(shown(*page, kBoxesA, true));
  QVERIFY(shown(*page, kBoxesG, false));
  QCOMPARE(texts(*page, kBoxesA), QStringList({"unchecked", "checked", "checked"}));
  QCOMPARE(texts(*page, kBoxesG), QStringList({"checked", "checked", "unchecked"}));
  // One GET of the six variables.
  const auto entries = fx.sim.journal();
  QCOMPARE(entries.size(), 1);
  QCOMPARE(oidsOf(entries[0]).size(), 6);
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QVERIFY(isEnabled(*page, "BT_Apply"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestWlanPartPage::bandListShowsOneBand()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = fx.open<TFM_WLANPart>();

  choose(*page, "CB_Wband", "IEEE 802.11g");
  QVERIFY(shown(*page, kBoxesA, false));
  QVERIFY(shown(*page, kBoxesG, true));
  // The row labels name the boxes shown.
  QCOMPARE(page->findChild<QLabel*>("Label4")->buddy(), page->findChild<QWidget*>("CB_StationConnectg"));
  QCOMPARE(unnamedFields(*page).join(" "), QString());

  choose(*page, "CB_Wband", "IEEE 802.11a");
  QVERIFY(shown(*page, kBoxesA, true));
  QVERIFY(shown(*page, kBoxesG, false));
}

void TestWlanPartPage::applyWritesTheBandShown()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = fx.open<TFM_WLANPart>();

  // A change to band a before switching bands is not written by band g's Apply.
  click(*page, "CB_WLANAccessa");
  choose(*page, "CB_Wband", "IEEE 802.11g");
  click(*page, "CB_statconnetg");
  int mark = fx.sim.mark();
  click(*page, "BT_Apply");
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"3.2.4.1.1.2=0 3.2.4.1.2.2=1 3.2.4.1.3.2=0"}));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 1);
  QCOMPARE(status(*page), "Setting OK!");

  // Back on band a, its Apply writes band a as shown.
  choose(*page, "CB_Wband", "IEEE 802.11a");
  mark = fx.sim.mark();
  click(*page, "BT_Apply");
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"3.2.4.1.1.1=0 3.2.4.1.2.1=0 3.2.4.1.3.1=1"}));
  QCOMPARE(status(*page), "Setting OK!");
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestWlanPartPage::refusedWriteIsReported()
{
  // The device refuses changes of band g's Ethernet access.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"add": [{"oid": "3.2.4.1.2.2", "syntax": "integer", "access": "readonly", "value": 1}]})"),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_WLANPart>();

  choose(*page, "CB_Wband", "IEEE 802.11g");
  const int mark = fx.sim.mark();
  click(*page, "BT_Apply");
  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), 1);
  QVERIFY(sets[0].errorStatus != 0);
  QCOMPARE(status(*page), "Setting Error!");
}

void TestWlanPartPage::failedReadKeepsApplyDisabled()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"3.2.4.1.1.1": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_WLANPart>();

  QVERIFY(!isEnabled(*page, "BT_Apply"));
  QVERIFY2(!status(*page).isEmpty(), "the failed read is shown");
  const int mark = fx.sim.mark();
  click(*page, "BT_Apply");
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  // Cancel still closes.
  click(*page, "BT_Cancel");
  QVERIFY(page->isHidden());
}

void TestWlanPartPage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QString>("band");
  const QString allOff = R"({"set": {"3.2.4.1.1.1": 0, "3.2.4.1.2.1": 0, "3.2.4.1.3.1": 0,
    "3.2.4.1.1.2": 0, "3.2.4.1.2.2": 0, "3.2.4.1.3.2": 0}})";
  // Each band differs from the other in every box, so a box of the wrong band would show.
  const QString crossed = R"({"set": {"3.2.4.1.1.1": 1, "3.2.4.1.2.1": 0, "3.2.4.1.3.1": 1,
    "3.2.4.1.1.2": 0, "3.2.4.1.2.2": 1, "3.2.4.1.3.2": 0}})";
  QTest::newRow("everything off, 11a") << allOff << "IEEE 802.11a";
  QTest::newRow("everything off, 11g") << allOff << "IEEE 802.11g";
  QTest::newRow("everything on, 11a") << "" << "IEEE 802.11a";
  QTest::newRow("everything on, 11g") << "" << "IEEE 802.11g";
  QTest::newRow("bands crossed, 11a") << crossed << "IEEE 802.11a";
  QTest::newRow("bands crossed, 11g") << crossed << "IEEE 802.11g";
}

void TestWlanPartPage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  QFETCH(QString, band);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_WLANPart>();

  choose(*page, "CB_Wband", band);
  QCOMPARE(text(*page, "CB_Wband"), band);
  const int mark = fx.sim.mark();
  click(*page, "BT_Apply");

  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), 1);
  QCOMPARE(sets[0].errorStatus, 0);
  // The band shown, and it alone.
  const QString instance = band == "IEEE 802.11a" ? ".1" : ".2";
  QCOMPARE(oidsOf(sets[0]).size(), 3);
  for (const QString& oid : oidsOf(sets[0]))
    QVERIFY2(oid.endsWith(instance), qPrintable(oid));
  QCOMPARE(changedByWrites(fx.sim.journal().first(mark), sets), QStringList());
  QCOMPARE(status(*page), "Setting OK!");
}

QTEST_MAIN(TestWlanPartPage)
#include "tst_wlanpartpage.moc"
