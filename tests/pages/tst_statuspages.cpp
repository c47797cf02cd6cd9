// The home and device information pages against the device simulator: what
// they show, a band read that fails, and a device that does not answer (one
// time-out per opening, told without speaking of writing: neither page writes).
#include "deviceinfo.h"
#include "homeinformation.h"
#include "pagefixture.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QSet>
#include <QTest>
#include <memory>

using namespace qaptest;

namespace {

// Fixed values for what the device computes (clock, up time) and MAC
// addresses whose range ends carry and overflow.
const char kShownScenario[] = R"({
  "set": {
    "1.2.0": "2024/05/01 10:20:30",
    "1.3.0": "1 days, 2:03:04",
    "1.4.0": "v2.10b07",
    "6.1.1.2.0": "0011A0C05100",
    "6.1.1.7.0": "0011A0C05180",
    "6.1.1.8.0": "FFFFFFFFFFFB",
    "6.1.1.9.0": "0011A0C054FD",
    "6.1.2.1.1.1": "Lab-5GHz",
    "6.1.2.1.2.1": 149,
    "6.1.2.1.3.1": "54Mbps",
    "6.1.2.1.4.1": "WPA2-PSK",
    "6.1.2.1.5.1": "AES",
    "6.1.2.1.1.2": "Lab-2.4GHz",
    "6.1.2.1.2.2": 11,
    "6.1.2.1.3.2": "Auto",
    "6.1.2.1.4.2": "Open System",
    "6.1.2.1.5.2": "None"
  }
})";

const QStringList kBandA{"Ed_SSIDa", "Ed_Channela", "Ed_DatRata", "Ed_SecLevAutha", "Ed_SecLevPria"};
const QStringList kBandG{"Ed_SSIDg", "Ed_Channelg", "Ed_DatRatg", "Ed_SecLevAuthg", "Ed_SecLevPrig"};
const QStringList kDeviceGroup{"Ed_Firmware", "Ed_Mac", "Ed_GetIP", "Ed_IPaddr", "Ed_SubMask", "Ed_Gate"};
const QStringList kMacs{"Ed_PMac", "Ed_SMac", "Lab_Lan0Mac", "Lab_Lan0MacEnd", "Lab_Lan1Mac", "Lab_Lan1MacEnd"};

}  // namespace

class TestStatusPages : public QObject {
  Q_OBJECT

private slots:
  void homeInformationShowsDevice();
  void deviceInformationShowsDevice();
  void failedReadsShowTheirMarkers();
  void silentDeviceCostsOneTimeOut();
  void homeInformationOnASilentDevice();
  void homeInformationKeepsTheTimeCurrent();
};

