// The statistics page against the device simulator: the counters of both
// bands, read again with every read of the charts and with "Refresh" per
// band, failed reads in the status bar, and the traffic charts: rates from
// two known reads across a wrap at 2^32, the gap a silent device leaves, the
// slower pace while it is silent and the normal one once it answers again.
#include "pagefixture.h"
#include "statistics.h"
#include "trafficchart.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <memory>

using namespace qaptest;

namespace {

const QStringList kEdits{"Ed_TranSuRat",     "Ed_TranReRat",    "Ed_RcvSuRat",      "Ed_RcvDuRat",
                         "Ed_RTSSuCnt",      "Ed_RTSFaCnt",     "Ed_TranFrCnt",     "Ed_McastTranFrCnt",
                         "Ed_TranErrCnt",    "Ed_TranTtlRtyCnt", "Ed_TranMulRtyCnt", "Ed_RcvFrmCnt",
                         "Ed_MRcvFrmCnt",    "Ed_RcvFrmErrCnt", "Ed_RcvFrmDupCnt",  "Ed_AckRcvfCnt",
                         "Ed_WEPEFrmCnt",    "Ed_WEPIErrCnt"};

QStringList editsOf(const QString& band)
{
  QStringList names;
  for (const QString& name : kEdits)
    names << name + band;
  return names;
}

// Eighteen fixed values per band: column c of band a reads 100 + c, of band
// g 200 + c; the frame counts of band a lie above 2^31.
QString fixedScenario()
{
  QStringList sets;
  for (int column = 1; column <= 18; ++column) {
    for (int band = 1; band <= 2; ++band) {
      const QString syntax = column <= 4 ? "integer" : "counter";
      qint64 value = band * 100 + column;
      if (band == 1 && (column == 7 || column == 12))
        value = column == 7 ? 2147483648LL : 4294967295LL;
      sets << QStringLiteral("\"6.2.1.1.%1.%2\": {\"syntax\": \"%3\", \"value\": %4}")
                  .arg(column)
                  .arg(band)
                  .arg(syntax)
                  .arg(value);
    }
  }
  return QStringLiteral("{\"set\": {%1}}").arg(sets.join(", "));
}

QStringList expectedBand(int band)
{
  QStringList values;
  for (int column = 1; column <= 18; ++column)
    values << QString::number(band * 100 + column);
  if (band == 1) {
    values[6] = "2147483648";
    values[11] = "4294967295";
  }
  return values;
}

QxTrafficChart* chartOf(const QWidget& page, const QString& band)
{
  return page.findChild<QxTrafficChart*>("TrafficChart" + band.toUpper());
}

// The traffic reads in the journal: one GET of both bands' frame counters.
QList<JournalEntry> trafficReads(const QList<JournalEntry>& entries)
{
  QList<JournalEntry> reads;
  for (const JournalEntry& entry : getsOf(entries, deviceOid("6.2.1.1.7.1")))
    if (entry.varbinds.size() == 5)
      reads << entry;
  return reads;
}

// The reads of one band's eighteen counters.
QList<JournalEntry> bandReads(const QList<JournalEntry>& entries, int band)
{
  return distinctRequests(getsOf(entries, deviceOid(QStringLiteral("6.2.1.1.1.%1").arg(band))));
}

const QString kSilentText = "The device did not answer. Trying again every 12 s.";

void speedUpTraffic(QWidget& page)
{
  page.findChild<QTimer*>("TrafficTimer")->setInterval(150);
}

}  // namespace

class TestStatsPage : public QObject {
  Q_OBJECT

private slots:
  void countersOfBothBands();
  void countersFollowTheChart();
  void failedReadSaysSo();
  void chartRatesFromTwoReadsAcrossAWrap();
  void silentDeviceLeavesAGap();
  void silentDeviceIsAskedAtASlowerPace();
};

