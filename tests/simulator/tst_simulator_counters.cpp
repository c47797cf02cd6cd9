// The simulator's frame counters and client collections: counters that grow, wrap at 2^32 and
// start again with the device, and client tables that change from one collection to the next.
#include "simulatorfixture.h"
#include "snmptools.h"

#include <QTest>

using namespace qaptest;

namespace {

// The OID is relative to the device prefix; any failed read becomes "(no answer)".
QString get(const SimulatorFixture &sim, const QString &relative)
{
    const ToolResult result = runTool(QStringLiteral("snmpget"),
                                      v2cArguments(sim.readCommunity(), sim.target()) << QStringLiteral("-Oqv") << deviceOid(relative));
    return result.exitCode == 0 ? plainValue(result.out) : QStringLiteral("(no answer)");
}

// Writes one INTEGER with the write community and reports only whether the tool exited with 0.
bool set(const SimulatorFixture &sim, const QString &relative, const QString &value)
{
    return runTool(QStringLiteral("snmpset"), v2cArguments(sim.writeCommunity(), sim.target())
                                                  << deviceOid(relative) << QStringLiteral("i") << value)
               .exitCode == 0;
}

// The client table's MAC column as walked: one MAC per row.
QStringList clientMacs(const SimulatorFixture &sim)
{
    // -Oqvx prints values alone and strings as hex; spaces and colons are then removed and letters
    // upper-cased, so each MAC compares with the scenario's notation whatever separator the tool
    // uses.
    const ToolResult result = runTool(QStringLiteral("snmpwalk"),
                                      v2cArguments(sim.readCommunity(), sim.target()) << QStringLiteral("-Oqvx") << deviceOid(QStringLiteral("6.4.2.1.2")));
    QStringList macs;
    for (const QString &line : result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        macs << plainValue(line).remove(QLatin1Char(' ')).remove(QLatin1Char(':')).toUpper();
    return macs;
}

}  // namespace

class TestSimulatorCounters : public QObject {
    Q_OBJECT
private slots:
    void countersWrapAndStartAgainWithTheDevice();
    void clientsJoinAndLeaveBetweenCollections();
    void badCounterScenarioStopsTheStart();
};

void TestSimulatorCounters::countersWrapAndStartAgainWithTheDevice()
{
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    options.rebootSeconds = 1;
    // Each read adds 200: 4294967000, then 4294967200, then 4294967400 minus 2^32 (4294967296),
    // which is 104.
    options.scenario = QStringLiteral(R"({"counters": {"6.2.1.1.7.1": {"start": 4294967000, "perRead": 200}}})");
    QVERIFY2(sim.start(options), qPrintable(sim.error()));

    QCOMPARE(get(sim, QStringLiteral("6.2.1.1.7.1")), QStringLiteral("4294967000"));
    QCOMPARE(get(sim, QStringLiteral("6.2.1.1.7.1")), QStringLiteral("4294967200"));
    QCOMPARE(get(sim, QStringLiteral("6.2.1.1.7.1")), QStringLiteral("104"));   // past 2^32
    const QString upBefore = get(sim, QStringLiteral("1.3.0"));

    QVERIFY(set(sim, QStringLiteral("4.2.1.0"), QStringLiteral("1")));         // Restart
    // The short wait lets the restart begin before polling, so the poll waits for the device's
    // return.
    QTest::qWait(200);
    QVERIFY(waitUntilAnswering(sim.target(), sim.readCommunity(), 15000));
    // The restart resets the counter to its scenario start, not to where it had wrapped.
    QCOMPARE(get(sim, QStringLiteral("6.2.1.1.7.1")), QStringLiteral("4294967000"));
    const QString upAfter = get(sim, QStringLiteral("1.3.0"));
    // "00:00:0" means fewer than ten seconds of uptime, so the uptime restarted with the device.
    QVERIFY2(upAfter.startsWith(QStringLiteral("0 days, 00:00:0")), qPrintable(upAfter));
    QVERIFY(upBefore.startsWith(QStringLiteral("0 days, ")));
}

void TestSimulatorCounters::clientsJoinAndLeaveBetweenCollections()
{
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    // The first collection has a null slot between two clients; the second keeps only the band 2
    // client.
    options.scenario = QStringLiteral(R"({"clientCollections": [
        [{"mac": "00904B000001", "band": 0}, null, {"mac": "00904B000003", "band": 2}],
        [{"mac": "00904B000003", "band": 2}]]})");
    QVERIFY2(sim.start(options), qPrintable(sim.error()));

    // Both bands' triggers in one request make one collection.
    const auto collect = [&] {
        // Both bands' trigger objects go in one snmpset.
        return runTool(QStringLiteral("snmpset"), v2cArguments(sim.writeCommunity(), sim.target())
                                                      << deviceOid(QStringLiteral("6.4.1.1.1.1")) << QStringLiteral("i") << QStringLiteral("1")
                                                      << deviceOid(QStringLiteral("6.4.1.1.1.2")) << QStringLiteral("i") << QStringLiteral("1"))
                   .exitCode == 0;
    };
    QVERIFY(collect());
    // The null slot still forms a row, with an all-zero MAC, so the table keeps three rows in
    // scenario order.
    QCOMPARE(clientMacs(sim), QStringList({"00904B000001", "000000000000", "00904B000003"}));
    QCOMPARE(get(sim, QStringLiteral("6.4.3.1.1.1")), QStringLiteral("1"));
    // Each count reads 1: the two clients count once each and the null slot counts in neither.
    QCOMPARE(get(sim, QStringLiteral("6.4.3.1.1.2")), QStringLiteral("1"));
    QVERIFY(collect());
    QCOMPARE(clientMacs(sim), QStringList({"00904B000003"}));
    // The client on band 0 is gone, so the first count drops to 0.
    QCOMPARE(get(sim, QStringLiteral("6.4.3.1.1.1")), QStringLiteral("0"));
    // The last table stays.
    QVERIFY(collect());
    // A third collection past the list's end repeats the last table.
    QCOMPARE(clientMacs(sim), QStringList({"00904B000003"}));
}

void TestSimulatorCounters::badCounterScenarioStopsTheStart()
{
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    // 6.2.1.1.1.1 is not a counter, so the scenario is refused with a message naming that.
    options.scenario = QStringLiteral(R"({"counters": {"6.2.1.1.1.1": {"start": 1}}})");   // a rate, no counter
    QVERIFY(!sim.start(options));
    QVERIFY2(sim.error().contains(QStringLiteral("no counter")), qPrintable(sim.error()));
}

QTEST_MAIN(TestSimulatorCounters)
#include "tst_simulator_counters.moc"
