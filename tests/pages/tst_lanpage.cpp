// The LAN page against the device simulator: what it shows, the checks that
// refuse an entry before anything is sent, the static and DHCP apply
// sequences as the simulator's journal records them, and failed writes.
#include "lan.h"
#include "pagefixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace qaptest;
using Button = QxPrompter::Button;

namespace {

// A device on a fixed address with one DNS server.
const char kStaticDevice[] = R"({"set": {"2.2.2.0": "192.168.0.50", "2.2.3.0": "255.255.255.0",
  "2.2.4.0": "192.168.0.1", "2.2.5.0": "192.168.0.2", "2.2.6.0": "0.0.0.0"}})";

const QStringList kAddressEdits{"ED_IpAddr", "ED_SubMask", "ED_DefGw", "EDT_DNS1", "EDT_DNS2"};
const QStringList kAddressControls{"LA_IPAddress", "ED_IpAddr", "LA_SubnetMask", "ED_SubMask", "LA_DefGW",
                                   "ED_DefGw", "LA_DNS1", "EDT_DNS1", "LA_DNS2", "EDT_DNS2"};

QLineEdit* edit(QWidget& page, const QString& name)
{
  return page.findChild<QLineEdit*>(name);
}

void enter(QWidget& page, const QStringList& values)
{
  for (int i = 0; i < kAddressEdits.size(); ++i)
    type(page, kAddressEdits[i], values[i]);
}

void clickApply(QWidget& page)
{
  click(page, "BT_LanCfgOk");
}

bool addressControlsHidden(QWidget& page, bool hidden)
{
  for (const QString& name : kAddressControls)
    if (page.findChild<QWidget*>(name)->isHidden() != hidden)
      return false;
  return true;
}

}  // namespace

class TestLanPage : public QObject {
  Q_OBJECT

private slots:
  void opensWithDeviceValues();
  void refusesInvalidEntry_data();
  void refusesInvalidEntry();
  void staticApplyWritesServersBeforeAddress();
  void dhcpCancelledWritesNothing();
  void dhcpConfirmedWritesModeThenSaveAndActivate();
  void failedWriteStopsThere();
  void staticApplyAfterFailedDhcpWritesTheAddress();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestLanPage::opensWithDeviceValues()
{
  PageFixture fx;
  QVERIFY2(fx.start(kStaticDevice), qPrintable(fx.error()));
  auto page = fx.open<TFM_LanCfg>();

  QCOMPARE(page->windowTitle(), "Basic \\ LAN");
  const auto* mode = page->findChild<QComboBox*>("CB_IPFrom");
  QCOMPARE(mode->count(), 2);
  QCOMPARE(mode->itemText(0), "Static (Manual)");
  QCOMPARE(mode->itemText(1), "Dynamic (DHCP)");
  QCOMPARE(mode->currentIndex(), 0);
  // The unset second server reads 0.0.0.0 and is shown empty.
  QCOMPARE(texts(*page, kAddressEdits), QStringList({"192.168.0.50", "255.255.255.0", "192.168.0.1", "192.168.0.2", ""}));
  QVERIFY(addressControlsHidden(*page, false));
  QVERIFY(page->findChild<QComboBox*>("CB_Reboot")->isHidden());
  for (const QString& name : kAddressEdits)
    QCOMPARE(edit(*page, name)->maxLength(), 15);
  // Every field is named for a screen reader by its label.
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  // Address, DNS1, DNS2; the save binding is not read.
  const auto entries = fx.sim.journal();
  QCOMPARE(entries.size(), 3);
  for (const auto& entry : entries)
    QCOMPARE(entry.pdu, "GET");
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestLanPage::refusesInvalidEntry_data()
{
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("focused");
  const QString address = "Please input valid IP Address.";
  const QString mask = "Please input valid Subnet Mask.";
  const QString gateway = "Please input valid Gateway.";
  const QString dns = "Please input valid DNS.";
  QTest::newRow("address: loopback") << "ED_IpAddr" << "127.0.0.1" << address << false;
  QTest::newRow("address: first part 0") << "ED_IpAddr" << "0.1.2.3" << address << false;
  QTest::newRow("address: multicast") << "ED_IpAddr" << "224.0.0.1" << address << false;
  QTest::newRow("address: network") << "ED_IpAddr" << "10.0.0.0" << address << false;
  QTest::newRow("address: broadcast") << "ED_IpAddr" << "10.0.0.255" << address << false;
  QTest::newRow("address: empty") << "ED_IpAddr" << "" << address << false;
  QTest::newRow("mask: gap") << "ED_SubMask" << "255.0.255.0" << mask << false;
  QTest::newRow("mask: one bit") << "ED_SubMask" << "128.0.0.0" << mask << false;
  QTest::newRow("mask: all ones") << "ED_SubMask" << "255.255.255.255" << mask << false;
  QTest::newRow("mask: three parts") << "ED_SubMask" << "255.255.255" << mask << false;
  QTest::newRow("gateway: broadcast") << "ED_DefGw" << "10.0.0.255" << gateway << true;
  QTest::newRow("gateway: empty") << "ED_DefGw" << "" << gateway << true;
  QTest::newRow("DNS1: multicast") << "EDT_DNS1" << "224.0.0.1" << dns << true;
  // The first server would already be written if the second were checked
  // only after it.
  QTest::newRow("DNS2: loopback") << "EDT_DNS2" << "127.0.0.1" << dns << true;
}

void TestLanPage::refusesInvalidEntry()
{
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(bool, focused);
  PageFixture fx;
  QVERIFY2(fx.start(kStaticDevice), qPrintable(fx.error()));
  auto page = fx.open<TFM_LanCfg>();

  enter(*page, {"10.0.0.2", "255.255.255.0", "10.0.0.1", "10.0.0.3", "10.0.0.4"});
  type(*page, field, text);
  auto* apply = page->findChild<QPushButton*>("BT_LanCfgOk");
  apply->setFocus();
  const int mark = fx.sim.mark();
  clickApply(*page);

  QCOMPARE(fx.messages(), QStringList({"Warning: " + message}));
  QCOMPARE(fx.prompter.shown[0].buttons, QxPrompter::Buttons::Ok);
  QCOMPARE(edit(*page, field)->text(), "");
  QCOMPARE(page->focusWidget(), focused ? static_cast<QWidget*>(edit(*page, field)) : apply);
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page), "");
}

