// The wireless page against the device simulator: both bands as read, the
// checks that refuse an entry before anything is sent, the writes of each
// authentication method in their order, keys in ASCII, hex and masked form,
// mode changes with their WDS partners and RTS threshold, the secondary SSIDs
// a primary change affects, the site survey, and failed or outstanding writes.
#include "pagefixture.h"
#include "pagetexts.h"
#include "prompter.h"
#include "wireless.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace qaptest;

namespace {

// Band g as an access point, so that only band a's settings vary.
const char kBandGAccessPoint[] = R"({"set": {"2.1.1.1.7.2": 1}})";
// Band a without secondary SSIDs: all four key slots are free.
const char kNoMultiSsid[] = R"({"set": {"3.4.2.1.1.1": 0, "2.1.1.1.7.2": 1}})";

const QString kWepKeyA1 = QStringLiteral("2.1.3.1.2.1.1");

template <class T>
T* child(const QWidget& page, const QString& name)
{
  return page.findChild<T*>(name);
}

int currentTab(const QWidget& page)
{
  return child<QTabWidget>(page, "PC_Wirless")->currentIndex();
}

// A click on the band's tab.
void showTab(QWidget& page, int tab)
{
  auto* bar = child<QTabWidget>(page, "PC_Wirless")->findChild<QTabBar*>();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// Opens the page on a simulator with the scenario, takes the steps, presses
// Apply and waits for the reads that follow; the write succeeded after the
// messages named. `mark` is the journal's mark before Apply.
void applyAfter(PageFixture& fx, const QString& scenario, const QStringList& steps, const QStringList& messages,
                std::unique_ptr<TFM_Wirless>& page, int& mark)
{
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QCOMPARE(perform(*page, steps), QString());
  mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(fx.messages(), messages);
  QCOMPARE(status(*page), "Setting Success!");
}

// describeSets, with the WDS partners' addresses as their hex digits.
QStringList describeSetsWithHexPartners(const QList<JournalEntry>& entries)
{
  QStringList result;
  for (const JournalEntry& set : setsOf(entries)) {
    QStringList varbinds;
    for (const auto& vb : set.varbinds) {
      const QString oid = relativeOid(vb.oid);
      varbinds << oid + '=' + (oid.startsWith("2.1.2.1.2.") ? vb.hex : vb.value);
    }
    result << varbinds.join(' ');
  }
  return result;
}

// The band table's varbinds of one band within a SET's description.
QString bandPart(const QString& set, int band)
{
  static const QRegularExpression column(QStringLiteral("^2\\.1\\.1\\.1\\.\\d+\\.(\\d)="));
  QStringList part;
  for (const QString& varbind : set.split(' ')) {
    const auto match = column.match(varbind);
    if (match.hasMatch() && match.captured(1).toInt() == band)
      part << varbind;
  }
  return part.join(' ');
}

bool isBandSet(const QString& set)
{
  return set.startsWith("2.1.1.1.");
}

QString noPartners(int band, int from)
{
  QStringList partners;
  for (int slot = from; slot <= 8; ++slot)
    partners << QStringLiteral("2.1.2.1.2.%1.%2=000000000000").arg(band).arg(slot);
  return partners.join(' ');
}

// The fixture's steps, and "keys:Name=text": typed key by key as a keyboard
// does whose keys give characters beyond Latin-1 (the euro sign). Empty when
// every step could be taken, else the step that could not.
QString performSteps(QWidget& page, const QStringList& steps)
{
  for (const QString& step : steps) {
    if (!step.startsWith("keys:")) {
      const QString failed = perform(page, {step});
      if (!failed.isEmpty())
        return failed;
      continue;
    }
    const QString what = step.section(':', 1);
    const QString value = what.section('=', 1);
    auto* edit = child<QLineEdit>(page, what.section('=', 0, 0));
    if (!edit || !edit->isEnabled() || edit->isReadOnly())
      return step;
    edit->clear();
    for (const QChar c : value)
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    if (edit->text() != value)
      return step;
  }
  return {};
}

}  // namespace

class TestWirelessPage : public QObject {
  Q_OBJECT

private slots:
  void opensWithBothBands();
  void refusedEntrySendsNothing_data();
  void refusedEntrySendsNothing();
  void applyWaitsForTheMultiSsidReads();
  void failedMultiSsidReadKeepsApplyDisabled_data();
  void failedMultiSsidReadKeepsApplyDisabled();
  void writesOfEachMethod_data();
  void writesOfEachMethod();
  void asciiKeys();
  void maskedKeyIsWrittenAsRead_data();
  void maskedKeyIsWrittenAsRead();
  void sharedKeyLocksEncryption();
  void modeChangesOnBandA();
  void secondarySsidsFollowThePrimary_data();
  void secondarySsidsFollowThePrimary();
  void radiusServerIsShared();
  void siteSurvey();
  void failedSurveyTriggerReturnsToIdle();
  void failedWriteStopsTheLaterOnes_data();
  void failedWriteStopsTheLaterOnes();
  void closeWhileWriteOutstanding();
  void refreshShowsTheDevice();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestWirelessPage::opensWithBothBands()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());

  QCOMPARE(page->windowTitle(), "Basic \\ Wireless");
  const auto* tabs = child<QTabWidget>(*page, "PC_Wirless");
  QCOMPARE(tabs->tabText(0), "IEEE 802.11a");
  QCOMPARE(tabs->tabText(1), "IEEE 802.11g");

  // Band a: an access point with WEP keys in hex form.
  QCOMPARE(texts(*page, {"Ed_SSIDa", "CB_SSIDBcasta", "CB_Chana", "Ed_RaFreqa", "CHK_AtoScana", "ED_APModeComboBox",
                         "Ed_SecAuthaTemp", "Ed_SecEncypa", "Ed_KeyType", "Ed_KeySize", "Ed_Key1a", "MSSIDaCoBox"}),
           QStringList({"QAP-5100a", "Enable", "52", "5.26", "unchecked", "Access Point", "Open System", "Disable", "HEX",
                        "64 Bits", "0a1b2c3d4e", "Enable"}));
  QCOMPARE(items(*page, "CB_Chana").join(' '), "36 40 44 48 52 56 60 64 149 153 157 161 165");
  QCOMPARE(items(*page, "Ed_SecAuthaTemp").size(), 10);
  // A secondary SSID of band a keeps WPA keys in slots 2 and 3.
  QCOMPARE(items(*page, "Ed_SecValKeya"), QStringList({"First", "Fourth"}));
  QVERIFY(!isShown(*page, "MACGroup_a") && !isShown(*page, "SiteGroupBoxa"));
  QVERIFY(isShown(*page, "KeyGroupa") && !isShown(*page, "RadiusGroupa") && !isShown(*page, "PSKGroupa")
          && !isShown(*page, "Dot1xGroupa"));
  // Encryption off: no key can be typed.
  QVERIFY(child<QLineEdit>(*page, "Ed_Key1a")->isReadOnly());
  QVERIFY(!isEnabled(*page, "Ed_KeyType"));

