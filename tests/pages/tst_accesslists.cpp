// The three access control list pages against the device simulator: what
// they list, the checks that refuse an address before anything is sent (the
// mode included), the writes of Apply and Delete as the journal records
// them, and what a failed read or a refused write leaves.
#include "ethfilter.h"
#include "pagefixture.h"
#include "pagetexts.h"
#include "wipacl.h"
#include "wmacacl.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

using namespace qaptest;

namespace {

enum class List { Ethernet, WirelessMac, WirelessIp };

// The device's lists as the simulator starts: Ethernet "Disable" with
// slots 1 and 3 in use, wireless MAC band a "Accept" with slots 1 and 3 and
// band g "Disable" and empty, wireless IP "Disable" with slots 1 and 3.
const QString kEthernetMode = "3.2.1.1.0";
const QString kEthernetSlot = "3.2.1.2.1.2.";
const QString kWirelessMacModeG = "3.2.2.1.1.1.2";
const QString kWirelessMacSlotG = "3.2.2.2.1.2.2.";
const QString kWirelessIpMode = "3.2.3.1.0";
const QString kWirelessIpSlot = "3.2.3.2.1.2.";
constexpr int kSlots = 16;
// What the wireless MAC page reads of band a, and of band g: the mode, the
// slot numbers and the addresses.
const QStringList kWirelessMacA{"3.2.2.1.1.1.1", "3.2.2.2.1.1.1", "3.2.2.2.1.2.1"};
const QStringList kWirelessMacG{"3.2.2.1.1.1.2", "3.2.2.2.1.1.2", "3.2.2.2.1.2.2"};

std::unique_ptr<QxPage> openList(PageFixture& fx, List list)
{
  switch (list) {
  case List::Ethernet: return fx.open<TFM_EthernetFilter>();
  case List::WirelessMac: return fx.open<TFM_WMACACL>();
  case List::WirelessIp: return fx.open<TFM_WIPACL>();
  }
  return nullptr;
}

QString entryOf(List list)
{
  return list == List::WirelessIp ? "Ed_IPAdd" : "Ed_MacAdd";
}

QString listOf(List list)
{
  return list == List::WirelessIp ? "LV_UerIPAddress" : "LV_UerMACAddress";
}

// The OIDs the requests asked for (relative to the device's subtree) that
// lie under none of `prefixes`.
QStringList askedOutside(const QList<JournalEntry>& entries, const QStringList& prefixes)
{
  QStringList outside;
  for (const JournalEntry& entry : entries)
    for (const QString& oid : oidsOf(entry)) {
      const QString relative = relativeOid(oid);
      if (std::none_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return relative.startsWith(p); }))
        outside << relative;
    }
  return outside;
}

// Follows the wireless MAC page while it switches bands: the rows listed
// each time the band switch is enabled again, and whether rows of both
// bands were ever listed together.
class BandSwitchWatch : public QObject {
public:
  BandSwitchWatch(QWidget& page, const QStringList& bandA, const QStringList& bandG)
      : page_(page), switch_(page.findChild<QWidget*>("CB_Band")), bandA_(bandA), bandG_(bandG)
  {
    switch_->installEventFilter(this);
    QAbstractItemModel* model = page.findChild<QTreeWidget*>("LV_UerMACAddress")->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
      bool a = false;
      bool g = false;
      for (const QString& row : qaptest::rows(page_, "LV_UerMACAddress")) {
        a = a || bandA_.contains(row.section('|', 1));
        g = g || bandG_.contains(row.section('|', 1));
      }
      mixed = mixed || (a && g);
    });
  }

  QList<QStringList> rowsWhenEnabled;
  bool mixed = false;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == switch_ && event->type() == QEvent::EnabledChange && switch_->isEnabled())
      rowsWhenEnabled << qaptest::rows(page_, "LV_UerMACAddress");
    return QObject::eventFilter(watched, event);
  }

private:
  QWidget& page_;
  QWidget* switch_;
  QStringList bandA_;
  QStringList bandG_;
};