void TestLanPage::staticApplyWritesServersBeforeAddress()
{
  PageFixture fx;
  QVERIFY2(fx.start(kStaticDevice), qPrintable(fx.error()));
  auto page = fx.open<TFM_LanCfg>();

  // Leading zeros are decimal: "010" is ten.
  enter(*page, {"010.0.0.002", "255.255.0.0", "10.0.0.1", "", "10.0.0.53"});
  const int mark = fx.sim.mark();
  clickApply(*page);

  QCOMPARE(describeSets(fx.sim.setsSince(mark)),
           QStringList({"2.2.5.0=0.0.0.0", "2.2.6.0=10.0.0.53",
                        "2.2.1.0=1 2.2.2.0=10.0.0.2 2.2.3.0=255.255.0.0 2.2.4.0=10.0.0.1"}));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 3);
  QCOMPARE(status(*page), "Set Success!");
  QCOMPARE(fx.messages(), QStringList({"Warning: Wait for a moment,Please connect with new IP address!."}));
  // The empty server was written as 0.0.0.0 and is shown empty again.
  QCOMPARE(texts(*page, kAddressEdits), QStringList({"010.0.0.002", "255.255.0.0", "10.0.0.1", "", "10.0.0.53"}));
}

void TestLanPage::dhcpCancelledWritesNothing()
{
  PageFixture fx;
  QVERIFY2(fx.start(kStaticDevice), qPrintable(fx.error()));
  fx.prompter.queueAnswers({Button::Cancel});
  auto page = fx.open<TFM_LanCfg>();
  const QStringList shown = texts(*page, kAddressEdits);

  auto* mode = page->findChild<QComboBox*>("CB_IPFrom");
  QTest::keyClick(mode, Qt::Key_Down);
  QCOMPARE(mode->currentIndex(), 1);
  QVERIFY(addressControlsHidden(*page, true));
  const int mark = fx.sim.mark();
  clickApply(*page);

  QCOMPARE(fx.messages(), QStringList({"Warning: Device will reboot and Orrery will be disconnected,continue?"}));
  QCOMPARE(fx.prompter.shown[0].buttons, QxPrompter::Buttons::OkCancel);
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page), "");

  // Back to a fixed address: the fields come back as they were.
  QTest::keyClick(mode, Qt::Key_Up);
  QVERIFY(addressControlsHidden(*page, false));
  QCOMPARE(texts(*page, kAddressEdits), shown);
}

