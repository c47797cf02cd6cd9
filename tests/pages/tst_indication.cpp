// The indication page against the device simulator: the temperature in
// Celsius and Fahrenheit with its bar, a missing or failed temperature, the
// bar holding between reads and "Refresh..." only while a read is slow, a
// device that falls silent and comes back (asked at a slower pace
// meanwhile), the WDS partners of each band in their places, and the close
// rule.
#include "indication.h"
#include "pagefixture.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace qaptest;

namespace {

// A WDS signal row: band interface, partner number, band (0 A, 1 B, 2 G), MAC, signal.
QString partner(int bandKey, int number, int band, const QString& mac, int rssi)
{
  const QString row = QStringLiteral("%1.%2").arg(bandKey).arg(number);
  return QStringLiteral(R"({"oid": "6.3.3.1.2.%1", "syntax": "integer", "value": %2},
    {"oid": "6.3.3.1.3.%1", "syntax": "macaddress", "value": "%3"},
    {"oid": "6.3.3.1.4.%1", "syntax": "integer", "value": %4})")
      .arg(row)
      .arg(band)
      .arg(mac)
      .arg(rssi);
}

QString modesAndPartners(int modeA, int modeG, const QStringList& partners)
{
  return QStringLiteral(R"({"set": {"2.1.1.1.7.1": %1, "2.1.1.1.7.2": %2}, "remove": ["6.3.3"], "add": [%3]})")
      .arg(modeA)
      .arg(modeG)
      .arg(partners.join(", "));
}

int bar(const QWidget& page, const QString& name)
{
  return page.findChild<QProgressBar*>(name)->value();
}

const QString kTemperatureOid = deviceOid("6.3.1.0");

// The temperature reads among the entries, each once however often it was sent.
int temperatureReads(const QList<JournalEntry>& entries)
{
  return int(distinctRequests(getsOf(entries, kTemperatureOid)).size());
}

// The partner places of a band that are shown, by number.
QList<int> shownPlaces(const QWidget& page, const QString& band)
{
  QList<int> places;
  for (int k = 1; k <= 8; ++k)
    if (isShown(page, QStringLiteral("WdsEntry%1%2").arg(band).arg(k)))
      places << k;
  return places;
}

}  // namespace

class TestIndication : public QObject {
  Q_OBJECT

private slots:
  void temperature_data();
  void temperature();
  void barHoldsAndRefreshShowsOnlyWhileSlow();
  void silentDeviceMakesTheTemperatureUnknown();
  void silentDeviceIsAskedAtASlowerPace();
  void partnersReadOnceTheDeviceAnswers();
  void partnersInTheirPlaces_data();
  void partnersInTheirPlaces();
  void closeWaitsForTheTemperature();
};

void TestIndication::temperature_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("statusText");
  // 37 x 9 / 5 + 32 = 98.6, truncated. A read answered at once leaves no
  // "Refresh..." behind.
  // The bar spans its labels, -40 to 120 degrees; an empty bar stands one
  // below its scale.
  const int empty = -41;
  QTest::newRow("37") << R"({"set": {"6.3.1.0": 37}})" << QStringList{"37", "98"} << 37 << "";
  QTest::newRow("below zero") << R"({"set": {"6.3.1.0": -5}})" << QStringList{"-5", "23"} << -5 << "";
  QTest::newRow("above 100") << R"({"set": {"6.3.1.0": 110}})" << QStringList{"110", "230"} << 110 << "";
  QTest::newRow("below the bar") << R"({"set": {"6.3.1.0": -45}})" << QStringList{"-45", "-49"} << -40 << "";
  QTest::newRow("above the bar") << R"({"set": {"6.3.1.0": 130}})" << QStringList{"130", "266"} << 120 << "";
  // No value, or one that is no number: unknown, never an invented 50.
  QTest::newRow("missing") << R"({"remove": ["6.3.1.0"]})" << QStringList{"Unknown", "Unknown"} << empty << "";
  QTest::newRow("not a number") << R"({"set": {"6.3.1.0": {"syntax": "displaystr", "value": "hot"}}})"
                                << QStringList{"Unknown", "Unknown"} << empty << "";
  QTest::newRow("failed read") << R"({"errors": {"6.3.1.0": 5}})" << QStringList{"Unknown", "Unknown"} << empty
                               << "(SNMP) Cannot perform operation, General Error!";
}