  // Band g: a WDS bridge on WPA2-Personal with two partners.
  QCOMPARE(texts(*page, {"Ed_SSIDg", "CB_Chang", "CHK_AtoScang", "ED_APModeComboBoxg", "Ed_SecAuthgTemp",
                         "CipherforPSKBox_g", "GroupKeyPSKEdit_g", "PassPhrasePSKEdit_g", "Ed_ReMAddrg0", "Ed_ReMAddrg1",
                         "Ed_ReMAddrg2", "MSSIDgCoBox"}),
           QStringList({"QAP-5100g", "6", "unchecked", "WDS with AP", "WPA2-Personal", "AES", "1800", "qap5100-secret",
                        "0011A0FF0102", "", "0011A0FF0304", "Disable"}));
  // The WDS channel list, and auto channel scan off while the band is a bridge.
  QCOMPARE(items(*page, "CB_Chang"), QStringList({"1", "6", "11"}));
  QVERIFY(!isEnabled(*page, "CHK_AtoScang"));
  QCOMPARE(items(*page, "Ed_SecAuthgTemp"), QStringList({"Open System", "Shared Key", "Open System / Shared Key",
                                                         "WPA-Personal", "WPA2-Personal", "WPA-Auto-Personal"}));
  QCOMPARE(items(*page, "CipherforPSKBox_g"), QStringList({"Auto", "AES"}));
  showTab(*page, 1);
  QVERIFY(isShown(*page, "MACGroup_g") && isShown(*page, "SiteGroupBoxg") && isShown(*page, "PSKGroupg"));
  QCOMPARE(child<QGroupBox>(*page, "MACGroup_g")->title(), " WDS with AP ");
  QVERIFY(!child<QLineEdit>(*page, "Ed_ReMAddrg1")->isReadOnly());

  // Every field of both tabs is named for a screen reader.
  QCOMPARE(unnamedFields(*page).join(' '), QString());
  showTab(*page, 0);
  QCOMPARE(unnamedFields(*page).join(' '), QString());
  choose(*page, "Ed_SecAuthaTemp", "802.1x");
  QCOMPARE(unnamedFields(*page).join(' '), QString());
  choose(*page, "Ed_SecAuthaTemp", "WPA-Enterprise");
  QCOMPARE(unnamedFields(*page).join(' '), QString());

  // Reads only, no message; Escape closes.
  QVERIFY(setsOf(fx.sim.journal()).isEmpty());
  QVERIFY(fx.prompter.shown.isEmpty());
  QCOMPARE(status(*page), "");
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestWirelessPage::refusedEntrySendsNothing_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("tab");
  QTest::addColumn<QString>("cleared");
  const QString gWep = R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.2": 1, "2.1.1.1.9.2": 1}})";
  const QString groupKey = "Error: Please input a number between 300 and 9999999.";

  QTest::newRow("SSID a begins with a blank") << "" << QStringList{"type:Ed_SSIDa= Lobby"}
                                              << "Error: The first character can't be blank." << 0 << "";
  QTest::newRow("SSID g empty") << "" << QStringList{"type:Ed_SSIDg="} << "Warning: Please Input SSID in 11g" << 1 << "";
  QTest::newRow("SSID a as a secondary SSID") << "" << QStringList{"type:Ed_SSIDa=Guest-5G"}
                                              << "Warning: The 11a Primary SSID's SSID is same as Multi-SSID 1" << 0
                                              << "";
  // Band g is a WDS bridge with partners in slots 1 and 3.
  QTest::newRow("first partner empty") << "" << QStringList{"type:Ed_ReMAddrg0="}
                                       << "Warning: Please input MAC address in first blank space!" << 1 << "";
  QTest::newRow("partner of 11 digits") << "" << QStringList{"type:Ed_ReMAddrg1=0011A0FF010"}
                                        << "Error: The length is 12 in IEEE802.11g MAC address." << 1 << "";
  QTest::newRow("same partner in another case") << "" << QStringList{"type:Ed_ReMAddrg1=0011a0ff0102"}
                                                << "Warning: Exist same MAC address in 802.11g." << 1 << "";
  // The second key is 26 digits: choosing it selects 128 bits; only the valid key is checked.
  QTest::newRow("24 digits for 128 bits") << kNoMultiSsid
                                          << QStringList{"choose:Ed_SecEncypa=Enable", "choose:Ed_SecValKeya=Second",
                                                         "type:Ed_Key2a=1234567890abcdef12345678"}
                                          << "Warning: The Length of the 2nd key in IEEE802.11a must be 26!" << 0 << "";
  QTest::newRow("15 characters for 152 bits") << gWep
                                               << QStringList{"choose:Ed_KeyType_g=ASCII", "choose:Ed_KeySize_g=152 Bits",
                                                              "choose:Ed_SecValKeyg=Third", "type:Ed_Key3g=fifteen-chars!!"}
                                               << "Warning: The Lengh of the 3rd key in IEEE802.11g must be 16!" << 1
                                               << "";
  QTest::newRow("key with a non-hex digit") << kNoMultiSsid
                                            << QStringList{"choose:Ed_SecEncypa=Enable", "type:Ed_Key1a=0a1b2c3d4g"}
                                            << ProgramFileName() + ": Please input  Hexadecimal digits!" << 0
                                            << "Ed_Key1a";
  QTest::newRow("group key interval 299") << kBandGAccessPoint << QStringList{"type:GroupKeyPSKEdit_g=299"} << groupKey
                                          << 1 << "GroupKeyPSKEdit_g";
  QTest::newRow("group key interval empty") << kBandGAccessPoint << QStringList{"type:GroupKeyPSKEdit_g="} << groupKey
                                            << 1 << "GroupKeyPSKEdit_g";
  QTest::newRow("Enterprise interval 299") << kNoMultiSsid
                                           << QStringList{"choose:Ed_SecAuthaTemp=WPA-Enterprise",
                                                          "type:RadiusServerEdit=10.0.0.5", "type:GroupKeyEdit=299"}
                                           << groupKey << 0 << "GroupKeyEdit";
  QTest::newRow("pass phrase of 7") << kBandGAccessPoint << QStringList{"type:PassPhrasePSKEdit_g=abcdefg"}
                                    << "Error: The length of 802.11g PassPhrase is between 8 and 63." << 1 << "";
  QTest::newRow("RADIUS server a broadcast") << kNoMultiSsid
                                             << QStringList{"choose:Ed_SecAuthaTemp=WPA-Enterprise",
                                                            "type:RadiusServerEdit=10.0.0.255"}
                                             << "Error: The Radius server's IP is illegal." << 0 << "";
  QTest::newRow("802.1x RADIUS port empty") << kNoMultiSsid
                                            << QStringList{"choose:Ed_SecAuthaTemp=802.1x",
                                                           "type:Ed_8021xRadiusServa=10.0.0.5", "type:Ed_8021xRadiusPorta="}
                                            << "Error: Please input a number between 1 and 65535." << 0 << "";
  // The device stores texts one byte a character. The bound edits take no
  // other character, but the edits that mirror them do: a character beyond
  // Latin-1 there is refused before the first write, so nothing is left half
  // written.
  const QString notByte = "Error: " + qap::texts::NotByteText;
  QTest::newRow("Enterprise RADIUS secret beyond Latin-1")
      << kBandGAccessPoint
      << QStringList{"choose:Ed_SecAuthgTemp=WPA-Enterprise", "type:RadiusServerEdit_g=10.0.0.5",
                     "keys:RadiusSecretEdit_g=geheim-€"}
      << notByte << 1 << "";
  QTest::newRow("802.1x RADIUS secret beyond Latin-1")
      << kBandGAccessPoint
      << QStringList{"choose:Ed_SecAuthgTemp=802.1x", "type:Ed_8021xRadiusServg=10.0.0.5",
                     "keys:Ed_8021xRadiusSecrg=geheim-€"}
      << notByte << 1 << "";
}

