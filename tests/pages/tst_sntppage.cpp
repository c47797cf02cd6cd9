// The SNTP page against the device simulator, whose zone list really travels
// by TFTP to the module's server: what the page shows, the daylight rule
// from the device's list, the apply sequence, and a list that fails or
// never comes.
#include "sntp.h"
#include "transferpagefixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace qaptest;

namespace {

QString pageStatus(const QWidget& page)
{
  return status(page, "StatusBar1");
}

// Long enough for the countdown after an acknowledged request.
constexpr int kOutcomeMs = 8000;

const QString kListSet = QStringLiteral("4.4.6.1.0=127.0.0.1 4.4.6.2.0=SNTPFile.RD 4.4.6.3.0=1");
const QString kLondon = QStringLiteral("(GMT) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London");
const QString kCasablanca = QStringLiteral("(GMT) Casablanca, Monrovia");

// In the simulator's list zone 27 (London) observes daylight saving time,
// zone 26 (Casablanca) does not.
const char kLondonWithDaylight[] = R"({"set": {"4.4.2.0": 27, "4.4.4.0": 1}})";

std::unique_ptr<TFM_SNTP> openWithList(TransferPageFixture& fx)
{
  auto page = fx.open<TFM_SNTP>();
  if (!QTest::qWaitFor([&] { return pageStatus(*page) == "Get OK."; }, kOutcomeMs))
    qWarning("no zone list: %s", qPrintable(pageStatus(*page)));
  return page;
}

QString daylightBox(const QWidget& page)
{
  const auto* box = page.findChild<QCheckBox*>("CHB_DayLight");
  return QString(box->isChecked() ? "checked" : "unchecked") + (box->isEnabled() ? "" : ", disabled");
}

}  // namespace

class TestSntpPage : public QObject {
  Q_OBJECT

private slots:
  void opensWithDeviceValuesAndZoneList();
  void daylightRuleFollowsTheDevicesList();
  void applyWritesServerZoneAndDaylight();
  void closeRefusedWhileWriting();
  void refusesInvalidServer();
  void zoneListNeverSentKeepsDeviceDaylight();
  void refusedListRequestKeepsApplyDisabled();
  void failedReadKeepsApplyDisabled();
  void failedWriteIsReported();
  void closesWhenItsServerCannotListen();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestSntpPage::opensWithDeviceValuesAndZoneList()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(kLondonWithDaylight), qPrintable(fx.error()));
  // Seen before the zone list has come.
  auto page = fx.open<TFM_SNTP>(0);
  // Apply waits for the zone list.
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  QCOMPARE(page->focusWidget(), page->findChild<QWidget*>("Bt_Cancel"));
  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get OK.", kOutcomeMs);

  QCOMPARE(page->windowTitle(), "Tool \\ SNTP");
  const QStringList zones = items(*page, "CB_WSNTPTimeZone");
  QCOMPARE(zones.size(), 75);
  QCOMPARE(zones.first(), "(GMT-12:00) International Date Line West");
  QCOMPARE(zones.last(), "(GMT+13:00) Nuku'alofa");
  // No server configured: 0.0.0.0 shows as empty fields.
  QCOMPARE(texts(*page, {"Ed_WSNTPServ", "LabRSNTPServ", "CB_WSNTPTimeZone", "LabRSNTPTimeZone"}),
           QStringList({"", "", kLondon, kLondon}));
  QVERIFY(!text(*page, "LabRLocalTime").isEmpty());
  QCOMPARE(daylightBox(*page), "checked");
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  // The device answers the request once the list is sent; the journal has it then.
  QVERIFY(fx.sim.waitForEntries(2));
  QCOMPARE(describeSets(fx.sim.journal()), QStringList({kListSet}));
  for (const char* hidden : {"Ed_TFTPServ", "Ed_FileName", "CB_Get"})
    QVERIFY2(page->findChild<QWidget*>(hidden)->isHidden(), hidden);
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestSntpPage::daylightRuleFollowsTheDevicesList()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(kLondonWithDaylight), qPrintable(fx.error()));
  auto page = openWithList(fx);

  choose(*page, "CB_WSNTPTimeZone", kCasablanca);
  QCOMPARE(daylightBox(*page), "unchecked, disabled");
  choose(*page, "CB_WSNTPTimeZone", kLondon);
  QCOMPARE(daylightBox(*page), "unchecked");
  click(*page, "CHB_DayLight");
  QCOMPARE(daylightBox(*page), "checked");
}