void TestIndication::temperature()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, shown);
  QFETCH(int, position);
  QFETCH(QString, statusText);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_Indication>();
  QCOMPARE(page->windowTitle(), "Status \\ Indication");
  QCOMPARE(unnamedFields(*page).join(" "), QString());

  // The first read of the opening, then the one after the first tick.
  QTRY_COMPARE(texts(*page, {"LA_Tempteration", "LA_TemperationH"}), shown);
  QTRY_COMPARE_WITH_TIMEOUT(getsOf(fx.sim.journal(), kTemperatureOid).size(), 2, 3000);
  QTRY_COMPARE(status(*page, "StatusBar1"), statusText);
  QTRY_COMPARE(texts(*page, {"LA_Tempteration", "LA_TemperationH"}), shown);
  QTRY_COMPARE(bar(*page, "ProgressBar1"), position);
  const auto* scale = page->findChild<QProgressBar*>("ProgressBar1");
  QCOMPARE(QString::number(scale->minimum()), text(*page, "LA_TemperatureMin"));
  QCOMPARE(QString::number(scale->maximum()), text(*page, "LA_TemperatureMax"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestIndication::barHoldsAndRefreshShowsOnlyWhileSlow()
{
  // Every temperature answer comes 800 ms late: longer than a moment, well
  // within the read's time-out.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"6.3.1.0": 37}, "answerDelays": {"6.3.1.0": 800}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Indication>();
  QTRY_COMPARE(bar(*page, "ProgressBar1"), 37);
  QSignalSpy barMoves(page->findChild<QProgressBar*>("ProgressBar1"), &QProgressBar::valueChanged);
  QSignalSpy ticks(page->findChild<QTimer*>("Timer1"), &QTimer::timeout);

  // A read out that long says so, and the answer takes the text away.
  QTRY_COMPARE_WITH_TIMEOUT(status(*page, "StatusBar1"), "Refresh...", 5000);
  QTRY_COMPARE_WITH_TIMEOUT(status(*page, "StatusBar1"), "", 5000);
  // Across reads the bar keeps the temperature: it never drops to its
  // minimum while the next answer is awaited.
  QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, 10000);
  QVERIFY(temperatureReads(fx.sim.journal()) >= 3);
  QCOMPARE(barMoves.size(), 0);
  QCOMPARE(texts(*page, {"LA_Tempteration", "LA_TemperationH"}), QStringList({"37", "98"}));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestIndication::silentDeviceMakesTheTemperatureUnknown()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"6.3.1.0": 41}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Indication>();
  QTRY_COMPARE(texts(*page, {"LA_Tempteration", "LA_TemperationH"}), QStringList({"41", "105"}));

  // The last temperature is not shown as the current one once reads fail;
  // the page writes nothing, and says what it does instead.
  fx.sim.pause();
  QTRY_COMPARE_WITH_TIMEOUT(texts(*page, {"LA_Tempteration", "LA_TemperationH"}),
                            QStringList({"Unknown", "Unknown"}), 10000);
  QCOMPARE(bar(*page, "ProgressBar1"), -41);  // empty: one below the scale
  QCOMPARE(status(*page, "StatusBar1"), "The device did not answer. Trying again every 10 s.");

  // The device answers again: the page comes back by itself, with no
  // "Refresh" of the operator's. The timer is driven from here on.
  fx.sim.resume();
  page->findChild<QTimer*>("Timer1")->stop();
  for (int i = 0; i < 10 && text(*page, "LA_Tempteration") != "41"; ++i)
    QVERIFY(tick(*page, "Timer1"));
  QCOMPARE(texts(*page, {"LA_Tempteration", "LA_TemperationH"}), QStringList({"41", "105"}));
  QCOMPARE(bar(*page, "ProgressBar1"), 41);
  QCOMPARE(status(*page, "StatusBar1"), "");
  // And at its normal pace again: a read every tick.
  const int mark = fx.sim.mark();
  for (int i = 0; i < 3; ++i)
    QVERIFY(tick(*page, "Timer1"));
  QCOMPARE(temperatureReads(fx.sim.entriesSince(mark)), 3);
  page->close();
  QVERIFY(page->isHidden());
}

