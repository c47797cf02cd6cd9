// Frame rates from frame counters: growth over time between reads, wraps at
// 2^32, restarts of the device, failed reads and missing values as gaps, the
// ten-minute span, and the texts the counters and the up time come in.
#include "trafficrates.h"

#include <QTest>

using qap::RatePoint;
using qap::TrafficHistory;
using qap::TrafficSample;

namespace {

// A read: at `atMs`, transmit and receive counters (-1: no value), the up
// time in seconds (-1: none); `failed` for a read that got no answer.
struct Read {
  qint64 atMs;
  qint64 transmitted = -1;
  qint64 received = -1;
  qint64 uptime = -1;
  bool failed = false;
};

std::optional<quint32> counter(qint64 value)
{
  return value < 0 ? std::nullopt : std::optional<quint32>(quint32(value));
}

// "from-at:rate" per point, segments separated by " | ".
QString describe(const std::vector<qap::RateSegment>& segments)
{
  QStringList parts;
  for (const qap::RateSegment& segment : segments) {
    QStringList points;
    for (const RatePoint& p : segment)
      points << QStringLiteral("%1-%2:%3").arg(p.fromMs).arg(p.atMs).arg(p.framesPerSecond);
    parts << points.join(' ');
  }
  return parts.join(" | ");
}

}  // namespace

Q_DECLARE_METATYPE(QList<Read>)

class TestTrafficRates : public QObject {
  Q_OBJECT

private slots:
  void rates_data();
  void rates();
  void oldRatesLeave();
  void counterAndUptimeTexts_data();
  void counterAndUptimeTexts();
};

void TestTrafficRates::rates_data()
{
  QTest::addColumn<QList<Read>>("reads");
  QTest::addColumn<QString>("transmit");
  QTest::addColumn<QString>("receive");

  QTest::newRow("growth over the time between reads")
      << QList<Read>{{0, 1000, 500}, {2000, 4000, 500}, {3000, 5500, 2500}}
      << "0-2000:1500 2000-3000:1500" << "0-2000:0 2000-3000:2000";
  // 296 frames up to 2^32, then 704 beyond it.
  QTest::newRow("a wrap at 2^32 is growth")
      << QList<Read>{{0, 4294967000, 10}, {2000, 704, 20}} << "0-2000:500" << "0-2000:5";
  QTest::newRow("from the highest value to zero")
      << QList<Read>{{0, 4294967295, 0}, {1000, 0, 0}} << "0-1000:1" << "0-1000:0";
  // Up time 1 s after 102 s: the device restarted and its counters began
  // again; the drop from 9000 to 40 is no rate.
  QTest::newRow("a restart breaks the line")
      << QList<Read>{{0, 5000, 0, 100}, {2000, 9000, 0, 102}, {3000, 40, 0, 1}, {5000, 240, 0, 3}}
      << "0-2000:2000 | 3000-5000:100" << "0-2000:0 | 3000-5000:0";
  QTest::newRow("a failed read leaves a gap, not a zero")
      << QList<Read>{{0, 0, 0}, {1000, 100, 100}, {2000, -1, -1, -1, true}, {3000, 300, 300}, {4000, 400, 400}}
      << "0-1000:100 | 3000-4000:100" << "0-1000:100 | 3000-4000:100";
  QTest::newRow("a missing value breaks its own line only")
      << QList<Read>{{0, 0, 0}, {1000, 100, 10}, {2000, -1, 20}, {3000, 300, 30}, {4000, 400, 40}}
      << "0-1000:100 | 3000-4000:100" << "0-1000:10 1000-2000:10 2000-3000:10 3000-4000:10";
  QTest::newRow("a single read gives no rate") << QList<Read>{{0, 7, 7}} << "" << "";
  QTest::newRow("a read at the same moment is skipped")
      << QList<Read>{{1000, 0, 0}, {1000, 50, 50}, {2000, 150, 150}} << "1000-2000:100" << "1000-2000:100";
}

void TestTrafficRates::rates()
{
  QFETCH(QList<Read>, reads);
  QFETCH(QString, transmit);
  QFETCH(QString, receive);
  TrafficHistory history;
  for (const Read& read : reads) {
    if (read.failed)
      history.addFailure(read.atMs);
    else
      history.add({read.atMs, counter(read.transmitted), counter(read.received),
                   read.uptime < 0 ? std::nullopt : std::optional<qint64>(read.uptime)});
  }
  QCOMPARE(describe(history.transmit()), transmit);
  QCOMPARE(describe(history.receive()), receive);
}

void TestTrafficRates::oldRatesLeave()
{
  using namespace std::chrono_literals;
  TrafficHistory history(10min);
  const qint64 minute = 60'000;
  for (qint64 m = 0; m <= 12; ++m)
    history.add({m * minute, quint32(m * 600), quint32(0), std::nullopt});
  // Rates at minutes 2 to 12 are within ten minutes of the last read.
  QCOMPARE(history.transmit().size(), size_t(1));
  QCOMPARE(history.transmit().front().size(), size_t(11));
  QCOMPARE(history.transmit().front().front().atMs, 2 * minute);
  QCOMPARE(history.transmit().front().front().framesPerSecond, 10.0);

  // A failure long after: everything older than ten minutes leaves, and the
  // next rates start a line of their own.
  history.addFailure(30 * minute);
  QVERIFY(history.transmit().empty());
  history.add({31 * minute, quint32(0), quint32(0), std::nullopt});
  history.add({32 * minute, quint32(60), quint32(0), std::nullopt});
  QCOMPARE(describe(history.transmit()), QStringLiteral("%1-%2:1").arg(31 * minute).arg(32 * minute));
}

void TestTrafficRates::counterAndUptimeTexts_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("counter");
  QTest::addColumn<qint64>("uptime");
  QTest::newRow("counter above 2^31") << "3000000000" << qint64(3000000000) << qint64(-1);
  QTest::newRow("highest counter") << "4294967295" << qint64(4294967295) << qint64(-1);
  QTest::newRow("no value marker") << "(NULL)" << qint64(-1) << qint64(-1);
  QTest::newRow("negative") << "-1" << qint64(-1) << qint64(-1);
  QTest::newRow("empty") << "" << qint64(-1) << qint64(-1);
  QTest::newRow("up time") << "1 days, 2:03:04" << qint64(-1) << qint64(93784);
  QTest::newRow("up time at boot") << "0 days, 00:00:07" << qint64(-1) << qint64(7);
  QTest::newRow("up time of another form") << "01:02:03" << qint64(-1) << qint64(-1);
}

void TestTrafficRates::counterAndUptimeTexts()
{
  QFETCH(QString, text);
  QFETCH(qint64, counter);
  QFETCH(qint64, uptime);
  QCOMPARE(qap::counterValue(text).has_value(), counter >= 0);
  if (counter >= 0)
    QCOMPARE(qint64(*qap::counterValue(text)), counter);
  QCOMPARE(qap::uptimeSeconds(text).value_or(-1), uptime);
}

QTEST_APPLESS_MAIN(TestTrafficRates)
#include "tst_trafficrates.moc"