void TestWirelessPage::refusedEntrySendsNothing()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, steps);
  QFETCH(QString, message);
  QFETCH(int, tab);
  QFETCH(QString, cleared);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QCOMPARE(performSteps(*page, steps), QString());
  QCOMPARE(currentTab(*page), 0);
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");

  QCOMPARE(fx.messages(), QStringList({message}));
  QCOMPARE(currentTab(*page), tab);
  if (!cleared.isEmpty())
    QCOMPARE(text(*page, cleared), "");
  QVERIFY(page->focusWidget() && page->focusWidget()->isVisibleTo(page.get()));
  QVERIFY(fx.sim.entriesSince(mark).isEmpty());
  QCOMPARE(status(*page), "");
}

void TestWirelessPage::applyWaitsForTheMultiSsidReads()
{
  // The SSID clash and the secondary SSIDs' consistency need the Multi-SSID
  // state and table: Apply waits for them, then the clash is found.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"answerDelays": {"3.4.2.1.1.1": 700}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>(0);
  QTRY_COMPARE(text(*page, "Ed_SSIDa"), "QAP-5100a");
  QVERIFY(!page->settled());
  QVERIFY(!isEnabled(*page, "Bt_Apply"));

  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(text(*page, "MSSIDaCoBox"), "Enable");
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  QCOMPARE(perform(*page, {"type:Ed_SSIDa=Guest-5G"}), QString());
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QCOMPARE(fx.messages(), QStringList({"Warning: The 11a Primary SSID's SSID is same as Multi-SSID 1"}));
  QVERIFY(fx.sim.entriesSince(mark).isEmpty());
}

void TestWirelessPage::failedMultiSsidReadKeepsApplyDisabled_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::newRow("state of band g") << R"({"errors": {"3.4.2.1.1.2": 5}})";
  QTest::newRow("table, in the middle of the walk") << R"({"errors": {"3.4.3.1.4.1.3": 5}})";
}

void TestWirelessPage::failedMultiSsidReadKeepsApplyDisabled()
{
  // Without the Multi-SSID settings the page cannot keep the secondary SSIDs
  // consistent, so it writes nothing.
  QFETCH(QString, scenario);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QCOMPARE(text(*page, "Ed_SSIDa"), "QAP-5100a");
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  QVERIFY(setsOf(fx.sim.journal()).isEmpty());
}

void TestWirelessPage::writesOfEachMethod_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("bandA");
  QTest::addColumn<QStringList>("others");
  QTest::addColumn<QStringList>("messages");
  const QString general = "2.1.1.1.1.1=QAP-5100a 2.1.1.1.2.1=1 2.1.1.1.3.1=52 2.1.1.1.7.1=1 ";
  const QString radius = "2.1.4.0=10.0.0.5 2.1.5.0=1812 2.1.6.0=";
  // A secondary SSID of band a is on "Shared Key" with key 2: WPA needs that slot.
  // Nothing changes the WEP SSIDs on key slots 2 and 3.
  const QString slotsTaken = "Warning: WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 "
                             "or 3 keeps its settings, but its key will not work: choose key 1 or 4 for it on the "
                             "Multi-SSID page.";

  QTest::newRow("Open System, encryption off")
      << kBandGAccessPoint << QStringList{}
      << general + "2.1.1.1.8.1=1 2.1.1.1.9.1=0 2.1.1.1.10.1=1 2.1.1.1.11.1=2 2.1.1.1.16.1=0" << QStringList{}
      << QStringList{};
  QTest::newRow("Open System, hex key") << kBandGAccessPoint << QStringList{"choose:Ed_SecEncypa=Enable"}
                                        << general
                                               + "2.1.1.1.8.1=1 2.1.1.1.9.1=1 2.1.1.1.10.1=1 2.1.1.1.11.1=2 "
                                                 "2.1.1.1.16.1=0"
                                        << QStringList{kWepKeyA1 + "=0a1b2c3d4e"} << QStringList{};
  // An ASCII key travels as the hex codes of its characters.
  QTest::newRow("Shared Key, ASCII key")
      << kBandGAccessPoint
      << QStringList{"choose:Ed_SecAuthaTemp=Shared Key", "choose:Ed_KeyType=ASCII", "type:Ed_Key1a=abcde"}
      << general + "2.1.1.1.8.1=2 2.1.1.1.9.1=1 2.1.1.1.10.1=1 2.1.1.1.11.1=1 2.1.1.1.16.1=0"
      << QStringList{kWepKeyA1 + "=6162636465"} << QStringList{};
  QTest::newRow("WPA-Enterprise, smallest interval")
      << kBandGAccessPoint
      << QStringList{"choose:Ed_SecAuthaTemp=WPA-Enterprise", "choose:CiphertypeComboBox=TKIP",
                     "type:RadiusServerEdit=10.0.0.5", "type:GroupKeyEdit=300"}
      << general + "2.1.1.1.8.1=4 2.1.1.1.9.1=1 2.1.1.1.13.1=3 2.1.1.1.14.1=300 2.1.1.1.16.1=0"
      << QStringList{radius} << QStringList{slotsTaken};
  QTest::newRow("WPA2-Personal, longest pass phrase, largest interval")
      << kBandGAccessPoint
      << QStringList{"choose:Ed_SecAuthaTemp=WPA2-Personal", "choose:CipherforPSKBox=AES",
                     "type:PassPhrasePSKEdit=" + QString(63, 'p'), "type:GroupKeyPSKEdit=9999999"}
      << general + "2.1.1.1.8.1=7 2.1.1.1.9.1=1 2.1.1.1.12.1=" + QString(63, 'p')
             + " 2.1.1.1.13.1=2 2.1.1.1.14.1=9999999 2.1.1.1.16.1=0"
      << QStringList{} << QStringList{slotsTaken};
  QTest::newRow("WPA-Auto-Personal, shortest pass phrase")
      << kBandGAccessPoint << QStringList{"choose:Ed_SecAuthaTemp=WPA-Auto-Personal", "type:PassPhrasePSKEdit=abcdefgh"}
      << general + "2.1.1.1.8.1=9 2.1.1.1.9.1=1 2.1.1.1.12.1=abcdefgh 2.1.1.1.13.1=1 2.1.1.1.14.1=1800 2.1.1.1.16.1=0"
      << QStringList{} << QStringList{slotsTaken};
  QTest::newRow("802.1x, dynamic keys")
      << kBandGAccessPoint
      << QStringList{"choose:Ed_SecAuthaTemp=802.1x", "choose:Ed_8021xEncrypta=Enable", "choose:CB_8021xTypea=Dynamic",
                     "type:Ed_8021xRadiusServa=10.0.0.5"}
      << general + "2.1.1.1.8.1=10 2.1.1.1.9.1=1 2.1.1.1.10.1=1 2.1.1.1.13.1=4 2.1.1.1.15.1=1 2.1.1.1.16.1=0"
      << QStringList{radius} << QStringList{};
  QTest::newRow("802.1x, static key")
      << kBandGAccessPoint
      << QStringList{"choose:Ed_SecAuthaTemp=802.1x", "choose:Ed_8021xEncrypta=Enable", "type:Ed_8021xRadiusServa=10.0.0.5"}
      << general
             + "2.1.1.1.8.1=10 2.1.1.1.9.1=1 2.1.1.1.10.1=1 2.1.1.1.11.1=2 2.1.1.1.13.1=4 2.1.1.1.15.1=0 "
               "2.1.1.1.16.1=0"
      << QStringList{radius, kWepKeyA1 + "=0a1b2c3d4e"} << QStringList{};
  // Partners are written in a WDS mode only: stored twice at an access point, they refuse nothing.
  QTest::newRow("partners stored twice on an access point band")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.2.1.2.1.1": "0011A0FF0102", "2.1.2.1.2.1.2": "0011A0FF0102"}})"
      << QStringList{} << general + "2.1.1.1.8.1=1 2.1.1.1.9.1=0 2.1.1.1.10.1=1 2.1.1.1.11.1=2 2.1.1.1.16.1=0"
      << QStringList{} << QStringList{};
  // A device channel missing from the list is written back as it was.
  QTest::newRow("channel not in the list")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.4.1": "36 40"}})" << QStringList{}
      << "2.1.1.1.1.1=QAP-5100a 2.1.1.1.2.1=1 2.1.1.1.3.1=52 2.1.1.1.7.1=1 2.1.1.1.8.1=1 2.1.1.1.9.1=0 "
         "2.1.1.1.10.1=1 2.1.1.1.11.1=2 2.1.1.1.16.1=0"
      << QStringList{} << QStringList{};
  // A WDS bridge has no RADIUS server: a band left on it is written as Open System.
  QTest::newRow("WDS band left on WPA-Enterprise")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.1": 4, "2.1.1.1.9.1": 1}})"
      << QStringList{"choose:ED_APModeComboBox=WDS", "type:Ed_ReMAddra0=0011a0ff0a01"}
      << "2.1.1.1.1.1=QAP-5100a 2.1.1.1.2.1=1 2.1.1.1.3.1=52 2.1.1.1.7.1=3 2.1.1.1.8.1=1 2.1.1.1.9.1=1 "
         "2.1.1.1.10.1=1 2.1.1.1.11.1=2 2.1.1.1.16.1=0"
      << QStringList{kWepKeyA1 + "=0a1b2c3d4e", "2.1.2.1.2.1.1=0011A0FF0A01 " + noPartners(1, 2), "3.1.1.9.1=1"}
      << QStringList{"Warning: If you select \"WDS\" mode,IEEE802.11a MSSID will be disabled!"};
}