void TestIndication::silentDeviceIsAskedAtASlowerPace()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Indication>();
  // The opening costs one time-out: the partners are not asked for.
  QCOMPARE(status(*page, "StatusBar1"), "The device did not answer. Trying again every 10 s.");
  QCOMPARE(setsOf(fx.sim.journal()).size(), 0);

  // Twenty ticks of the one-second timer: two tries, not twenty.
  page->findChild<QTimer*>("Timer1")->stop();
  const int mark = fx.sim.mark();
  for (int i = 0; i < 20; ++i)
    QVERIFY(tick(*page, "Timer1"));
  const auto asked = fx.sim.entriesSince(mark);
  QCOMPARE(temperatureReads(asked), 2);
  QCOMPARE(distinctRequests(asked).size(), 2);
  QCOMPARE(status(*page, "StatusBar1"), "The device did not answer. Trying again every 10 s.");
  QCOMPARE(texts(*page, {"LA_Tempteration", "LA_TemperationH"}), QStringList({"Unknown", "Unknown"}));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestIndication::partnersReadOnceTheDeviceAnswers()
{
  // The device is silent while the page opens: neither the modes nor the
  // partners can be read. Once it answers, they are.
  PageFixture fx;
  QVERIFY2(fx.start(modesAndPartners(3, 1, {partner(1, 1, 0, "0011A0AA0001", 45), partner(1, 2, 0, "0011A0AA0002", 60)})),
           qPrintable(fx.error()));
  fx.sim.pause();
  auto page = fx.open<TFM_Indication>();
  QCOMPARE(status(*page, "StatusBar1"), "The device did not answer. Trying again every 10 s.");
  QVERIFY(!isShown(*page, "GroupBox2"));
  QCOMPARE(shownPlaces(*page, "a"), QList<int>{});

  fx.sim.resume();
  page->findChild<QTimer*>("Timer1")->stop();
  for (int i = 0; i < 10 && !isShown(*page, "GroupBox2"); ++i)
    QVERIFY(tick(*page, "Timer1"));
  QVERIFY(isShown(*page, "GroupBox2"));
  QVERIFY(!isShown(*page, "GroupBox3"));
  QCOMPARE(shownPlaces(*page, "a"), QList<int>({1, 2}));
  QCOMPARE(texts(*page, {"LA_MACa2", "LA_RSSIIndicationa2"}), QStringList({"0011A0AA0002", "60"}));
  QCOMPARE(describeSets(fx.sim.journal()), QStringList({"6.3.2.1.1.1=1 6.3.2.1.1.2=1"}));
  QCOMPARE(status(*page, "StatusBar1"), "");
  // They are read once: later answers do not ask for them again.
  const int mark = fx.sim.mark();
  QVERIFY(tick(*page, "Timer1"));
  QCOMPARE(distinctRequests(fx.sim.entriesSince(mark)).size(), 1);
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestIndication::partnersInTheirPlaces_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<bool>("groupA");
  QTest::addColumn<bool>("groupG");
  QTest::addColumn<QList<int>>("placesA");
  QTest::addColumn<QList<int>>("placesG");

  const QStringList threeOnA{partner(1, 1, 0, "0011A0AA0001", 45), partner(1, 2, 0, "0011A0AA0002", 130),
                             partner(1, 3, 0, "0011A0AA0003", 12),
                             // an 802.11b partner on band a, and a number beyond the eight places
                             partner(1, 4, 1, "0011A0BB0004", 50), partner(1, 9, 0, "0011A0AA0009", 50)};
  QTest::newRow("band a in WDS with three partners")
      << modesAndPartners(3, 1, threeOnA) << true << false << QList<int>{1, 2, 3} << QList<int>{};
  QTest::newRow("both bands as access points")
      << modesAndPartners(1, 1, threeOnA) << false << false << QList<int>{} << QList<int>{};
  // Partner 7 alone on its band: the group reaches down to it.
  const QStringList farOnG{partner(2, 1, 2, "0011A0CC0001", 70), partner(2, 7, 2, "0011A0CC0007", 20)};
  QTest::newRow("band g in WDS, partners 1 and 7")
      << modesAndPartners(1, 2, farOnG) << false << true << QList<int>{} << QList<int>{1, 7};
  QTest::newRow("both bands in WDS")
      << modesAndPartners(2, 3, threeOnA + farOnG) << true << true << QList<int>{1, 2, 3} << QList<int>{1, 7};
}