// Clears status panel 0, so that the next text shown is seen.
void clearStatus(QWidget& page)
{
  page.findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>("panel0")->clear();
}

}  // namespace

Q_DECLARE_METATYPE(List)

class TestAccessLists : public QObject {
  Q_OBJECT

private slots:
  void opensWithDeviceValues_data();
  void opensWithDeviceValues();
  void bandSwitchShowsTheOtherBand();
  void bandSwitchWaitsForBothReads();
  void silentDeviceLeavesNothingToWrite();
  void refusedEntryWritesNothing_data();
  void refusedEntryWritesNothing();
  void fullListRefusesAddition();
  void applyWithoutAddressWritesTheModeOnly_data();
  void applyWithoutAddressWritesTheModeOnly();
  void addFillsTheFirstFreeSlot_data();
  void addFillsTheFirstFreeSlot();
  void deleteEmptiesTheSlot_data();
  void deleteEmptiesTheSlot();
  void failedReadRefusesWrites_data();
  void failedReadRefusesWrites();
  void refusedWrites_data();
  void refusedWrites();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestAccessLists::opensWithDeviceValues_data()
{
  QTest::addColumn<List>("list");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<QStringList>("read");  // what the opening reads, and nothing else
  QTest::newRow("Ethernet MAC") << List::Ethernet << "Advanced \\ Ethernet MAC ACL" << "Disable"
                                << QStringList{"1|0011A0001122", "2|0011A0003344"} << 12 << QStringList{"3.2.1."};
  // The band shown only: band g is read when the operator chooses it.
  QTest::newRow("wireless MAC, band a") << List::WirelessMac << "Advanced \\ Wireless MAC ACL" << "Accept"
                                        << QStringList{"1|00904B1A2B3C", "2|00904B1A2B3E"} << 12 << kWirelessMacA;
  QTest::newRow("wireless IP") << List::WirelessIp << "Advanced \\ Wireless IP ACL" << "Disable"
                               << QStringList{"1|192.168.0.10", "2|192.168.0.12"} << 15 << QStringList{"3.2.3."};
}

void TestAccessLists::opensWithDeviceValues()
{
  QFETCH(List, list);
  QFETCH(QString, title);
  QFETCH(QString, mode);
  QFETCH(QStringList, rows);
  QFETCH(int, maxLength);
  QFETCH(QStringList, read);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = openList(fx, list);
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(page->windowTitle(), title);
  QCOMPARE(items(*page, "CB_FilterCtrl"), QStringList({"Disable", "Accept", "Reject"}));
  QCOMPARE(text(*page, "CB_FilterCtrl"), mode);
  // Empty slots are not listed; the ID is the position in the list.
  QCOMPARE(qaptest::rows(*page, listOf(list)), rows);
  // The addresses show whole.
  const auto* view = page->findChild<QTreeWidget*>(listOf(list));
  for (const QString& row : rows)
    QVERIFY(view->columnWidth(1) > view->fontMetrics().horizontalAdvance(row.section(' ', 1)));
  QCOMPARE(status(*page, "StatusBar1"), "Get OK!");
  const auto* entry = page->findChild<QLineEdit*>(entryOf(list));
  QCOMPARE(entry->maxLength(), maxLength);
  QCOMPARE(entry->isEnabled(), mode != "Disable");
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  QVERIFY(isEnabled(*page, "Bt_Del"));
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  const auto entries = fx.sim.journal();
  QVERIFY(!entries.isEmpty());
  QCOMPARE(entries.first().pdu, "GET");
  QCOMPARE(askedOutside(entries, read), QStringList());
  QVERIFY(describeSetsInHex(entries).isEmpty());
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestAccessLists::bandSwitchShowsTheOtherBand()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"3.2.2.1.1.1.2": 2, "3.2.2.2.1.2.2.5": "0011A0BBBBBB"}})"), qPrintable(fx.error()));
  auto page = openList(fx, List::WirelessMac);
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(text(*page, "CB_Band"), "IEEE802.11a");
  type(*page, "Ed_MacAdd", "0011A0CCCCCC");

  // An address typed and not applied: the switch asks first, and Cancel keeps it.
  int mark = fx.sim.mark();
  fx.prompter.queueAnswers({QxPrompter::Button::Cancel, QxPrompter::Button::Ok});
  choose(*page, "CB_Band", "IEEE802.11g");
  QCOMPARE(fx.messages(), QStringList({"Warning: " + qap::texts::DiscardEdits}));
  QCOMPARE(text(*page, "CB_Band"), "IEEE802.11a");
  QCOMPARE(text(*page, "Ed_MacAdd"), "0011A0CCCCCC");
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);

  choose(*page, "CB_Band", "IEEE802.11g");
  QCOMPARE(fx.messages().size(), 2);
  QVERIFY(!isEnabled(*page, "CB_Band"));
  QVERIFY(waitUntilSettled(*page));
  QVERIFY(isEnabled(*page, "CB_Band"));
  QCOMPARE(text(*page, "Ed_MacAdd"), "");
  QCOMPARE(text(*page, "CB_FilterCtrl"), "Reject");
  QCOMPARE(qaptest::rows(*page, "LV_UerMACAddress"), QStringList({"1|0011A0BBBBBB"}));
  QCOMPARE(status(*page, "StatusBar1"), "Get OK!");
  QCOMPARE(askedOutside(fx.sim.entriesSince(mark), kWirelessMacG), QStringList());

  mark = fx.sim.mark();
  choose(*page, "CB_Band", "IEEE802.11a");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(text(*page, "CB_FilterCtrl"), "Accept");
  QCOMPARE(qaptest::rows(*page, "LV_UerMACAddress"), QStringList({"1|00904B1A2B3C", "2|00904B1A2B3E"}));
  QCOMPARE(askedOutside(fx.sim.entriesSince(mark), kWirelessMacA), QStringList());
  QVERIFY(describeSetsInHex(fx.sim.journal()).isEmpty());
}

