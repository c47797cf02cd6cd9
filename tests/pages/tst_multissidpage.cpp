// The Multi-SSID page against the device simulator: the list of SSIDs in
// use and what selecting one shows, the checks that refuse an entry before
// anything is written, the writes of Apply and Delete in order as the
// simulator's journal records them, tables that are short or out of order,
// reads that arrive in either order, and failed reads and writes.
#include "multissid.h"
#include "pagefixture.h"
#include "pagetexts.h"
#include "radiogroup.h"
#include "snmptools.h"

#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

using namespace qaptest;

namespace {

// The simulator's factory settings: Multi-SSID on for 11a only, VLAN tagging
// off. 11a: the primary SSID "QAP-5100a" (Open System, no encryption),
// Multi-SSID 1 "Guest-5G" (WPA-Personal), Multi-SSID 2 "Lab-5G" (Shared Key,
// key slot 2, a 26-digit key); Multi-SSID 3 to 7 off. 11g: the primary
// "QAP-5100g" (WPA2-Personal), every Multi-SSID off. AP mode of 11g "WDS with AP".
const QString kFactory = QStringLiteral("{}");

// The list at the factory settings.
const QStringList kFactoryRows{"Primary|QAP-5100a|OFF|OFF|11a", "Multi-SSID1|Guest-5G|WPA-Personal|OFF|11a",
                               "Multi-SSID2|Lab-5G|WEP|OFF|11a"};

// Steps that click a row of the list: the 11a Multi-SSIDs 1 and 2, the 11g Multi-SSID 1.
const QString kPickGuest5G = QStringLiteral("row:MulSSIDListView=Multi-SSID1|Guest-5G");
const QString kPickLab5G = QStringLiteral("row:MulSSIDListView=Multi-SSID2|Lab-5G");
const QString kPickGuestg1 = QStringLiteral("row:MulSSIDListView=Multi-SSID1|Guestg1");

const QString kApMode11g = QStringLiteral("Warning: If you enable Multi-SSID,AP Mode in IEEE802.11g will be Access Point!");
// WPA takes key slots 2 and 3; nothing changes the WEP SSIDs that use them.
const QString kKeySlotWarning = QStringLiteral(
    "Warning: WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 or 3 keeps its settings, "
    "but its key will not work: choose key 1 or 4 for it on the Multi-SSID page.");
const QString kIntervalWarning = QStringLiteral(
    "Warning: Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects other SSID settings.");
const QString kKeyInUseWarning =
    QStringLiteral("Warning: Key value is used by SSID! \nTo change Key value affects other SSID settings.");

// The writes every apply starts with at the factory settings: band states, VLAN state.
const QString kStates11a = QStringLiteral("3.4.2.1.1.1=1 3.4.2.1.1.2=0");
const QString kVlanOff = QStringLiteral("3.4.1.1.1.1=0");
// 11g leaves WDS for access point mode and takes an access point's RTS threshold.
const QString kRtsAccessPoint11g = QStringLiteral("3.1.1.9.2=256");

const QString kList = QStringLiteral("MulSSIDListView");

// The page on a simulator started with the scenario, once its reads are in;
// null when the simulator did not start (fx.error() says why) or the reads
// did not end.
// Multi-SSIDs on a WDS band make it an access point: the question is
// answered with OK unless the test queued another answer before.
std::unique_ptr<TFM_MultiForm> openRead(PageFixture& fx, const QString& scenario)
{
  fx.prompter.queueAnswers({QxPrompter::Button::Ok});
  if (!fx.start(scenario))
    return nullptr;
  auto page = fx.open<TFM_MultiForm>();
  return page->settled() ? std::move(page) : nullptr;
}

}  // namespace