void TestIndication::partnersInTheirPlaces()
{
  QFETCH(QString, scenario);
  QFETCH(bool, groupA);
  QFETCH(bool, groupG);
  QFETCH(QList<int>, placesA);
  QFETCH(QList<int>, placesG);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_Indication>();

  // Both bands' triggers in one write.
  QCOMPARE(describeSets(fx.sim.journal()), QStringList({"6.3.2.1.1.1=1 6.3.2.1.1.2=1"}));
  QCOMPARE(isShown(*page, "GroupBox2"), groupA);
  QCOMPARE(isShown(*page, "GroupBox3"), groupG);
  QCOMPARE(shownPlaces(*page, "a"), placesA);
  QCOMPARE(shownPlaces(*page, "g"), placesG);
  if (placesA.contains(2)) {
    QCOMPARE(texts(*page, {"LA_MACa2", "LA_RSSIIndicationa2"}), QStringList({"0011A0AA0002", "130"}));
    QCOMPARE(bar(*page, "PB_RSSIa2"), 100);
    QCOMPARE(bar(*page, "PB_RSSIa1"), 45);
  }
  // Every partner shown lies inside its group, and band g's group below band a's.
  for (const QString band : {"a", "g"}) {
    const auto* group = page->findChild<QGroupBox*>(band == QLatin1String("a") ? "GroupBox2" : "GroupBox3");
    for (const int k : band == QLatin1String("a") ? placesA : placesG) {
      const QWidget* entry = page->findChild<QWidget*>(QStringLiteral("WdsEntry%1%2").arg(band).arg(k));
      QVERIFY(group->rect().contains(QRect(entry->mapTo(group, QPoint(0, 0)), entry->size())));
    }
  }
  if (groupA && groupG)
    QVERIFY(page->findChild<QGroupBox*>("GroupBox3")->y() > page->findChild<QGroupBox*>("GroupBox2")->y());
  // The window fits what it shows: with no group, little more than the temperature.
  if (!groupA && !groupG)
    QVERIFY(page->height() < 2 * page->findChild<QGroupBox*>("GroupBox1")->height() + 60);
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestIndication::closeWaitsForTheTemperature()
{
  PageFixture fx;
  SimulatorFixture::Options options;
  options.extraArguments = {"--delay-ms", "400"};
  QVERIFY2(fx.start(options), qPrintable(fx.error()));
  auto page = fx.open<TFM_Indication>();
  // A temperature read is outstanding (the only one the page makes without waiting).
  QTRY_VERIFY_WITH_TIMEOUT(page->busy(), 5000);
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT((page->reject(), page->isHidden()), 5000);
}

QTEST_MAIN(TestIndication)
#include "tst_indication.moc"
