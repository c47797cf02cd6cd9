// The simulator as a device: writes kept and refused, the journal, restarts, saving, discarding and
// the state file, firmware and certificate updates from a real FTP server, and a silent device.
#include "ftpfixture.h"
#include "simulatorfixture.h"
#include "snmptools.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace qaptest;

namespace {

QString at(const QString &relative)
{
    return deviceOid(relative);
}

// The list holds OID, type letter and value in threes, so several varbinds go out in one snmpset
// request; the journal test relies on two varbinds sharing one PDU.
ToolResult set(const SimulatorFixture &sim, const QStringList &oidTypeValues)
{
    return runTool(QStringLiteral("snmpset"), v2cArguments(sim.writeCommunity(), sim.target()) << oidTypeValues);
}

// -Oqv makes the tool print the value alone, and plainValue strips the quotes of strings; any
// non-zero exit, including a time-out, becomes the fixed text "(no answer)", which tests compare
// like any other value.
QString get(const SimulatorFixture &sim, const QString &oid)
{
    const ToolResult result = runTool(QStringLiteral("snmpget"), v2cArguments(sim.readCommunity(), sim.target()) << QStringLiteral("-Oqv") << oid);
    return result.exitCode == 0 ? plainValue(result.out) : QStringLiteral("(no answer)");
}

// The probe uses the read community, so it never changes the device; false covers both a device
// still restarting and one that drops the request.
bool answersQuickly(const SimulatorFixture &sim)
{
    return qaptest::answersQuickly(sim.target(), sim.readCommunity());
}

bool waitUntilAnswering(const SimulatorFixture &sim, int timeoutMs)
{
    return qaptest::waitUntilAnswering(sim.target(), sim.readCommunity(), timeoutMs);
}

}  // namespace

// Each slot starts its own SimulatorFixture, so nothing carries over from one test or data row to
// the next except through a state file that a test names itself.
class TestSimulatorBehaviour : public QObject {
    Q_OBJECT
private slots:
    void writesAreReadBack_data();
    void writesAreReadBack();
    void refusedWritesChangeNothing_data();
    void refusedWritesChangeNothing();
    void journalRecordsRequestsAndAnswers();
    void saveRestartsAndKeepsDiscardReverts();
    void stateFileKeepsSavedConfigurationAcrossRuns();
    void firmwareAndCertificateOutcomes_data();
    void firmwareAndCertificateOutcomes();
    void silentDeviceNeverAnswers();
    void unusableScenarioStopsTheStart();
};

// Columns: the OID written, the snmpset type letter, the value written, the OID read back and the
// text that read must give; the two OIDs differ where one setting sits behind several objects.
void TestSimulatorBehaviour::writesAreReadBack_data()
{
    QTest::addColumn<QString>("oid");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readOid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("SSID of band a") << at("2.1.1.1.1.1") << "s" << "Office Net" << at("2.1.1.1.1.1") << "Office Net";
    // 20 and 1000 are the ends of the accepted range; the refused rows below use 19 and 1001 just
    // outside them.
    QTest::newRow("beacon interval, lowest") << at("3.1.1.6.2") << "i" << "20" << at("3.1.1.6.2") << "20";
    QTest::newRow("beacon interval, highest") << at("3.1.1.6.2") << "i" << "1000" << at("3.1.1.6.2") << "1000";
    QTest::newRow("DNS server") << at("2.2.5.0") << "a" << "10.1.2.3" << at("2.2.5.0") << "10.1.2.3";
    // Written as "x" with bare hex digits, but snmpget shows the six bytes as spaced hex pairs, so
    // the expected text is not the written one.
    QTest::newRow("WDS partner MAC") << at("2.1.2.1.2.2.8") << "x" << "0011A0FF0908" << at("2.1.2.1.2.2.8") << "00 11 A0 FF 09 08";
    // one setting behind several objects: the performance page's channel is the radio's channel
    QTest::newRow("channel through the performance table") << at("3.1.1.2.1") << "i" << "149" << at("2.1.1.1.3.1") << "149";
    QTest::newRow("primary SSID in the Multi-SSID table") << at("3.4.3.1.3.2.1") << "s" << "Shared" << at("6.1.2.1.1.2") << "Shared";
    QTest::newRow("Multi-SSID VLAN tag") << at("3.4.3.1.8.1.5") << "i" << "4094" << at("3.4.3.1.8.1.5") << "4094";
    // the primary SSID's key in the Multi-SSID table is the band's valid WEP key
    QTest::newRow("valid key of band a") << at("2.1.1.1.10.1") << "i" << "2" << at("3.4.3.1.7.1.1") << "1234567890abcdef1234567890";
}