class TestMultiSsidPage : public QObject {
  Q_OBJECT

private slots:
  void opensWithRowsListed();
  void selectionShowsTheSsid_data();
  void selectionShowsTheSsid();
  void bothBandsOffDisablesEditing();
  void keyShownByTypeAndLength_data();
  void keyShownByTypeAndLength();
  void applyWritesInOrder_data();
  void applyWritesInOrder();
  void forcingAccessPointModeAsks_data();
  void forcingAccessPointModeAsks();
  void securityAsTheDeviceHoldsIt_data();
  void securityAsTheDeviceHoldsIt();
  void refusedEntryWritesNothing_data();
  void refusedEntryWritesNothing();
  void deleteSwitchesOffTheListedSsid();
  void deleteActsOnTheIndexChosen_data();
  void deleteActsOnTheIndexChosen();
  void refreshShowsWhatTheDeviceHolds();
  void switchingTheSsidAsksBeforeEditsAreLost_data();
  void switchingTheSsidAsksBeforeEditsAreLost();
  void rowsAreFoundByIndex_data();
  void rowsAreFoundByIndex();
  void readsArriveInEitherOrder_data();
  void readsArriveInEitherOrder();
  void failedReadKeepsWritingDisabled_data();
  void failedReadKeepsWritingDisabled();
  void failedWriteStopsTheWritesAfterIt_data();
  void failedWriteStopsTheWritesAfterIt();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestMultiSsidPage::opensWithRowsListed()
{
  PageFixture fx;
  auto page = openRead(fx, kFactory);
  QVERIFY2(page, qPrintable(fx.error()));

  QCOMPARE(page->windowTitle(), "Advanced \\ Multi-SSID");
  QCOMPARE(rows(*page, kList), kFactoryRows);
  QCOMPARE(texts(*page, {"IfEnabMuSSID", "CHK_VLanState", "BandComboBox", "MSSIDIdxCombo", "SSIDEdit"}),
           QStringList({"checked", "unchecked", "IEEE 802.11a", "Primary SSID", "QAP-5100a"}));
  QCOMPARE(page->findChild<QxRadioGroup*>("RadioGroup1")->currentText(), "11a");
  QCOMPARE(status(*page, "MuStatusBar"), "Get OK!");
  // Band 11a only: the band is not chosen here; the primary SSID is shown, not edited.
  QVERIFY(!isEnabled(*page, "BandComboBox"));
  QVERIFY(!isEnabled(*page, "SSIDEdit"));
  QVERIFY(isEnabled(*page, "SaveButton"));
  QVERIFY(!isEnabled(*page, "DelButton"));
  QCOMPARE(unnamedFields(*page).join(' '), QString());
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestMultiSsidPage::selectionShowsTheSsid_data()
{
  QTest::addColumn<QString>("scenario");
  // The row listed, and clicked.
  QTest::addColumn<QString>("listed");
  QTest::addColumn<QString>("security");
  QTest::addColumn<QString>("securityList");
  QTest::addColumn<QString>("group");

  QTest::newRow("Multi-SSID, Shared Key with encryption")
      << kFactory << "Multi-SSID2|Lab-5G|WEP|OFF|11a" << "Shared Key" << "SecurityComboTmp" << "Grp_KeySet";
  QTest::newRow("Multi-SSID, Shared Key without encryption")
      << R"({"set": {"3.4.3.1.5.1.3": 0}})" << "Multi-SSID2|Lab-5G|OFF|OFF|11a" << "None"
      << "SecurityComboTmp" << "Grp_KeySet";
  QTest::newRow("Multi-SSID, WPA-Personal")
      << kFactory << "Multi-SSID1|Guest-5G|WPA-Personal|OFF|11a" << "WPA-Personal"
      << "SecurityComboTmp" << "Grp_PSKSet";
  // Enterprise methods may be chosen while the band's primary SSID uses RADIUS.
  QTest::newRow("primary WPA2-Enterprise: the full list")
      << R"({"set": {"2.1.1.1.8.1": 6, "2.1.1.1.9.1": 1}})" << "Multi-SSID1|Guest-5G|WPA-Personal|OFF|11a"
      << "WPA-Personal" << "SecurityCombo" << "Grp_PSKSet";
  QTest::newRow("primary 802.1x with encryption")
      << R"({"set": {"2.1.1.1.8.1": 10, "2.1.1.1.9.1": 1}})" << "Primary|QAP-5100a|802.1x|OFF|11a"
      << "802.1x" << "SecurityCombo" << "Grp_8021xSet";
  QTest::newRow("primary 802.1x without encryption")
      << R"({"set": {"2.1.1.1.8.1": 10, "2.1.1.1.9.1": 0}})" << "Primary|QAP-5100a|802.1x|OFF|11a"
      << "802.1x" << "SecurityCombo" << "Grp_8021xSet";
  QTest::newRow("primary Open System / Shared Key")
      << R"({"set": {"2.1.1.1.8.1": 3, "2.1.1.1.9.1": 1}})" << "Primary|QAP-5100a|WEP|OFF|11a"
      << "Both" << "SecurityComboTmp" << "Grp_KeySet";
  QTest::newRow("VLAN tags shown while tagging is on")
      << R"({"set": {"3.4.1.1.1.1": 1}})" << "Multi-SSID2|Lab-5G|WEP|13|11a" << "Shared Key"
      << "SecurityComboTmp" << "Grp_KeySet";
}

void TestMultiSsidPage::selectionShowsTheSsid()
{
  QFETCH(QString, scenario);
  QFETCH(QString, listed);
  QFETCH(QString, security);
  QFETCH(QString, securityList);
  QFETCH(QString, group);
  PageFixture fx;
  auto page = openRead(fx, scenario);
  QVERIFY2(page, qPrintable(fx.error()));

  QVERIFY(rows(*page, kList).contains(listed));
  QVERIFY(clickRow(*page, kList, listed));
  QCOMPARE(text(*page, securityList), security);
  const QString otherList = securityList == "SecurityCombo" ? "SecurityComboTmp" : "SecurityCombo";
  QVERIFY(isShown(*page, securityList));
  QVERIFY(!isShown(*page, otherList));
  for (const QString name : {"Grp_KeySet", "Grp_PSKSet", "Grp_EAPSet", "Grp_8021xSet"})
    QCOMPARE(isShown(*page, name), name == group);
  const bool primary = listed.startsWith("Primary");
  QCOMPARE(isEnabled(*page, "DelButton"), !primary);
  QCOMPARE(isEnabled(*page, "SSIDEdit"), !primary);
  QCOMPARE(unnamedFields(*page).join(' '), QString());
}

void TestMultiSsidPage::bothBandsOffDisablesEditing()
{
  PageFixture fx;
  auto page = openRead(fx, R"({"set": {"3.4.2.1.1.1": 0, "3.4.2.1.1.2": 0}})");
  QVERIFY2(page, qPrintable(fx.error()));

  QCOMPARE(text(*page, "IfEnabMuSSID"), "unchecked");
  QCOMPARE(page->findChild<QxRadioGroup*>("RadioGroup1")->currentText(), "Both");
  QCOMPARE(rows(*page, kList), QStringList());
  for (const QString name : {"RadioGroup1", "BandComboBox", "MSSIDIdxCombo", "SSIDEdit", "SecurityComboTmp", "TypeCombo",
                             "KeyValEdit", "MulSSIDListView", "CB_MultBroad", "DelButton"})
    QVERIFY2(!isEnabled(*page, name), qPrintable(name));

  // Switching Multi-SSID on for both bands lists both bands' SSIDs in use.
  click(*page, "IfEnabMuSSID");
  QCOMPARE(rows(*page, kList), kFactoryRows + QStringList{"Primary|QAP-5100g|WPA2-Personal|OFF|11g"});
  QVERIFY(isEnabled(*page, "BandComboBox"));
  // 11g runs as "WDS with AP": Multi-SSID makes it an access point.
  QCOMPARE(fx.messages(), QStringList({"Warning: If you enable Multi-SSID,AP Mode will be Access Point!"}));
}

void TestMultiSsidPage::keyShownByTypeAndLength_data()
{
  QTest::addColumn<QString>("keyType");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("size");
  QTest::addColumn<QStringList>("keySlots");

  // Guest-5G on WPA-Personal takes slots 2 and 3 of the band.
  const QStringList besideWpa{"First", "Fourth"};
  QTest::newRow("hex, 26 digits") << "2" << "1234567890abcdef1234567890" << "1234567890abcdef1234567890" << "128 Bits"
                                  << besideWpa;
  QTest::newRow("hex, 13 digits") << "2" << "1234567890abc" << "1234567890abc" << "64 Bits" << besideWpa;
  QTest::newRow("ASCII, 10 digits") << "1" << "3132333435" << "12345" << "64 Bits" << besideWpa;
  QTest::newRow("ASCII, odd: last digit dropped") << "1" << "414243444" << "ABCD" << "64 Bits" << besideWpa;
  // Not hex digits: shown as read, never as characters the key does not have.
  QTest::newRow("ASCII, asterisks") << "1" << "**********" << "**********" << "64 Bits" << besideWpa;
}

void TestMultiSsidPage::keyShownByTypeAndLength()
{
  QFETCH(QString, keyType);
  QFETCH(QString, stored);
  QFETCH(QString, shown);
  QFETCH(QString, size);
  QFETCH(QStringList, keySlots);
  PageFixture fx;
  auto page = openRead(fx, QStringLiteral(R"({"set": {"3.4.3.1.11.1.3": %1, "3.4.3.1.7.1.3": "%2"}})").arg(keyType, stored));
  QVERIFY2(page, qPrintable(fx.error()));

  QVERIFY(clickRow(*page, kList, "Multi-SSID2|Lab-5G|WEP|OFF|11a"));
  QCOMPARE(text(*page, "TypeCombo"), keyType == "1" ? "ASCII" : "HEX");
  QCOMPARE(text(*page, "KeyValEdit"), shown);
  QCOMPARE(text(*page, "SizeCombo"), size);
  QCOMPARE(items(*page, "CB_IdxTmp"), keySlots);
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestMultiSsidPage::applyWritesInOrder_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<QStringList>("sets");
  QTest::addColumn<QStringList>("messages");

  QTest::newRow("Multi-SSID off: the states alone")
      << kFactory << QStringList{"click:IfEnabMuSSID"}
      << QStringList{"3.4.2.1.1.1=0 3.4.2.1.1.2=0", kVlanOff} << QStringList{};
  // The primary SSID's row carries its VLAN tag and nothing else; tagging
  // goes with Multi-SSID on both bands.
  QTest::newRow("primary with VLAN tagging: its tag alone")
      << R"({"set": {"3.4.1.1.1.1": 1}})" << QStringList{"type:GroupIDEdit=5"}
      << QStringList{"3.4.2.1.1.1=1 3.4.2.1.1.2=1", "3.4.1.1.1.1=1", "3.4.3.1.8.1.1=5", "2.1.1.1.7.1=1 2.1.1.1.7.2=1", kRtsAccessPoint11g}
      << QStringList{"Warning: If you enable Multi-SSID,AP Mode will be Access Point!"};
  // A Multi-SSID's tag goes with the rest of its row.
  QTest::newRow("Multi-SSID with VLAN tagging: its tag with its row")
      << R"({"set": {"3.4.1.1.1.1": 1}})" << QStringList{kPickLab5G, "type:GroupIDEdit=7"}
      << QStringList{"3.4.2.1.1.1=1 3.4.2.1.1.2=1", "3.4.1.1.1.1=1",
                     "3.4.3.1.2.1.3=1 3.4.3.1.3.1.3=Lab-5G 3.4.3.1.4.1.3=2 3.4.3.1.5.1.3=1 3.4.3.1.6.1.3=1 "
                     "3.4.3.1.7.1.3=1234567890abcdef1234567890 3.4.3.1.8.1.3=7 3.4.3.1.11.1.3=2 3.4.3.1.12.1.3=1",
                     "2.1.1.1.7.1=1 2.1.1.1.7.2=1", kRtsAccessPoint11g}
      << QStringList{"Warning: If you enable Multi-SSID,AP Mode will be Access Point!"};
  QTest::newRow("primary without VLAN tagging: no row")
      << kFactory << QStringList{} << QStringList{kStates11a, kVlanOff, "2.1.1.1.7.1=1"} << QStringList{};
  // A typed ASCII key goes as hex digits with key type ASCII; WPA keeps
  // slots 2 and 3, so the SSID moves to slot 1.
  QTest::newRow("WEP, ASCII key typed")
      << kFactory
      << QStringList{kPickLab5G, "choose:TypeCombo=ASCII", "choose:SizeCombo=64 Bits", "type:KeyValEdit=abcde"}
      << QStringList{kStates11a, kVlanOff,
                     "3.4.3.1.2.1.3=1 3.4.3.1.3.1.3=Lab-5G 3.4.3.1.4.1.3=2 3.4.3.1.5.1.3=1 3.4.3.1.6.1.3=1 "
                     "3.4.3.1.7.1.3=6162636465 3.4.3.1.11.1.3=1 3.4.3.1.12.1.3=1",
                     "2.1.1.1.7.1=1"}
      << QStringList{};
  QTest::newRow("WEP, key shown as asterisks: its slot alone")
      << R"({"set": {"3.4.3.1.7.1.3": "**************************"}})" << QStringList{kPickLab5G}
      << QStringList{kStates11a, kVlanOff,
                     "3.4.3.1.2.1.3=1 3.4.3.1.3.1.3=Lab-5G 3.4.3.1.4.1.3=2 3.4.3.1.5.1.3=1 3.4.3.1.6.1.3=1 "
                     "3.4.3.1.12.1.3=1",
                     "2.1.1.1.7.1=1"}
      << QStringList{};
  // Another WEP SSID of the band on the same slot is told about.
  QTest::newRow("WEP, key slot shared")
      << R"({"set": {"3.4.3.1.6.1.3": 1, "3.4.3.1.2.1.4": 1, "3.4.3.1.4.1.4": 1, "3.4.3.1.5.1.4": 1}})"
      << QStringList{kPickLab5G}
      << QStringList{kStates11a, kVlanOff,
                     "3.4.3.1.2.1.3=1 3.4.3.1.3.1.3=Lab-5G 3.4.3.1.4.1.3=2 3.4.3.1.5.1.3=1 3.4.3.1.6.1.3=1 "
                     "3.4.3.1.7.1.3=1234567890abcdef1234567890 3.4.3.1.11.1.3=2 3.4.3.1.12.1.3=1",
                     "2.1.1.1.7.1=1"}
      << QStringList{kKeyInUseWarning};
  // A Multi-SSID switched on by Apply, on WPA-Personal with a new interval:
  // Guest-5G shares the interval, Lab-5G's WEP key in slot 2 loses its slot.
  QTest::newRow("WPA-Personal on 11a, new interval")
      << kFactory
      << QStringList{"choose:MSSIDIdxCombo=Multi-SSID 3", "type:SSIDEdit=Cafe", "choose:SecurityComboTmp=WPA-Personal",
                     "type:Ed_PSKGrpKey_a=3600", "type:Ed_PassPhrase=12345678"}
      << QStringList{kStates11a, kVlanOff, "2.1.1.1.14.1=3600",
                     "3.4.3.1.2.1.4=1 3.4.3.1.3.1.4=Cafe 3.4.3.1.4.1.4=5 3.4.3.1.5.1.4=1 3.4.3.1.9.1.4=1 "
                     "3.4.3.1.10.1.4=12345678 3.4.3.1.12.1.4=0",
                     "2.1.1.1.7.1=1"}
      << QStringList{kIntervalWarning, kKeySlotWarning};
  // Band 11g alone: its interval, its AP mode, no RADIUS.
  QTest::newRow("WPA-Personal on 11g only")
      << R"({"set": {"3.4.2.1.1.1": 0, "3.4.2.1.1.2": 1, "3.4.3.1.2.2.2": 1}})"
      << QStringList{kPickGuestg1, "choose:SecurityComboTmp=WPA-Personal",
                     "type:Ed_PassPhrase=" + QString(63, 'p')}
      << QStringList{"3.4.2.1.1.1=0 3.4.2.1.1.2=1", kVlanOff, "2.1.1.1.14.2=1800",
                     "3.4.3.1.2.2.2=1 3.4.3.1.3.2.2=Guestg1 3.4.3.1.4.2.2=5 3.4.3.1.5.2.2=1 3.4.3.1.9.2.2=1 "
                     "3.4.3.1.10.2.2=" + QString(63, 'p') + " 3.4.3.1.12.2.2=0",
                     "2.1.1.1.7.2=1", kRtsAccessPoint11g}
      << QStringList{kApMode11g};
  QTest::newRow("WPA2-Enterprise: RADIUS as read")
      << R"({"set": {"2.1.1.1.8.1": 6, "2.1.1.1.9.1": 1, "2.1.4.0": "10.0.0.5", "2.1.6.0": "s3cret"}})"
      << QStringList{kPickGuest5G, "choose:SecurityCombo=WPA2-Enterprise"}
      << QStringList{kStates11a, kVlanOff, "2.1.1.1.14.1=1800", "2.1.4.0=10.0.0.5 2.1.5.0=1812 2.1.6.0=s3cret",
                     "3.4.3.1.2.1.2=1 3.4.3.1.3.1.2=Guest-5G 3.4.3.1.4.1.2=6 3.4.3.1.5.1.2=1 3.4.3.1.9.1.2=2 "
                     "3.4.3.1.12.1.2=0",
                     "2.1.1.1.7.1=1"}
      << QStringList{kKeySlotWarning};
  // The same text on the other band, or on a row switched off, is no duplicate.
  QTest::newRow("SSID of the other band's primary")
      << kFactory << QStringList{kPickLab5G, "type:SSIDEdit=QAP-5100g"}
      << QStringList{kStates11a, kVlanOff,
                     "3.4.3.1.2.1.3=1 3.4.3.1.3.1.3=QAP-5100g 3.4.3.1.4.1.3=2 3.4.3.1.5.1.3=1 3.4.3.1.6.1.3=1 "
                     "3.4.3.1.7.1.3=1234567890abcdef1234567890 3.4.3.1.11.1.3=2 3.4.3.1.12.1.3=1",
                     "2.1.1.1.7.1=1"}
      << QStringList{};
  QTest::newRow("SSID of a row switched off, security None")
      << kFactory << QStringList{kPickLab5G, "type:SSIDEdit=SSIDa3", "choose:SecurityComboTmp=None"}
      << QStringList{kStates11a, kVlanOff,
                     "3.4.3.1.2.1.3=1 3.4.3.1.3.1.3=SSIDa3 3.4.3.1.4.1.3=1 3.4.3.1.5.1.3=0 3.4.3.1.12.1.3=1",
                     "2.1.1.1.7.1=1"}
      << QStringList{};
  // The band chosen by the states is the one whose primary row is shown and written.
  QTest::newRow("11g only, its primary without VLAN tagging")
      << R"({"set": {"3.4.2.1.1.1": 0, "3.4.2.1.1.2": 1}})" << QStringList{}
      << QStringList{"3.4.2.1.1.1=0 3.4.2.1.1.2=1", kVlanOff, "2.1.1.1.7.2=1", kRtsAccessPoint11g} << QStringList{kApMode11g};
  QTest::newRow("band moved to 11g")
      << kFactory << QStringList{"radio:RadioGroup1=11g"}
      << QStringList{"3.4.2.1.1.1=0 3.4.2.1.1.2=1", kVlanOff, "2.1.1.1.7.2=1", kRtsAccessPoint11g} << QStringList{kApMode11g};
}

void TestMultiSsidPage::applyWritesInOrder()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, actions);
  QFETCH(QStringList, sets);
  QFETCH(QStringList, messages);
  PageFixture fx;
  auto page = openRead(fx, scenario);
  QVERIFY2(page, qPrintable(fx.error()));

