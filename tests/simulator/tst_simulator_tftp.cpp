// The simulator's TFTP client against tftpd-hpa's in.tftpd on loopback: configuration put and get,
// byte for byte and at block boundaries, log and time-zone list delivery; its retransmission
// against a server that ignores the first request; the agent answering other requests while a
// transfer's SET waits; and configuration files of the sizes a scenario asks for.
#include "simulatorfixture.h"
#include "snmptools.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

#include <unistd.h>

using namespace qaptest;

namespace {

QString at(const QString &relative)
{
    return deviceOid(relative);
}

// tftpd-hpa in the foreground on 127.0.0.1, serving and accepting files in a temporary folder.
class TftpServer {
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        m_port = freeUdpPort();
        // -c creates new files, -p skips the world-readable/writable checks, -u root keeps the
        // files writable in the test's folder
        m_process.start(QStringLiteral("/usr/sbin/in.tftpd"),
                        {QStringLiteral("-L"), QStringLiteral("-a"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                         QStringLiteral("-s"), m_dir.path(), QStringLiteral("-c"), QStringLiteral("-p"),
                         QStringLiteral("-u"), QStringLiteral("root")});
        if (!m_process.waitForStarted(5000))
            return false;
        // in.tftpd prints nothing when ready; it has bound its socket once it is still running
        // after a short while
        return !m_process.waitForFinished(300);
    }
    ~TftpServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    quint16 port() const { return m_port; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString log() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

ToolResult set(const SimulatorFixture &sim, const QStringList &oidTypeValues)
{
    QStringList arguments = v2cArguments(sim.writeCommunity(), sim.target());
    // a transfer answers late: no retransmission of the SET meanwhile
    arguments.replace(arguments.indexOf(QStringLiteral("-t")) + 1, QStringLiteral("30"));
    return runTool(QStringLiteral("snmpset"), arguments << oidTypeValues, 60000);
}

// The error status that answered the last SET of the journal.
int lastSetStatus(const SimulatorFixture &sim)
{
    const QList<JournalEntry> sets = sim.setsSince(0);
    return sets.isEmpty() ? -1 : sets.last().errorStatus;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool waitUntilAnswering(const SimulatorFixture &sim, int timeoutMs)
{
    return qaptest::waitUntilAnswering(sim.target(), sim.readCommunity(), timeoutMs);
}

// in.tftpd and a simulator whose transfers go to it; in.tftpd needs root to run as a chosen user
bool startWithServer(TftpServer &server, SimulatorFixture &sim, int rebootSeconds)
{
    if (!server.start())
        return false;
    SimulatorFixture::Options options;
    options.tftpPort = server.port();
    options.rebootSeconds = rebootSeconds;
    return sim.start(options);
}

// A TFTP server that takes write requests and keeps what it receives, or (silent) never answers.
class TftpSink : public QObject {
public:
    explicit TftpSink(bool answering) : m_answering(answering)
    {
        m_listener.bind(QHostAddress::LocalHost, 0);
        m_transfer.bind(QHostAddress::LocalHost, 0);
        connect(&m_listener, &QUdpSocket::readyRead, this, &TftpSink::onRequest);
        connect(&m_transfer, &QUdpSocket::readyRead, this, &TftpSink::onData);
    }
    quint16 port() const { return m_listener.localPort(); }
    int requests = 0;
    QByteArray received;
    bool complete = false;

private:
    void ack(quint16 block)
    {
        QByteArray packet(4, '\0');
        qToBigEndian<quint16>(4, packet.data());
        qToBigEndian<quint16>(block, packet.data() + 2);
        m_transfer.writeDatagram(packet, m_peer, m_peerPort);
    }
    void onRequest()
    {
        while (m_listener.hasPendingDatagrams()) {
            const QNetworkDatagram request = m_listener.receiveDatagram();
            ++requests;
            if (!m_answering || request.data().size() < 2 || qFromBigEndian<quint16>(request.data().constData()) != 2)
                continue;
            m_peer = request.senderAddress();
            m_peerPort = quint16(request.senderPort());
            ack(0);
        }
    }
    void onData()
    {
        while (m_transfer.hasPendingDatagrams()) {
            const QByteArray bytes = m_transfer.receiveDatagram().data();
            if (bytes.size() < 4 || qFromBigEndian<quint16>(bytes.constData()) != 3)
                continue;
            const quint16 block = qFromBigEndian<quint16>(bytes.constData() + 2);
            if (block == m_next) {
                received += bytes.mid(4);
                complete = bytes.size() < 4 + 512;
                ++m_next;
            }
            ack(block);
        }
    }

    bool m_answering;
    QUdpSocket m_listener;
    QUdpSocket m_transfer;
    QHostAddress m_peer;
    quint16 m_peerPort = 0;
    quint16 m_next = 1;
};

}  // namespace

class TestSimulatorTftp : public QObject {
    Q_OBJECT
private slots:
    void configurationPutAndGetAreByteIdentical();
    void getAtBlockBoundaries_data();
    void getAtBlockBoundaries();
    void deliversLogAndZoneList();
    void retransmitsWhenTheServerStaysSilent();
    void keepsAnsweringWhileATransferRuns_data();
    void keepsAnsweringWhileATransferRuns();
    void deliversConfigurationOfAnySize_data();
    void deliversConfigurationOfAnySize();
};

void TestSimulatorTftp::configurationPutAndGetAreByteIdentical()
{
    if (geteuid() != 0)
        QSKIP("in.tftpd needs root to run as a chosen user; CI runs as root");
    TftpServer server;
    SimulatorFixture sim;
    QVERIFY2(startWithServer(server, sim, 1), qPrintable(sim.error() + server.log()));

    // put: the device writes its configuration file into the server's folder
    QVERIFY(set(sim, {at("4.3.1.1.0"), "a", "127.0.0.1", at("4.3.1.2.0"), "s", "device.cfg", at("4.3.1.3.0"), "i", "2"}).exitCode == 0);
    QCOMPARE(lastSetStatus(sim), 0);
    const QByteArray saved = readFile(server.path(QStringLiteral("device.cfg")));
    QVERIFY2(saved.size() > 4 * 512, qPrintable(server.log()));   // several blocks
    const QJsonObject values = QJsonDocument::fromJson(saved).object().value(QStringLiteral("values")).toObject();
    QCOMPARE(values.value(at("2.1.1.1.1.1")).toString(), QStringLiteral("QAP-5100a"));

    // get: the device fetches an edited copy, takes it over and restarts with it
    QByteArray edited = saved;
    edited.replace("\"QAP-5100a\"", "\"QAP-5100X\"");
    QVERIFY(writeFile(server.path(QStringLiteral("edited.cfg")), edited));
    QVERIFY(set(sim, {at("4.3.1.2.0"), "s", "edited.cfg", at("4.3.1.3.0"), "i", "1"}).exitCode == 0);
    QCOMPARE(lastSetStatus(sim), 0);
    QVERIFY(set(sim, {at("4.3.1.4.0"), "i", "2"}).exitCode == 0);   // Configsave
    QVERIFY(waitUntilAnswering(sim, 10000));

    // the device's configuration file is now the edited file, byte for byte
    QVERIFY(set(sim, {at("4.3.1.1.0"), "a", "127.0.0.1", at("4.3.1.2.0"), "s", "again.cfg", at("4.3.1.3.0"), "i", "2"}).exitCode == 0);
    QCOMPARE(readFile(server.path(QStringLiteral("again.cfg"))), edited);

    // a file the server does not have fails the SET
    QVERIFY(set(sim, {at("4.3.1.1.0"), "a", "127.0.0.1", at("4.3.1.2.0"), "s", "missing.cfg", at("4.3.1.3.0"), "i", "1"}).exitCode != 0);
    QCOMPARE(lastSetStatus(sim), 5);
}

void TestSimulatorTftp::getAtBlockBoundaries_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("status");
    // an empty file is no configuration: the transfer works, the device refuses the content
    QTest::newRow("0 bytes") << 0 << 5;
    QTest::newRow("511 bytes") << 511 << 0;
    QTest::newRow("512 bytes") << 512 << 0;
    QTest::newRow("513 bytes") << 513 << 0;
    QTest::newRow("1024 bytes") << 1024 << 0;
    QTest::newRow("multi-block") << 5000 << 0;
}

void TestSimulatorTftp::getAtBlockBoundaries()
{
    QFETCH(int, size);
    QFETCH(int, status);
    if (geteuid() != 0)
        QSKIP("in.tftpd needs root to run as a chosen user; CI runs as root");
    TftpServer server;
    SimulatorFixture sim;
    QVERIFY2(startWithServer(server, sim, 0), qPrintable(sim.error() + server.log()));

    // padding sits inside the document: a file cut short or doubled is no valid JSON
    QByteArray document;
    if (size > 0) {
        const QByteArray head = "{\"format\":\"qap5100-configuration\",\"values\":{\"" + at("3.3.2.0").toLatin1() + "\":\"33\"}";
        document = head + QByteArray(size - head.size() - 1, ' ') + '}';
    }
    QCOMPARE(document.size(), size);
    QVERIFY(writeFile(server.path(QStringLiteral("sized.cfg")), document));
    set(sim, {at("4.3.1.1.0"), "a", "127.0.0.1", at("4.3.1.2.0"), "s", "sized.cfg", at("4.3.1.3.0"), "i", "1"});
    QCOMPARE(lastSetStatus(sim), status);
    if (status != 0)
        return;
    QVERIFY(set(sim, {at("4.3.1.4.0"), "i", "2"}).exitCode == 0);
    QVERIFY(waitUntilAnswering(sim, 10000));
    const ToolResult limit = runTool(QStringLiteral("snmpget"), v2cArguments(sim.readCommunity(), sim.target()) << QStringLiteral("-Oqv") << at("3.3.2.0"));
    QCOMPARE(limit.out.trimmed(), QStringLiteral("33"));
}

void TestSimulatorTftp::deliversLogAndZoneList()
{
    if (geteuid() != 0)
        QSKIP("in.tftpd needs root to run as a chosen user; CI runs as root");
    TftpServer server;
    SimulatorFixture sim;
    QVERIFY2(startWithServer(server, sim, 3), qPrintable(sim.error() + server.log()));

    QVERIFY(set(sim, {at("6.5.1.1.0"), "a", "127.0.0.1", at("6.5.1.2.0"), "s", "LogFile.RD", at("6.5.1.3.0"), "i", "1"}).exitCode == 0);
    const QStringList log = QString::fromLatin1(readFile(server.path(QStringLiteral("LogFile.RD")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(log.size() >= 3);
    // time stamp, a tab, the type in brackets, the message
    static const QRegularExpression line(QStringLiteral("^[A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d\\t\\[[A-Z]+\\].+$"));
    for (const QString &text : log)
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));

    // clearing empties the log but for the note of the clearing
    QVERIFY(set(sim, {at("6.5.2.6.0"), "i", "1"}).exitCode == 0);
    QVERIFY(set(sim, {at("6.5.1.2.0"), "s", "Cleared.RD", at("6.5.1.3.0"), "i", "1"}).exitCode == 0);
    QCOMPARE(QString::fromLatin1(readFile(server.path(QStringLiteral("Cleared.RD")))).count(QLatin1Char('\n')), 1);

    QVERIFY(set(sim, {at("4.4.6.1.0"), "a", "127.0.0.1", at("4.4.6.2.0"), "s", "SNTPFile.RD", at("4.4.6.3.0"), "i", "1"}).exitCode == 0);
    const QStringList zones = QString::fromLatin1(readFile(server.path(QStringLiteral("SNTPFile.RD")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(zones.size(), 75);
    // zone 27 (London) observes daylight saving time, zone 26 (Casablanca) does not
    QVERIFY(zones[26].startsWith(QLatin1Char('1')));
    QVERIFY(zones[25].startsWith(QLatin1Char('0')));
}

void TestSimulatorTftp::retransmitsWhenTheServerStaysSilent()
{
    // No real server drops a request on purpose; this one ignores the first write request and
    // then serves the transfer from a port of its own, as RFC 1350 servers do.
    QUdpSocket listener;
    QVERIFY(listener.bind(QHostAddress::LocalHost, 0));
    QUdpSocket transfer;
    QVERIFY(transfer.bind(QHostAddress::LocalHost, 0));
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    options.tftpPort = listener.localPort();
    options.scenario = QStringLiteral(R"({"tftp": {"timeoutMs": 300, "attempts": 4}})");
    QVERIFY2(sim.start(options), qPrintable(sim.error()));

    QList<quint16> requestPorts;
    QByteArray received;
    bool complete = false;
    const auto ack = [&](quint16 block, const QHostAddress &to, quint16 port) {
        QByteArray packet(4, '\0');
        qToBigEndian<quint16>(4, packet.data());
        qToBigEndian<quint16>(block, packet.data() + 2);
        transfer.writeDatagram(packet, to, port);
    };
    connect(&listener, &QUdpSocket::readyRead, this, [&] {
        while (listener.hasPendingDatagrams()) {
            const QNetworkDatagram request = listener.receiveDatagram();
            requestPorts << quint16(request.senderPort());
            if (requestPorts.size() == 2)
                ack(0, request.senderAddress(), quint16(request.senderPort()));
        }
    });
    connect(&transfer, &QUdpSocket::readyRead, this, [&] {
        while (transfer.hasPendingDatagrams()) {
            const QNetworkDatagram data = transfer.receiveDatagram();
            const QByteArray bytes = data.data();
            if (bytes.size() < 4 || qFromBigEndian<quint16>(bytes.constData()) != 3)
                continue;
            received += bytes.mid(4);
            ack(qFromBigEndian<quint16>(bytes.constData() + 2), data.senderAddress(), quint16(data.senderPort()));
            complete = complete || bytes.size() < 4 + 512;
        }
    });

    QStringList arguments = v2cArguments(sim.writeCommunity(), sim.target());
    arguments.replace(arguments.indexOf(QStringLiteral("-t")) + 1, QStringLiteral("20"));
    QProcess snmpset;
    snmpset.start(QStringLiteral("snmpset"), arguments << at("6.5.1.1.0") << QStringLiteral("a")
                                                 << QStringLiteral("127.0.0.1") << at("6.5.1.2.0") << QStringLiteral("s") << QStringLiteral("LogFile.RD")
                                                 << at("6.5.1.3.0") << QStringLiteral("i") << QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(snmpset.state() == QProcess::NotRunning, 20000);
    QCOMPARE(snmpset.exitCode(), 0);
    QVERIFY(complete);
    QVERIFY(received.contains("[SYSACT]System started"));
    // the request went out twice from the same ephemeral port, not from the server's
    QCOMPARE(requestPorts.size(), 2);
    QCOMPARE(requestPorts[0], requestPorts[1]);
    QVERIFY(requestPorts[0] != listener.localPort());
    QCOMPARE(lastSetStatus(sim), 0);
}

void TestSimulatorTftp::keepsAnsweringWhileATransferRuns_data()
{
    QTest::addColumn<bool>("v3");
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<int>("status");
    QTest::newRow("SNMPv2c, transfer fails") << false << false << 5;
    QTest::newRow("SNMPv2c, transfer succeeds") << false << true << 0;
    // the held answer is encrypted and authenticated like any other
    QTest::newRow("SNMPv3 authPriv, transfer fails") << true << false << 5;
    QTest::newRow("SNMPv3 authPriv, transfer succeeds") << true << true << 0;
}

void TestSimulatorTftp::keepsAnsweringWhileATransferRuns()
{
    QFETCH(bool, v3);
    QFETCH(bool, serverAnswers);
    QFETCH(int, status);
    // A server that waits before its first answer keeps the transfer, and so the SET, open.
    TftpSink server(serverAnswers);
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    options.tftpPort = server.port();
    options.v3Users << QStringLiteral("sue:md5:sue-auth-pass:des:sue-priv-pass");
    options.scenario = QStringLiteral(R"({"tftp": {"timeoutMs": 700, "attempts": 3}})");
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    const auto credentials = [&](const QString &community) {
        return v3 ? v3Arguments(QStringLiteral("sue"), QStringLiteral("authPriv"), QStringLiteral("MD5"), QStringLiteral("sue-auth-pass"),
                                QStringLiteral("DES"), QStringLiteral("sue-priv-pass"), sim.target())
                  : v2cArguments(community, sim.target());
    };

    QStringList arguments = credentials(sim.writeCommunity());
    arguments.replace(arguments.indexOf(QStringLiteral("-t")) + 1, QStringLiteral("20"));
    QProcess snmpset;
    snmpset.start(QStringLiteral("snmpset"), arguments << at("6.5.1.1.0") << QStringLiteral("a") << QStringLiteral("127.0.0.1")
                                                 << at("6.5.1.2.0") << QStringLiteral("s") << QStringLiteral("LogFile.RD")
                                                 << at("6.5.1.3.0") << QStringLiteral("i") << QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(server.requests > 0, 10000);

    // meanwhile the lamps are read as always: power and LAN blink
    QProcess snmpget;
    snmpget.start(QStringLiteral("snmpget"), credentials(sim.readCommunity()) << QStringLiteral("-Oqv") << at("6.6.0"));
    QTRY_VERIFY_WITH_TIMEOUT(snmpget.state() == QProcess::NotRunning, 10000);
    QCOMPARE(snmpget.exitCode(), 0);
    const int lamps = QString::fromLatin1(snmpget.readAllStandardOutput()).trimmed().toInt();
    if (!serverAnswers) {
        QVERIFY(snmpset.state() != QProcess::NotRunning);
        QCOMPARE(lamps & 0x0A, 0x0A);
    }

    QTRY_VERIFY_WITH_TIMEOUT(snmpset.state() == QProcess::NotRunning, 20000);
    QCOMPARE(snmpset.exitCode() == 0, status == 0);
    QCOMPARE(lastSetStatus(sim), status);
    if (serverAnswers)
        QVERIFY(server.received.contains("[SYSACT]System started"));
    // the SET was answered once, after the GET that came later
    const QList<JournalEntry> entries = sim.journal();
    QList<JournalEntry> sets;
    for (const JournalEntry &entry : entries)
        if (entry.pdu == QLatin1String("SET"))
            sets << entry;
    QCOMPARE(sets.size(), 1);
    QVERIFY(sets[0].dropped.isEmpty());
}

void TestSimulatorTftp::deliversConfigurationOfAnySize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("configuration");
    // an empty file is no configuration; the rest hold the values that fit
    QTest::newRow("0 bytes") << 0 << false;
    QTest::newRow("511 bytes") << 511 << true;
    QTest::newRow("512 bytes") << 512 << true;
    QTest::newRow("513 bytes") << 513 << true;
    QTest::newRow("1024 bytes") << 1024 << true;
    QTest::newRow("multi-block") << 5000 << true;
}

void TestSimulatorTftp::deliversConfigurationOfAnySize()
{
    QFETCH(int, size);
    QFETCH(bool, configuration);
    TftpSink server(true);
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    options.tftpPort = server.port();
    options.scenario = QStringLiteral(R"({"configFile": {"bytes": %1}})").arg(size);
    QVERIFY2(sim.start(options), qPrintable(sim.error()));

    QStringList arguments = v2cArguments(sim.writeCommunity(), sim.target());
    arguments.replace(arguments.indexOf(QStringLiteral("-t")) + 1, QStringLiteral("20"));
    QProcess snmpset;
    snmpset.start(QStringLiteral("snmpset"), arguments << at("4.3.1.1.0") << QStringLiteral("a") << QStringLiteral("127.0.0.1")
                                                 << at("4.3.1.2.0") << QStringLiteral("s") << QStringLiteral("sized.cfg")
                                                 << at("4.3.1.3.0") << QStringLiteral("i") << QStringLiteral("2"));
    QTRY_VERIFY_WITH_TIMEOUT(snmpset.state() == QProcess::NotRunning, 20000);
    QCOMPARE(lastSetStatus(sim), 0);
    QVERIFY(server.complete);
    QCOMPARE(server.received.size(), size);
    const QJsonObject document = QJsonDocument::fromJson(server.received).object();
    QCOMPARE(document.value(QStringLiteral("format")).toString() == QLatin1String("qap5100-configuration"), configuration);
}

QTEST_GUILESS_MAIN(TestSimulatorTftp)
#include "tst_simulator_tftp.moc"