void TestAccessLists::bandSwitchWaitsForBothReads()
{
  // Band g's addresses come slowly, so that the slot store's walk and the
  // list's walk of them end at different times; its last slots are in use,
  // so that the list is complete only at the end of its walk.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"3.2.2.1.1.1.2": 2, "3.2.2.2.1.2.2.15": "0011A0BBBBBB", "3.2.2.2.1.2.2.16": "0011A0CCCCCC"},
                         "answerDelays": {"3.2.2.2.1.2.2": 30}})"),
           qPrintable(fx.error()));
  auto page = openList(fx, List::WirelessMac);
  QVERIFY(waitUntilSettled(*page));
  const QStringList bandA{"1|00904B1A2B3C", "2|00904B1A2B3E"};
  const QStringList bandG{"1|0011A0BBBBBB", "2|0011A0CCCCCC"};
  QCOMPARE(qaptest::rows(*page, "LV_UerMACAddress"), bandA);
  BandSwitchWatch watch(*page, {"00904B1A2B3C", "00904B1A2B3E"}, {"0011A0BBBBBB", "0011A0CCCCCC"});

  // The switch comes back only with the other band's list complete.
  choose(*page, "CB_Band", "IEEE802.11g");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(watch.rowsWhenEnabled, QList<QStringList>({bandG}));
  choose(*page, "CB_Band", "IEEE802.11a");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(watch.rowsWhenEnabled, QList<QStringList>({bandG, bandA}));
  QVERIFY(!watch.mixed);
  QCOMPARE(qaptest::rows(*page, "LV_UerMACAddress"), bandA);
}

void TestAccessLists::silentDeviceLeavesNothingToWrite()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  auto page = openList(fx, List::WirelessMac);
  QVERIFY(waitUntilSettled(*page));
  const QString silent = "The device did not answer. Nothing can be written until a read succeeds.";
  QCOMPARE(status(*page, "StatusBar1"), silent);
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  QVERIFY(!isEnabled(*page, "Bt_Del"));

  // The other band is not asked for either, and the page says why instead
  // of showing a refresh that never ends.
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"choose:CB_Band=IEEE802.11g"}), QString());
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page, "StatusBar1"), silent);
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
}