  QCOMPARE(perform(*page, actions), QString());
  const int mark = fx.sim.mark();
  click(*page, "SaveButton");
  QVERIFY(waitUntilSettled(*page));

  const auto written = fx.sim.setsSince(mark);
  QCOMPARE(describeSets(written), sets);
  for (const auto& set : written)
    QCOMPARE(set.errorStatus, 0);
  QCOMPARE(fx.messages(), messages);
  // The row written is read again.
  const bool rowWritten = sets.join(' ').contains("3.4.3.1.");
  QCOMPARE(status(*page, "MuStatusBar"), rowWritten ? "Get OK!" : "Multi-SSID set success!");
}

void TestMultiSsidPage::forcingAccessPointModeAsks_data()
{
  // 11g is a WDS bridge; the scenario's band states put Multi-SSIDs on it.
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QStringList>("sets");
  const QString g11Only = R"({"set": {"3.4.2.1.1.1": 0, "3.4.2.1.1.2": 1}})";
  const QString both = "Warning: If you enable Multi-SSID,AP Mode will be Access Point!";
  const int ok = int(QxPrompter::Button::Ok);
  const int cancel = int(QxPrompter::Button::Cancel);

  QTest::newRow("read with 11g on, OK: access point, its RTS threshold")
      << g11Only << QStringList{} << ok << kApMode11g
      << QStringList{"3.4.2.1.1.1=0 3.4.2.1.1.2=1", kVlanOff, "2.1.1.1.7.2=1", kRtsAccessPoint11g};
  // Cancel keeps the mode: the band does not carry Multi-SSIDs.
  QTest::newRow("read with 11g on, Cancel: Multi-SSID off")
      << g11Only << QStringList{} << cancel << kApMode11g << QStringList{"3.4.2.1.1.1=0 3.4.2.1.1.2=0", kVlanOff};
  QTest::newRow("both bands chosen, Cancel: 11a alone")
      << kFactory << QStringList{"radio:RadioGroup1=Both"} << cancel << both
      << QStringList{kStates11a, kVlanOff, "2.1.1.1.7.1=1"};
  QTest::newRow("VLAN tagging chosen, Cancel: tagging off, 11a alone")
      << kFactory << QStringList{"click:CHK_VLanState"} << cancel << both
      << QStringList{kStates11a, kVlanOff, "2.1.1.1.7.1=1"};
}