// The set must succeed, with stderr shown on failure; the read is trimmed, so whitespace around
// the tool's output does not count.
void TestSimulatorBehaviour::writesAreReadBack()
{
    QFETCH(QString, oid);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, readOid);
    QFETCH(QString, expected);
    SimulatorFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const ToolResult result = set(sim, {oid, type, value});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(get(sim, readOid).trimmed(), expected);
}

// Columns: SNMP version ("1" or "2c"), community, OID, type letter, value, and the error name the
// tool must print; "mordant" is the write community, as the journal test confirms, and "gauzet" is
// the one the last row says cannot write.
void TestSimulatorBehaviour::refusedWritesChangeNothing_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("community");
    QTest::addColumn<QString>("oid");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("beacon interval below range") << "2c" << "mordant" << at("3.1.1.6.1") << "i" << "19" << "wrongValue";
    QTest::newRow("beacon interval above range") << "2c" << "mordant" << at("3.1.1.6.1") << "i" << "1001" << "wrongValue";
    // SNMPv1 has no wrongValue; the agent answers badValue
    QTest::newRow("v1: beacon interval above range") << "1" << "mordant" << at("3.1.1.6.1") << "i" << "1001" << "badValue";
    QTest::newRow("channel not in the band's list") << "2c" << "mordant" << at("2.1.1.1.3.2") << "i" << "14" << "wrongValue";
    // QString(33, 'x') builds the 33-character SSID without spelling it out.
    QTest::newRow("SSID of 33 characters") << "2c" << "mordant" << at("2.1.1.1.1.1") << "s" << QString(33, QLatin1Char('x')) << "wrongLength";
    // a WEP key has the length of one of the key sizes: 10, 26 or 32 digits
    QTest::newRow("WEP key of 12 digits") << "2c" << "mordant" << at("2.1.3.1.2.1.3") << "s" << "0a1b2c3d4e5f" << "wrongLength";
    QTest::newRow("Multi-SSID key of 25 digits") << "2c" << "mordant" << at("3.4.3.1.7.1.3") << "s" << QString(25, QLatin1Char('a')) << "wrongLength";
    // Ten digits fit a key size, so the length check passes and the non-hex 'g' makes it
    // wrongValue rather than wrongLength.
    QTest::newRow("WEP key with a non-hex digit") << "2c" << "mordant" << at("2.1.3.1.2.1.3") << "s" << "0a1b2c3d4g" << "wrongValue";
    QTest::newRow("subnet mask with a hole") << "2c" << "mordant" << at("2.2.3.0") << "a" << "255.0.255.0" << "wrongValue";
    // Ten hex digits are five bytes, one short of a MAC address, so the length check refuses it.
    QTest::newRow("MAC address of 5 bytes") << "2c" << "mordant" << at("3.2.1.2.1.2.2") << "x" << "0011A0FF01" << "wrongLength";
    // The "s" type sends an OCTET STRING to an INTEGER object, so the refusal is wrongType even
    // though the text is all digits.
    QTest::newRow("text for an integer") << "2c" << "mordant" << at("3.3.2.0") << "s" << "12" << "wrongType";
    QTest::newRow("read-only model name") << "2c" << "mordant" << at("1.1.0") << "s" << "other" << "notWritable";
    // SNMPv1 reports a read-only object as noSuchName
    QTest::newRow("v1: read-only statistics") << "1" << "mordant" << at("6.2.1.1.1.1") << "i" << "5" << "noSuchName";
    QTest::newRow("read community cannot write") << "2c" << "gauzet" << at("3.3.2.0") << "i" << "5" << "noAccess";
}

// The value is read before the write and again after it; the two reads must match, so a refused
// request leaves the object exactly as it was.
void TestSimulatorBehaviour::refusedWritesChangeNothing()
{
    QFETCH(QString, version);
    QFETCH(QString, community);
    QFETCH(QString, oid);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    SimulatorFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString before = get(sim, oid);
    // Only the value "1" selects SNMPv1; any other version text gets the SNMPv2c arguments.
    QStringList arguments = version == QLatin1String("1") ? v1Arguments(community, sim.target()) : v2cArguments(community, sim.target());
    const ToolResult result = runTool(QStringLiteral("snmpset"), arguments << oid << type << value);
    QVERIFY(result.exitCode != 0);
    // The tool prints the error status name on stderr, so the row's reason is searched for there.
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));
    QCOMPARE(get(sim, oid), before);
}