void TestWirelessPage::writesOfEachMethod()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, steps);
  QFETCH(QString, bandA);
  QFETCH(QStringList, others);
  QFETCH(QStringList, messages);
  PageFixture fx;
  std::unique_ptr<TFM_Wirless> page;
  int mark = 0;
  applyAfter(fx, scenario, steps, messages, page, mark);
  if (QTest::currentTestFailed())
    return;
  const QStringList sets = describeSetsWithHexPartners(fx.sim.entriesSince(mark));
  QVERIFY2(!sets.isEmpty() && isBandSet(sets.first()), qPrintable(sets.join('\n')));
  QCOMPARE(bandPart(sets.first(), 1), bandA);
  // Band g, an access point on WPA2-Personal, is written alongside.
  QCOMPARE(bandPart(sets.first(), 2).section(' ', 3), "2.1.1.1.7.2=1 2.1.1.1.8.2=7 2.1.1.1.9.2=1 2.1.1.1.12.2=qap5100-secret "
                                                      "2.1.1.1.13.2=2 2.1.1.1.14.2=1800 2.1.1.1.16.2=1");
  QCOMPARE(sets.mid(1), others);
  // The page reads the device again after the writes.
  const auto entries = fx.sim.entriesSince(mark);
  QCOMPARE(entries.last().pdu, "GETBULK");
}

void TestWirelessPage::asciiKeys()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"3.4.2.1.1.1": 0, "2.1.1.1.7.2": 1, "2.1.1.1.9.1": 1, "2.1.1.1.11.1": 1,
    "2.1.3.1.2.1.1": "6162636465", "2.1.3.1.2.1.2": "616263646", "2.1.3.1.2.1.3": "zz"}})"),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());

  // Pairs of hex digits as characters; an odd last digit is dropped; a key
  // that is not hex is shown empty, never as made-up characters.
  QCOMPARE(texts(*page, {"Ed_Key1a", "Ed_Key2a", "Ed_Key3a", "Ed_8021xKey1a", "Ed_KeySize"}),
           QStringList({"abcde", "abcd", "", "abcde", "64 Bits"}));
  QCOMPARE(child<QLineEdit>(*page, "Ed_Key1a")->maxLength(), 5);

  // Back to hex keeps the keys; to ASCII again empties all four.
  choose(*page, "Ed_KeyType", "HEX");
  QCOMPARE(text(*page, "Ed_Key1a"), "abcde");
  choose(*page, "Ed_KeyType", "ASCII");
  QCOMPARE(texts(*page, {"Ed_Key1a", "Ed_Key2a", "Ed_8021xKey1a"}), QStringList({"", "", ""}));

  // What is written comes back as the same characters.
  type(*page, "Ed_Key1a", "Wx7!q");
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(status(*page), "Setting Success!");
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)).mid(1), QStringList({kWepKeyA1 + "=5778372171"}));
  QCOMPARE(texts(*page, {"Ed_Key1a", "Ed_KeyType"}), QStringList({"Wx7!q", "ASCII"}));
}

void TestWirelessPage::maskedKeyIsWrittenAsRead_data()
{
  QTest::addColumn<QString>("keyType");
  QTest::newRow("hex keys") << "2";
  // Asterisks are no ASCII form of a key: neither converted nor refused for their length.
  QTest::newRow("ASCII keys") << "1";
}