void TestStatsPage::countersOfBothBands()
{
  PageFixture fx;
  QVERIFY2(fx.start(fixedScenario()), qPrintable(fx.error()));
  auto page = fx.open<TFM_Static>();

  QCOMPARE(page->windowTitle(), "Status \\ Stats");
  const auto* tabs = page->findChild<QTabWidget*>("PC_Static");
  QCOMPARE(tabs->tabText(0), "IEEE 802.11a");
  QCOMPARE(tabs->tabText(1), "IEEE 802.11g");
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QCOMPARE(text(*page, "LA_Ed_TranSuRataPercent"), "%");
  // Both bands are read asynchronously; a counter above 2^31 is no negative number.
  QTRY_COMPARE(texts(*page, editsOf("a")), expectedBand(1));
  QTRY_COMPARE(texts(*page, editsOf("g")), expectedBand(2));
  QVERIFY(page->findChild<QLineEdit*>("Ed_TranSuRata")->isReadOnly());

  // "Refresh" on the 802.11g tab reads that band again, and only that band
  // (the charts' reads, which read both, are held meanwhile).
  page->findChild<QTimer*>("TrafficTimer")->stop();
  QVERIFY(waitUntilSettled(*page));
  for (const QString& name : editsOf("g"))
    page->findChild<QLineEdit*>(name)->clear();
  const int mark = fx.sim.mark();
  click(*page, "Bt_RfrshG");
  QTRY_COMPARE(texts(*page, editsOf("g")), expectedBand(2));
  const auto entries = fx.sim.entriesSince(mark);
  QCOMPARE(getsOf(entries, deviceOid("6.2.1.1.1.2")).size(), 1);
  QCOMPARE(getsOf(entries, deviceOid("6.2.1.1.1.1")).size(), 0);
  QCOMPARE(oidsOf(getsOf(entries, deviceOid("6.2.1.1.1.2")).first()).size(), 18);
  // The page writes nothing.
  QCOMPARE(setsOf(fx.sim.journal()).size(), 0);
  QCOMPARE(status(*page), "");
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestStatsPage::countersFollowTheChart()
{
  // Band a's transmitted frames grow by 1000 at every read.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"counters": {"6.2.1.1.7.1": {"start": 5000, "perRead": 1000}}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Static>();
  page->findChild<QTimer*>("TrafficTimer")->stop();
  QVERIFY(waitUntilSettled(*page));
  const quint64 before = text(*page, "Ed_TranFrCnta").toULongLong();
  QVERIFY(before >= 5000);

  // Each tick of the charts reads both bands' counters as well, with no "Refresh".
  const int mark = fx.sim.mark();
  QVERIFY(tick(*page, "TrafficTimer"));
  const auto entries = fx.sim.entriesSince(mark);
  QCOMPARE(trafficReads(distinctRequests(entries)).size(), 1);
  QCOMPARE(bandReads(entries, 1).size(), 1);
  QCOMPARE(bandReads(entries, 2).size(), 1);
  QCOMPARE(distinctRequests(entries).size(), 3);
  QCOMPARE(text(*page, "Ed_TranFrCnta"), bandReads(entries, 1).first().answer[6].value);
  QVERIFY(text(*page, "Ed_TranFrCnta").toULongLong() > before);
  QCOMPARE(status(*page), "");
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestStatsPage::failedReadSaysSo()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"6.2.1.1.3.1": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Static>();
  QTRY_COMPARE(text(*page, "Ed_TranSuRatg"), "97");
  QTRY_VERIFY(status(*page).startsWith("Get: (SNMP) Cannot perform operation, General Error! Request:11a statistics."));
  // The 802.11a edits show nothing rather than their names or a marker.
  for (const QString& shown : texts(*page, editsOf("a")))
    QCOMPARE(shown, QString());
  // The traffic reads go on and do not take the failure away.
  const int mark = fx.sim.mark();
  QTRY_VERIFY_WITH_TIMEOUT(!trafficReads(fx.sim.entriesSince(mark)).isEmpty(), 6000);
  QTest::qWait(100);
  QVERIFY(status(*page).startsWith("Get: "));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestStatsPage::chartRatesFromTwoReadsAcrossAWrap()
{
  // Band a's transmit counter grows by 1000 at every read and starts 1500
  // below 2^32: the page's first read takes it to 2^32 - 1500, the charts'
  // first to 2^32 - 500 and their second past the wrap to 500. Band g's
  // counters do not move.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"counters": {
      "6.2.1.1.7.1": {"start": 4294965796, "perRead": 1000},
      "6.2.1.1.12.1": {"start": 4294967295},
      "6.2.1.1.7.2": {"start": 10}, "6.2.1.1.12.2": {"start": 20}}})"),
            qPrintable(fx.error()));
  auto page = fx.open<TFM_Static>();
  speedUpTraffic(*page);
  const QxTrafficChart* chartA = chartOf(*page, "a");
  QTRY_VERIFY(!chartA->history().transmit().empty());
  page->findChild<QTimer*>("TrafficTimer")->stop();

  const QList<JournalEntry> reads = trafficReads(fx.sim.journal());
  QVERIFY(reads.size() >= 2);
  QCOMPARE(reads[0].answer[0].value, "4294966796");
  QCOMPARE(reads[1].answer[0].value, "500");

  const qap::RatePoint first = chartA->history().transmit().front().front();
  QVERIFY(first.atMs > first.fromMs);
  QCOMPARE(first.framesPerSecond, 1000 * 1000.0 / double(first.atMs - first.fromMs));
  // What does not move has the rate 0; no rate is ever negative.
  for (const QString band : {"a", "g"}) {
    for (const auto* segments : {&chartOf(*page, band)->history().transmit(), &chartOf(*page, band)->history().receive()})
      for (const qap::RateSegment& segment : *segments)
        for (const qap::RatePoint& point : segment)
          QVERIFY(point.framesPerSecond >= 0);
  }
  QCOMPARE(chartA->history().receive().front().front().framesPerSecond, 0.0);
  QCOMPARE(chartOf(*page, "g")->history().transmit().front().front().framesPerSecond, 0.0);

  // The chart draws the history: one line per direction here, its first
  // point the rate above.
  const QList<QAbstractSeries*> series = chartA->chart()->series();
  QCOMPARE(series.size(), 2);
  const auto* transmitLine = qobject_cast<QLineSeries*>(series[0]);
  QCOMPARE(transmitLine->name(), "Transmit");
  QCOMPARE(transmitLine->at(0), QPointF(double(first.atMs), first.framesPerSecond));
  QVERIFY(chartA->accessibleDescription().startsWith("Transmit "));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestStatsPage::silentDeviceLeavesAGap()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Static>();
  speedUpTraffic(*page);
  const QxTrafficChart* chartG = chartOf(*page, "g");
  QTRY_VERIFY(!chartG->history().transmit().empty());

  // The device stops answering: a read times out, the page says so, and the
  // line ends.
  fx.sim.pause();
  QTRY_COMPARE_WITH_TIMEOUT(status(*page), kSilentText, 10000);
  const size_t pointsBefore = chartG->history().transmit().back().size();
  QTest::qWait(500);
  QCOMPARE(chartG->history().transmit().size(), size_t(1));
  QCOMPARE(chartG->history().transmit().back().size(), pointsBefore);

  // It answers again: the reads go on by themselves, and the line starts
  // anew after a gap.
  fx.sim.resume();
  QTRY_COMPARE_WITH_TIMEOUT(chartG->history().transmit().size(), size_t(2), 10000);
  const std::vector<qap::RateSegment>& lines = chartG->history().transmit();
  QVERIFY(lines[1].front().fromMs > lines[0].back().atMs);
  QCOMPARE(chartG->chart()->series().size(), 4);
  QTRY_COMPARE(status(*page), "");

  // At the normal pace again: every tick reads the charts' counters and both bands.
  page->findChild<QTimer*>("TrafficTimer")->stop();
  QVERIFY(waitUntilSettled(*page));
  const int mark = fx.sim.mark();
  for (int i = 0; i < 2; ++i)
    QVERIFY(tick(*page, "TrafficTimer"));
  const auto entries = fx.sim.entriesSince(mark);
  QCOMPARE(trafficReads(distinctRequests(entries)).size(), 2);
  QCOMPARE(bandReads(entries, 1).size(), 2);
  QCOMPARE(bandReads(entries, 2).size(), 2);

  // Closing does not wait for the device.
  page->close();
  QVERIFY(page->isHidden());
}

void TestStatsPage::silentDeviceIsAskedAtASlowerPace()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Static>();
  QCOMPARE(status(*page), kSilentText);

  // Eight ticks of the three-second timer: two tries, each for the charts'
  // counters alone.
  page->findChild<QTimer*>("TrafficTimer")->stop();
  const int mark = fx.sim.mark();
  for (int i = 0; i < 8; ++i)
    QVERIFY(tick(*page, "TrafficTimer"));
  const auto asked = distinctRequests(fx.sim.entriesSince(mark));
  QCOMPARE(asked.size(), 2);
  QCOMPARE(trafficReads(asked).size(), 2);
  QCOMPARE(status(*page), kSilentText);
  // The charts show nothing but the gap.
  QVERIFY(chartOf(*page, "a")->history().transmit().empty());
  QVERIFY(fx.prompter.shown.isEmpty());
}

QTEST_MAIN(TestStatsPage)
#include "tst_statisticspage.moc"