// Four requests follow the mark: a two-varbind SET that succeeds, a two-varbind SET refused on its
// second varbind, an authPriv SNMPv3 GET and a GET with an unknown community; their journal
// entries are checked in that order.
void TestSimulatorBehaviour::journalRecordsRequestsAndAnswers()
{
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    // The user entry reads user, authentication protocol, authentication password, privacy
    // protocol and privacy password, the same values the v3Arguments call below passes.
    options.v3Users = {QStringLiteral("alice:md5:alicepass123:des:alicepriv123")};
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    // The mark is the journal's position: after clearJournal it is 0, and waitForEntries(mark + 4)
    // waits for four more entries.
    const int mark = sim.mark();

    QVERIFY(set(sim, {at("2.1.1.1.1.2"), "s", "Lobby", at("2.1.2.1.2.1.1"), "x", "0011A0010203"}).exitCode == 0);
    // The second varbind is out of range, so the tool exits non-zero for the whole request.
    QVERIFY(set(sim, {at("3.3.4.0"), "i", "1", at("3.3.2.0"), "i", "65"}).exitCode != 0);
    QVERIFY(runTool(QStringLiteral("snmpget"), v3Arguments(QStringLiteral("alice"), QStringLiteral("authPriv"), QStringLiteral("MD5"), QStringLiteral("alicepass123"),
                                                           QStringLiteral("DES"), QStringLiteral("alicepriv123"), sim.target()) << at("6.6.0")).exitCode == 0);
    // With the community unknown the agent never answers, so the tool would repeat the request
    // once per retry.
    QStringList unknownCommunity = v2cArguments(QStringLiteral("nosuch"), sim.target());
    // Setting the value after "-r" to 0 sends the request once, so it adds exactly one journal
    // entry and the count of four below holds.
    unknownCommunity.replace(unknownCommunity.indexOf(QStringLiteral("-r")) + 1, QStringLiteral("0"));
    QVERIFY(runTool(QStringLiteral("snmpget"), unknownCommunity << at("6.6.0")).exitCode != 0);

    // Engine discovery adds REPORT entries for the SNMPv3 GET, so reaching mark + 4 may come
    // early; the filter below removes those before the count.
    QVERIFY(sim.waitForEntries(mark + 4));
    QList<JournalEntry> entries;
    for (const JournalEntry &entry : sim.entriesSince(mark))
        if (entry.pdu != QLatin1String("REPORT"))   // v3 engine discovery
            entries << entry;
    QCOMPARE(entries.size(), 4);

    const JournalEntry &written = entries[0];
    QCOMPARE(written.pdu, QStringLiteral("SET"));
    QCOMPARE(written.version, QStringLiteral("2c"));
    QCOMPARE(written.community, QStringLiteral("mordant"));
    QCOMPARE(written.peer, QStringLiteral("127.0.0.1"));
    // The recorded port is the tool's source port, which is never the simulator's listening port.
    QVERIFY(written.port > 0 && written.port != sim.port());
    QVERIFY(written.requestId != 0);
    QCOMPARE(written.varbinds.size(), 2);
    QCOMPARE(written.varbinds[0].oid, at("2.1.1.1.1.2"));
    QCOMPARE(written.varbinds[0].type, QStringLiteral("OCTET STRING"));
    QCOMPARE(written.varbinds[0].value, QStringLiteral("Lobby"));
    QCOMPARE(written.varbinds[1].type, QStringLiteral("OCTET STRING"));
    // The value written with "x" is journaled as an OCTET STRING whose bytes appear in the hex
    // field.
    QCOMPARE(written.varbinds[1].hex, QStringLiteral("0011A0010203"));
    QCOMPARE(written.errorStatus, 0);
    QCOMPARE(written.errorIndex, 0);

    // the second varbind is out of range: wrongValue (10) at index 2
    const JournalEntry &refused = entries[1];
    // The error index counts varbinds from 1, so 2 points at varbinds[1], the value 65.
    QCOMPARE(refused.varbinds[1].type, QStringLiteral("INTEGER"));
    QCOMPARE(refused.varbinds[1].value, QStringLiteral("65"));
    QCOMPARE(refused.errorStatus, 10);
    QCOMPARE(refused.errorIndex, 2);

    const JournalEntry &secure = entries[2];
    QCOMPARE(secure.pdu, QStringLiteral("GET"));
    QCOMPARE(secure.version, QStringLiteral("3"));
    QCOMPARE(secure.user, QStringLiteral("alice"));
    QCOMPARE(secure.securityLevel, QStringLiteral("authPriv"));
    // A GET's request varbinds carry NULL values; the value with its type arrives only in the
    // answer list.
    QCOMPARE(secure.varbinds[0].type, QStringLiteral("NULL"));
    QCOMPARE(secure.answer.size(), 1);
    QCOMPARE(secure.answer[0].type, QStringLiteral("INTEGER"));

    // an unknown community gets no answer at all
    QCOMPARE(entries[3].community, QStringLiteral("nosuch"));
    QCOMPARE(entries[3].dropped, QStringLiteral("refused"));
    // No answer was sent, so the entry carries -1 instead of an error status.
    QCOMPARE(entries[3].errorStatus, -1);

    // clearing starts the journal afresh
    sim.clearJournal();
    // Clearing resets the mark to 0 as well as emptying the journal.
    QCOMPARE(sim.mark(), 0);
    QVERIFY(answersQuickly(sim));
    QVERIFY(sim.waitForEntries(1));
    // The quick probe asks for 6.6.0, so the first entry after clearing is that probe and no
    // earlier request remains.
    QCOMPARE(sim.journal().first().varbinds.first().oid, at("6.6.0"));
}