void TestWirelessPage::maskedKeyIsWrittenAsRead()
{
  QFETCH(QString, keyType);
  PageFixture fx;
  QVERIFY2(fx.start(QStringLiteral(R"({"maskedKeys": true, "set": {"3.4.2.1.1.1": 0, "2.1.1.1.7.2": 1,
    "2.1.1.1.9.1": 1, "2.1.1.1.11.1": %1}})").arg(keyType)),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QCOMPARE(text(*page, "Ed_Key1a"), "**********");

  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QVERIFY(waitUntilSettled(*page));
  QVERIFY2(fx.messages().isEmpty(), qPrintable(fx.messages().join('\n')));
  QCOMPARE(status(*page), "Setting Success!");
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)).mid(1), QStringList({kWepKeyA1 + "=**********"}));
  // The device kept its key: ten digits, shown as ten asterisks.
  QCOMPARE(text(*page, "Ed_Key1a"), "**********");
}

void TestWirelessPage::sharedKeyLocksEncryption()
{
  PageFixture fx;
  QVERIFY2(fx.start(kNoMultiSsid), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QVERIFY(isEnabled(*page, "Ed_SecEncypa"));

  choose(*page, "Ed_SecAuthaTemp", "Shared Key");
  QCOMPARE(text(*page, "Ed_SecEncypa"), "Enable");
  QVERIFY(!isEnabled(*page, "Ed_SecEncypa"));
  // Encryption on: the valid key can be typed, the others not.
  QVERIFY(!child<QLineEdit>(*page, "Ed_Key1a")->isReadOnly());
  QVERIFY(child<QLineEdit>(*page, "Ed_Key2a")->isReadOnly());

  choose(*page, "Ed_SecAuthaTemp", "Open System");
  QVERIFY(isEnabled(*page, "Ed_SecEncypa"));
  choose(*page, "Ed_SecEncypa", "Disable");
  QVERIFY(child<QLineEdit>(*page, "Ed_Key1a")->isReadOnly());
  QVERIFY(setsOf(fx.sim.journal()).isEmpty());
}

void TestWirelessPage::modeChangesOnBandA()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.16.1": 1}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QCOMPARE(text(*page, "CHK_AtoScana"), "checked");
  QVERIFY(!isEnabled(*page, "CB_Chana"));

  // A WDS bridge: WDS channels, no automatic channel, partners editable, Multi-SSID off.
  choose(*page, "ED_APModeComboBox", "WDS with AP");
  QCOMPARE(fx.messages(), QStringList({"Warning: If you select \"WDS with AP\" mode,IEEE802.11a MSSID will be disabled!"}));
  QCOMPARE(items(*page, "CB_Chana"), QStringList({"52", "56", "60", "64"}));
  QCOMPARE(text(*page, "CHK_AtoScana"), "unchecked");
  QVERIFY(!isEnabled(*page, "CHK_AtoScana"));
  QVERIFY(isEnabled(*page, "CB_Chana"));
  QVERIFY(isShown(*page, "MACGroup_a") && isShown(*page, "SiteGroupBoxa"));
  QVERIFY(!child<QLineEdit>(*page, "Ed_ReMAddra0")->isReadOnly());
  QCOMPARE(items(*page, "Ed_SecAuthaTemp").size(), 6);
  QCOMPARE(items(*page, "CipherforPSKBox"), QStringList({"Auto", "AES"}));

  // Back at an access point the operator's automatic channel comes back.
  choose(*page, "ED_APModeComboBox", "Access Point");
  QCOMPARE(text(*page, "CHK_AtoScana"), "checked");
  QVERIFY(isEnabled(*page, "CHK_AtoScana"));
  QVERIFY(!isShown(*page, "MACGroup_a"));
  QCOMPARE(items(*page, "CB_Chana").size(), 13);

  choose(*page, "ED_APModeComboBox", "WDS");
  QCOMPARE(fx.messages().last(), "Warning: If you select \"WDS\" mode,IEEE802.11a MSSID will be disabled!");
  QCOMPARE(child<QGroupBox>(*page, "MACGroup_a")->title(), " WDS without AP ");
  QCOMPARE(items(*page, "CipherforPSKBox"), QStringList({"AES"}));

  // Apply: the mode, the partners (an empty slot as "no partner"), then RTS 1.
  type(*page, "Ed_ReMAddra0", "0011a0ff0a01");
  int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QVERIFY(waitUntilSettled(*page));
  QStringList sets = describeSetsWithHexPartners(fx.sim.entriesSince(mark));
  QCOMPARE(sets.size(), 3);
  QVERIFY(sets[0].contains("2.1.1.1.7.1=3") && sets[0].contains("2.1.1.1.16.1=0"));
  QCOMPARE(sets[1], "2.1.2.1.2.1.1=0011A0FF0A01 " + noPartners(1, 2));
  QCOMPARE(sets[2], "3.1.1.9.1=1");
  // Read back: empty slots shown empty, and the device switched band a's Multi-SSID off.
  QCOMPARE(texts(*page, {"Ed_ReMAddra0", "Ed_ReMAddra1", "MSSIDaCoBox"}),
           QStringList({"0011A0FF0A01", "", "Disable"}));
  QCOMPARE(items(*page, "Ed_SecValKeya").size(), 4);

  // Without a change of mode no RTS threshold is written.
  mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QVERIFY(waitUntilSettled(*page));
  sets = describeSetsWithHexPartners(fx.sim.entriesSince(mark));
  QCOMPARE(sets.size(), 2);
  QVERIFY(!sets.join(' ').contains("3.1.1.9"));

  // Back to an access point: RTS 256, and the partners are no longer written.
  choose(*page, "ED_APModeComboBox", "Access Point");
  QVERIFY(child<QLineEdit>(*page, "Ed_ReMAddra0")->isReadOnly());
  mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QVERIFY(waitUntilSettled(*page));
  sets = describeSetsWithHexPartners(fx.sim.entriesSince(mark));
  QCOMPARE(sets.size(), 2);
  QVERIFY(sets[0].contains("2.1.1.1.7.1=1"));
  QCOMPARE(sets[1], "3.1.1.9.1=256");
}

void TestWirelessPage::secondarySsidsFollowThePrimary_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("secondaryWrites");
  QTest::addColumn<QStringList>("messages");
  // Nothing changes the WEP SSIDs on key slots 2 and 3.
  const QString slotsTaken = "Warning: WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 "
                             "or 3 keeps its settings, but its key will not work: choose key 1 or 4 for it on the "
                             "Multi-SSID page.";
  // Band a's secondary SSIDs: 2 on WPA-Personal, 3 on Shared Key with key slot 2.
  QTest::newRow("Enterprise secondary loses its server")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.1": 4, "2.1.1.1.9.1": 1, "2.1.4.0": "10.0.0.5", "3.4.3.1.4.1.2": 4}})"
      << QStringList{"choose:Ed_SecAuthaTemp=WPA-Personal", "type:PassPhrasePSKEdit=abcdefgh"}
      << QStringList{"3.4.3.1.5.1.2=0", "3.4.3.1.4.1.2=1"}
      << QStringList{"Warning: To change authentication type of Primary SSID will change WPA-Enterprise of Secondary "
                     "SSID to non security.",
                     slotsTaken};
  QTest::newRow("dynamic 802.1x keys take slot 1")
      << R"({"set": {"2.1.1.1.7.2": 1, "3.4.3.1.6.1.3": 1}})"
      << QStringList{"choose:Ed_SecAuthaTemp=802.1x", "choose:Ed_8021xEncrypta=Enable", "choose:CB_8021xTypea=Dynamic",
                     "type:Ed_8021xRadiusServa=10.0.0.5"}
      << QStringList{"3.4.3.1.5.1.3=0", "3.4.3.1.4.1.3=1"}
      << QStringList{"Warning: Setting 802.1x Dynamic will use key slot 1.\nOther Multiple SSID which uses WEP Key 1 "
                     "will be set to no security."};
  QTest::newRow("WEP key shared with a secondary")
      << R"({"set": {"2.1.1.1.7.2": 1, "3.4.3.1.6.1.3": 1}})" << QStringList{"choose:Ed_SecEncypa=Enable"}
      << QStringList{}
      << QStringList{"Warning: Key value is used by SSID! \nTo change Key value affects other SSID settings."};
  QTest::newRow("group key interval shared with a secondary")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.1": 5, "2.1.1.1.9.1": 1, "2.1.1.1.12.1": "abcdefgh",
         "3.4.3.1.6.1.3": 1}})"
      << QStringList{"type:GroupKeyPSKEdit=3600"} << QStringList{}
      << QStringList{"Warning: Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects "
                     "other SSID settings."};
}

