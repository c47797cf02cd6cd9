// The simulator's radio rules: a WDS mode switches the band's Multi-SSID off, and WEP keys shown
// masked whose asterisks keep the stored key.
#include "simulatorfixture.h"
#include "snmptools.h"

#include <QTest>

using namespace qaptest;

// Every data row runs against a freshly started simulator, because each test body builds its own
// SimulatorFixture.
class TestSimulatorWireless : public QObject {
    Q_OBJECT
private slots:
    void wdsModeSwitchesMultiSsidOff_data();
    void wdsModeSwitchesMultiSsidOff();
    void maskedKeys_data();
    void maskedKeys();
};

void TestSimulatorWireless::wdsModeSwitchesMultiSsidOff_data()
{
    // band is the last sub-identifier of the mode OID 2.1.1.1.7, 1 for band a and 2 for band g;
    // stateA and stateG are the expected values at 3.4.2.1.1.1 and 3.4.2.1.1.2.
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("stateA");
    QTest::addColumn<QString>("stateG");
    // both bands start with Multi-SSID on
    QTest::newRow("band a to WDS with AP") << "1" << "2" << "0" << "1";
    QTest::newRow("band a to WDS") << "1" << "3" << "0" << "1";
    // Only the band written to loses Multi-SSID: writing 3 to band 2 leaves stateA at 1.
    QTest::newRow("band g to WDS") << "2" << "3" << "1" << "0";
    QTest::newRow("access point keeps it") << "1" << "1" << "1" << "1";
}

void TestSimulatorWireless::wdsModeSwitchesMultiSsidOff()
{
    QFETCH(QString, band);
    QFETCH(QString, mode);
    QFETCH(QString, stateA);
    QFETCH(QString, stateG);
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    // Both Multi-SSID flags and band g's mode are preset to 1, so every row starts from the same
    // state.
    options.scenario = QStringLiteral(R"({"set": {"3.4.2.1.1.1": 1, "3.4.2.1.1.2": 1, "2.1.1.1.7.2": 1}})");
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    const ToolResult result = setOn(sim, {deviceOid("2.1.1.1.7." + band), "i", mode});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(valueAt(sim, deviceOid("2.1.1.1.7." + band)), mode);
    QCOMPARE(valueAt(sim, deviceOid("3.4.2.1.1.1")), stateA);
    QCOMPARE(valueAt(sim, deviceOid("3.4.2.1.1.2")), stateG);
    // a refused write of the mode changes nothing
    QVERIFY(setOn(sim, {deviceOid("2.1.1.1.7.1"), "i", "3", deviceOid("2.1.1.1.1.1"), "s", QString(33, QLatin1Char('x'))}).exitCode != 0);
    // Only band a's flag is checked because the refused request carries band a's mode; in the band
    // g row it must stay 1 rather than drop to 0.
    QCOMPARE(valueAt(sim, deviceOid("3.4.2.1.1.1")), stateA);
}

void TestSimulatorWireless::maskedKeys_data()
{
    // accepted is the expected outcome of the SET, and shownAfter is the value read back
    // afterwards.
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shownAfter");
    // the stored key 0a1b2c3d4e has ten digits: asterisks of any count keep it
    QTest::newRow("asterisks as read") << "**********" << true << "**********";
    QTest::newRow("fewer asterisks") << "*****" << true << "**********";
    // The mask follows the stored key's length: 26 characters read back as 26 asterisks.
    QTest::newRow("a new key") << "1234567890abcdef1234567890" << true << QString(26, QLatin1Char('*'));
    QTest::newRow("asterisks among digits") << "0a1b2*3d4e" << false << "**********";
    QTest::newRow("no key") << "" << true << "";
}

void TestSimulatorWireless::maskedKeys()
{
    QFETCH(QString, written);
    QFETCH(bool, accepted);
    QFETCH(QString, shownAfter);
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    options.scenario = QStringLiteral(R"({"maskedKeys": true})");
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    const QString key = deviceOid("2.1.3.1.2.1.1");
    QCOMPARE(valueAt(sim, key), "**********");
    // an empty slot shows no asterisks
    QCOMPARE(valueAt(sim, deviceOid("2.1.3.1.2.1.3")), "");
    // Comparing as booleans fails a row both when an expected write is refused and when an
    // expected refusal goes through.
    QCOMPARE(setOn(sim, {key, "s", written}).exitCode == 0, accepted);
    QCOMPARE(valueAt(sim, key), shownAfter);
}

QTEST_GUILESS_MAIN(TestSimulatorWireless)
#include "tst_simulator_wireless.moc"