void TestSntpPage::applyWritesServerZoneAndDaylight()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(R"({"set": {"4.4.1.0": "10.0.0.123", "4.4.2.0": 27, "4.4.4.0": 0}})"),
           qPrintable(fx.error()));
  auto page = openWithList(fx);
  QCOMPARE(text(*page, "LabRSNTPServ"), "10.0.0.123");

  // An empty field is written as "no server" and shows empty again.
  type(*page, "Ed_WSNTPServ", "");
  choose(*page, "CB_WSNTPTimeZone", "(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna");
  click(*page, "CHB_DayLight");
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QCOMPARE(text(*page, "Ed_WSNTPServ"), "");
  QTRY_COMPARE(pageStatus(*page), "Setting success!");
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"4.4.1.0=0.0.0.0 4.4.2.0=28 4.4.4.0=1"}));
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  // What was read at opening stays: the values are not read back.
  QCOMPARE(texts(*page, {"LabRSNTPServ", "LabRSNTPTimeZone"}), QStringList({"10.0.0.123", kLondon}));
}

void TestSntpPage::closeRefusedWhileWriting()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(kLondonWithDaylight), qPrintable(fx.error()));
  auto page = openWithList(fx);

  // The device holds its answer while it is frozen.
  fx.sim.pause();
  click(*page, "Bt_Apply");
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  QCOMPARE(pageStatus(*page), "Set...");
  page->close();
  QVERIFY(page->isVisible());
  fx.sim.resume();
  QTRY_COMPARE(pageStatus(*page), "Setting success!");
  page->close();
  QVERIFY(page->isHidden());
}

void TestSntpPage::refusesInvalidServer()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(kLondonWithDaylight), qPrintable(fx.error()));
  auto page = openWithList(fx);

  type(*page, "Ed_WSNTPServ", "999.1.1.1");
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QCOMPARE(fx.messages(), QStringList({"Waring: Please input valid IP address"}));
  QCOMPARE(text(*page, "Ed_WSNTPServ"), "");
  QCOMPARE(page->focusWidget(), page->findChild<QWidget*>("Ed_WSNTPServ"));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(pageStatus(*page), "Get OK.");
}

void TestSntpPage::zoneListNeverSentKeepsDeviceDaylight()
{
  // The device acknowledges the request and sends nothing. Casablanca has no
  // daylight saving time in the device's list, but the device has it on:
  // without the list the page does not know better, and keeps it.
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(R"({"tftp": {"deliver": false}, "set": {"4.4.2.0": 26, "4.4.4.0": 1}})"),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_SNTP>();

  QTRY_COMPARE_WITH_TIMEOUT(pageStatus(*page), "Get file fail!", kOutcomeMs);
  QCOMPARE(daylightBox(*page), "checked");
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QTRY_COMPARE(pageStatus(*page), "Setting success!");
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"4.4.1.0=0.0.0.0 4.4.2.0=26 4.4.4.0=1"}));
}

void TestSntpPage::refusedListRequestKeepsApplyDisabled()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(R"({"writeErrors": {"4.4.6.3.0": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_SNTP>();

  QTRY_VERIFY(!page->anyBindingBusy());
  QTest::qWait(200);
  QVERIFY(!pageStatus(*page).isEmpty());
  QVERIFY(pageStatus(*page) != "Get OK.");
  QVERIFY(pageStatus(*page) != "Getting...");
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
}

