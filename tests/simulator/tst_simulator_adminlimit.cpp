// The administrator limit as the device applies it: written values wait until the device starts
// with them (Save and Activate), then only the listed management stations are answered.
#include "simulatorfixture.h"
#include "snmptools.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace qaptest;

namespace {

ToolResult set(const SimulatorFixture &sim, const QStringList &oidTypeValues)
{
    return runTool(QStringLiteral("snmpset"), v2cArguments(sim.writeCommunity(), sim.target()) << oidTypeValues);
}

bool answersQuickly(const SimulatorFixture &sim)
{
    return qaptest::answersQuickly(sim.target(), sim.readCommunity());
}

int countDropped(const SimulatorFixture &sim, int mark, const QString &reason)
{
    int count = 0;
    for (const JournalEntry &entry : sim.entriesSince(mark))
        count += entry.dropped == reason ? 1 : 0;
    return count;
}

// Asks until the restart is over: the device then answers, or drops the request for the limit.
bool waitForRestartEnd(const SimulatorFixture &sim, int mark, bool &answered)
{
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        answered = answersQuickly(sim);
        // an answer before the restart began says nothing yet
        const bool restarted = countDropped(sim, mark, QStringLiteral("restarting")) > 0;
        if (restarted && (answered || countDropped(sim, mark, QStringLiteral("limited")) > 0))
            return true;
    }
    return false;
}

}  // namespace

class TestSimulatorAdminLimit : public QObject {
    Q_OBJECT
private slots:
    void limitTakesEffectWithSaveAndActivate_data();
    void limitTakesEffectWithSaveAndActivate();
    void limitStaysAcrossRunsWithTheStateFile();
};

void TestSimulatorAdminLimit::limitTakesEffectWithSaveAndActivate_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("answersAfter");
    QTest::newRow("this station not listed") << "10.0.0.5" << "0.0.0.0" << "1" << false;
    QTest::newRow("this station second") << "10.0.0.5" << "127.0.0.1" << "1" << true;
    // the addresses alone limit nothing
    QTest::newRow("limit off") << "10.0.0.5" << "0.0.0.0" << "0" << true;
    // an entry not in use admits nobody
    QTest::newRow("no address listed") << "0.0.0.0" << "0.0.0.0" << "1" << false;
}

void TestSimulatorAdminLimit::limitTakesEffectWithSaveAndActivate()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, limit);
    QFETCH(bool, answersAfter);
    SimulatorFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    QCOMPARE(set(sim, {deviceOid("4.1.2.1.2.1"), "a", first, deviceOid("4.1.2.1.2.2"), "a", second}).exitCode, 0);
    QCOMPARE(set(sim, {deviceOid("4.1.1.0"), "i", limit}).exitCode, 0);
    // written, not yet running
    QVERIFY(answersQuickly(sim));

    const int mark = sim.mark();
    QCOMPARE(set(sim, {deviceOid("5.1.0"), "i", "1"}).exitCode, 0);
    bool answered = false;
    QVERIFY(waitForRestartEnd(sim, mark, answered));
    QCOMPARE(answered, answersAfter);
    if (!answersAfter) {
        // it stays so: not a restart that ends later
        QVERIFY(!answersQuickly(sim));
        QVERIFY(countDropped(sim, mark, QStringLiteral("limited")) >= 2);
    }
}

void TestSimulatorAdminLimit::limitStaysAcrossRunsWithTheStateFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SimulatorFixture::Options options;
    options.statePath = dir.filePath(QStringLiteral("device.json"));
    {
        SimulatorFixture sim;
        QVERIFY2(sim.start(options), qPrintable(sim.error()));
        QCOMPARE(set(sim, {deviceOid("4.1.2.1.2.1"), "a", "10.0.0.5", deviceOid("4.1.1.0"), "i", "1"}).exitCode, 0);
        QCOMPARE(set(sim, {deviceOid("5.1.0"), "i", "1"}).exitCode, 0);
    }
    SimulatorFixture sim;
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    QVERIFY(!answersQuickly(sim));
    QVERIFY(sim.waitForEntries(1));
    QCOMPARE(sim.journal().first().dropped, QStringLiteral("limited"));
}

QTEST_MAIN(TestSimulatorAdminLimit)
#include "tst_simulator_adminlimit.moc"
