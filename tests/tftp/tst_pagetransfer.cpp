// The pages' side of a transfer against real peers: the device simulator's
// TFTP client delivers and fetches files as the device does (snmpset starts
// the transfers), tftp-hpa's client stands for a second implementation, and
// a raw peer plays a stranger or a device that gives up.

#include "filefromdevice.h"
#include "pagetransfer.h"
#include "simulatorfixture.h"
#include "snmptools.h"
#include "testfiles.h"
#include "testpeer.h"
#include "tftpmsg.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;
using qap::FileFromDevice;
using qap::PageTransfer;
using namespace qaptest;

namespace {

const QString kDevice = QStringLiteral("127.0.0.1");

// snmpset in the background: the server under test runs on this thread's
// event loop, so nothing here may block while the device transfers.
class DeviceCommand {
public:
  DeviceCommand(const SimulatorFixture& sim, const QStringList& oidTypeValues)
  {
    QStringList arguments = v2cArguments(sim.writeCommunity(), sim.target());
    // the device answers once the transfer has ended: no repeat meanwhile
    arguments.replace(arguments.indexOf(QStringLiteral("-t")) + 1, QStringLiteral("30"));
    process_.start(QStringLiteral("snmpset"), arguments << oidTypeValues);
  }
  ~DeviceCommand()
  {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(2000);
    }
  }
  bool finished() const { return process_.state() == QProcess::NotRunning; }
  QProcess& process() { return process_; }

private:
  QProcess process_;
};

QString at(const QString& relative)
{
  return deviceOid(relative);
}

// The device writes its configuration file (tftpcommand 2 "Put").
QStringList putConfiguration(const QString& name)
{
  return {at("4.3.1.1.0"), "a", kDevice, at("4.3.1.2.0"), "s", name, at("4.3.1.3.0"), "i", "2"};
}

// The device reads a configuration file (tftpcommand 1 "Get").
QStringList getConfiguration(const QString& name)
{
  return {at("4.3.1.1.0"), "a", kDevice, at("4.3.1.2.0"), "s", name, at("4.3.1.3.0"), "i", "1"};
}

// A configuration document of exactly `size` bytes that the device accepts
// (padding inside the document), or an empty file for 0.
QByteArray sizedConfiguration(int size)
{
  if (size == 0)
    return {};
  const QByteArray head =
      "{\"format\":\"qap5100-configuration\",\"values\":{\"" + at("3.3.2.0").toLatin1() + "\":\"33\"}";
  return head + QByteArray(size - head.size() - 1, ' ') + '}';
}

// The error status that answered the last SET.
int lastSetStatus(const SimulatorFixture& sim)
{
  const QList<JournalEntry> sets = sim.setsSince(0);
  return sets.isEmpty() ? -1 : sets.last().errorStatus;
}

}  // namespace

class TestPageTransfer : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void deviceDeliversIntoThePrivateFolder();
  void deviceFetchesTheOfferedFile_data();
  void deviceFetchesTheOfferedFile();
  void otherImplementationBothWays_data();
  void otherImplementationBothWays();
  void refusesWhatWasNotAnnounced_data();
  void refusesWhatWasNotAnnounced();
  void outcomeIsThatTransfersOwnReport();
  void longestWaitEndsAMissingTransfer();
  void earlierFileNeverPassesForTheNewOne();
  void badExpectationsAreRefused();
  void portThatCannotBeOpenedIsExplained();
  void folderIsPrivateAndRemoved();
  void acceptedTransferOutlastsTheCountdown();

private:
  std::unique_ptr<PageTransfer> listening();
  bool startSimulator(SimulatorFixture& sim, quint16 tftpPort, const QString& scenario = {});
};

void TestPageTransfer::initTestCase()
{
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("snmpset")).isEmpty());
}

void TestPageTransfer::init()
{
  qunsetenv("QAP5100_TFTP_PORT");
}