void TestSimulatorBehaviour::saveRestartsAndKeepsDiscardReverts()
{
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    // A two-second restart lasts long enough for the 0.3-second probe after Save and Activate to
    // land inside it.
    options.rebootSeconds = 2;
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    const QString ssid = at("2.1.1.1.1.1");

    QVERIFY(set(sim, {ssid, "s", "Unsaved"}).exitCode == 0);
    QVERIFY(set(sim, {at("5.2.0"), "i", "1"}).exitCode == 0);   // Discard Changes
    // Discard returns the SSID to its factory value, since nothing has been saved yet.
    QCOMPARE(get(sim, ssid), QStringLiteral("QAP-5100a"));

    QVERIFY(set(sim, {ssid, "s", "Kept"}).exitCode == 0);
    // The mark is taken before Save and Activate, so the requests dropped during the restart fall
    // within the range scanned at the end.
    const int mark = sim.mark();
    QVERIFY(set(sim, {at("5.1.0"), "i", "1"}).exitCode == 0);   // Save and Activate, answered first
    QVERIFY(!answersQuickly(sim));                               // then the device restarts
    QVERIFY(waitUntilAnswering(sim, 15000));
    QCOMPARE(get(sim, ssid), QStringLiteral("Kept"));
    // discarding now returns to the saved value, not to the factory one
    QVERIFY(set(sim, {ssid, "s", "Later"}).exitCode == 0);
    // This discard follows a save, so it returns to the saved SSID.
    QVERIFY(set(sim, {at("5.2.0"), "i", "1"}).exitCode == 0);
    QCOMPARE(get(sim, ssid), QStringLiteral("Kept"));

    // The probe at 382 should have been journaled as dropped with reason "restarting".
    bool sawRestarting = false;
    for (const JournalEntry &entry : sim.entriesSince(mark))
        sawRestarting = sawRestarting || entry.dropped == QLatin1String("restarting");
    QVERIFY(sawRestarting);
}