void TestMultiSsidPage::forcingAccessPointModeAsks()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, actions);
  QFETCH(int, answer);
  QFETCH(QString, question);
  QFETCH(QStringList, sets);
  PageFixture fx;
  fx.prompter.queueAnswers({QxPrompter::Button(answer)});
  auto page = openRead(fx, scenario);
  QVERIFY2(page, qPrintable(fx.error()));
  QCOMPARE(perform(*page, actions), QString());

  // A question with OK and Cancel, asked once.
  QCOMPARE(fx.messages(), QStringList({question}));
  QCOMPARE(fx.prompter.shown.last().buttons, QxPrompter::Buttons::OkCancel);
  const int mark = fx.sim.mark();
  click(*page, "SaveButton");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), sets);
  QCOMPARE(fx.messages(), QStringList({question}));
}

void TestMultiSsidPage::securityAsTheDeviceHoldsIt_data()
{
  // Multi-SSID 1 of 11a ("Guest-5G") with the security of the scenario; the
  // primary SSID is on Open System, so the page offers the restricted list.
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QString>("shown");
  // Empty: the page can edit the method; else the status text that says it cannot.
  QTest::addColumn<QString>("kept");
  QTest::addColumn<QString>("row");

  const QString onlyItsSsid = "3.4.3.1.2.1.2=1 3.4.3.1.3.1.2=Guest-5G 3.4.3.1.12.1.2=0";
  const auto kept = [](const QString& method) {
    return QStringLiteral("This page cannot change the security \"%1\" of this SSID: Apply keeps it.").arg(method);
  };
  QTest::newRow("Open System / Shared Key")
      << R"({"set": {"3.4.3.1.4.1.2": 3}})" << "Open System / Shared Key" << kept("Open System / Shared Key")
      << onlyItsSsid;
  QTest::newRow("802.1x") << R"({"set": {"3.4.3.1.4.1.2": 10}})" << "802.1x" << kept("802.1x") << onlyItsSsid;
  // The restricted list offers no Enterprise method: the one the device
  // holds is shown, and kept.
  QTest::newRow("WPA2-Enterprise beside an Open System primary")
      << R"({"set": {"3.4.3.1.4.1.2": 6}})" << "WPA2-Enterprise" << kept("WPA2-Enterprise") << onlyItsSsid;
  // Encryption off shows "None"; the method the device keeps with it stays.
  QTest::newRow("None, WPA-Personal kept without encryption")
      << R"({"set": {"3.4.3.1.5.1.2": 0}})" << "None" << ""
      << "3.4.3.1.2.1.2=1 3.4.3.1.3.1.2=Guest-5G 3.4.3.1.4.1.2=5 3.4.3.1.5.1.2=0 3.4.3.1.12.1.2=0";
}