std::unique_ptr<PageTransfer> TestPageTransfer::listening()
{
  auto transfer = std::make_unique<PageTransfer>();
  transfer->setTimeout(100, 3);  // 1 s per wait keeps the failure cases short
  const quint16 port = freeUdpPort();
  if (port == 0 || !transfer->listen(port))
    return nullptr;
  return transfer;
}

bool TestPageTransfer::startSimulator(SimulatorFixture& sim, quint16 tftpPort, const QString& scenario)
{
  SimulatorFixture::Options options;
  options.tftpPort = tftpPort;
  options.scenario = scenario.isEmpty() ? QStringLiteral(R"({"tftp": {"timeoutMs": 300, "attempts": 3}})") : scenario;
  return sim.start(options);
}

void TestPageTransfer::deviceDeliversIntoThePrivateFolder()
{
  auto transfer = listening();
  QVERIFY(transfer);
  SimulatorFixture sim;
  QVERIFY2(startSimulator(sim, transfer->port()), qPrintable(sim.error()));
  QSignalSpy finished(transfer.get(), &PageTransfer::finished);

  QVERIFY(transfer->expectFromDevice(kDevice, QStringLiteral("device.cfg"), 20s));
  QCOMPARE(transfer->state(), PageTransfer::State::Waiting);
  QVERIFY(!transfer->hasStarted());
  DeviceCommand put(sim, putConfiguration(QStringLiteral("device.cfg")));
  QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
  QCOMPARE(finished.at(0).at(0).value<PageTransfer::State>(), PageTransfer::State::Complete);
  QCOMPARE(transfer->status(), int(TFTP_SUCCESS));
  QVERIFY(transfer->hasStarted());

  const QString path = transfer->filePath(QStringLiteral("device.cfg"));
  QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/'));
  const QByteArray received = ReadFile(path);
  QVERIFY2(received.size() > 4 * 512, "the configuration spans several blocks");
  QCOMPARE(transfer->bytes(), qint64(received.size()));
  const QJsonObject document = QJsonDocument::fromJson(received).object();
  QCOMPARE(document.value(QStringLiteral("format")).toString(), QStringLiteral("qap5100-configuration"));
  // no temporary file is left beside it
  QCOMPARE(QDir(transfer->folder()).entryList(QDir::Files), QStringList{QStringLiteral("device.cfg")});
  QTRY_VERIFY_WITH_TIMEOUT(put.finished(), 10000);
  QCOMPARE(lastSetStatus(sim), 0);
}

void TestPageTransfer::deviceFetchesTheOfferedFile_data()
{
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("deviceStatus");
  // the transfer of an empty file completes; the device then refuses its content
  QTest::newRow("0 bytes") << 0 << 5;
  QTest::newRow("511 bytes") << 511 << 0;
  QTest::newRow("512 bytes") << 512 << 0;
  QTest::newRow("513 bytes") << 513 << 0;
  QTest::newRow("multi-block") << 5000 << 0;
}

void TestPageTransfer::deviceFetchesTheOfferedFile()
{
  QFETCH(int, size);
  QFETCH(int, deviceStatus);
  auto transfer = listening();
  QVERIFY(transfer);
  SimulatorFixture sim;
  QVERIFY2(startSimulator(sim, transfer->port()), qPrintable(sim.error()));
  QTemporaryDir operatorFolder;
  const QString source = operatorFolder.filePath(QStringLiteral("picked.cfg"));
  QVERIFY(WriteFile(source, sizedConfiguration(size)));

  QSignalSpy finished(transfer.get(), &PageTransfer::finished);
  QVERIFY(transfer->offerToDevice(kDevice, source, QStringLiteral("picked.cfg"), 20s));
  // the device reads the file as it was when offered
  QVERIFY(WriteFile(source, "changed afterwards"));
  DeviceCommand get(sim, getConfiguration(QStringLiteral("picked.cfg")));
  QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
  QCOMPARE(transfer->state(), PageTransfer::State::Complete);
  QCOMPARE(transfer->bytes(), qint64(size));
  QTRY_VERIFY_WITH_TIMEOUT(get.finished(), 10000);
  QCOMPARE(lastSetStatus(sim), deviceStatus);
}