// Three runs share one state file: the first writes and saves, the second sees the saved values
// and resets to factory defaults, the third sees those defaults.
void TestSimulatorBehaviour::stateFileKeepsSavedConfigurationAcrossRuns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString statePath = dir.filePath(QStringLiteral("device.json"));
    const QString limit = at("3.3.2.0");
    SimulatorFixture::Options options;
    options.statePath = statePath;
    // Without a restart delay, waitUntilAnswering returns as soon as the new run answers.
    options.rebootSeconds = 0;
    {
        SimulatorFixture sim;
        QVERIFY2(sim.start(options), qPrintable(sim.error()));
        QVERIFY(set(sim, {limit, "i", "7"}).exitCode == 0);
        QVERIFY(set(sim, {at("2.1.1.1.1.1"), "s", "NotSaved"}).exitCode == 0);
        // Written values alone create no state file; only Save and Activate writes it.
        QVERIFY(!QFile::exists(statePath));
        // "NotSaved" is what gets saved here; "AfterSave" is written after the save and never
        // saved, so the next run must read "NotSaved".
        QVERIFY(set(sim, {at("5.1.0"), "i", "1"}).exitCode == 0);
        QVERIFY(waitUntilAnswering(sim, 10000));
        QVERIFY(set(sim, {at("2.1.1.1.1.1"), "s", "AfterSave"}).exitCode == 0);
    }
    {
        SimulatorFixture sim;
        QVERIFY2(sim.start(options), qPrintable(sim.error()));
        QCOMPARE(get(sim, limit), QStringLiteral("7"));
        QCOMPARE(get(sim, at("2.1.1.1.1.1")), QStringLiteral("NotSaved"));
        // a factory reset restores the defaults and saves them
        QVERIFY(set(sim, {at("4.2.2.0"), "i", "1"}).exitCode == 0);
        // The reset restarts the device, so reads must wait until it answers again.
        QVERIFY(waitUntilAnswering(sim, 10000));
        // 20 is the value the limit object has after a factory reset, replacing the saved 7.
        QCOMPARE(get(sim, limit), QStringLiteral("20"));
    }
    // The factory reset also wrote the state file, so a new run starts with the defaults.
    SimulatorFixture sim;
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    QCOMPARE(get(sim, limit), QStringLiteral("20"));
    QCOMPARE(get(sim, at("2.1.1.1.1.1")), QStringLiteral("QAP-5100a"));
}

// Columns: the server address the device is given, its FTP password, the snmpset command as OID,
// type, value threes ending with the trigger, the error status the SET must get, the names fetched
// from the FTP server in order, and the firmware version after a restart.
void TestSimulatorBehaviour::firmwareAndCertificateOutcomes_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("fetched");
    QTest::addColumn<QString>("versionAfterRestart");
    const QString image = at("4.3.2.5.1.0");
    const QString update = at("4.3.2.5.2.0");
    const QStringList firmware{image, "s", "C:\\fw\\QAP5100_v2.20.tfp", update, "i", "1"};
    // The trigger OID always comes third from the end of the command, which the test uses to read
    // it back.
    const QStringList certificate{at("4.3.2.4.1.0"), "s", "cert.der", at("4.3.2.4.2.0"), "s", "key.der", at("4.3.2.4.3.0"), "i", "1"};
    // the image is fetched by its name alone and runs only after the restart
    QTest::newRow("new firmware") << "192.168.0.10" << "fwpass" << firmware << 0 << QStringList{"QAP5100_v2.20.tfp"} << "v2.20";
    // the device's own error status for an image older than the running one
    QTest::newRow("outdated firmware") << "192.168.0.10" << "fwpass" << QStringList{image, "s", "/fw/QAP5100_old.tfp", update, "i", "1"}
                                       << 19 << QStringList{"QAP5100_old.tfp"} << "v2.10b03";
    // A failed login fetches nothing and the SET gets status 5.
    QTest::newRow("wrong password") << "192.168.0.10" << "wrong" << firmware << 5 << QStringList() << "v2.10b03";
    QTest::newRow("file missing on the server") << "192.168.0.10" << "fwpass" << QStringList{image, "s", "QAP5100_v3.00.tfp", update, "i", "1"}
                                                << 5 << QStringList() << "v2.10b03";
    // This address is routed to a local port on which nothing listens, so the connection is
    // refused.
    QTest::newRow("server not listening") << "192.168.0.20" << "fwpass" << firmware << 5 << QStringList() << "v2.10b03";
    // the simulator's network reaches only the servers it was given
    QTest::newRow("no route to the server") << "10.9.9.9" << "fwpass" << firmware << 5 << QStringList() << "v2.10b03";
    QTest::newRow("not an address") << "not-an-address" << "fwpass" << firmware << 5 << QStringList() << "v2.10b03";
    QTest::newRow("certificate") << "192.168.0.10" << "fwpass" << certificate << 0 << QStringList{"cert.der", "key.der"} << "v2.10b03";
    // The certificate is fetched before the key is found missing, so status 5 comes with one name
    // fetched.
    QTest::newRow("certificate, key missing on the server") << "192.168.0.10" << "fwpass"
                                                           << QStringList{at("4.3.2.4.1.0"), "s", "cert.der", at("4.3.2.4.2.0"), "s", "nokey.der", at("4.3.2.4.3.0"), "i", "1"}
                                                           << 5 << QStringList{"cert.der"} << "v2.10b03";
}

