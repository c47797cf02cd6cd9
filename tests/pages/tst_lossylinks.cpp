// Pages over a link that loses one datagram in ten, both ways: every page
// opens with the device's values, and an Apply with nothing edited lands,
// each of its writes once (a write sent again for a lost answer is the same
// request, never a second one), putting back exactly what the device held.
#include "admin.h"
#include "group.h"
#include "homeinformation.h"
#include "indication.h"
#include "lan.h"
#include "logsettings.h"
#include "multissid.h"
#include "pagefixture.h"
#include "performance.h"
#include "statistics.h"
#include "wireless.h"
#include "wlanpart.h"

#include <QMap>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <functional>

using namespace qaptest;

namespace {

using Opener = std::function<std::unique_ptr<QxPage>(PageFixture&)>;

template <class Page>
Opener opener()
{
  return [](PageFixture& fx) -> std::unique_ptr<QxPage> { return fx.open<Page>(); };
}

// A device on a fixed address: the LAN page refuses the simulator's own loopback address.
const char kFixedAddress[] = R"({"set": {"2.2.2.0": "192.168.0.50", "2.2.3.0": "255.255.255.0",
  "2.2.4.0": "192.168.0.1", "2.2.5.0": "192.168.0.2", "2.2.6.0": "0.0.0.0"}})";

}  // namespace

Q_DECLARE_METATYPE(Opener)

class TestLossyLinks : public QObject {
  Q_OBJECT

private slots:
  void pageOpensAndApplyLandsOnce_data();
  void pageOpensAndApplyLandsOnce();
};

void TestLossyLinks::pageOpensAndApplyLandsOnce_data()
{
  QTest::addColumn<Opener>("open");
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("shows");
  QTest::addColumn<QString>("apply");
  QTest::addColumn<QString>("applied");
  QTest::newRow("LAN") << opener<TFM_LanCfg>() << kFixedAddress << "ED_IpAddr" << "192.168.0.50" << "BT_LanCfgOk"
                       << "Set Success!";
  // Band g an access point: in a WDS mode the page turns the automatic
  // channel scan off, which is a change of its own.
  QTest::newRow("Wireless") << opener<TFM_Wirless>() << R"({"set": {"2.1.1.1.7.2": 1}})" << "Ed_SSIDg" << "QAP-5100g"
                            << "Bt_Apply" << "Setting Success!";
  QTest::newRow("Performance") << opener<TFM_Performace>() << "" << "Ed_BeInta" << "100" << "Bt_Apply_a"
                               << "IEEE802.11a Setting Success!";
  QTest::newRow("Grouping") << opener<TFM_Group>() << "" << "Ed_UsrL" << "20" << "Bt_Apply" << "Setting OK!";
  QTest::newRow("Wireless Partition") << opener<TFM_WLANPart>() << "" << "CB_WLANAccessa" << "checked" << "BT_Apply"
                                      << "Setting OK!";
  QTest::newRow("Administrator") << opener<TFM_Admin>() << "" << "Ed_Usr" << "admin" << "OK" << "Setting Success!";
  QTest::newRow("Log Setting") << opener<TLogSetForm>() << "" << "SysLevCeBox" << "checked" << "Bt_Apply"
                               << "Set Success!";
  QTest::newRow("Multi-SSID") << opener<TFM_MultiForm>() << "" << "Ed_PSKGrpKey_a" << "1800" << "" << "";
  QTest::newRow("Home Information") << opener<TFM_HomeInformation>() << "" << "edtmodelname" << "QAP-5100" << ""
                                    << "";
  // The partners' trigger is a command, never sent twice: a lost answer leaves
  // them unshown until the next poll, and the page does not call the device silent.
  QTest::newRow("Indication") << opener<TFM_Indication>() << "" << "ED_APModeComboBox_g" << "WDS with AP" << "" << "";
  QTest::newRow("Stats") << opener<TFM_Static>() << "" << "Ed_TranSuRata" << "97" << "" << "";
}

void TestLossyLinks::pageOpensAndApplyLandsOnce()
{
  QFETCH(Opener, open);
  QFETCH(QString, scenario);
  QFETCH(QString, field);
  QFETCH(QString, shows);
  QFETCH(QString, apply);
  QFETCH(QString, applied);
  SimulatorFixture::Options options;
  options.scenario = scenario;
  // The same losses on every run, a different pattern for every page.
  options.extraArguments = {"--loss", "10", "--loss-seed", QString::number(quint32(qHash(QString(QTest::currentDataTag()))) | 1u)};
  PageFixture fx;
  QVERIFY2(fx.start(options), qPrintable(fx.error()));
  auto page = open(fx);
  QVERIFY(waitUntilSettled(*page));

  QCOMPARE(text(*page, field), shows);
  QVERIFY2(!page->deviceSilent(), qPrintable(status(*page, page->findChild<QStatusBar*>()->objectName())));
  QVERIFY(fx.prompter.shown.isEmpty());
  if (apply.isEmpty())
    return;

  const QList<JournalEntry> before = fx.sim.journal();
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"click:" + apply}), QString());
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(status(*page, page->findChild<QStatusBar*>()->objectName()), applied);
  const QList<JournalEntry> sets = setsOf(fx.sim.entriesSince(mark));
  QVERIFY(!sets.isEmpty());
  // Each write is one request: a copy sent again for a lost answer keeps its request id.
  QMap<QString, QSet<qint64>> requestsOf;
  for (const JournalEntry& set : sets)
    requestsOf[describeSets({set}).join(' ')].insert(set.requestId);
  for (auto it = requestsOf.cbegin(); it != requestsOf.cend(); ++it)
    QVERIFY2(it.value().size() == 1, qPrintable("written more than once: " + it.key()));
  QCOMPARE(changedByWrites(before, sets), QStringList());
}

QTEST_MAIN(TestLossyLinks)
#include "tst_lossylinks.moc"