void TestAccessLists::refusedEntryWritesNothing_data()
{
  QTest::addColumn<List>("list");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("message");
  const QString length = "Error: The length is 12 in MAC Address.";
  const QString mac = "Warning: Please input a valid MAC Address.";
  const QString macTwice = "Warning: Reject: The MAC already exists ";
  const QString ip = "Warning: Please input valid IP Address.";
  const QString ipTwice = "Warning: Reject: The IP already exists ";
  QTest::newRow("MAC of 11 digits") << List::Ethernet << "0011A000112" << length;
  QTest::newRow("MAC of zeros") << List::Ethernet << "000000000000" << mac;
  // The device lists addresses in upper case; a lower-case entry is the same address.
  QTest::newRow("MAC listed, typed in lower case") << List::Ethernet << "0011a0003344" << macTwice;
  QTest::newRow("MAC listed, same case") << List::Ethernet << "0011A0001122" << macTwice;
  QTest::newRow("wireless MAC listed, lower case") << List::WirelessMac << "00904b1a2b3e" << macTwice;
  QTest::newRow("IP 0.0.0.0") << List::WirelessIp << "0.0.0.0" << ip;
  QTest::newRow("IP loopback") << List::WirelessIp << "127.0.0.1" << ip;
  QTest::newRow("IP broadcast") << List::WirelessIp << "192.168.0.255" << ip;
  QTest::newRow("IP of three parts") << List::WirelessIp << "192.168.0" << ip;
  // Addresses compare by value: leading zeros name the listed 192.168.0.12.
  QTest::newRow("IP listed, other spelling") << List::WirelessIp << "192.168.000.012" << ipTwice;
}

void TestAccessLists::refusedEntryWritesNothing()
{
  QFETCH(List, list);
  QFETCH(QString, address);
  QFETCH(QString, message);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = openList(fx, list);
  QVERIFY(waitUntilSettled(*page));

  // Switching the filter on is part of the refused Apply: it must not reach the device.
  QCOMPARE(perform(*page, {"choose:CB_FilterCtrl=Reject", "type:" + entryOf(list) + "=" + address}), QString());
  QCOMPARE(text(*page, entryOf(list)), address);
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:Bt_Apply"}), QString());

  QCOMPARE(fx.messages(), QStringList({message}));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page, "StatusBar1"), "Get OK!");
  QVERIFY(isEnabled(*page, "Bt_Apply"));
}

void TestAccessLists::fullListRefusesAddition()
{
  QStringList used;
  for (int slot = 1; slot <= kSlots; ++slot)
    used << QString(R"("%1%2": "0011A0%3")").arg(kEthernetSlot).arg(slot).arg(slot, 6, 10, QChar('0'));
  PageFixture fx;
  QVERIFY2(fx.start(QString(R"({"set": {%1}})").arg(used.join(", "))), qPrintable(fx.error()));
  auto page = openList(fx, List::Ethernet);
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(qaptest::rows(*page, "LV_UerMACAddress").size(), kSlots);

  QCOMPARE(perform(*page, {"choose:CB_FilterCtrl=Accept", "type:Ed_MacAdd=0011A0FFFFFF"}), QString());
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:Bt_Apply"}), QString());

  // No slot is overwritten, and the mode stays as it was.
  QCOMPARE(fx.messages(), QStringList({"Warning: Reject: The list is full. Delete an address first."}));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
}