void TestPageTransfer::otherImplementationBothWays_data()
{
  QTest::addColumn<bool>("put");
  QTest::addColumn<int>("size");
  QTest::newRow("tftp put, 512 bytes") << true << 512;
  QTest::newRow("tftp put, multi-block") << true << 3000;
  QTest::newRow("tftp get, 513 bytes") << false << 513;
}

void TestPageTransfer::otherImplementationBothWays()
{
  QFETCH(bool, put);
  QFETCH(int, size);
  const QString client = QStandardPaths::findExecutable(QStringLiteral("tftp"));
  QVERIFY2(!client.isEmpty(), "tftp-hpa's client");
  auto transfer = listening();
  QVERIFY(transfer);
  QTemporaryDir local;
  const QString localFile = local.filePath(QStringLiteral("local.bin"));
  const QByteArray content = Pattern(size, size);
  QSignalSpy finished(transfer.get(), &PageTransfer::finished);
  if (put) {
    QVERIFY(WriteFile(localFile, content));
    QVERIFY(transfer->expectFromDevice(kDevice, QStringLiteral("remote.bin"), 20s));
  } else {
    const QString source = local.filePath(QStringLiteral("source.bin"));
    QVERIFY(WriteFile(source, content));
    QVERIFY(transfer->offerToDevice(kDevice, source, QStringLiteral("remote.bin"), 20s));
  }
  QProcess tftp;
  tftp.start(client, {"-m", "binary", kDevice, QString::number(transfer->port()), "-c", put ? "put" : "get",
                      put ? localFile : QStringLiteral("remote.bin"), put ? QStringLiteral("remote.bin") : localFile});
  QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
  QCOMPARE(transfer->state(), PageTransfer::State::Complete);
  QTRY_VERIFY_WITH_TIMEOUT(tftp.state() == QProcess::NotRunning, 10000);
  QCOMPARE(ReadFile(put ? transfer->filePath(QStringLiteral("remote.bin")) : localFile), content);
}

void TestPageTransfer::refusesWhatWasNotAnnounced_data()
{
  QTest::addColumn<QString>("peer");
  QTest::addColumn<quint16>("opcode");
  QTest::addColumn<QByteArray>("name");
  QTest::newRow("another name") << kDevice << quint16(2) << QByteArray("other.cfg");
  QTest::newRow("a name leading out of the folder") << kDevice << quint16(2) << QByteArray("../device.cfg");
  QTest::newRow("the other direction") << kDevice << quint16(1) << QByteArray("device.cfg");
  // 127.0.0.2 is a loopback address too, but not the device's
  QTest::newRow("another host") << QStringLiteral("127.0.0.2") << quint16(2) << QByteArray("device.cfg");
}

void TestPageTransfer::refusesWhatWasNotAnnounced()
{
  QFETCH(QString, peer);
  QFETCH(quint16, opcode);
  QFETCH(QByteArray, name);
  auto transfer = listening();
  QVERIFY(transfer);
  QVERIFY(transfer->expectFromDevice(kDevice, QStringLiteral("device.cfg"), 20s));
  // a file of the announced name sits there for a refused read to find
  QVERIFY(WriteFile(transfer->filePath(QStringLiteral("device.cfg")), "present"));

  QUdpSocket stranger;
  QVERIFY(stranger.bind(QHostAddress(peer), 0));
  stranger.writeDatagram(packet::Request(opcode, name), QHostAddress::LocalHost, transfer->port());
  QTRY_COMPARE_WITH_TIMEOUT(transfer->refusedRequests(), 1, 5000);
  QVERIFY(!transfer->hasStarted());
  // no answer at all, and nothing written or read
  QTest::qWait(300);
  QVERIFY(!stranger.hasPendingDatagrams());
  QCOMPARE(transfer->state(), PageTransfer::State::Waiting);
  QCOMPARE(QDir(transfer->folder()).entryList(QDir::Files), QStringList{QStringLiteral("device.cfg")});
  QCOMPARE(ReadFile(transfer->filePath(QStringLiteral("device.cfg"))), QByteArray("present"));
}

