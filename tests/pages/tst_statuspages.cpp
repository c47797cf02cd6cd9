// The home and device information pages against the device simulator: what
// they show, a band read that fails, and a device that does not answer.
#include "devinfo.h"
#include "information.h"
#include "pagetest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using qaptest::SimulatorFixture;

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

QStringList textsOf(const QWidget& page, const QStringList& names)
{
  QStringList texts;
  for (const QString& name : names) {
    if (const auto* edit = page.findChild<QLineEdit*>(name))
      texts << edit->text();
    else if (const auto* label = page.findChild<QLabel*>(name))
      texts << label->text();
    else
      texts << QStringLiteral("<no control %1>").arg(name);
  }
  return texts;
}

const QStringList kBandA{"Ed_SSIDa", "Ed_Channela", "Ed_DatRata", "Ed_SecLevAutha", "Ed_SecLevPria"};
const QStringList kBandG{"Ed_SSIDg", "Ed_Channelg", "Ed_DatRatg", "Ed_SecLevAuthg", "Ed_SecLevPrig"};
const QStringList kDeviceGroup{"Ed_Firmware", "Ed_Mac", "Ed_GetIP", "Ed_IPaddr", "Ed_SubMask", "Ed_Gate"};
const QStringList kMacs{"Ed_PMac", "Ed_SMac", "Lab_Lan0Mac", "Lab_Lan0MacEnd", "Lab_Lan1Mac", "Lab_Lan1MacEnd"};

}  // namespace

class TestStatusPages : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void homeInformationShowsDevice();
  void deviceInformationShowsDevice();
  void failedReadsShowTheirMarkers();
  void silentDeviceStillOpens();

private:
  QTemporaryDir dataDir_;
};

void TestStatusPages::initTestCase()
{
  QStandardPaths::setTestModeEnabled(true);
  StartSession(dataDir_.path());
}

void TestStatusPages::homeInformationShowsDevice()
{
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, kShownScenario), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  TFM_HomeInformation page;
  page.show();

  QCOMPARE(page.windowTitle(), "Home \\ Information");
  QCOMPARE(textsOf(page, {"edtmodelname", "edtsystemtime", "edtuptime", "edtfirmversion", "edtIPaddress"}),
           QStringList({"QAP-5100", "2024/05/01 10:20:30", "1 days, 2:03:04", "v2.10b07", "127.0.0.1"}));
  QVERIFY(!page.findChild<QLineEdit*>("edtmodelname")->isEnabled());
  QVERIFY(prompter.shown.isEmpty());
  // One GET: the page reads once and writes nothing.
  QCOMPARE(sim.journal().size(), 1);
  QCOMPARE(sim.journal()[0].pdu, "GET");
}

void TestStatusPages::deviceInformationShowsDevice()
{
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, kShownScenario), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  auto page = std::make_unique<TFM_DevInfo>();
  page->show();

  const auto* tabs = page->findChild<QTabWidget*>("PC_WirlessTraffic");
  QCOMPARE(tabs->tabText(0), "IEEE 802.11a");
  QCOMPARE(tabs->tabText(1), "IEEE 802.11g");
  QCOMPARE(textsOf(*page, kDeviceGroup),
           QStringList({"v2.10b07", "0011A0C05100", "Manual", "127.0.0.1", "255.0.0.0", "0.0.0.0"}));
  QCOMPARE(textsOf(*page, kBandA), QStringList({"Lab-5GHz", "149", "54Mbps", "WPA2-PSK", "AES"}));
  // The 802.11g band is read asynchronously.
  QTRY_COMPARE(textsOf(*page, kBandG), QStringList({"Lab-2.4GHz", "11", "Auto", "Open System", "None"}));

  // Both radios' primary address is the Ethernet one; each block of
  // secondary addresses ends six above its first.
  QCOMPARE(textsOf(*page, kMacs), QStringList({"0011A0C05180", "0011A0C05180", "0011A0C054FD", "0011A0C05503",
                                               "FFFFFFFFFFFB", "000000000000"}));
  QCOMPARE(messages(prompter), QStringList({"Warning: Invalid MAC!"}));

  // "Refresh" on the 802.11g tab reads that band again, and only that band.
  for (const QString& name : kBandG)
    page->findChild<QLineEdit*>(name)->clear();
  const int mark = sim.mark();
  QTest::mouseClick(page->findChild<QPushButton*>("Bt_Refg"), Qt::LeftButton);
  QTRY_COMPARE(textsOf(*page, kBandG), QStringList({"Lab-2.4GHz", "11", "Auto", "Open System", "None"}));
  const auto entries = sim.entriesSince(mark);
  QCOMPARE(entries.size(), 1);
  QCOMPARE(entries[0].pdu, "GET");
  QStringList oids;
  for (const auto& vb : entries[0].varbinds)
    oids << vb.oid;
  QCOMPARE(oids, QStringList({"1.3.6.1.4.1.171.11.37.4.6.1.2.1.1.2", "1.3.6.1.4.1.171.11.37.4.6.1.2.1.2.2",
                              "1.3.6.1.4.1.171.11.37.4.6.1.2.1.3.2", "1.3.6.1.4.1.171.11.37.4.6.1.2.1.4.2",
                              "1.3.6.1.4.1.171.11.37.4.6.1.2.1.5.2"}));
  page->close();
  QVERIFY(page->isHidden());
}

