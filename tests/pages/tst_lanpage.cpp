// The LAN page against the device simulator: what it shows, the checks that
// refuse an entry before anything is sent, the static and DHCP apply
// sequences as the simulator's journal records them, and failed writes.
#include "lan.h"
#include "pagetest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using qaptest::JournalEntry;
using qaptest::SimulatorFixture;
using Button = QxPrompter::Button;

namespace {

const QString kGetIPFrom = "1.3.6.1.4.1.171.11.37.4.2.2.1.0";
const QString kIPAddress = "1.3.6.1.4.1.171.11.37.4.2.2.2.0";
const QString kSubnetMask = "1.3.6.1.4.1.171.11.37.4.2.2.3.0";
const QString kDefaultGateway = "1.3.6.1.4.1.171.11.37.4.2.2.4.0";
const QString kDNSServer1 = "1.3.6.1.4.1.171.11.37.4.2.2.5.0";
const QString kDNSServer2 = "1.3.6.1.4.1.171.11.37.4.2.2.6.0";
const QString kSaveActivate = "1.3.6.1.4.1.171.11.37.4.5.1.0";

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

QStringList texts(QWidget& page)
{
  QStringList result;
  for (const QString& name : kAddressEdits)
    result << edit(page, name)->text();
  return result;
}

void enter(QWidget& page, const QStringList& values)
{
  for (int i = 0; i < kAddressEdits.size(); ++i)
    edit(page, kAddressEdits[i])->setText(values[i]);
}

QString status(QWidget& page)
{
  const auto* panel = page.findChild<QStatusBar*>("StatusBar")->findChild<QLabel*>("panel0");
  return panel ? panel->text() : QString();
}

void clickApply(QWidget& page)
{
  QTest::mouseClick(page.findChild<QPushButton*>("BT_LanCfgOk"), Qt::LeftButton);
}

// "oid=value" for every varbind of every SET, one text per SET.
QStringList describeSets(const QList<JournalEntry>& sets)
{
  QStringList result;
  for (const JournalEntry& set : sets) {
    QStringList varbinds;
    for (const auto& vb : set.varbinds)
      varbinds << vb.oid.section('.', 10) + "=" + vb.value;
    result << varbinds.join(' ');
  }
  return result;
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
  void initTestCase();
  void opensWithDeviceValues();
  void refusesInvalidEntry_data();
  void refusesInvalidEntry();
  void staticApplyWritesServersBeforeAddress();
  void dhcpCancelledWritesNothing();
  void dhcpConfirmedWritesModeThenSaveAndActivate();
  void failedWriteStopsThere();
  void staticApplyAfterFailedDhcpWritesTheAddress();

private:
  std::unique_ptr<TFM_LanCfg> openPage();

  QTemporaryDir dataDir_;
};

void TestLanPage::initTestCase()
{
  QStandardPaths::setTestModeEnabled(true);
  StartSession(dataDir_.path());
}

std::unique_ptr<TFM_LanCfg> TestLanPage::openPage()
{
  auto page = std::make_unique<TFM_LanCfg>();
  page->show();
  return page;
}

void TestLanPage::opensWithDeviceValues()
{
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, kStaticDevice), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  auto page = openPage();

  QCOMPARE(page->windowTitle(), "Basic \\ LAN");
  const auto* mode = page->findChild<QComboBox*>("CB_IPFrom");
  QCOMPARE(mode->count(), 2);
  QCOMPARE(mode->itemText(0), "Static (Manual)");
  QCOMPARE(mode->itemText(1), "Dynamic (DHCP)");
  QCOMPARE(mode->currentIndex(), 0);
  // The unset second server reads 0.0.0.0 and is shown empty.
  QCOMPARE(texts(*page), QStringList({"192.168.0.50", "255.255.255.0", "192.168.0.1", "192.168.0.2", ""}));
  QVERIFY(addressControlsHidden(*page, false));
  QVERIFY(page->findChild<QComboBox*>("CB_Reboot")->isHidden());
  for (const QString& name : kAddressEdits)
    QCOMPARE(edit(*page, name)->maxLength(), 15);
  // Address, DNS1, DNS2; the save binding is not read.
  const auto entries = sim.journal();
  QCOMPARE(entries.size(), 3);
  for (const auto& entry : entries)
    QCOMPARE(entry.pdu, "GET");
  QVERIFY(prompter.shown.isEmpty());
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
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, kStaticDevice), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  auto page = openPage();

  enter(*page, {"10.0.0.2", "255.255.255.0", "10.0.0.1", "10.0.0.3", "10.0.0.4"});
  edit(*page, field)->setText(text);
  auto* apply = page->findChild<QPushButton*>("BT_LanCfgOk");
  apply->setFocus();
  const int mark = sim.mark();
  clickApply(*page);

  QCOMPARE(messages(prompter), QStringList({"Warning: " + message}));
  QCOMPARE(prompter.shown[0].buttons, QxPrompter::Buttons::Ok);
  QCOMPARE(edit(*page, field)->text(), "");
  QCOMPARE(page->focusWidget(), focused ? static_cast<QWidget*>(edit(*page, field)) : apply);
  QCOMPARE(sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page), "");
}