void TestAccessLists::applyWithoutAddressWritesTheModeOnly_data()
{
  QTest::addColumn<List>("list");
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("written");
  // The field is disabled for "Disable" but keeps what was typed while the
  // filter was on; it is not checked.
  QTest::newRow("Disable, whatever the field holds") << List::Ethernet << "Disable" << "0011" << kEthernetMode + "=0";
  QTest::newRow("Accept, empty field") << List::Ethernet << "Accept" << "" << kEthernetMode + "=1";
  QTest::newRow("wireless IP, Reject, empty field") << List::WirelessIp << "Reject" << "" << kWirelessIpMode + "=2";
  QTest::newRow("wireless MAC band a, Disable") << List::WirelessMac << "Disable" << "" << "3.2.2.1.1.1.1=0";
}

void TestAccessLists::applyWithoutAddressWritesTheModeOnly()
{
  QFETCH(List, list);
  QFETCH(QString, mode);
  QFETCH(QString, address);
  QFETCH(QString, written);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = openList(fx, list);
  QVERIFY(waitUntilSettled(*page));

  // The address is typed while the filter is on, then the mode is chosen.
  QCOMPARE(perform(*page, {"choose:CB_FilterCtrl=Accept", "type:" + entryOf(list) + "=" + address,
                           "choose:CB_FilterCtrl=" + mode}),
           QString());
  QCOMPARE(isEnabled(*page, entryOf(list)), mode != "Disable");
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:Bt_Apply"}), QString());
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(describeSetsInHex(fx.sim.entriesSince(mark)), QStringList({written}));
  QCOMPARE(fx.sim.setsSince(mark).first().errorStatus, 0);
  QCOMPARE(status(*page, "StatusBar1"), "Set OK!");
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestAccessLists::addFillsTheFirstFreeSlot_data()
{
  QTest::addColumn<List>("list");
  QTest::addColumn<bool>("bandG");
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QStringList>("written");
  QTest::addColumn<QStringList>("rows");
  QTest::newRow("Ethernet MAC, lower case") << List::Ethernet << false << "Accept" << "00904b000001"
                                            << QStringList{kEthernetMode + "=1", kEthernetSlot + "2=00904B000001"}
                                            << QStringList{"1|0011A0001122", "2|00904B000001", "3|0011A0003344"};
  QTest::newRow("wireless MAC, band g") << List::WirelessMac << true << "Reject" << "0011A0ABCDEF"
                                        << QStringList{kWirelessMacModeG + "=2", kWirelessMacSlotG + "1=0011A0ABCDEF"}
                                        << QStringList{"1|0011A0ABCDEF"};
  QTest::newRow("wireless IP") << List::WirelessIp << false << "Accept" << "10.1.2.3"
                               << QStringList{kWirelessIpMode + "=1", kWirelessIpSlot + "2=10.1.2.3"}
                               << QStringList{"1|192.168.0.10", "2|10.1.2.3", "3|192.168.0.12"};
}

void TestAccessLists::addFillsTheFirstFreeSlot()
{
  QFETCH(List, list);
  QFETCH(bool, bandG);
  QFETCH(QString, mode);
  QFETCH(QString, address);
  QFETCH(QStringList, written);
  QFETCH(QStringList, rows);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = openList(fx, list);
  QVERIFY(waitUntilSettled(*page));
  if (bandG) {
    QCOMPARE(perform(*page, {"choose:CB_Band=IEEE802.11g"}), QString());
    QVERIFY(waitUntilSettled(*page));
  }

  QCOMPARE(perform(*page, {"choose:CB_FilterCtrl=" + mode, "type:" + entryOf(list) + "=" + address}), QString());
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:Bt_Apply"}), QString());
  // Busy until the table is read again: no second Apply, no close.
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  QVERIFY(!isEnabled(*page, "Bt_Del"));
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(describeSetsInHex(fx.sim.entriesSince(mark)), written);
  for (const JournalEntry& set : fx.sim.setsSince(mark))
    QCOMPARE(set.errorStatus, 0);
  QCOMPARE(qaptest::rows(*page, listOf(list)), rows);
  QCOMPARE(status(*page, "StatusBar1"), "Get OK!");
  // The typed address stays for the next Apply.
  QCOMPARE(text(*page, entryOf(list)), address);
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestAccessLists::deleteEmptiesTheSlot_data()
{
  QTest::addColumn<List>("list");
  QTest::addColumn<QString>("row");
  QTest::addColumn<QString>("written");
  QTest::addColumn<QStringList>("rows");
  QTest::newRow("Ethernet MAC, second row") << List::Ethernet << "2|0011A0003344" << kEthernetSlot + "3=000000000000"
                                            << QStringList{"1|0011A0001122"};
  // The remaining row is numbered from 1 again.
  QTest::newRow("wireless IP, first row") << List::WirelessIp << "1|192.168.0.10" << kWirelessIpSlot + "1=0.0.0.0"
                                          << QStringList{"1|192.168.0.12"};
  QTest::newRow("wireless MAC band a, first row") << List::WirelessMac << "1|00904B1A2B3C"
                                                  << "3.2.2.2.1.2.1.1=000000000000" << QStringList{"1|00904B1A2B3E"};
}

void TestAccessLists::deleteEmptiesTheSlot()
{
  QFETCH(List, list);
  QFETCH(QString, row);
  QFETCH(QString, written);
  QFETCH(QStringList, rows);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = openList(fx, list);
  QVERIFY(waitUntilSettled(*page));

  // Without a selection Delete does nothing.
  int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:Bt_Del"}), QString());
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);

  mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"row:" + listOf(list) + "=" + row, "click:Bt_Del"}), QString());
  QVERIFY(waitUntilSettled(*page));

  // The mode is not written by Delete.
  QCOMPARE(describeSetsInHex(fx.sim.entriesSince(mark)), QStringList({written}));
  QCOMPARE(fx.sim.setsSince(mark).first().errorStatus, 0);
  QCOMPARE(qaptest::rows(*page, listOf(list)), rows);
  QCOMPARE(status(*page, "StatusBar1"), "Get OK!");
}