void TestLanPage::dhcpConfirmedWritesModeThenSaveAndActivate()
{
  PageFixture fx;
  QVERIFY2(fx.start(kStaticDevice), qPrintable(fx.error()));
  fx.prompter.queueAnswers({Button::Ok});
  auto page = fx.open<TFM_LanCfg>();

  // Nothing is checked in this mode: an address the check refuses, typed
  // before the switch, does not matter.
  type(*page, "ED_IpAddr", "127.0.0.1");
  QTest::keyClick(page->findChild<QComboBox*>("CB_IPFrom"), Qt::Key_Down);
  const int mark = fx.sim.mark();
  clickApply(*page);

  // The save request is asynchronous: wait for it to reach the device.
  QVERIFY(fx.sim.waitForEntries(mark + 2));
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"2.2.1.0=2", "5.1.0=1"}));
  QCOMPARE(fx.sim.setsSince(mark)[0].errorStatus, 0);
  QCOMPARE(status(*page), "Set Success!");
  QCOMPARE(fx.messages(), QStringList({"Warning: Device will reboot and Orrery will be disconnected,continue?"}));
}

void TestLanPage::failedWriteStopsThere()
{
  // genErr for the second DNS server: its read fails when the page opens and
  // its write fails on Apply.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"2.2.6.0": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_LanCfg>();
  QCOMPARE(edit(*page, "EDT_DNS2")->text(), "(NULL)");

  enter(*page, {"10.0.0.2", "255.255.255.0", "10.0.0.1", "10.0.0.53", ""});
  const int mark = fx.sim.mark();
  clickApply(*page);

  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(describeSets(sets), QStringList({"2.2.5.0=10.0.0.53", "2.2.6.0=0.0.0.0"}));
  QCOMPARE(sets[0].errorStatus, 0);
  QCOMPARE(sets[1].errorStatus, 5);
  QCOMPARE(status(*page), "Set Error!");
  QVERIFY(fx.prompter.shown.isEmpty());
  // The field the page filled in for the write is empty again, so that
  // Apply can be tried again as it is.
  QCOMPARE(edit(*page, "EDT_DNS2")->text(), "");
  clickApply(*page);
  QVERIFY(fx.prompter.shown.isEmpty());
  QCOMPARE(fx.sim.setsSince(mark).size(), 4);
}

void TestLanPage::staticApplyAfterFailedDhcpWritesTheAddress()
{
  // genErr for the mode: the address read fails, and so does every write of the mode.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"2.2.1.0": 5}})"), qPrintable(fx.error()));
  fx.prompter.queueAnswers({Button::Ok});
  auto page = fx.open<TFM_LanCfg>();

  choose(*page, "CB_IPFrom", "Dynamic (DHCP)");
  int mark = fx.sim.mark();
  clickApply(*page);
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"2.2.1.0=2"}));
  // A failed change of mode is reported, and no restart is asked for.
  QCOMPARE(status(*page), "Set Error!");

  // The address the operator then enters is written with the mode.
  choose(*page, "CB_IPFrom", "Static (Manual)");
  enter(*page, {"10.0.0.2", "255.255.255.0", "10.0.0.1", "", ""});
  mark = fx.sim.mark();
  clickApply(*page);
  QCOMPARE(describeSets(fx.sim.setsSince(mark)),
           QStringList({"2.2.5.0=0.0.0.0", "2.2.6.0=0.0.0.0",
                        "2.2.1.0=1 2.2.2.0=10.0.0.2 2.2.3.0=255.255.255.0 2.2.4.0=10.0.0.1"}));
  QCOMPARE(status(*page), "Set Error!");
}