void TestSntpPage::failedReadKeepsApplyDisabled()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(R"({"errors": {"4.4.5.0": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_SNTP>();
  QTRY_VERIFY_WITH_TIMEOUT(!page->anyBindingBusy(), kOutcomeMs);
  // The list came, but the settings were never read: nothing is written,
  // and the status says why.
  QTest::qWait(200);
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  QVERIFY(pageStatus(*page) != "Get OK.");
  QVERIFY(!pageStatus(*page).isEmpty());
}

void TestSntpPage::failedWriteIsReported()
{
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(R"({"writeErrors": {"4.4.2.0": 5}})"), qPrintable(fx.error()));
  auto page = openWithList(fx);

  click(*page, "Bt_Apply");
  QTRY_COMPARE(pageStatus(*page), "Setting error!");
  QVERIFY(isEnabled(*page, "Bt_Apply"));
}

void TestSntpPage::closesWhenItsServerCannotListen()
{
  verifyClosesWithoutServer<TFM_SNTP>();
}

void TestSntpPage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  QTest::addColumn<QString>("scenario");
  // The message of a check that refuses a value the device holds; empty when Apply goes through.
  QTest::addColumn<QString>("refusal");
  // What the Apply writes that the device did not hold.
  QTest::addColumn<QStringList>("changed");
  QTest::newRow("no server, first zone") << R"({"set": {"4.4.1.0": "0.0.0.0", "4.4.2.0": 1, "4.4.4.0": 0}})"
                                         << "" << QStringList();
  QTest::newRow("longest server, last zone")
      << R"({"set": {"4.4.1.0": "223.255.255.254", "4.4.2.0": 75, "4.4.4.0": 0}})" << "" << QStringList();
  QTest::newRow("lowest server, first zone with daylight saving")
      << R"({"set": {"4.4.1.0": "1.0.0.1", "4.4.2.0": 4, "4.4.4.0": 1}})" << "" << QStringList();
  QTest::newRow("last zone with daylight saving") << R"({"set": {"4.4.2.0": 73, "4.4.4.0": 1}})" << ""
                                                  << QStringList();
  // The device's own list gives the zone no daylight saving time: the box
  // shows it off and disabled, and what it shows is written.
  QTest::newRow("daylight saving on in a zone without it") << R"({"set": {"4.4.2.0": 1, "4.4.4.0": 1}})" << ""
                                                           << QStringList({"4.4.4.0: held 1, written 0"});
  // Addresses the device takes but the page's check refuses: nothing is written.
  QTest::newRow("loopback server") << R"({"set": {"4.4.1.0": "127.0.0.1"}})" << "Please input valid IP address"
                                   << QStringList();
  QTest::newRow("broadcast server") << R"({"set": {"4.4.1.0": "10.0.0.255"}})" << "Please input valid IP address"
                                    << QStringList();
}

void TestSntpPage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  QFETCH(QString, refusal);
  QFETCH(QStringList, changed);
  TransferPageFixture fx;
  QVERIFY2(fx.startWithTransfers(scenario), qPrintable(fx.error()));
  auto page = openWithList(fx);
  QCOMPARE(pageStatus(*page), "Get OK.");
  const QStringList shown = texts(*page, {"Ed_WSNTPServ", "CB_WSNTPTimeZone"});

  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  if (!refusal.isEmpty()) {
    QCOMPARE(fx.messages(), QStringList({"Waring: " + refusal}));
    QTest::qWait(200);
    QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
    return;
  }
  QTRY_COMPARE(pageStatus(*page), "Setting success!");
  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), 1);
  QCOMPARE(changedByWrites(fx.sim.journal().first(mark), sets), changed);
  QCOMPARE(texts(*page, {"Ed_WSNTPServ", "CB_WSNTPTimeZone"}), shown);
  QVERIFY(fx.prompter.shown.isEmpty());
}

QTEST_MAIN(TestSntpPage)
#include "tst_sntppage.moc"
