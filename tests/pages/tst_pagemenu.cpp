// The pages as the main window's menu opens them: each menu item creates its
// page, shows it modally (reading the device afresh) and destroys it when it
// closes.
#include "mainform.h"
#include "pagelibraries.h"
#include "pagefixture.h"
#include "syncwait.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace qaptest;

class TestPageMenu : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void menuOpensPage_data();
  void menuOpensPage();
  void mainWindowLivesWhileAPageWaits_data();
  void mainWindowLivesWhileAPageWaits();

private:
  SimulatorFixture sim_;
};

void TestPageMenu::initTestCase()
{
  ensureSession();
  // The device's files go to the port the pages' TFTP server takes for 69.
  const quint16 tftpPort = freeUdpPort();
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(tftpPort));
  SimulatorFixture::Options options;
  options.tftpPort = tftpPort;
  QVERIFY2(sim_.start(options), qPrintable(sim_.error()));
}

void TestPageMenu::menuOpensPage_data()
{
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("shows");
  QTest::addColumn<bool>("reads");
  QTest::newRow("Home, Information") << "hInformation1" << "TFM_HomeInformation" << "edtmodelname" << "QAP-5100" << true;
  QTest::newRow("Status, Device Information") << "stDeviceInfo2" << "TFM_DevInfo" << "Ed_Mac" << "0011A0C05100" << true;
  QTest::newRow("Basic, LAN") << "bLan1" << "TFM_LanCfg" << "ED_IpAddr" << "127.0.0.1" << true;
  QTest::newRow("Advanced, Performance") << "adPerformance1" << "TFM_Performace" << "Ed_BeInta" << "100" << true;
  QTest::newRow("Advanced, Grouping") << "adGrouping1" << "TFM_Group" << "Ed_UsrL" << "20" << true;
  QTest::newRow("Advanced, Filters, Wireless Partition")
      << "adWirelessPartition1" << "TFM_WLANPart" << "CB_WLANAccessa" << "checked" << true;
  QTest::newRow("Tool, Administrator Settings") << "tAdmin2" << "TFM_Admin" << "Ed_Usr" << "admin" << true;
  QTest::newRow("Advanced, Multi-SSID") << "adMultiSSID1" << "TFM_MultiForm" << "Ed_PSKGrpKey_a" << "1800" << true;
  QTest::newRow("Status, Indication") << "stIndication1" << "TFM_Indication" << "LA_MACg1" << "0011A0FF0102" << true;
  QTest::newRow("Status, Client Information") << "stClient1" << "TFM_ClientInfo" << "ClientNum_a" << "3" << true;
  QTest::newRow("Status, WDS Information") << "WDSInformation1" << "TFM_WdsInfo" << "ClientNum_g" << "2" << true;
  QTest::newRow("Status, Stats") << "stStats1" << "TFM_Static" << "Ed_TranSuRata" << "97" << true;
  QTest::newRow("Advanced, Filters, Ethernet MAC ACL") << "adEthernetFilters1" << "TFM_EthernetFilter" << "CB_FilterCtrl" << "Disable" << true;
  QTest::newRow("Advanced, Filters, Wireless MAC ACL") << "adWirelessMACACL1" << "TFM_WMACACL" << "CB_FilterCtrl" << "Accept" << true;
  QTest::newRow("Advanced, Filters, Wireless IP ACL") << "adWirelessIPACL1" << "TFM_WIPACL" << "CB_FilterCtrl" << "Disable" << true;
  QTest::newRow("System, System Setting") << "sySystemSetting1" << "TFM_Sytem" << "CB_Restart" << "Nothing" << true;
  QTest::newRow("Tool, SNTP") << "tSNTP1" << "TFM_SNTP" << "LabRSNTPTimeZone"
                              << "(GMT) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London" << true;
  // The log is asked for once the transfer settings are read, and arrives.
  QTest::newRow("Status, Log, View Log") << "stViewLog1" << "TLogForm" << "panel0" << "Get OK!" << true;
  QTest::newRow("Status, Log, Log Setting") << "stLogSetting1" << "TLogSetForm" << "SysLevCeBox" << "checked" << true;
  QTest::newRow("Basic, Wireless, band a") << "bWireless1" << "TFM_Wirless" << "Ed_SSIDa" << "QAP-5100a" << true;
  QTest::newRow("Basic, Wireless, band g") << "bWireless1" << "TFM_Wirless" << "Ed_SSIDg" << "QAP-5100g" << true;
  QTest::newRow("Tool, Firmware and SSL") << "tFirmware1" << "TFM_Firmware" << "Ed_FwVersion" << "v2.10b03" << true;
  // the configuration file page only writes, when asked
  QTest::newRow("Tool, Configuration File") << "tUpdate1" << "TFM_CfgFile" << "Ed_UpgFile" << "" << false;
}