void TestPageTransfer::outcomeIsThatTransfersOwnReport()
{
  // The device opens the expected transfer, sends one block and gives up
  // with an ERROR packet: the page hears "failed", not "complete", and the
  // half-written file never appears.
  auto transfer = listening();
  QVERIFY(transfer);
  QVERIFY(transfer->expectFromDevice(kDevice, QStringLiteral("device.cfg"), 20s));
  QSignalSpy finished(transfer.get(), &PageTransfer::finished);
  RawPeer device;
  device.SendTo(transfer->port(), packet::Request(2, "device.cfg"));
  const std::optional<Datagram> ack0 = device.Receive();
  QVERIFY(ack0 && ack0->opcode() == 4 && ack0->number() == 0);
  device.SendTo(ack0->fromPort, packet::Data(1, QByteArray(512, 'x')));
  const std::optional<Datagram> ack1 = device.Receive();
  QVERIFY(ack1 && ack1->number() == 1);
  device.SendTo(ack1->fromPort, packet::Error(3));
  QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
  QCOMPARE(transfer->state(), PageTransfer::State::Failed);
  QCOMPARE(transfer->status(), int(QxTFTPStatusOfErrorCode(3)));
  QCOMPARE(transfer->bytes(), qint64(512));
  QVERIFY(QDir(transfer->folder()).entryList(QDir::Files).isEmpty());
}

void TestPageTransfer::longestWaitEndsAMissingTransfer()
{
  auto transfer = listening();
  QVERIFY(transfer);
  SimulatorFixture sim;
  QVERIFY2(startSimulator(sim, transfer->port()), qPrintable(sim.error()));
  QSignalSpy finished(transfer.get(), &PageTransfer::finished);
  QVERIFY(transfer->expectFromDevice(kDevice, QStringLiteral("device.cfg"), 500ms));
  QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
  QCOMPARE(transfer->state(), PageTransfer::State::TimedOut);
  QVERIFY(!transfer->hasStarted());
  // a request that comes too late is refused: the device's transfer fails
  DeviceCommand late(sim, putConfiguration(QStringLiteral("device.cfg")));
  QTRY_VERIFY_WITH_TIMEOUT(late.finished(), 20000);
  QCOMPARE(lastSetStatus(sim), 5);
  // each of the device's repeats of its request is refused again
  QVERIFY(transfer->refusedRequests() >= 1);
  QVERIFY(!QFileInfo::exists(transfer->filePath(QStringLiteral("device.cfg"))));
  QCOMPARE(finished.size(), 1);
}

void TestPageTransfer::earlierFileNeverPassesForTheNewOne()
{
  auto transfer = listening();
  QVERIFY(transfer);
  const QString path = transfer->filePath(QStringLiteral("LogFile.RD"));
  QVERIFY(WriteFile(path, "last time's log"));
  QVERIFY(transfer->expectFromDevice(kDevice, QStringLiteral("LogFile.RD"), 20s));
  QVERIFY(!QFileInfo::exists(path));
}

