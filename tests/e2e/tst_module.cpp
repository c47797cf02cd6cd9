// The qap5100 program as a host starts it: refusals with their messages and
// exit codes, one module per device (also after a module was killed), and
// the periodic polls seen by the device simulator in SNMPv2c and SNMPv3.

#include "simulatorfixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using qaptest::JournalEntry;
using qaptest::SimulatorFixture;

namespace {

constexpr char LedOid[] = "1.3.6.1.4.1.171.11.37.4.6.6.0";
constexpr char AddressOid[] = "1.3.6.1.4.1.171.11.37.4.2.2.2.0";
constexpr char LockLine[] = "instance lock held";

// One module process in a private environment: its own runtime folder (the
// instance locks), data folder (the SNMPv3 boot counter) and registry file.
class Module {
public:
  explicit Module(const QString& home)
  {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QAP5100_UNATTENDED", "1");
    env.insert("QAP5100_REGISTRY", home + "/registry.ini");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("QT_LOGGING_RULES", "qap.shell.startup.debug=true");
    process_.setProcessEnvironment(env);
    process_.setProgram(qaptest::binDir() + "/qap5100");
  }
  ~Module()
  {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  void setEnvironment(const QString& name, const QString& value)
  {
    QProcessEnvironment env = process_.processEnvironment();
    env.insert(name, value);
    process_.setProcessEnvironment(env);
  }
  bool start(const QStringList& arguments)
  {
    process_.setArguments(arguments);
    process_.start();
    return process_.waitForStarted(5000);
  }
  // Waits (bounded) until the module holds its instance lock, i.e. runs.
  bool waitUntilRunning()
  {
    QDeadlineTimer deadline(15000);
    while (!errors().contains(LockLine)) {
      if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
        return false;
      process_.waitForReadyRead(100);
    }
    return true;
  }
  // Waits (bounded) for the process to end; its exit code, or -1.
  int waitForExit()
  {
    if (!process_.waitForFinished(15000) || process_.exitStatus() != QProcess::NormalExit)
      return -1;
    errors();
    return process_.exitCode();
  }
  QString errors()
  {
    errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return errors_;
  }
  qint64 pid() const { return process_.processId(); }
  void kill()
  {
    process_.kill();
    process_.waitForFinished(5000);
  }

private:
  QProcess process_;
  QString errors_;
};

void writeFile(const QString& path, const QString& text)
{
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.toUtf8());
}

QList<QDateTime> timesOfGets(const QList<JournalEntry>& entries, const QString& oid)
{
  QList<QDateTime> times;
  for (const JournalEntry& e : entries) {
    if (e.pdu != "GET")
      continue;
    for (const auto& vb : e.varbinds) {
      if (vb.oid == oid) {
        times << QDateTime::fromString(e.time, Qt::ISODateWithMs);
        break;
      }
    }
  }
  return times;
}

}  // namespace

class TestModule : public QObject {
  Q_OBJECT
private slots:
  void refusals_data();
  void refusals();
  void oneModulePerDevice();
  void pollsTheDevice_data();
  void pollsTheDevice();
};

void TestModule::refusals_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("unusableDataFolder");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("message");
  QTest::newRow("no arguments") << QStringList() << false << 2
                                << "This module is only used in the Orrery or HP-Openview.";
  QTest::newRow("version not a number") << QStringList{"/I127.0.0.1", "/vx"} << false << 4
                                        << "the switch \"/v\" must be a whole number";
  // The boot counter cannot be saved: a clear message and a clean exit.
  QTest::newRow("session cannot start") << QStringList{"/I127.0.0.1"} << true << 5
                                        << "(QxSNMP++) Error when saving SNMP engine boots counter!";
}

void TestModule::refusals()
{
  QFETCH(QStringList, arguments);
  QFETCH(bool, unusableDataFolder);
  QFETCH(int, exitCode);
  QFETCH(QString, message);
  QTemporaryDir home;
  Module module(home.path());
  if (unusableDataFolder) {
    writeFile(home.filePath("not-a-folder"), "x");
    module.setEnvironment("XDG_DATA_HOME", home.filePath("not-a-folder"));
  }
  QVERIFY(module.start(arguments));
  QCOMPARE(module.waitForExit(), exitCode);
  QVERIFY2(module.errors().contains(message), qPrintable(module.errors()));
  QVERIFY(!module.errors().contains(LockLine));
}

void TestModule::oneModulePerDevice()
{
  QTemporaryDir home;
  Module first(home.path());
  QVERIFY(first.start({"/I127.0.0.1", "/v1"}));
  QVERIFY2(first.waitUntilRunning(), qPrintable(first.errors()));

  Module second(home.path());
  QVERIFY(second.start({"/I127.0.0.1", "/v1"}));
  QCOMPARE(second.waitForExit(), 3);
  QVERIFY2(second.errors().contains("Warning: Another QAP5100 module is running!"), qPrintable(second.errors()));

  Module otherDevice(home.path());
  QVERIFY(otherDevice.start({"/I127.0.0.2", "/v1"}));
  QVERIFY2(otherDevice.waitUntilRunning(), qPrintable(otherDevice.errors()));

  // A module that dies without cleaning up leaves no lock behind.
  first.kill();
  Module replacement(home.path());
  QVERIFY(replacement.start({"/I127.0.0.1", "/v1"}));
  QVERIFY2(replacement.waitUntilRunning(), qPrintable(replacement.errors()));
}