void TestPageMenu::menuOpensPage()
{
  QFETCH(QString, item);
  QFETCH(QString, page);
  QFETCH(QString, field);
  QFETCH(QString, shows);
  QFETCH(bool, reads);
  QxScriptedPrompter prompter;
  TMainForm form;
  form.setPages(qap::pageLibraries());
  // The main window is not started here: the session is pointed at the simulator directly,
  // and the device's address and mask are what the main window's poll would have read.
  pointSessionAt(sim_);
  form.findChild<QLineEdit*>("IPAddressEdit")->setText(sim_.address());
  form.findChild<QLineEdit*>("SubMaskEdit")->setText("255.0.0.0");

  auto* action = form.findChild<QAction*>(item);
  QVERIFY(action);
  QVERIFY(action->isEnabled());

  // Looks at the page while it runs modally until the field shows what the
  // device holds (asynchronous reads take a moment; the wait is bounded), then
  // closes it (a page may refuse while a read is under way, so it is asked
  // until it goes).
  QPointer<QWidget> opened;
  QString openedName;
  QString shown;
  QElapsedTimer looking;
  QTimer closer;
  connect(&closer, &QTimer::timeout, this, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
      return;
    if (!opened) {
      opened = modal;
      openedName = modal->objectName();
      looking.start();
    }
    if (modal == opened) {
      shown = text(*modal, field);
      if (shown != shows && looking.elapsed() < 5000)
        return;
    }
    modal->close();
  });
  closer.start(20);
  const int mark = sim_.mark();
  action->trigger();
  closer.stop();

  QCOMPARE(openedName, page);
  QCOMPARE(shown, shows);
  // Created anew for this opening and gone once it closed.
  QVERIFY(opened.isNull());
  QCOMPARE(!sim_.entriesSince(mark).isEmpty(), reads);
  QVERIFY(prompter.shown.isEmpty());
}

void TestPageMenu::mainWindowLivesWhileAPageWaits_data()
{
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("apply");
  // Apply waits for each write before the next; the Indication page's
  // opening waits for the partners' trigger before it walks their table.
  QTest::newRow("Basic, Wireless, Apply") << "bWireless1" << "Bt_Apply";
  QTest::newRow("Advanced, Performance, Apply") << "adPerformance1" << "Bt_Apply_a";
  QTest::newRow("Tool, Administrator Settings, Apply") << "tAdmin2" << "OK";
  QTest::newRow("Status, Indication, opening") << "stIndication1" << "";
}

void TestPageMenu::mainWindowLivesWhileAPageWaits()
{
  QFETCH(QString, item);
  QFETCH(QString, apply);
  // A device 300 ms away.
  SimulatorFixture slow;
  SimulatorFixture::Options options;
  options.extraArguments = {"--delay-ms", "300"};
  QVERIFY2(slow.start(options), qPrintable(slow.error()));
  QxScriptedPrompter prompter;
  qap::MainFormTiming timing;
  timing.slowBlinkMs = 40;
  TMainForm form(timing);
  form.setPages(qap::pageLibraries());
  form.show();
  pointSessionAt(slow);
  form.findChild<QLineEdit*>("IPAddressEdit")->setText(slow.address());
  form.findChild<QLineEdit*>("SubMaskEdit")->setText("255.0.0.0");

  // The main window's blink timer, and what it sees of the page each time.
  int ticksWhileWaiting = 0;
  int pageTicksWhileWaiting = 0;
  bool closeTried = false;
  bool closedDuringWait = false;
  QPointer<QxPage> page;
  auto* blink = form.findChild<QTimer*>("Timer2");
  QVERIFY(blink);
  connect(blink, &QTimer::timeout, this, [&] {
    if (!page) {
      page = qobject_cast<QxPage*>(QApplication::activeModalWidget());
      if (!page)
        return;
      // The page's own timers never tick in the middle of its step.
      for (QTimer* timer : page->findChildren<QTimer*>())
        connect(timer, &QTimer::timeout, this, [&page, &pageTicksWhileWaiting] {
          if (QxSyncWait::holding(page))
            ++pageTicksWhileWaiting;
        });
    }
    if (!QxSyncWait::holding(page))
      return;
    ++ticksWhileWaiting;
    // A close asked for in the middle of the page's step is refused, not a crash.
    if (!closeTried) {
      closeTried = true;
      page->close();
      closedDuringWait = page->isHidden();
    }
  });
  blink->start();
  // Once the page has read the device: Apply (a step that waits), then close.
  bool applied = apply.isEmpty();
  QTimer driver;
  connect(&driver, &QTimer::timeout, this, [&] {
    if (!page || !page->settled())
      return;
    if (!applied) {
      applied = true;
      click(*page, apply);
      return;
    }
    page->close();
  });
  driver.start(100);
  auto* action = form.findChild<QAction*>(item);
  QVERIFY(action);
  action->trigger();

  QVERIFY(applied);
  QVERIFY(page.isNull());
  QVERIFY2(ticksWhileWaiting > 0, "the main window stood still while the page waited");
  QCOMPARE(pageTicksWhileWaiting, 0);
  QVERIFY(closeTried);
  QVERIFY(!closedDuringWait);
}

QTEST_MAIN(TestPageMenu)
#include "tst_pagemenu.moc"