void TestStatusPages::homeInformationShowsDevice()
{
  PageFixture fx;
  QVERIFY2(fx.start(kShownScenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_HomeInformation>();

  QCOMPARE(page->windowTitle(), "Home \\ Information");
  QCOMPARE(texts(*page, {"edtmodelname", "edtsystemtime", "edtuptime", "edtfirmversion", "edtIPaddress"}),
           QStringList({"QAP-5100", "2024/05/01 10:20:30", "1 days, 2:03:04", "v2.10b07", "127.0.0.1"}));
  QVERIFY(!isEnabled(*page, "edtmodelname"));
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QVERIFY(fx.prompter.shown.isEmpty());
  // One GET: the page reads once and writes nothing.
  QCOMPARE(fx.sim.journal().size(), 1);
  QCOMPARE(fx.sim.journal()[0].pdu, "GET");
}

void TestStatusPages::deviceInformationShowsDevice()
{
  PageFixture fx;
  QVERIFY2(fx.start(kShownScenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_DevInfo>();

  const auto* tabs = page->findChild<QTabWidget*>("PC_WirlessTraffic");
  QCOMPARE(tabs->tabText(0), "IEEE 802.11a");
  QCOMPARE(tabs->tabText(1), "IEEE 802.11g");
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QCOMPARE(texts(*page, kDeviceGroup),
           QStringList({"v2.10b07", "0011A0C05100", "Manual", "127.0.0.1", "255.0.0.0", "0.0.0.0"}));
  QCOMPARE(texts(*page, kBandA), QStringList({"Lab-5GHz", "149", "54Mbps", "WPA2-PSK", "AES"}));
  // The 802.11g band is read asynchronously.
  QTRY_COMPARE(texts(*page, kBandG), QStringList({"Lab-2.4GHz", "11", "Auto", "Open System", "None"}));

  // Both radios' primary address is the Ethernet one; each block of
  // secondary addresses ends six above its first.
  QCOMPARE(texts(*page, kMacs), QStringList({"0011A0C05180", "0011A0C05180", "0011A0C054FD", "0011A0C05503",
                                               "FFFFFFFFFFFB", "000000000000"}));
  QCOMPARE(fx.messages(), QStringList({"Warning: Invalid MAC!"}));

  // "Refresh" on the 802.11g tab reads that band again, and only that band.
  for (const QString& name : kBandG)
    page->findChild<QLineEdit*>(name)->clear();
  const int mark = fx.sim.mark();
  click(*page, "Bt_Refg");
  QTRY_COMPARE(texts(*page, kBandG), QStringList({"Lab-2.4GHz", "11", "Auto", "Open System", "None"}));
  const auto entries = fx.sim.entriesSince(mark);
  QCOMPARE(entries.size(), 1);
  QCOMPARE(entries[0].pdu, "GET");
  QCOMPARE(oidsOf(entries[0]), QStringList({deviceOid("6.1.2.1.1.2"), deviceOid("6.1.2.1.2.2"), deviceOid("6.1.2.1.3.2"),
                                            deviceOid("6.1.2.1.4.2"), deviceOid("6.1.2.1.5.2")}));
  page->close();
  QVERIFY(page->isHidden());
}

void TestStatusPages::failedReadsShowTheirMarkers()
{
  // genErr for the 802.11a SSID fails that band's whole read; so does the
  // model name for the home page.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"6.1.2.1.1.1": 5, "1.1.0": 5}, "set": {"6.1.2.1.1.2": "Lab-2.4GHz"}})"), qPrintable(fx.error()));

  {
    auto page = fx.open<TFM_DevInfo>();
    // No value came: display strings stay empty, the channel shows the marker.
    QCOMPARE(texts(*page, kBandA), QStringList({"", "(NULL)", "", "", ""}));
    QTRY_COMPARE(texts(*page, kBandG).first(), "Lab-2.4GHz");
    // The failure of a synchronous read is not reported on the page.
    QCOMPARE(page->findChild<QStatusBar*>("StatusBar")->currentMessage(), "");
    QCOMPARE(texts(*page, {"Ed_Firmware"}), QStringList({"v2.10b03"}));
  }
  {
    auto page = fx.open<TFM_HomeInformation>();
    QCOMPARE(texts(*page, {"edtmodelname", "edtIPaddress"}), QStringList({"", "(NULL)"}));
  }
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestStatusPages::silentDeviceCostsOneTimeOut()
{
  // The opening reads go out together and wait out one time-out; after it
  // the page sends nothing more in this opening, and says why.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_DevInfo>();

  const QStringList openingReads{deviceOid("6.1.2.1.1.1"), deviceOid("6.1.2.1.1.2"), deviceOid("6.1.1.1.0")};
  const auto opening = fx.sim.journal();
  QVERIFY(!opening.isEmpty());
  QSet<QString> asked;
  for (const JournalEntry& entry : opening)
    asked.insert(oidsOf(entry).first());
  QCOMPARE(asked, QSet<QString>(openingReads.begin(), openingReads.end()));
  const int afterOpening = fx.sim.mark();
  // No value came: the read that timed out first shows the no-value marker
  // where a text has none, the others are given up and show nothing; no
  // field ever shows a made-up value.
  for (const QString& shown : texts(*page, kBandA + QStringList{"Ed_Firmware", "Ed_GetIP", "Ed_IPaddr", "Ed_SubMask", "Ed_Gate"}))
    QVERIFY2(shown.isEmpty() || shown == "(NULL)", qPrintable(shown));
  const QStringList macs = texts(*page, kMacs);
  QCOMPARE(macs[1], macs[0]);
  QCOMPARE(macs[3], "");
  QCOMPARE(macs[5], "");
  QCOMPARE(status(*page), "The device did not answer. \"Refresh\" on a band's tab asks again.");
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::qWait(300);
  QCOMPARE(fx.sim.entriesSince(afterOpening).size(), 0);

  // The operator's "Refresh" asks again; the page does not close while that
  // asynchronous read is under way.
  const int mark = fx.sim.mark();
  click(*page, "Bt_Refg");
  page->reject();
  QVERIFY(page->isVisible());
  QVERIFY(fx.sim.waitForEntries(mark + 1));
  QCOMPARE(oidsOf(fx.sim.entriesSince(mark).first()).first(), deviceOid("6.1.2.1.1.2"));
  QTRY_VERIFY_WITH_TIMEOUT((page->reject(), page->isHidden()), 10000);
  QCOMPARE(texts(*page, kBandG), QStringList({"", "", "", "", ""}));
}

void TestStatusPages::homeInformationOnASilentDevice()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_HomeInformation>();
  // One read, sent again once within its time-out, and nothing after it.
  QCOMPARE(distinctRequests(fx.sim.journal()).size(), 1);
  QCOMPARE(texts(*page, {"edtmodelname", "edtIPaddress"}), QStringList({"", "(NULL)"}));
  QCOMPARE(status(*page, "StatusBar1"), "The device did not answer.");
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestStatusPages::homeInformationKeepsTheTimeCurrent()
{
  // The simulator's clock and up time as the device counts them.
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_HomeInformation>();
  auto* clock = page->findChild<QTimer*>("Timer1");
  QVERIFY(clock);
  QVERIFY(clock->isActive());
  clock->stop();
  const QStringList opened = texts(*page, {"edtsystemtime", "edtuptime", "edtmodelname"});
  QVERIFY(!opened[0].isEmpty() && !opened[1].isEmpty());

  // A second later the page shows the device's time then, without the
  // operator doing anything; it reads, and writes nothing.
  QTest::qWait(1100);
  const int mark = fx.sim.mark();
  QVERIFY(tick(*page, "Timer1"));
  const QStringList ticked = texts(*page, {"edtsystemtime", "edtuptime", "edtmodelname"});
  QVERIFY2(ticked[0] != opened[0], qPrintable(ticked[0]));
  QVERIFY2(ticked[1] != opened[1], qPrintable(ticked[1]));
  QCOMPARE(ticked[2], opened[2]);
  QCOMPARE(fx.sim.entriesSince(mark).size(), 1);
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList());

  // A silent device is asked no more.
  fx.sim.pause();
  QVERIFY(tick(*page, "Timer1", 20000));
  QCOMPARE(status(*page, "StatusBar1"), "The device did not answer.");
  const int silentMark = fx.sim.mark();
  QVERIFY(tick(*page, "Timer1"));
  QCOMPARE(fx.sim.entriesSince(silentMark).size(), 0);
}

QTEST_MAIN(TestStatusPages)
#include "tst_statuspages.moc"