void TestLanPage::staticApplyWritesServersBeforeAddress()
{
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, kStaticDevice), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  auto page = openPage();

  // Leading zeros are decimal: "010" is ten.
  enter(*page, {"010.0.0.002", "255.255.0.0", "10.0.0.1", "", "10.0.0.53"});
  const int mark = sim.mark();
  clickApply(*page);

  QCOMPARE(describeSets(sim.setsSince(mark)),
           QStringList({"2.2.5.0=0.0.0.0", "2.2.6.0=10.0.0.53",
                        "2.2.1.0=1 2.2.2.0=10.0.0.2 2.2.3.0=255.255.0.0 2.2.4.0=10.0.0.1"}));
  QCOMPARE(sim.entriesSince(mark).size(), 3);
  QCOMPARE(status(*page), "Set Success!");
  QCOMPARE(messages(prompter), QStringList({"Warning: Wait for a moment,Please connect with new IP address!."}));
  // The empty server was written as 0.0.0.0 and is shown empty again.
  QCOMPARE(texts(*page), QStringList({"010.0.0.002", "255.255.0.0", "10.0.0.1", "", "10.0.0.53"}));
}

void TestLanPage::dhcpCancelledWritesNothing()
{
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, kStaticDevice), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  prompter.queueAnswers({Button::Cancel});
  auto page = openPage();
  const QStringList shown = texts(*page);

  auto* mode = page->findChild<QComboBox*>("CB_IPFrom");
  QTest::keyClick(mode, Qt::Key_Down);
  QCOMPARE(mode->currentIndex(), 1);
  QVERIFY(addressControlsHidden(*page, true));
  const int mark = sim.mark();
  clickApply(*page);

  QCOMPARE(messages(prompter), QStringList({"Warning: Device will reboot and Orrery will be disconnected,continue?"}));
  QCOMPARE(prompter.shown[0].buttons, QxPrompter::Buttons::OkCancel);
  QCOMPARE(sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page), "");

  // Back to a fixed address: the fields come back as they were.
  QTest::keyClick(mode, Qt::Key_Up);
  QVERIFY(addressControlsHidden(*page, false));
  QCOMPARE(texts(*page), shown);
}

void TestLanPage::dhcpConfirmedWritesModeThenSaveAndActivate()
{
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, kStaticDevice), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  prompter.queueAnswers({Button::Ok});
  auto page = openPage();

  QTest::keyClick(page->findChild<QComboBox*>("CB_IPFrom"), Qt::Key_Down);
  // Nothing is checked in this mode: an address the check refuses does not matter.
  edit(*page, "ED_IpAddr")->setText("127.0.0.1");
  const int mark = sim.mark();
  clickApply(*page);

  // The save request is asynchronous: wait for it to reach the device.
  QVERIFY(sim.waitForEntries(mark + 2));
  QCOMPARE(describeSets(sim.setsSince(mark)), QStringList({"2.2.1.0=2", "5.1.0=1"}));
  QCOMPARE(sim.setsSince(mark)[0].errorStatus, 0);
  QCOMPARE(status(*page), "Set Success!");
  QCOMPARE(messages(prompter), QStringList({"Warning: Device will reboot and Orrery will be disconnected,continue?"}));
}

void TestLanPage::failedWriteStopsThere()
{
  // genErr for the second DNS server: its read fails when the page opens and
  // its write fails on Apply.
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, R"({"errors": {"2.2.6.0": 5}})"), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  auto page = openPage();
  QCOMPARE(edit(*page, "EDT_DNS2")->text(), "(NULL)");

  enter(*page, {"10.0.0.2", "255.255.255.0", "10.0.0.1", "10.0.0.53", ""});
  const int mark = sim.mark();
  clickApply(*page);

  const auto sets = sim.setsSince(mark);
  QCOMPARE(describeSets(sets), QStringList({"2.2.5.0=10.0.0.53", "2.2.6.0=0.0.0.0"}));
  QCOMPARE(sets[0].errorStatus, 0);
  QCOMPARE(sets[1].errorStatus, 5);
  QCOMPARE(status(*page), "Set Error!");
  QVERIFY(prompter.shown.isEmpty());
  // The field the page filled in for the write is empty again, so that
  // Apply can be tried again as it is.
  QCOMPARE(edit(*page, "EDT_DNS2")->text(), "");
  clickApply(*page);
  QVERIFY(prompter.shown.isEmpty());
  QCOMPARE(sim.setsSince(mark).size(), 4);
}

void TestLanPage::staticApplyAfterFailedDhcpWritesTheAddress()
{
  // genErr for the mode: the address read fails, and so does every write of the mode.
  SimulatorFixture sim;
  QVERIFY2(startDevice(sim, R"({"errors": {"2.2.1.0": 5}})"), qPrintable(sim.error()));
  QxScriptedPrompter prompter;
  prompter.queueAnswers({Button::Ok});
  auto page = openPage();
  auto* mode = page->findChild<QComboBox*>("CB_IPFrom");

  mode->setCurrentIndex(1);
  int mark = sim.mark();
  clickApply(*page);
  QCOMPARE(describeSets(sim.setsSince(mark)), QStringList({"2.2.1.0=2"}));
  // A failed change of mode is reported, and no restart is asked for.
  QCOMPARE(status(*page), "Set Error!");

  // The address the operator then enters is written with the mode.
  mode->setCurrentIndex(0);
  enter(*page, {"10.0.0.2", "255.255.255.0", "10.0.0.1", "", ""});
  mark = sim.mark();
  clickApply(*page);
  QCOMPARE(describeSets(sim.setsSince(mark)),
           QStringList({"2.2.5.0=0.0.0.0", "2.2.6.0=0.0.0.0",
                        "2.2.1.0=1 2.2.2.0=10.0.0.2 2.2.3.0=255.255.255.0 2.2.4.0=10.0.0.1"}));
  QCOMPARE(status(*page), "Set Error!");
}

QTEST_MAIN(TestLanPage)
#include "tst_lanpage.moc"