void TestMultiSsidPage::securityAsTheDeviceHoldsIt()
{
  QFETCH(QString, scenario);
  QFETCH(QString, shown);
  QFETCH(QString, kept);
  QFETCH(QString, row);
  PageFixture fx;
  auto page = openRead(fx, scenario);
  QVERIFY2(page, qPrintable(fx.error()));

  QCOMPARE(perform(*page, {kPickGuest5G}), QString());
  QCOMPARE(text(*page, "SecurityComboTmp"), shown);
  if (!kept.isEmpty()) {
    QCOMPARE(status(*page, "MuStatusBar"), kept);
    // Its settings are not edited here.
    QVERIFY(!isEnabled(*page, "Ed_PassPhrase"));
    QVERIFY(!isEnabled(*page, "KeyValEdit"));
  }

  const int mark = fx.sim.mark();
  click(*page, "SaveButton");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(fx.messages(), QStringList());
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({kStates11a, kVlanOff, row, "2.1.1.1.7.1=1"}));
  // The row reads back as the device held it.
  QCOMPARE(text(*page, "SecurityComboTmp"), shown);
}

void TestMultiSsidPage::refusedEntryWritesNothing_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("focus");

  QTest::newRow("SSID empty") << kFactory << QStringList{kPickGuest5G, "type:SSIDEdit="}
                              << "Warning: Please input SSID!" << "SSIDEdit";
  QTest::newRow("SSID beginning with a blank") << kFactory << QStringList{kPickGuest5G, "type:SSIDEdit= Guest"}
                                               << "Warning: The first character can't be blank!" << "SSIDEdit";
  QTest::newRow("SSID of the band's primary")
      << kFactory << QStringList{kPickGuest5G, "type:SSIDEdit=QAP-5100a"}
      << "Warning: The 11a Multi-SSID 1's SSID is same as Primary SSID" << "SSIDEdit";
  QTest::newRow("SSID of another Multi-SSID")
      << kFactory << QStringList{kPickGuest5G, "type:SSIDEdit=Lab-5G"}
      << "Warning: The 11a Multi-SSID 1's SSID is same as Multi-SSID 2" << "SSIDEdit";
  QTest::newRow("pass phrase of 7") << kFactory << QStringList{kPickGuest5G, "type:Ed_PassPhrase=1234567"}
                                    << "Error: The length of PassPhrase is between 8 and 63." << "Ed_PassPhrase";
  QTest::newRow("group key interval 299") << kFactory << QStringList{kPickGuest5G, "type:Ed_PSKGrpKey_a=299"}
                                          << "Warning: Please input a number between 300 and 9999999."
                                          << "Ed_PSKGrpKey_a";
  QTest::newRow("hex key of 9 digits")
      << kFactory << QStringList{kPickLab5G, "choose:SizeCombo=64 Bits", "type:KeyValEdit=123456789"}
      << "Warning: The Length of key value must be 10!" << "KeyValEdit";
  QTest::newRow("ASCII key of 3 for 152 bits")
      << kFactory
      << QStringList{kPickLab5G, "choose:TypeCombo=ASCII", "choose:SizeCombo=152 Bits", "type:KeyValEdit=abc"}
      << "Warning: The Lengh of key value must be 16!" << "KeyValEdit";
  QTest::newRow("key not hex")
      << kFactory << QStringList{kPickLab5G, "choose:SizeCombo=64 Bits", "type:KeyValEdit=12345678zz"}
      << "QAP-5100: Please input  Hexadecimal digits!" << "KeyValEdit";
  QTest::newRow("VLAN ID empty") << R"({"set": {"3.4.1.1.1.1": 1}})" << QStringList{"type:GroupIDEdit="}
                                 << "Warning: Please input VLAN ID!" << "GroupIDEdit";
  QTest::newRow("VLAN ID beyond 4094") << R"({"set": {"3.4.1.1.1.1": 1}})" << QStringList{"type:GroupIDEdit=4095"}
                                      << "Warning: (QxCommon) Please enter a number between 1 and 4094!"
                                      << "GroupIDEdit";
  QTest::newRow("RADIUS server unset")
      << R"({"set": {"2.1.1.1.8.1": 6, "2.1.1.1.9.1": 1}})"
      << QStringList{kPickGuest5G, "choose:SecurityCombo=WPA-Enterprise"}
      // The server is shown, not edited, on this page: the focus stays, and
      // the message says where it is changed.
      << "Error: The Radius server's IP is illegal.\nThe RADIUS server and the Group Key Update Interval are changed "
         "in Basic > Wireless."
      << "SaveButton";
}

void TestMultiSsidPage::refusedEntryWritesNothing()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, actions);
  QFETCH(QString, message);
  QFETCH(QString, focus);
  PageFixture fx;
  auto page = openRead(fx, scenario);
  QVERIFY2(page, qPrintable(fx.error()));
  fx.prompter.clear();

  QCOMPARE(perform(*page, actions), QString());
  const int mark = fx.sim.mark();
  click(*page, "SaveButton");

  QCOMPARE(fx.messages(), QStringList({message}));
  // Nothing at all reaches the device: not even the band states.
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  const QWidget* focused = page->focusWidget();
  QCOMPARE(focused ? focused->objectName() : QString(), focus);
}

