// The simulator's TFTP client against tftpd-hpa's in.tftpd on loopback: configuration put and get,
// byte for byte and at block boundaries, log and time-zone list delivery; and its retransmission
// against a server that ignores the first request.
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

}  // namespace

class TestSimulatorTftp : public QObject {
    Q_OBJECT
private slots:
    void configurationPutAndGetAreByteIdentical();
    void getAtBlockBoundaries_data();
    void getAtBlockBoundaries();
    void deliversLogAndZoneList();
    void retransmitsWhenTheServerStaysSilent();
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

QTEST_GUILESS_MAIN(TestSimulatorTftp)
#include "tst_simulator_tftp.moc"