void TestWirelessPage::secondarySsidsFollowThePrimary()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, steps);
  QFETCH(QStringList, secondaryWrites);
  QFETCH(QStringList, messages);
  PageFixture fx;
  std::unique_ptr<TFM_Wirless> page;
  int mark = 0;
  applyAfter(fx, scenario, steps, messages, page, mark);
  if (QTest::currentTestFailed())
    return;
  // The secondary SSIDs are written before the primary's settings.
  const QStringList sets = describeSets(fx.sim.entriesSince(mark));
  QCOMPARE(sets.mid(0, static_cast<int>(secondaryWrites.size())), secondaryWrites);
  QVERIFY(isBandSet(sets.value(static_cast<int>(secondaryWrites.size()))));
}

void TestWirelessPage::radiusServerIsShared()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.2": 4}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  showTab(*page, 1);
  QVERIFY(isShown(*page, "RadiusGroupg"));

  type(*page, "RadiusServerEdit_g", "10.0.0.9");
  type(*page, "RadiusSecretEdit_g", "s3cret");
  QCOMPARE(texts(*page, {"RadiusServerEdit", "Ed_8021xRadiusServa", "Ed_8021xRadiusServg", "RadiusSecretEdit"}),
           QStringList({"10.0.0.9", "10.0.0.9", "10.0.0.9", "s3cret"}));
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(status(*page), "Setting Success!");
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)).mid(1), QStringList({"2.1.4.0=10.0.0.9 2.1.5.0=1812 2.1.6.0=s3cret"}));
}

void TestWirelessPage::siteSurvey()
{
  // Band g is a WDS bridge; its scan takes 1.5 s.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"answerDelays": {"2.1.7.1.1.1.2": 1500}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  showTab(*page, 1);
  const auto* list = child<QTreeWidget>(*page, "LV_SiteInfog");
  QCOMPARE(list->topLevelItemCount(), 0);

  const int mark = fx.sim.mark();
  click(*page, "SiteScang");
  QCOMPARE(status(*page), "Detect...");
  for (const char* button : {"Bt_Apply", "Bt_Refresh", "Bt_Close", "SiteScan", "SiteScang"})
    QVERIFY2(!isEnabled(*page, button), button);
  // Closing waits for the survey.
  page->close();
  QVERIFY(page->isVisible());

  QTRY_COMPARE_WITH_TIMEOUT(status(*page), "Get OK!", 10000);
  for (const char* button : {"Bt_Apply", "Bt_Refresh", "Bt_Close", "SiteScang"})
    QVERIFY2(isEnabled(*page, button), button);
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)), QStringList({"2.1.7.1.1.1.2=1"}));
  // Only the sites that support WDS, numbered from 1.
  QCOMPARE(list->topLevelItemCount(), 2);
  QCOMPARE(list->topLevelItem(0)->text(0), "1");
  QCOMPARE(list->topLevelItem(1)->text(0), "2");
  QCOMPARE(list->topLevelItem(0)->text(4), "00055D0B0C01");
  QCOMPARE(list->topLevelItem(1)->text(4), "00055D0B0C03");
  QVERIFY(list->isColumnHidden(0) && list->isColumnHidden(8));
  QCOMPARE(list->headerItem()->text(4), " BSSID");

  // A pick goes into the first empty partner slot; the same partner twice is refused.
  QVERIFY(clickRow(*page, "LV_SiteInfog", "1|"));
  QCOMPARE(texts(*page, {"Ed_ReMAddrg0", "Ed_ReMAddrg1", "Ed_ReMAddrg2", "Ed_ReMAddrg3"}),
           QStringList({"0011A0FF0102", "00055D0B0C01", "0011A0FF0304", ""}));
  QVERIFY(fx.messages().isEmpty());
  QVERIFY(clickRow(*page, "LV_SiteInfog", "1|"));
  QCOMPARE(fx.messages(), QStringList({"Warning: The same MAC address has been added!"}));
  QCOMPARE(text(*page, "Ed_ReMAddrg3"), "");

  // With the keyboard: Down to the second site, Return picks it; Space on it
  // again is refused as the same partner.
  QCOMPARE(perform(*page, {"key:LV_SiteInfog=Down", "key:LV_SiteInfog=Return"}), QString());
  QCOMPARE(texts(*page, {"Ed_ReMAddrg2", "Ed_ReMAddrg3", "Ed_ReMAddrg4"}),
           QStringList({"0011A0FF0304", "00055D0B0C03", ""}));
  QCOMPARE(fx.messages().size(), 1);
  QCOMPARE(perform(*page, {"key:LV_SiteInfog=Space"}), QString());
  QCOMPARE(fx.messages().size(), 2);
  QCOMPARE(text(*page, "Ed_ReMAddrg4"), "");

  page->close();
  QVERIFY(page->isHidden());
}

void TestWirelessPage::failedSurveyTriggerReturnsToIdle()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"2.1.7.1.1.1.2": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  showTab(*page, 1);
  const int mark = fx.sim.mark();
  click(*page, "SiteScang");
  QTRY_VERIFY(status(*page) != "Detect...");
  QVERIFY(!status(*page).isEmpty());
  QVERIFY(isEnabled(*page, "Bt_Apply") && isEnabled(*page, "SiteScang") && isEnabled(*page, "Bt_Close"));
  // The trigger once, and no walk of a survey that never ran.
  const auto entries = fx.sim.entriesSince(mark);
  QCOMPARE(entries.size(), 1);
  QCOMPARE(entries[0].pdu, "SET");
  page->close();
  QVERIFY(page->isHidden());
}