void TestMultiSsidPage::deleteSwitchesOffTheListedSsid()
{
  PageFixture fx;
  auto page = openRead(fx, kFactory);
  QVERIFY2(page, qPrintable(fx.error()));

  QVERIFY(clickRow(*page, kList, "Multi-SSID2|Lab-5G|WEP|OFF|11a"));
  QVERIFY(isEnabled(*page, "DelButton"));
  const int mark = fx.sim.mark();
  click(*page, "DelButton");
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"3.4.3.1.2.1.3=0"}));
  QCOMPARE(rows(*page, kList), kFactoryRows.mid(0, 2));
  QCOMPARE(status(*page, "MuStatusBar"), "Get OK!");
  QVERIFY(!isEnabled(*page, "DelButton"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestMultiSsidPage::deleteActsOnTheIndexChosen_data()
{
  QTest::addColumn<QString>("index");
  QTest::addColumn<QStringList>("sets");
  QTest::addColumn<QStringList>("listed");
  QTest::newRow("Multi-SSID 2") << "Multi-SSID 2" << QStringList{"3.4.3.1.2.1.3=0"} << kFactoryRows.mid(0, 2);
  QTest::newRow("Multi-SSID 1") << "Multi-SSID 1" << QStringList{"3.4.3.1.2.1.2=0"}
                                << QStringList{kFactoryRows[0], kFactoryRows[2]};
  // Neither the primary SSID nor one that is off can be deleted.
  QTest::newRow("primary") << "Primary SSID" << QStringList() << kFactoryRows;
  QTest::newRow("not in use") << "Multi-SSID 4" << QStringList() << kFactoryRows;
}

void TestMultiSsidPage::deleteActsOnTheIndexChosen()
{
  QFETCH(QString, index);
  QFETCH(QStringList, sets);
  QFETCH(QStringList, listed);
  PageFixture fx;
  auto page = openRead(fx, kFactory);
  QVERIFY2(page, qPrintable(fx.error()));

  // Another SSID chosen in the list first: the index chosen afterwards wins.
  QVERIFY(clickRow(*page, kList, "Multi-SSID1|Guest-5G"));
  QCOMPARE(perform(*page, {"choose:MSSIDIdxCombo=" + index}), QString());
  QCOMPARE(isEnabled(*page, "DelButton"), !sets.isEmpty());
  const int mark = fx.sim.mark();
  if (!sets.isEmpty()) {
    click(*page, "DelButton");
    QVERIFY(waitUntilSettled(*page));
  }
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), sets);
  QCOMPARE(rows(*page, kList), listed);
}

void TestMultiSsidPage::refreshShowsWhatTheDeviceHolds()
{
  PageFixture fx;
  auto page = openRead(fx, kFactory);
  QVERIFY2(page, qPrintable(fx.error()));
  QCOMPARE(rows(*page, kList), kFactoryRows);

  // Another station renames Multi-SSID 1 and switches Multi-SSID 2 off.
  const ToolResult changed =
      setOn(fx.sim, {deviceOid("3.4.3.1.3.1.2"), "s", "Cafe-5G", deviceOid("3.4.3.1.2.1.3"), "i", "0"});
  QCOMPARE(changed.exitCode, 0);
  QCOMPARE(rows(*page, kList), kFactoryRows);

  const int mark = fx.sim.mark();
  click(*page, "Bt_Refresh");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(rows(*page, kList), QStringList({kFactoryRows[0], "Multi-SSID1|Cafe-5G|WPA-Personal|OFF|11a"}));
  QVERIFY(!fx.sim.entriesSince(mark).isEmpty());
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList());
  QCOMPARE(status(*page, "MuStatusBar"), "Get OK!");
}

void TestMultiSsidPage::switchingTheSsidAsksBeforeEditsAreLost_data()
{
  QTest::addColumn<QString>("step");  // the person chooses another SSID
  QTest::addColumn<bool>("agree");
  for (const char* step : {"choose:MSSIDIdxCombo=Multi-SSID 2", "row:MulSSIDListView=Multi-SSID2|Lab-5G"}) {
    QTest::addRow("%s, OK", step) << step << true;
    QTest::addRow("%s, Cancel", step) << step << false;
  }
}

void TestMultiSsidPage::switchingTheSsidAsksBeforeEditsAreLost()
{
  QFETCH(QString, step);
  QFETCH(bool, agree);
  PageFixture fx;
  QVERIFY2(fx.start(kFactory), qPrintable(fx.error()));
  auto page = fx.open<TFM_MultiForm>();
  QCOMPARE(perform(*page, {kPickGuest5G, "type:SSIDEdit=Edited"}), QString());
  QVERIFY(page->hasUnappliedEdits());

  fx.prompter.queueAnswers({agree ? QxPrompter::Button::Ok : QxPrompter::Button::Cancel});
  QCOMPARE(perform(*page, {step}), QString());
  QCOMPARE(fx.messages(), QStringList({"Warning: " + qap::texts::DiscardEdits}));
  if (!agree) {
    // The SSID edited stays, in the lists and the fields.
    QCOMPARE(text(*page, "MSSIDIdxCombo"), "Multi-SSID 1");
    QCOMPARE(text(*page, "SSIDEdit"), "Edited");
    QCOMPARE(page->findChild<QTreeWidget*>(kList)->currentItem()->text(1), "Guest-5G");
    QVERIFY(page->hasUnappliedEdits());
    return;
  }
  QCOMPARE(text(*page, "MSSIDIdxCombo"), "Multi-SSID 2");
  QCOMPARE(text(*page, "SSIDEdit"), "Lab-5G");
  QVERIFY(!page->hasUnappliedEdits());
  // Switching back has nothing left to lose.
  QCOMPARE(perform(*page, {kPickGuest5G}), QString());
  QCOMPARE(fx.messages().size(), 1);
  QCOMPARE(text(*page, "SSIDEdit"), "Guest-5G");
}

void TestMultiSsidPage::rowsAreFoundByIndex_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("listed");
  QTest::addColumn<QString>("missing");
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<QString>("rowSet");

  QTest::newRow("a row missing")
      << R"({"removeRows": {"3.4.3.1": ["1.2"]}})"
      << QStringList{"Primary|QAP-5100a|OFF|OFF|11a", "Multi-SSID2|Lab-5G|WEP|OFF|11a"}
      << "Multi-SSID 1"
      << QStringList{kPickLab5G, "type:SSIDEdit=Lab"}
      // Without Guest-5G no WPA takes slot 2: Lab-5G keeps it.
      << "3.4.3.1.2.1.3=1 3.4.3.1.3.1.3=Lab 3.4.3.1.4.1.3=2 3.4.3.1.5.1.3=1 3.4.3.1.6.1.3=2 "
         "3.4.3.1.7.1.3=1234567890abcdef1234567890 3.4.3.1.11.1.3=2 3.4.3.1.12.1.3=1";
  // Band g's rows come first: the walk ends where it would go back, so the
  // page has band g's rows alone and must not take them for band a's.
  QTest::newRow("band g first")
      << R"({"rowOrder": {"3.4.3.1": ["2.1", "2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.8"]},
            "set": {"3.4.2.1.1.2": 1, "3.4.3.1.2.2.2": 1}})"
      << QStringList{"Primary|QAP-5100g|WPA2-Personal|OFF|11g", "Multi-SSID1|Guestg1|OFF|OFF|11g"}
      << "Primary SSID"
      << QStringList{kPickGuestg1, "type:SSIDEdit=Guest"}
      << "3.4.3.1.2.2.2=1 3.4.3.1.3.2.2=Guest 3.4.3.1.4.2.2=1 3.4.3.1.5.2.2=0 3.4.3.1.12.2.2=0";
}