void TestModule::pollsTheDevice_data()
{
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("user");
  QTest::newRow("SNMPv2c") << "v2c" << "";
  QTest::newRow("SNMPv3 authPriv") << "v3 switches" << "e2e";
  QTest::newRow("SNMPv3 SHA-512 and AES-256 from the profile") << "v3 profile" << "e2e512";
}

void TestModule::pollsTheDevice()
{
  QFETCH(QString, how);
  QFETCH(QString, user);
  const bool v3 = how.startsWith("v3");
  SimulatorFixture sim;
  SimulatorFixture::Options options;
  options.v3Users = {"e2e:sha:e2e-auth-pass:des:e2e-priv-pass", "e2e512:sha512:e2e-512-pass:aes256:e2e-256-pass"};
  QVERIFY2(sim.start(options), qPrintable(sim.error()));

  QTemporaryDir home;
  writeFile(home.filePath("registry.ini"),
            QStringLiteral("[SOFTWARE\\Quonix\\Orrery5.1\\MibFile]\nPath=%1/mbf/\n").arg(home.path()));
  QStringList arguments{"/I127.0.0.1"};
  if (how == "v3 switches") {
    // /a and /p are one below the session's numbering: 2 is HMAC-SHA, 1 DES.
    arguments << "/v3" << QStringLiteral("/t%1").arg(sim.port()) << "/m3" << "/l3" << "/ne2e" << "/a2" << "/p1"
              << "/Ae2e-auth-pass" << "/Pe2e-priv-pass";
  } else if (how == "v3 profile") {
    // The profile's numbers are one below the session's too: 6 is
    // HMAC-SHA-512, 20 AES-256, and level 2 authentication and privacy.
    writeFile(home.filePath("mbf/127.0.0.1.cfg"),
              QStringLiteral("[Program Information]\nAgentPort=%1\nVersion=3\nSecurityModel=3\nSecurityLevel=2\n"
                             "SecurityName=e2e512\nAuthProtocol=6\nPrivProtocol=20\n"
                             "AuthPassword=e2e-512-pass\nPrivPassword=e2e-256-pass\n")
                  .arg(sim.port()));
    arguments << "/v3";
  } else {
    writeFile(home.filePath("mbf/127.0.0.1.cfg"),
              QStringLiteral("[Program Information]\nAgentPort=%1\nVersion=1\nSecurityModel=1\nSecurityLevel=0\n")
                  .arg(sim.port()));
    arguments << "/Rgauzet" << "/Wmordant";
  }
  Module module(home.path());
  QVERIFY(module.start(arguments));
  QVERIFY2(module.waitUntilRunning(), qPrintable(module.errors()));

  // Three lamp polls take six seconds; the address is read in between.
  QDeadlineTimer deadline(20000);
  QList<JournalEntry> journal;
  do {
    QTest::qWait(200);
    journal = sim.journal();
  } while (!deadline.hasExpired()
           && (timesOfGets(journal, LedOid).size() < 3 || timesOfGets(journal, AddressOid).size() < 4));
  const QList<QDateTime> leds = timesOfGets(journal, LedOid);
  const QList<QDateTime> addresses = timesOfGets(journal, AddressOid);
  QVERIFY2(leds.size() >= 3, qPrintable(module.errors()));
  QVERIFY2(addresses.size() >= 4, qPrintable(module.errors()));
  // Consecutive reads are their interval apart: at least the interval less
  // the 5% by which Qt's coarse timers may fire early, at most half an
  // interval late, a margin a loaded machine stays within.
  auto checkGaps = [](const QList<QDateTime>& times, int interval) {
    for (int i = 1; i < times.size(); ++i) {
      const qint64 gap = times[i - 1].msecsTo(times[i]);
      QVERIFY2(gap >= interval * 9 / 10 && gap <= interval * 3 / 2, qPrintable(QString::number(gap)));
    }
  };
  checkGaps(leds, 3000);
  checkGaps(addresses, 2000);

  for (const JournalEntry& e : journal) {
    if (e.pdu == "REPORT" || e.varbinds.isEmpty())
      continue;  // SNMPv3 engine discovery and time synchronisation
    QVERIFY2(e.pdu == "GET", qPrintable(e.pdu));  // polls read; nothing is written
    QCOMPARE(e.errorStatus, 0);
    if (v3) {
      QCOMPARE(e.version, QString("3"));
      QCOMPARE(e.user, user);
      QCOMPARE(e.securityLevel, QString("authPriv"));
    } else {
      QCOMPARE(e.version, QString("2c"));
      QCOMPARE(e.community, QString("gauzet"));
    }
  }
}

QTEST_MAIN(TestModule)
#include "tst_module.moc"