void TestWirelessPage::failedWriteStopsTheLaterOnes_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("sets");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("shownAfter");
  // The first OID and the error status of each SET.
  QTest::newRow("band settings refused: no partners, no RTS threshold")
      << R"({"set": {"2.1.1.1.7.2": 1, "3.4.2.1.1.1": 0}, "writeErrors": {"2.1.1.1.1.1": 5}})"
      << QStringList{"choose:ED_APModeComboBox=WDS", "type:Ed_ReMAddra0=0011a0ff0a01"}
      << QStringList{"2.1.1.1.1.1:5"} << "Setting error!"
      << "ED_APModeComboBox=Access Point";
  QTest::newRow("RADIUS server refused: no key after it")
      << R"({"set": {"2.1.1.1.7.2": 1, "3.4.2.1.1.1": 0}, "writeErrors": {"2.1.4.0": 5}})"
      << QStringList{"choose:Ed_SecAuthaTemp=802.1x", "choose:Ed_8021xEncrypta=Enable",
                     "type:Ed_8021xRadiusServa=10.0.0.5"}
      << QStringList{"2.1.1.1.1.1:0", "2.1.4.0:5"} << "Setting error!" << "Ed_SecAuthaTemp=802.1x";
  // The primary SSID keeps its settings when a secondary one cannot follow.
  QTest::newRow("secondary SSID refused: primary not written")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.1": 4, "2.1.1.1.9.1": 1, "2.1.4.0": "10.0.0.5",
         "3.4.3.1.4.1.2": 4}, "writeErrors": {"3.4.3.1.5.1.2": 5}})"
      << QStringList{"choose:Ed_SecAuthaTemp=WPA-Personal", "type:PassPhrasePSKEdit=abcdefgh"}
      << QStringList{"3.4.3.1.5.1.2:5"} << "Multi-SSID Encrypt set error" << "Ed_SecAuthaTemp=WPA-Enterprise";
}

void TestWirelessPage::failedWriteStopsTheLaterOnes()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, steps);
  QFETCH(QStringList, sets);
  QFETCH(QString, status);
  QFETCH(QString, shownAfter);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QCOMPARE(perform(*page, steps), QString());
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(qaptest::status(*page), status);
  QVERIFY(fx.messages().isEmpty());
  const auto entries = fx.sim.entriesSince(mark);
  QStringList written;
  for (const JournalEntry& set : setsOf(entries))
    written << relativeOid(set.varbinds.value(0).oid) + ':' + QString::number(set.errorStatus);
  QCOMPARE(written, sets);
  // Read again all the same: the page shows what the device has.
  QCOMPARE(entries.last().pdu, "GETBULK");
  QCOMPARE(text(*page, shownAfter.section('=', 0, 0)), shownAfter.section('=', 1));
}

void TestWirelessPage::closeWhileWriteOutstanding()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"2.1.1.1.7.2": 1, "3.4.2.1.1.1": 0}, "answerDelays": {"3.1.1.9.1": 500}})"),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QCOMPARE(perform(*page, {"choose:ED_APModeComboBox=WDS with AP", "type:Ed_ReMAddra0=0011a0ff0a01"}), QString());
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  // The RTS threshold is still on its way.
  QVERIFY(page->anyBindingBusy());

  click(*page, "Bt_Close");
  QVERIFY(page->isHidden());
  // The write was answered before the page let its bindings go.
  QVERIFY(fx.sim.waitForEntries(mark + 1));
  const auto sets = setsOf(fx.sim.entriesSince(mark));
  QVERIFY(!sets.isEmpty());
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)).last(), "3.1.1.9.1=1");
  QCOMPARE(sets.last().errorStatus, 0);
}

void TestWirelessPage::refreshShowsTheDevice()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QCOMPARE(perform(*page, {"type:Ed_SSIDa=Lobby", "choose:Ed_SecAuthaTemp=WPA-Personal"}), QString());

  // A silent device: nothing can be written until a read succeeds. The
  // edits are thrown away once the person agrees.
  fx.sim.pause();
  fx.prompter.queueAnswers({QxPrompter::Button::Ok});
  click(*page, "Bt_Refresh");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(fx.messages(), QStringList({"Warning: " + qap::texts::DiscardEdits}));
  QCOMPARE(status(*page), qap::texts::DeviceSilent);
  QVERIFY(!isEnabled(*page, "Bt_Apply"));

  // The next Refresh reads again and shows what the device has, both bands.
  fx.sim.resume();
  click(*page, "Bt_Refresh");
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(texts(*page, {"Ed_SSIDa", "Ed_SecAuthaTemp", "Ed_SSIDg", "Ed_SecAuthgTemp", "Ed_ReMAddrg0", "Ed_ReMAddrg1"}),
           QStringList({"QAP-5100a", "Open System", "QAP-5100g", "WPA2-Personal", "0011A0FF0102", ""}));
  QCOMPARE(items(*page, "Ed_SecValKeya"), QStringList({"First", "Fourth"}));
  QVERIFY(isEnabled(*page, "Bt_Apply") && isEnabled(*page, "Bt_Refresh"));
  QVERIFY(setsOf(fx.sim.journal()).isEmpty());
}