void TestLanPage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  QTest::addColumn<QString>("scenario");
  // The message of a check that refuses a value the device holds; empty when Apply goes through.
  QTest::addColumn<QString>("refusal");
  // What the Apply writes that the device did not hold.
  QTest::addColumn<QStringList>("changed");
  QTest::newRow("longest dotted addresses")
      << R"({"set": {"2.2.2.0": "223.255.255.254", "2.2.3.0": "255.255.255.252", "2.2.4.0": "199.199.199.199",
           "2.2.5.0": "100.100.100.100", "2.2.6.0": "1.0.0.1"}})"
      << "" << QStringList();
  QTest::newRow("no DNS servers, shortest mask")
      << R"({"set": {"2.2.2.0": "10.0.0.2", "2.2.3.0": "192.0.0.0", "2.2.4.0": "10.0.0.1",
           "2.2.5.0": "0.0.0.0", "2.2.6.0": "0.0.0.0"}})"
      << "" << QStringList();
  // The smallest mask the checks take: its last bit is free.
  QTest::newRow("two-address mask")
      << R"({"set": {"2.2.2.0": "10.0.0.2", "2.2.3.0": "255.255.255.254", "2.2.4.0": "10.0.0.3"}})" << ""
      << QStringList();
  // The mode is written back as it was; the save and activate that follows
  // is the restart the person confirmed, a command and no setting.
  QTest::newRow("DHCP") << R"({"set": {"2.2.1.0": 2, "2.2.2.0": "192.168.0.50", "2.2.4.0": "0.0.0.0"}})"
                        << "" << QStringList({"5.1.0: never read, written 1"});
  // Values the device takes but the page's checks refuse: nothing is written.
  QTest::newRow("loopback address") << R"({"set": {"2.2.2.0": "127.0.0.1", "2.2.4.0": "127.0.0.2"}})"
                                    << "Please input valid IP Address." << QStringList();
  QTest::newRow("one-bit mask") << R"({"set": {"2.2.2.0": "10.0.0.2", "2.2.3.0": "128.0.0.0"}})"
                                << "Please input valid Subnet Mask." << QStringList();
  // The device's "no gateway", which it holds until one is set: a fixed
  // address cannot be applied without a gateway the check takes.
  QTest::newRow("no gateway")
      << R"({"set": {"2.2.2.0": "192.168.0.50", "2.2.3.0": "255.255.255.0", "2.2.4.0": "0.0.0.0",
           "2.2.5.0": "0.0.0.0", "2.2.6.0": "192.168.0.2"}})"
      << "Please input valid Gateway." << QStringList();
  QTest::newRow("DNS server is a broadcast address")
      << R"({"set": {"2.2.2.0": "10.0.0.2", "2.2.3.0": "255.255.255.0", "2.2.4.0": "10.0.0.1",
           "2.2.5.0": "0.0.0.0", "2.2.6.0": "10.0.0.255"}})"
      << "Please input valid DNS." << QStringList();
  QTest::newRow("gateway is a broadcast address")
      << R"({"set": {"2.2.2.0": "10.0.0.2", "2.2.3.0": "255.255.255.0", "2.2.4.0": "10.0.0.255"}})"
      << "Please input valid Gateway." << QStringList();
}

void TestLanPage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  QFETCH(QString, refusal);
  QFETCH(QStringList, changed);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  fx.prompter.queueAnswers({Button::Ok});
  auto page = fx.open<TFM_LanCfg>();
  const QStringList shown = texts(*page, kAddressEdits);

  const int mark = fx.sim.mark();
  clickApply(*page);
  QVERIFY(waitUntilSettled(*page));

  if (!refusal.isEmpty()) {
    QCOMPARE(fx.messages(), QStringList({"Warning: " + refusal}));
    QTest::qWait(200);
    QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
    return;
  }
  const bool dhcp = text(*page, "CB_IPFrom") == "Dynamic (DHCP)";
  // The save and activate after the mode is not awaited by the page.
  if (dhcp)
    QVERIFY(fx.sim.waitForEntries(mark + 2));
  QVERIFY2(!setsOf(fx.sim.entriesSince(mark)).isEmpty(), "Apply wrote nothing");
  for (const auto& set : setsOf(fx.sim.entriesSince(mark)))
    QCOMPARE(set.errorStatus, 0);
  QCOMPARE(changedByWrites(fx.sim.journal().first(mark), fx.sim.entriesSince(mark)), changed);
  QCOMPARE(status(*page), "Set Success!");
  QCOMPARE(texts(*page, kAddressEdits), shown);
}

QTEST_MAIN(TestLanPage)
#include "tst_lanpage.moc"