void TestSimulatorBehaviour::firmwareAndCertificateOutcomes()
{
    QFETCH(QString, server);
    QFETCH(QString, password);
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QFETCH(QStringList, fetched);
    QFETCH(QString, versionAfterRestart);
    // The server accepts user fwuser with fwpass; each file's content is "image " followed by its
    // name.
    FtpServerFixture ftp;
    QVERIFY2(ftp.start(QStringLiteral("fwuser"), QStringLiteral("fwpass")), qPrintable(ftp.error()));
    for (const char *name : {"QAP5100_v2.20.tfp", "QAP5100_old.tfp", "cert.der", "key.der"})
        QVERIFY(ftp.put(QString::fromLatin1(name), QByteArray("image ") + name));
    // a port on which nothing listens any more
    QTcpServer closed;
    // Listening on port 0 picks a free port; closing at once leaves a port known to refuse
    // connections.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    SimulatorFixture sim;
    SimulatorFixture::Options options;
    // A zero FTP delay makes the transfers finish without waiting.
    options.scenario = QStringLiteral(R"({"ftp": {"delayMs": 0}})");
    options.extraArguments << QStringLiteral("--ftp-host") << ftp.route(QStringLiteral("192.168.0.10"))
                           << QStringLiteral("--ftp-host") << QStringLiteral("192.168.0.20=127.0.0.1:%1").arg(closedPort);
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    // Server address, user name and password are set first, in one request.
    QVERIFY(set(sim, {at("4.3.2.1.0"), "s", server, at("4.3.2.2.0"), "s", "fwuser", at("4.3.2.3.0"), "s", password}).exitCode == 0);
    const int mark = sim.mark();
    QStringList arguments = v2cArguments(sim.writeCommunity(), sim.target());
    // the device answers once it has the files: no repeat meanwhile
    arguments.replace(arguments.indexOf(QStringLiteral("-t")) + 1, QStringLiteral("30"));
    // The bound of 60000 ms exceeds the tool's 30-second time-out, so the tool gives up first; its
    // exit code is not checked, the journal's recorded status is.
    runTool(QStringLiteral("snmpset"), arguments << command, 60000);
    // Exactly one SET shows that the longer time-out kept the tool from sending a repeat during
    // the transfer.
    const QList<JournalEntry> sets = sim.setsSince(mark);
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets[0].errorStatus, status);
    QCOMPARE(ftp.retrieved(), fetched);
    // the command reads back as idle, and the running firmware is still the old one
    QCOMPARE(get(sim, command[command.size() - 3]), QStringLiteral("2"));
    QCOMPARE(get(sim, at("1.4.0")), QStringLiteral("v2.10b03"));
    // Without a fetched file there is nothing to install, so no restart is needed.
    if (fetched.isEmpty())
        return;
    QVERIFY(set(sim, {at("4.2.1.0"), "i", "1"}).exitCode == 0);
    QVERIFY(waitUntilAnswering(sim, 10000));
    QCOMPARE(get(sim, at("1.4.0")), versionAfterRestart);
}

void TestSimulatorBehaviour::silentDeviceNeverAnswers()
{
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    // A silent device journals each request as dropped but never answers.
    options.scenario = QStringLiteral(R"({"silent": true})");
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    QVERIFY(!answersQuickly(sim));
    QVERIFY(sim.waitForEntries(1));
    QCOMPARE(sim.journal().first().dropped, QStringLiteral("silent"));
}

void TestSimulatorBehaviour::unusableScenarioStopsTheStart()
{
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    options.scenario = QStringLiteral(R"({"set": {"9.9.9.0": 1}})");
    // start() fails and the process is not left running.
    QVERIFY(!sim.start(options));
    QVERIFY(!sim.isRunning());
    // the simulator's own reason reaches the test
    QVERIFY2(sim.error().contains(QLatin1String("unknown object 9.9.9.0")), qPrintable(sim.error()));
}

QTEST_GUILESS_MAIN(TestSimulatorBehaviour)
#include "tst_simulator_behaviour.moc"