void TestMultiSsidPage::rowsAreFoundByIndex()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, listed);
  QFETCH(QString, missing);
  QFETCH(QStringList, actions);
  QFETCH(QString, rowSet);
  PageFixture fx;
  auto page = openRead(fx, scenario);
  QVERIFY2(page, qPrintable(fx.error()));
  QCOMPARE(rows(*page, kList), listed);

  // An SSID the device did not list cannot be written or deleted.
  choose(*page, "BandComboBox", "IEEE 802.11a");
  choose(*page, "MSSIDIdxCombo", missing);
  QCOMPARE(status(*page, "MuStatusBar"), missing + " of IEEE 802.11a is not in the device's Multi-SSID table.");
  QVERIFY(!isEnabled(*page, "SaveButton"));
  QVERIFY(!isEnabled(*page, "DelButton"));
  QCOMPARE(text(*page, "SSIDEdit"), QString());

  QCOMPARE(perform(*page, actions), QString());
  QVERIFY(isEnabled(*page, "SaveButton"));
  const int mark = fx.sim.mark();
  click(*page, "SaveButton");
  QVERIFY(waitUntilSettled(*page));
  // The row the operator edited, by its index; no other row of the table.
  QStringList rowSets;
  for (const QString& set : describeSets(fx.sim.setsSince(mark)))
    if (set.startsWith("3.4.3.1."))
      rowSets << set;
  QCOMPARE(rowSets, QStringList({rowSet}));
}

void TestMultiSsidPage::readsArriveInEitherOrder_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::newRow("band states last") << R"({"answerDelays": {"3.4.2.1.1": 600}})";
  QTest::newRow("table last") << R"({"answerDelays": {"3.4.3.1.2.2.8": 800}})";
}

void TestMultiSsidPage::readsArriveInEitherOrder()
{
  QFETCH(QString, scenario);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_MultiForm>(0);

  // Nothing is written before the reads are in, and the window stays open
  // while a read is out.
  QVERIFY(!isEnabled(*page, "SaveButton"));
  QTest::qWait(200);
  QVERIFY(!page->settled());
  QVERIFY(!isEnabled(*page, "SaveButton"));
  QCOMPARE(rows(*page, kList), QStringList());
  page->reject();
  QVERIFY(page->isVisible());

  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(rows(*page, kList), kFactoryRows);
  QVERIFY(isEnabled(*page, "SaveButton"));
  QVERIFY(!isEnabled(*page, "SSIDEdit"));
  QVERIFY(clickRow(*page, kList, "Multi-SSID1|Guest-5G|WPA-Personal|OFF|11a"));
  QVERIFY(isEnabled(*page, "SSIDEdit"));
  page->reject();
  QVERIFY(page->isHidden());
}

void TestMultiSsidPage::failedReadKeepsWritingDisabled_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::newRow("band states") << R"({"errors": {"3.4.2.1.1.1": 5}})";
  QTest::newRow("table, in the middle of the walk") << R"({"errors": {"3.4.3.1.3.1.3": 5}})";
}

void TestMultiSsidPage::failedReadKeepsWritingDisabled()
{
  QFETCH(QString, scenario);
  PageFixture fx;
  auto page = openRead(fx, scenario);
  QVERIFY2(page, qPrintable(fx.error()));

  QVERIFY(!isEnabled(*page, "SaveButton"));
  QVERIFY(!isEnabled(*page, "DelButton"));
  QCOMPARE(rows(*page, kList), QStringList());
  // The read's error stays in the status bar.
  QVERIFY2(status(*page, "MuStatusBar").contains("General Error"), qPrintable(status(*page, "MuStatusBar")));
  const int mark = fx.sim.mark();
  click(*page, "SaveButton");
  // Switching Multi-SSID off and on lists nothing the page could not read.
  for (const QString state : {"first click", "second click"}) {
    click(*page, "IfEnabMuSSID");
    QVERIFY2(rows(*page, kList).isEmpty(), qPrintable(state));
    QVERIFY2(!isEnabled(*page, "SaveButton"), qPrintable(state));
  }
  QCOMPARE(fx.sim.setsSince(mark).size(), 0);
}

void TestMultiSsidPage::failedWriteStopsTheWritesAfterIt_data()
{
  QTest::addColumn<QString>("failing");
  QTest::addColumn<int>("written");

  // Editing Guest-5G (WPA-Personal) writes states, VLAN state, interval, row, AP mode.
  QTest::newRow("band states") << "3.4.2.1.1.1" << 1;
  QTest::newRow("VLAN state") << "3.4.1.1.1.1" << 2;
  QTest::newRow("group key interval") << "2.1.1.1.14.1" << 3;
  QTest::newRow("row") << "3.4.3.1.3.1.2" << 4;
  QTest::newRow("AP mode") << "2.1.1.1.7.1" << 5;
}

void TestMultiSsidPage::failedWriteStopsTheWritesAfterIt()
{
  QFETCH(QString, failing);
  QFETCH(int, written);
  PageFixture fx;
  auto page = openRead(fx, QStringLiteral(R"({"writeErrors": {"%1": 5}})").arg(failing));
  QVERIFY2(page, qPrintable(fx.error()));

  QCOMPARE(perform(*page, {kPickGuest5G, "type:SSIDEdit=Guest"}), QString());
  const int mark = fx.sim.mark();
  click(*page, "SaveButton");
  QVERIFY(waitUntilSettled(*page));

  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), written);
  QCOMPARE(sets.last().errorStatus, 5);
  QVERIFY(describeSets({sets.last()}).first().contains(failing + "="));
  // The failure is shown, also after the row is read again.
  const QString shown = status(*page, "MuStatusBar");
  QVERIFY2(shown.startsWith("Multi-SSID set:") && shown.contains("General Error"), qPrintable(shown));
  // A written row is read again; a failed one is not.
  const auto walks = fx.sim.entriesSince(mark);
  const bool reread = std::any_of(walks.begin(), walks.end(), [](const JournalEntry& e) { return e.pdu == "GETBULK"; });
  QCOMPARE(reread, written == 5);
  // Nothing keeps the window open but the question about the edits the
  // device did not take.
  fx.prompter.clear();
  fx.prompter.queueAnswers({QxPrompter::Button::Ok});
  page->reject();
  QVERIFY(page->isHidden());
  QCOMPARE(fx.messages(), QStringList({"Warning: " + qap::texts::DiscardEdits}));
}