QTEST_MAIN(TestWirelessPage)
void TestWirelessPage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  // Values at the edges of what the device's objects take; band g is a WDS
  // bridge unless the scenario says otherwise. `changes`: the writes that
  // differ from what the device held, each with the reason it is right.
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("changes");
  // Values the device holds that the page's checks refuse: Apply shows this
  // message and writes nothing, not even what passed.
  QTest::addColumn<QString>("refusal");
  // A WDS bridge works on a fixed channel: the mode rule shows band g's auto
  // channel scan off, and the band is written as shown.
  const QString wdsScanOff = "2.1.1.1.16.2: held 1, written 0";

  const QString ssidA = "Café-Ü" + QString(26, 'x');
  const QString ssidG = QString(31, 'y') + "ÿ";
  const QString passPhrase = "Passwört-ß" + QString(53, 'p');
  const QString secret = "Geheimnis-äöü" + QString(51, 's');
  QTest::newRow("32-byte Latin-1 SSIDs, 63-character pass phrase")
      << QString(R"({"set": {"2.1.1.1.1.1": "%1", "2.1.1.1.1.2": "%2", "2.1.1.1.12.2": "%3",
                     "2.1.1.1.14.2": 9999999, "2.1.6.0": "%4"}})")
             .arg(ssidA, ssidG, passPhrase, secret)
      << QStringList{wdsScanOff} << QString();
  QTest::newRow("WPA2-Enterprise, 64-byte RADIUS secret, port 65535")
      << QString(R"({"set": {"2.1.1.1.8.1": 6, "2.1.1.1.9.1": 1, "2.1.1.1.13.1": 2, "2.1.1.1.14.1": 300,
                     "2.1.4.0": "10.0.0.5", "2.1.5.0": 65535, "2.1.6.0": "%1"}})")
             .arg(secret)
      << QStringList{wdsScanOff} << QString();
  QTest::newRow("WPA-Enterprise and WPA-Auto-Enterprise")
      << QString(R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.1": 4, "2.1.1.1.9.1": 1, "2.1.1.1.13.1": 3,
                     "2.1.1.1.8.2": 8, "2.1.1.1.9.2": 1, "2.1.1.1.13.2": 1,
                     "2.1.4.0": "192.168.254.254", "2.1.5.0": 1, "2.1.6.0": ""}})")
      << QStringList{} << QString();
  QTest::newRow("WPA-Personal and WPA-Auto-Personal, TKIP, 8 characters")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.1": 5, "2.1.1.1.9.1": 1, "2.1.1.1.12.1": "12345678",
                     "2.1.1.1.13.1": 3, "2.1.1.1.8.2": 9, "2.1.1.1.9.2": 1, "2.1.1.1.13.2": 3}})"
      << QStringList{} << QString();
  // Keys of each size in hex; band a's secondary SSIDs keep WPA in slots 2 and 3.
  QTest::newRow("Shared Key, 152-bit hex key in slot 4, 128 bits in slot 2")
      << R"({"set": {"2.1.1.1.8.1": 2, "2.1.1.1.9.1": 1, "2.1.1.1.10.1": 4,
                     "2.1.3.1.2.1.4": "0123456789abcdef0123456789abcdef"}})"
      << QStringList{wdsScanOff} << QString();
  QTest::newRow("Open System, 64-bit hex key in capitals")
      << R"({"set": {"3.4.2.1.1.1": 0, "2.1.1.1.7.2": 1, "2.1.1.1.9.1": 1, "2.1.1.1.10.1": 3,
                     "2.1.3.1.2.1.3": "ABCDEF0123"}})"
      << QStringList{} << QString();
  QTest::newRow("Open System / Shared Key, 128-bit ASCII key of Latin-1 letters")
      << R"({"set": {"3.4.2.1.1.1": 0, "2.1.1.1.7.2": 1, "2.1.1.1.8.1": 3, "2.1.1.1.9.1": 1, "2.1.1.1.11.1": 1,
                     "2.1.1.1.10.1": 2, "2.1.3.1.2.1.2": "436166e92dfc6e69636f646521"}})"
      << QStringList{} << QString();
  QTest::newRow("802.1x, static 152-bit key in slot 4")
      << R"({"set": {"2.1.1.1.8.1": 10, "2.1.1.1.9.1": 1, "2.1.1.1.15.1": 0, "2.1.1.1.10.1": 4,
                     "2.1.1.1.13.1": 4, "2.1.3.1.2.1.4": "0123456789abcdef0123456789abcdef",
                     "2.1.4.0": "10.0.0.5"}})"
      << QStringList{wdsScanOff} << QString();
  QTest::newRow("802.1x, dynamic keys, encryption off")
      << R"({"set": {"2.1.1.1.8.1": 10, "2.1.1.1.9.1": 0, "2.1.1.1.15.1": 1, "2.1.1.1.13.1": 4,
                     "2.1.4.0": "10.0.0.5"}})"
      << QStringList{wdsScanOff} << QString();
  // Dynamic 802.1x keys live in key slot 1: the valid key is written as the first.
  QTest::newRow("802.1x, dynamic keys, valid key 4")
      << R"({"set": {"2.1.1.1.7.2": 1, "3.4.2.1.1.1": 0, "2.1.1.1.8.1": 10, "2.1.1.1.9.1": 1, "2.1.1.1.15.1": 1,
                     "2.1.1.1.10.1": 4, "2.1.1.1.13.1": 4, "2.1.4.0": "10.0.0.5"}})"
      << QStringList{"2.1.1.1.10.1: held 4, written 1"} << QString();
  // A WPA method always encrypts: a band the device keeps on WPA-Personal
  // with encryption off is written with it on.
  QTest::newRow("WPA-Personal with encryption off")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.1": 5, "2.1.1.1.9.1": 0, "2.1.1.1.12.1": "12345678"}})"
      << QStringList{"2.1.1.1.9.1: held 0, written 1"} << QString();
  // The device's channel is kept when its list does not name it; auto scan on.
  QTest::newRow("channels outside the lists, auto scan")
      << R"({"set": {"2.1.1.1.4.1": "36 40 44", "2.1.1.1.16.1": 1, "2.1.1.1.6.2": "1 11"}})" << QStringList{wdsScanOff} << QString();
  QTest::newRow("WDS with every partner slot filled")
      << R"({"set": {"2.1.1.1.7.2": 3, "2.1.2.1.2.2.2": "0011A0FF0202", "2.1.2.1.2.2.4": "0011A0FF0204",
                     "2.1.2.1.2.2.5": "FFFFFFFFFFFE", "2.1.2.1.2.2.6": "0011A0FF0206", "2.1.2.1.2.2.7": "0011A0FF0207",
                     "2.1.2.1.2.2.8": "0011A0FF0208"}})"
      << QStringList{wdsScanOff} << QString();
  // The secondary SSIDs keep what the device holds while the primary's method
  // and keys stay as they were read.
  QTest::newRow("Open System primary beside a WPA-Enterprise secondary")
      << R"({"set": {"2.1.1.1.7.2": 1, "3.4.3.1.4.1.2": 4}})" << QStringList{} << QString();
  QTest::newRow("802.1x dynamic primary beside a Shared Key secondary on key 1")
      << R"({"set": {"2.1.1.1.7.2": 1, "2.1.1.1.8.1": 10, "2.1.1.1.9.1": 1, "2.1.1.1.15.1": 1,
                     "2.1.1.1.13.1": 4, "2.1.4.0": "10.0.0.5", "3.4.3.1.6.1.3": 1}})"
      << QStringList{} << QString();
  QTest::newRow("refused: WDS without a first partner")
      << R"({"set": {"2.1.2.1.2.2.1": "000000000000"}})" << QStringList{}
      << "Warning: Please input MAC address in first blank space!";
  QTest::newRow("refused: WEP key of 9 digits")
      << R"({"set": {"3.4.2.1.1.1": 0, "2.1.1.1.7.2": 1, "2.1.1.1.9.1": 1, "2.1.3.1.2.1.1": "0a1b2c3d4"}})"
      << QStringList{} << "Warning: The Length of the 1st key in IEEE802.11a must be 10!";
  QTest::newRow("refused: pass phrase of 7 on band g")
      << R"({"set": {"2.1.1.1.12.2": "1234567"}})" << QStringList{}
      << "Error: The length of 802.11g PassPhrase is between 8 and 63.";
  QTest::newRow("refused: Enterprise without a RADIUS server")
      << R"({"set": {"2.1.1.1.8.1": 4, "2.1.1.1.9.1": 1, "2.1.4.0": "0.0.0.0"}})" << QStringList{}
      << "Error: The Radius server's IP is illegal.";
}

void TestWirelessPage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, changes);
  QFETCH(QString, refusal);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_Wirless>();
  QVERIFY(page->settled());
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  const int mark = fx.sim.mark();
  QCOMPARE(fx.changesOfClick(*page, "Bt_Apply").join("; "), changes.join("; "));
  if (!refusal.isEmpty()) {
    QCOMPARE(fx.messages(), QStringList({refusal}));
    QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
    return;
  }
  QCOMPARE(status(*page), "Setting Success!");
  QVERIFY(!fx.sim.setsSince(mark).isEmpty());
}

#include "tst_wirelesspage.moc"