void TestPageTransfer::badExpectationsAreRefused()
{
  PageTransfer notListening;
  QVERIFY(!notListening.expectFromDevice(kDevice, QStringLiteral("a.cfg"), 1s));
  QCOMPARE(notListening.state(), PageTransfer::State::Idle);

  auto transfer = listening();
  QVERIFY(transfer);
  for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("dir/a.cfg"),
                              QStringLiteral("dir\\a.cfg"), QStringLiteral("\u20ac.cfg"), QString(256, u'a')})
    QVERIFY2(!transfer->expectFromDevice(kDevice, name, 1s), qPrintable(name));
  QVERIFY(!transfer->expectFromDevice(QString(), QStringLiteral("a.cfg"), 1s));
  QVERIFY(!transfer->expectFromDevice(QStringLiteral("::1"), QStringLiteral("a.cfg"), 1s));
  QVERIFY(!transfer->offerToDevice(kDevice, QStringLiteral("/nonexistent/a.cfg"), QStringLiteral("a.cfg"), 1s));
  QVERIFY(!transfer->errorMessage().isEmpty());
  QCOMPARE(transfer->state(), PageTransfer::State::Idle);
}

void TestPageTransfer::portThatCannotBeOpenedIsExplained()
{
  QUdpSocket occupant;
  QVERIFY(occupant.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(occupant.localPort()));
  PageTransfer transfer;
  QVERIFY(!transfer.listen());
  QVERIFY(!transfer.isListening());
  QCOMPARE(transfer.errorMessage(), QxTFTPStatusText(TFTP_ERR_SOCKET_OPEN));
  const QString text = transfer.initErrorText();
  QVERIFY2(text.startsWith(QStringLiteral(
               "TFTP Service Init Error:(QxTFTP) Fail to open socket!Please check if the network is ready.\n")),
           qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("port %1 is in use").arg(occupant.localPort())), qPrintable(text));

  // a privileged port names the capability (unless this runs as root)
  qunsetenv("QAP5100_TFTP_PORT");
  PageTransfer privileged;
  if (!privileged.listen())  // root, or a program with the capability, opens it
    QVERIFY2(privileged.initErrorText().contains(QStringLiteral("cap_net_bind_service"))
                 || privileged.initErrorText().contains(QStringLiteral("in use")),
             qPrintable(privileged.initErrorText()));
}

void TestPageTransfer::folderIsPrivateAndRemoved()
{
  QString folder;
  {
    auto transfer = listening();
    QVERIFY(transfer);
    folder = transfer->folder();
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(!folder.startsWith(QCoreApplication::applicationDirPath()));
    QVERIFY(WriteFile(transfer->filePath(QStringLiteral("x")), "x"));
    auto second = listening();
    QVERIFY(second);
    QVERIFY(second->folder() != folder);
  }
  QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(TestPageTransfer)
#include "tst_pagetransfer.moc"

void TestPageTransfer::acceptedTransferOutlastsTheCountdown()
{
  // A page's wait for a file the device delivers: once the server has
  // accepted the device's request, the countdown after the acknowledgement
  // no longer ends the wait, even while the first block is still on its way.
  const quint16 port = freeUdpPort();
  QVERIFY(port != 0);
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(port));
  FileFromDevice logFile;
  QVERIFY2(logFile.listen(), qPrintable(logFile.transfer().errorMessage()));
  QSignalSpy received(&logFile, &FileFromDevice::received);
  QVERIFY(logFile.expect(kDevice, QStringLiteral("LogFile.RD"), 10s));
  logFile.acknowledged();

  RawPeer device;
  device.SendTo(logFile.transfer().port(), packet::Request(2, "LogFile.RD"));
  const std::optional<Datagram> ack0 = device.Receive();
  QVERIFY(ack0 && ack0->opcode() == 4 && ack0->number() == 0);
  // the first block comes after the countdown, within the server's own wait
  QTest::qWait(int(FileFromDevice::Countdown.count()) + 500);
  QCOMPARE(received.size(), 0);
  device.SendTo(ack0->fromPort, packet::Data(1, QByteArray("one short block")));
  const std::optional<Datagram> ack1 = device.Receive();
  QVERIFY(ack1 && ack1->opcode() == 4 && ack1->number() == 1);
  QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
  QCOMPARE(received.at(0).at(0).toBool(), true);
  QCOMPARE(ReadFile(logFile.filePath()), QByteArray("one short block"));
}
