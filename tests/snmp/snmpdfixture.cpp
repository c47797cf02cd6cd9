/*
 * Runs the system snmpd as a child process on a loopback port, with a private configuration in
 * dir_. start() checks that the binary exists and tries startOnce() up to three times. Each
 * attempt stops any earlier process, writes the configuration, picks a port with FreeUdpPort and
 * waits for snmpd's version banner. The destructor calls stop(), so the child does not outlive the
 * fixture.
 */
#include "snmpdfixture.h"

#include "v3users.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QUdpSocket>

namespace {

constexpr char kSnmpd[] = "/usr/sbin/snmpd";

// Both communities and all SNMPv3 users see only the test subtree. The override lines fix the
// values the tests compare, and -rw makes .1.0 writable.
QByteArray configuration()
{
  const QByteArray root = kTestRoot.toLatin1();
  QByteArray c;
  c += "rocommunity gauzet 127.0.0.1 ." + root + "\n";
  c += "rwcommunity mordant 127.0.0.1 ." + root + "\n";
  c += "createUser md5des MD5 \"md5password\" DES \"despassword\"\n";
  c += "createUser shaaes SHA \"shapassword\" AES \"aespassword\"\n";
  c += "rwuser md5des auth ." + root + "\n";
  c += "rwuser shaaes priv ." + root + "\n";
  for (const V3TestUser& user : AllV3Users(kTestRoot))
    c += user.snmpdLines.toLatin1();
  c += "dontLogTCPWrappersConnects yes\n";
  auto add = [&](const char* suffix, const char* typeAndValue, bool writable = false) {
    c += QByteArray("override ") + (writable ? "-rw ." : ".") + root + "." + suffix + " " + typeAndValue + "\n";
  };
  add("1.0", "integer 5", true);
  add("3.0", "octet_str \"QAP-5100\"");
  add("6.0", "counter 77");
  add("7.0", "timeticks 4523");
  add("8.0", "object_id .1.3.6.1.2");
  const char* names[] = {"one", "two", "three"};
  for (int row = 1; row <= 3; ++row) {
    add(QByteArray("2.1.2." + QByteArray::number(row)).constData(),
        QByteArray("octet_str \"" + QByteArray(names[row - 1]) + "\"").constData());
    add(QByteArray("2.1.3." + QByteArray::number(row)).constData(),
        QByteArray("integer " + QByteArray::number(row * 10)).constData());
  }
  add("5.1.2.1.2.65.66", "octet_str \"x\"");
  add("5.1.2.2.1.67", "octet_str \"y\"");
  return c;
}

}  // namespace

// Binds port 0 so the system chooses a port, then returns it. The socket closes on return, so
// another process may take the port before snmpd binds it.
uint16_t FreeUdpPort()
{
  QUdpSocket socket;
  socket.bind(QHostAddress::LocalHost, 0);
  return socket.localPort();
}

SnmpdFixture::~SnmpdFixture()
{
  stop();
}

bool SnmpdFixture::start()
{
  if (!QFile::exists(QString::fromLatin1(kSnmpd))) {
    error_ = QStringLiteral("snmpd is not installed (package snmpd)");
    return false;
  }
  // A port found free may be taken before snmpd binds it: try a few.
  for (int attempt = 0; attempt < 3; ++attempt)
    if (startOnce())
      return true;
  return false;
}

bool SnmpdFixture::startOnce()
{
  stop();
  const QString config = dir_.filePath(QStringLiteral("snmpd.conf"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly) || file.write(configuration()) < 0) {
    error_ = QStringLiteral("cannot write the snmpd configuration");
    return false;
  }
  file.close();

  port_ = FreeUdpPort();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Keeps snmpd's persistent state and configuration lookup inside the temporary folder, and
  // clears MIBS and MIBDIRS.
  env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), dir_.filePath(QStringLiteral("persist")));
  env.insert(QStringLiteral("SNMPCONFPATH"), dir_.path());
  env.insert(QStringLiteral("MIBS"), QString());
  env.insert(QStringLiteral("MIBDIRS"), QString());
  process_.setProcessEnvironment(env);
  // -Lo logs to standard output, which is merged here with standard error so that the loop below
  // can read the startup banner from one channel.
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(QString::fromLatin1(kSnmpd),
      {QStringLiteral("-f"), QStringLiteral("-Lo"), QStringLiteral("-C"), QStringLiteral("-c"), config,
          QStringLiteral("-p"), dir_.filePath(QStringLiteral("snmpd.pid")), QStringLiteral("-I"),
          QStringLiteral("-smux"), QStringLiteral("udp:127.0.0.1:%1").arg(port_)});
  if (!process_.waitForStarted(5000)) {
    error_ = QStringLiteral("snmpd did not start: ") + process_.errorString();
    return false;
  }
  // snmpd announces its version once it listens.
  QByteArray output;
  const QDeadlineTimer deadline(10000);
  // Output accumulates because the banner may arrive over several reads. An exited process or the
  // 10 s deadline ends the wait, and everything read so far goes into error_.
  while (!output.contains("NET-SNMP version")) {
    if (process_.state() != QProcess::Running || deadline.hasExpired()) {
      error_ = QStringLiteral("snmpd is not serving: ") + QString::fromLocal8Bit(output + process_.readAll());
      process_.kill();
      process_.waitForFinished(3000);
      return false;
    }
    process_.waitForReadyRead(100);
    output += process_.readAll();
  }
  return true;
}

void SnmpdFixture::stop()
{
  if (process_.state() == QProcess::NotRunning)
    return;
  // terminate asks for a clean exit; kill follows only when the process has not finished within 3
  // s.
  process_.terminate();
  if (!process_.waitForFinished(3000)) {
    process_.kill();
    process_.waitForFinished(3000);
  }
}