void TestStatusPages::failedReadsShowTheirMarkers()
{
  // genErr for the 802.11a SSID fails that band's whole read; so does the
  // model name for the home page.
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, R"({"errors": {"6.1.2.1.1.1": 5, "1.1.0": 5}, "set": {"6.1.2.1.1.2": "Lab-2.4GHz"}})"), qPrintable(sim.error()));
  QxScriptedPrompter prompter;

  {
    TFM_DevInfo page;
    page.show();
    // No value came: display strings stay empty, the channel shows the marker.
    QCOMPARE(textsOf(page, kBandA), QStringList({"", "(NULL)", "", "", ""}));
    QTRY_COMPARE(textsOf(page, kBandG).first(), "Lab-2.4GHz");
    // The failure of a synchronous read is not reported on the page.
    QCOMPARE(page.findChild<QStatusBar*>("StatusBar")->currentMessage(), "");
    QCOMPARE(textsOf(page, {"Ed_Firmware"}), QStringList({"v2.10b03"}));
  }
  {
    TFM_HomeInformation page;
    page.show();
    QCOMPARE(textsOf(page, {"edtmodelname", "edtIPaddress"}), QStringList({"", "(NULL)"}));
  }
  QVERIFY(prompter.shown.isEmpty());
}

void TestStatusPages::silentDeviceStillOpens()
{
  // Each synchronous read waits out its time-out (1 s, one retry) before the
  // page opens; the asynchronous one ends after the page is up.
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, R"({"silent": true})"), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  TFM_DevInfo page;
  page.show();

  QCOMPARE(textsOf(page, kBandA), QStringList({"", "(NULL)", "", "", ""}));
  QCOMPARE(textsOf(page, {"Ed_Firmware", "Ed_GetIP", "Ed_IPaddr", "Ed_SubMask", "Ed_Gate"}),
           QStringList({"", "(NULL)", "(NULL)", "(NULL)", "(NULL)"}));
  // The range ends are not made up from what a failed read left in the
  // labels, and no overflow is reported.
  const QStringList macs = textsOf(page, kMacs);
  QCOMPARE(macs[1], macs[0]);
  QCOMPARE(macs[3], "");
  QCOMPARE(macs[5], "");
  QVERIFY(prompter.shown.isEmpty());

  // The page does not close while its asynchronous read is under way.
  QTest::mouseClick(page.findChild<QPushButton*>("Bt_Refg"), Qt::LeftButton);
  page.reject();
  QVERIFY(page.isVisible());
  QTRY_VERIFY_WITH_TIMEOUT((page.reject(), page.isHidden()), 10000);
  QCOMPARE(textsOf(page, kBandG), QStringList({"", "", "", "", ""}));
}

QTEST_MAIN(TestStatusPages)
#include "tst_statuspages.moc"