void TestAccessLists::failedReadRefusesWrites_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("deletes");  // Delete is refused too
  // genErr for the last slot: the rows before it are listed, but the page
  // may not pick or empty a slot of a table it did not read to its end.
  QTest::newRow("address table") << QString(R"({"errors": {"%1" : 5}})").arg(kEthernetSlot + "16")
                                 << "General Error!" << true;
  // genErr for the mode: the page may not write a mode it never read;
  // Delete, which leaves the mode alone, still works on the table read.
  QTest::newRow("mode") << QString(R"({"errors": {"%1" : 5}})").arg(kEthernetMode) << "General Error!" << false;
}

void TestAccessLists::failedReadRefusesWrites()
{
  QFETCH(QString, scenario);
  QFETCH(QString, shown);
  QFETCH(bool, deletes);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = openList(fx, List::Ethernet);
  QVERIFY(waitUntilSettled(*page));
  QVERIFY2(status(*page, "StatusBar1").contains(shown), qPrintable(status(*page, "StatusBar1")));

  const QString refused = "The list could not be read from the device, so nothing was written. Open the page again.";
  QCOMPARE(perform(*page, {"choose:CB_FilterCtrl=Accept", "type:Ed_MacAdd=0011A0ABCDEF"}), QString());
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:Bt_Apply"}), QString());
  QCOMPARE(status(*page, "StatusBar1"), refused);
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  if (deletes) {
    QCOMPARE(perform(*page, {"row:LV_UerMACAddress=1|"}), QString());
    clearStatus(*page);
    QCOMPARE(perform(*page, {"click:Bt_Del"}), QString());
    QCOMPARE(status(*page, "StatusBar1"), refused);
    QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  }
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestAccessLists::refusedWrites_data()
{
  QTest::addColumn<QString>("refused");
  QTest::addColumn<QStringList>("written");
  QTest::addColumn<QString>("shown");
  // A refused mode: no address is written.
  QTest::newRow("mode") << kEthernetMode << QStringList{kEthernetMode + "=1"} << "Set error!";
  // A refused slot: its error text, and the page is usable again.
  QTest::newRow("slot") << kEthernetSlot + "2" << QStringList{kEthernetMode + "=1", kEthernetSlot + "2=0011A0ABCDEF"}
                        << "General Error!";
}

void TestAccessLists::refusedWrites()
{
  QFETCH(QString, refused);
  QFETCH(QStringList, written);
  QFETCH(QString, shown);
  PageFixture fx;
  QVERIFY2(fx.start(QString(R"({"writeErrors": {"%1": 5}})").arg(refused)), qPrintable(fx.error()));
  auto page = openList(fx, List::Ethernet);
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(perform(*page, {"choose:CB_FilterCtrl=Accept", "type:Ed_MacAdd=0011A0ABCDEF"}), QString());
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:Bt_Apply"}), QString());
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(describeSetsInHex(fx.sim.entriesSince(mark)), written);
  QVERIFY2(status(*page, "StatusBar1").contains(shown), qPrintable(status(*page, "StatusBar1")));
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  // Nothing was read again after the failure: the list is as it was.
  QCOMPARE(pdusOf(fx.sim.entriesSince(mark)), QStringList(written.size(), "SET"));
  QCOMPARE(qaptest::rows(*page, "LV_UerMACAddress"), QStringList({"1|0011A0001122", "2|0011A0003344"}));
}

void TestAccessLists::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  QTest::addColumn<List>("list");
  QTest::addColumn<bool>("bandG");
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QString>("mode");  // as shown
  QStringList full;
  for (int slot = 1; slot <= kSlots; ++slot)
    full << QString(R"("%1%2": "FFFFFFFFFF%3")").arg(kEthernetSlot).arg(slot).arg(slot, 2, 16, QChar('0'));
  QTest::newRow("Ethernet, Reject, every slot in use")
      << List::Ethernet << false << QString(R"({"set": {"%1": 2, %2}})").arg(kEthernetMode, full.join(", "))
      << "Reject";
  QTest::newRow("Ethernet, Accept, every slot empty")
      << List::Ethernet << false
      << QString(R"({"set": {")" + kEthernetMode + R"(": 1, ")" + kEthernetSlot + R"(1": "000000000000", ")"
                 + kEthernetSlot + R"(3": "000000000000"}})")
      << "Accept";
  QTest::newRow("wireless MAC, band a, Reject") << List::WirelessMac << false << R"({"set": {"3.2.2.1.1.1.1": 2}})"
                                                << "Reject";
  QTest::newRow("wireless MAC, band g, Accept, empty")
      << List::WirelessMac << true << QString(R"({"set": {"%1": 1}})").arg(kWirelessMacModeG) << "Accept";
  QTest::newRow("wireless IP, Reject, every slot empty")
      << List::WirelessIp << false
      << QString(R"({"set": {")" + kWirelessIpMode + R"(": 2, ")" + kWirelessIpSlot + R"(1": "0.0.0.0", ")"
                 + kWirelessIpSlot + R"(3": "0.0.0.0"}})")
      << "Reject";
  QTest::newRow("wireless IP, Disable") << List::WirelessIp << false << "" << "Disable";
}

void TestAccessLists::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(List, list);
  QFETCH(bool, bandG);
  QFETCH(QString, scenario);
  QFETCH(QString, mode);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = openList(fx, list);
  QVERIFY(waitUntilSettled(*page));
  if (bandG) {
    QCOMPARE(perform(*page, {"choose:CB_Band=IEEE802.11g"}), QString());
    QVERIFY(waitUntilSettled(*page));
  }
  QCOMPARE(text(*page, "CB_FilterCtrl"), mode);

  const auto read = fx.sim.journal();
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:Bt_Apply"}), QString());
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(status(*page, "StatusBar1"), "Set OK!");
  const auto written = fx.sim.entriesSince(mark);
  // Only the mode: no address was typed.
  QCOMPARE(setsOf(written).size(), 1);
  QCOMPARE(changedByWrites(read, written), QStringList());
}

QTEST_MAIN(TestAccessLists)
#include "tst_accesslists.moc"