QTEST_MAIN(TestMultiSsidPage)
void TestMultiSsidPage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  // Values at the edges of what the device's objects take; the steps choose
  // the SSID shown, nothing is edited. `changes`: the writes that differ
  // from what the device held, each with the reason it is right.
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("changes");
  // Values the device holds that the page's checks refuse: Apply shows this
  // message and writes nothing at all, not even the band states.
  QTest::addColumn<QString>("refusal");

  const QString ssid = "Café-Ü" + QString(26, 'x');
  const QString passPhrase = "Passwört-ß" + QString(53, 'p');
  const QString secret = "Geheimnis-äöü" + QString(51, 's');
  QTest::newRow("primary SSID") << kFactory << QStringList{} << QStringList{} << QString();
  QTest::newRow("32-byte Latin-1 SSID, WPA-Personal, 63 characters, TKIP")
      << QString(R"({"set": {"3.4.3.1.3.1.2": "%1", "3.4.3.1.10.1.2": "%2", "3.4.3.1.9.1.2": 3,
                     "2.1.1.1.14.1": 9999999}})")
             .arg(ssid, passPhrase)
      << QStringList{"row:MulSSIDListView=Multi-SSID1|" + ssid} << QStringList{} << QString();
  QTest::newRow("WPA-Auto-Personal, 8 characters, interval 300")
      << R"({"set": {"3.4.3.1.4.1.2": 9, "3.4.3.1.10.1.2": "12345678", "3.4.3.1.9.1.2": 1, "2.1.1.1.14.1": 300}})"
      << QStringList{kPickGuest5G} << QStringList{} << QString();
  QTest::newRow("Shared Key, 152-bit hex key in capitals, slot 4")
      << R"({"set": {"3.4.3.1.6.1.3": 4, "3.4.3.1.7.1.3": "0123456789ABCDEF0123456789ABCDEF"}})"
      << QStringList{kPickLab5G} << QStringList{} << QString();
  QTest::newRow("Open System, 128-bit ASCII key of Latin-1 letters")
      << R"({"set": {"3.4.3.1.4.1.3": 1, "3.4.3.1.6.1.3": 4, "3.4.3.1.11.1.3": 1,
                     "3.4.3.1.7.1.3": "436166e92dfc6e69636f646521"}})"
      << QStringList{kPickLab5G} << QStringList{} << QString();
  // WPA on Multi-SSID 1 holds key slots 2 and 3: a WEP SSID the device keeps
  // on slot 2 is offered slots 1 and 4 and is written on the first of them.
  QTest::newRow("Shared Key on a slot WPA holds")
      << kFactory << QStringList{kPickLab5G} << QStringList{"3.4.3.1.6.1.3: held 2, written 1"} << QString();
  QTest::newRow("WPA-Enterprise beside an Enterprise primary, 64-byte RADIUS secret")
      << QString(R"({"set": {"2.1.1.1.8.1": 6, "2.1.1.1.9.1": 1, "2.1.4.0": "10.0.0.5", "2.1.5.0": 65535,
                     "2.1.6.0": "%1", "3.4.3.1.4.1.2": 4, "3.4.3.1.9.1.2": 1}})")
             .arg(secret)
      << QStringList{kPickGuest5G} << QStringList{} << QString();
  QTest::newRow("Open System / Shared Key, kept")
      << R"({"set": {"3.4.3.1.4.1.2": 3}})" << QStringList{kPickGuest5G} << QStringList{} << QString();
  QTest::newRow("802.1x, kept") << R"({"set": {"3.4.3.1.4.1.2": 10}})" << QStringList{kPickGuest5G} << QStringList{} << QString();
  QTest::newRow("WPA2-Enterprise beside an Open System primary, kept")
      << R"({"set": {"3.4.3.1.4.1.2": 6}})" << QStringList{kPickGuest5G} << QStringList{} << QString();
  QTest::newRow("encryption off with WPA-Personal held")
      << R"({"set": {"3.4.3.1.5.1.2": 0}})" << QStringList{kPickGuest5G} << QStringList{} << QString();
  QTest::newRow("VLAN tagging on both bands, tag 4094")
      << R"({"set": {"3.4.1.1.1.1": 1, "3.4.2.1.1.2": 1, "2.1.1.1.7.2": 1, "3.4.3.1.8.1.2": 4094}})"
      << QStringList{kPickGuest5G} << QStringList{} << QString();
  // Apply on a Multi-SSID switches it on, whatever else it keeps.
  QTest::newRow("Multi-SSID 3, switched off, chosen by its index")
      << kFactory << QStringList{"choose:MSSIDIdxCombo=Multi-SSID 3"} << QStringList{"3.4.3.1.2.1.4: held 0, written 1"}
      << QString();
  // The device carries no Multi-SSID on a WDS band: confirmed, the band
  // becomes an access point with an access point's RTS threshold.
  QTest::newRow("Multi-SSID on the WDS band 11g")
      << R"({"set": {"3.4.2.1.1.2": 1}})" << QStringList{}
      << QStringList{"2.1.1.1.7.2: held 2, written 1", "3.1.1.9.2: never read, written 256"} << QString();
  const QStringList multiSsid1{"choose:MSSIDIdxCombo=Multi-SSID 1"};
  QTest::newRow("refused: pass phrase of 7")
      << R"({"set": {"3.4.3.1.10.1.2": "1234567"}})" << multiSsid1 << QStringList{}
      << "Error: The length of PassPhrase is between 8 and 63.";
  // An empty SSID is not listed: Multi-SSID 1 is chosen by its index.
  QTest::newRow("refused: SSID empty")
      << R"({"set": {"3.4.3.1.3.1.2": ""}})" << multiSsid1 << QStringList{} << "Warning: Please input SSID!";
  QTest::newRow("refused: Enterprise beside an Enterprise primary, no RADIUS server")
      << R"({"set": {"2.1.1.1.8.1": 6, "2.1.1.1.9.1": 1, "3.4.3.1.4.1.2": 4}})" << multiSsid1 << QStringList{}
      << "Error: The Radius server's IP is illegal.\nThe RADIUS server and the Group Key Update Interval are changed "
         "in Basic > Wireless.";
}

void TestMultiSsidPage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, steps);
  QFETCH(QStringList, changes);
  QFETCH(QString, refusal);
  PageFixture fx;
  auto page = openRead(fx, scenario);
  QVERIFY2(page, qPrintable(fx.error()));
  QCOMPARE(perform(*page, steps), QString());
  fx.prompter.clear();
  const int mark = fx.sim.mark();
  QCOMPARE(fx.changesOfClick(*page, "SaveButton").join("; "), changes.join("; "));
  QVERIFY(page->settled());
  if (refusal.isEmpty()) {
    QVERIFY(!fx.sim.setsSince(mark).isEmpty());
  } else {
    QCOMPARE(fx.messages(), QStringList({refusal}));
    QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  }
}

#include "tst_multissidpage.moc"
