// Start-up: switches and profile, profile reader, host registry, message
// catalogs and the instance lock.

#include "commandline.h"
#include "errors.h"
#include "hostpaths.h"
#include "instancelock.h"
#include "qxini.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Parent folders are made first because callers write into nested folders such as
// Host/Modules/ErrMsg. A failed open records a test failure naming the path and returns from this
// helper only.
void writeFile(const QString& path, const QString& text)
{
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  file.write(text.toUtf8());
}

// Applies the blank-separated arguments to the settings StartSession leaves
// (SNMPv1 chosen by start-up), with `profile` as the "Program Information" of
// device 10.0.0.2 when it is not empty. Throws what applyArguments throws.
qap::StartupState applyToDefaults(const QString& arguments, const QString& profile)
{
  // The temporary folder is deleted when this function returns, so the profile exists only while
  // applyArguments runs. The trailing "/" is needed because the profile name is appended straight
  // to the folder.
  QTemporaryDir folder;
  const QString profileFolder = folder.path() + "/";
  if (!profile.isEmpty())
    writeFile(profileFolder + "10.0.0.2.cfg", "[Program Information]\n" + profile);
  // Known start values let each row show what the arguments changed: "gauzet" and "mordant"
  // surviving in the expected columns mean no switch or profile touched the communities.
  qap::StartupState state;
  state.settings.Address = "127.0.0.1";
  state.settings.ReadCommunity = "gauzet";
  state.settings.WriteCommunity = "mordant";
  // An empty arguments string still splits into one empty argument.
  qap::applyArguments(arguments.split(' '), profileFolder, state);
  return state;
}

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Catalogs loaded by one test are reset so that later tests, such as the comparison with
  // built-in texts, see the built-in catalogs. The registry variable is cleared so that each test
  // names its own registry file.
  void cleanup() { ResetCatalogs(); qunsetenv("QAP5100_REGISTRY"); }

  void arguments_data();
  void arguments();
  void badValuesStopStartUp_data();
  void badValuesStopStartUp();
  void profileReader_data();
  void profileReader();
  void registryFolders_data();
  void registryFolders();
  void catalogFolder2LoadsHostCatalogsWhateverTheCase();
  void shippedCatalogsMatchBuiltInTexts();
  void instanceLockIsExclusivePerName();
};

void TestStartup::arguments_data()
{
  QTest::addColumn<QString>("arguments");  // split on blanks
  QTest::addColumn<QString>("profile");    // "Program Information" lines for 10.0.0.2, or none
  QTest::addColumn<QString>("address");
  QTest::addColumn<int>("port");
  QTest::addColumn<int>("version");
  QTest::addColumn<QString>("readCommunity");
  QTest::addColumn<QString>("writeCommunity");
  QTest::addColumn<QString>("securityName");
  QTest::addColumn<int>("securityLevel");
  QTest::addColumn<int>("authProtocol");
  QTest::addColumn<int>("privProtocol");

  // The /v value is stored as it stands: /v1 gives version 1, which this row treats as v2c, while
  // the untouched default is 0.
  QTest::newRow("v2c device with communities")
      << "/I192.168.0.50 /Rpublic /Wprivate /v1" << "" << "192.168.0.50" << 161 << 1 << "public" << "private"
      << "" << 1 << 1 << 1;
  // The agent port switch counts only under SNMPv3.
  QTest::newRow("port switch ignored under v1")
      << "/I10.0.0.2 /t1161" << "" << "10.0.0.2" << 161 << 0 << "gauzet" << "mordant" << "" << 1 << 1 << 1;
  // Under /v3 the level is stored as given (/l3 gives 3), but /a1 and /p1 each become 2.
  QTest::newRow("v3 switches after /v3")
      << "/I10.0.0.2 /v3 /t1161 /nadmin /l3 /a1 /p1" << "" << "10.0.0.2" << 1161 << 3 << "gauzet" << "mordant"
      << "admin" << 3 << 2 << 2;
  // The SHA-2 and AES numbers lie above the first ones and take the same "+1".
  QTest::newRow("v3 SHA-512 and AES-256 switches")
      << "/I10.0.0.2 /v3 /a6 /p20" << "" << "10.0.0.2" << 161 << 3 << "gauzet" << "mordant" << "" << 1 << 7 << 21;
  // /nadmin counts although no /v3 switch is given, because the profile's Version=3 is applied
  // before it. Profile AuthProtocol=3 becomes 4 and PrivProtocol=19 becomes 20.
  QTest::newRow("v3 SHA-224 and AES-192 in the profile")
      << "/I10.0.0.2 /nadmin" << "AgentPort=161\nVersion=3\nSecurityModel=3\nAuthProtocol=3\nPrivProtocol=19\n"
      << "10.0.0.2" << 161 << 3 << "gauzet" << "mordant" << "admin" << 1 << 4 << 20;
  // /nadmin is dropped because it comes before /v3, while /l3 after it counts, so the name stays
  // empty and the level becomes 3.
  QTest::newRow("v3 switches before /v3 ignored")
      << "/I10.0.0.2 /nadmin /v3 /l3" << "" << "10.0.0.2" << 161 << 3 << "gauzet" << "mordant" << "" << 3 << 1 << 1;
  // "/I" is looked for first and its value runs to the end of the argument.
  QTest::newRow("/Rabc/Idef") << "/Rabc/Idef" << "" << "def" << 161 << 0 << "gauzet" << "mordant" << "" << 1 << 1
                              << 1;
  // A switch is found anywhere in an argument, not only at its start, so "x/nbob" still sets the
  // name to "bob".
  QTest::newRow("switch inside an argument") << "/I10.0.0.2 /v3 x/nbob" << "" << "10.0.0.2" << 161 << 3 << "gauzet"
                                             << "mordant" << "bob" << 1 << 1 << 1;
  // One switch per argument, the first in table order: /R before /n.
  QTest::newRow("first switch in table order wins") << "/I10.0.0.2 /v3 /nbob/Rcomm" << "" << "10.0.0.2" << 161 << 3
                                                    << "comm" << "mordant" << "" << 1 << 1 << 1;
  // The profile is applied again before /nadmin and resets the port.
  QTest::newRow("profile re-applied before each argument")
      << "/I10.0.0.2 /v3 /t1161 /nadmin" << "AgentPort=161\nVersion=3\nSecurityModel=3\n" << "10.0.0.2" << 161 << 3
      << "gauzet" << "mordant" << "admin" << 1 << 1 << 1;
  // The profile alone admits /t1161. The switch is the last argument, so it outlasts the profile's
  // AgentPort=161.
  QTest::newRow("profile version 3 admits v3 switches")
      << "/I10.0.0.2 /t1161" << "AgentPort=161\nVersion=3\nSecurityModel=3\n" << "10.0.0.2" << 1161 << 3 << "gauzet"
      << "mordant" << "" << 1 << 1 << 1;
  // The profile, applied again before /Rabc, replaces the version set by /v1 with 3 and sets its
  // port of 16161. /Rabc still sets the read community.
  QTest::newRow("profile version overrides an earlier /v")
      << "/I10.0.0.2 /v1 /Rabc" << "AgentPort=16161\nVersion=3\nSecurityModel=3\n" << "10.0.0.2" << 16161 << 3
      << "abc" << "mordant" << "" << 1 << 1 << 1;
  // The profile's level and protocols are one below the session's numbering; 0 leaves them.
  QTest::newRow("profile security numbering")
      << "/I10.0.0.2 /Rx"
      << "AgentPort=1161\nVersion=3\nSecurityModel=3\nSecurityLevel=2\nSecurityName=ops\nAuthProtocol=0\nPrivProtocol=1\n"
      << "10.0.0.2" << 1161 << 3 << "x" << "mordant" << "ops" << 3 << 1 << 2;
  // The profile is named after the device given so far: before /I it is ".cfg".
  QTest::newRow("profile only after /I")
      << "/v1 /I10.0.0.2" << "AgentPort=2000\nVersion=3\nSecurityModel=3\n" << "10.0.0.2" << 161 << 1 << "gauzet"
      << "mordant" << "" << 1 << 1 << 1;
}

// The address column is checked against both the session settings and deviceAddressText, so the
// two must agree.
void TestStartup::arguments()
{
  QFETCH(QString, arguments);
  QFETCH(QString, profile);
  const qap::StartupState state = applyToDefaults(arguments, profile);

  QTEST(state.settings.Address, "address");
  QTEST(state.deviceAddressText, "address");
  QTEST(int(state.settings.Port), "port");
  QTEST(int(state.settings.Version), "version");
  QTEST(state.settings.ReadCommunity, "readCommunity");
  QTEST(state.settings.WriteCommunity, "writeCommunity");
  QTEST(state.settings.SecurityName, "securityName");
  QTEST(int(state.settings.SecurityLevel), "securityLevel");
  QTEST(int(state.settings.AuthProtocol), "authProtocol");
  QTEST(int(state.settings.PrivProtocol), "privProtocol");
}

void TestStartup::badValuesStopStartUp_data()
{
  QTest::addColumn<QString>("arguments");
  QTest::addColumn<QString>("profile");
  QTest::addColumn<QString>("named");  // what the message must name
  QTest::newRow("version not a number") << "/I10.0.0.2 /vthree" << "" << "\"/v\"";
  // 70000 is larger than the 65535 that a 16-bit port can hold.
  QTest::newRow("port beyond 16 bits") << "/I10.0.0.2 /v3 /t70000" << "" << "\"/t\"";
  QTest::newRow("empty level") << "/I10.0.0.2 /v3 /l" << "" << "\"/l\"";
  QTest::newRow("protocol with trailing text") << "/I10.0.0.2 /v3 /a1x" << "" << "\"/a\"";
  // Errors in the profile name the key rather than a switch. /Rx is there so that the profile is
  // applied before an argument.
  QTest::newRow("profile port not a number") << "/I10.0.0.2 /Rx" << "AgentPort=abc\nVersion=1\nSecurityModel=1\n"
                                             << "\"AgentPort\"";
  // A profile without Version stops start-up rather than leaving the version as it was.
  QTest::newRow("profile without Version") << "/I10.0.0.2 /Rx" << "AgentPort=161\nSecurityModel=1\n" << "\"Version\"";
}

// Only qap::StartupError is caught here. Returning normally reaches QFAIL, and the message must
// both begin with "Cannot start" and quote the switch or key at fault.
void TestStartup::badValuesStopStartUp()
{
  QFETCH(QString, arguments);
  QFETCH(QString, profile);
  QFETCH(QString, named);
  try {
    applyToDefaults(arguments, profile);
    QFAIL("start-up accepted a bad number");
  } catch (const qap::StartupError& error) {
    QVERIFY2(error.message().contains(named), qPrintable(error.message()));
    QVERIFY2(error.message().startsWith("Cannot start"), qPrintable(error.message()));
  }
}

// The rows fix the reader's rules. Section and key names match in any case, and blanks, tabs and a
// trailing CR are trimmed. Surrounding double quotes are removed, and a missing or empty value
// gives the default. Lines starting with ';' or '#' are skipped, and only the first '=' splits a
// line.
void TestStartup::profileReader_data()
{
  QTest::addColumn<QString>("content");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("expected");
  const QString header = "[Program Information]\n";
  QTest::newRow("plain") << header + "SecurityName=admin\n" << "SecurityName" << "admin";
  QTest::newRow("names in another case") << "[program information]\nsecurityname=admin\n" << "SecurityName" << "admin";
  QTest::newRow("blanks and tabs trimmed") << header + "SecurityName = \t admin \t\r\n" << "SecurityName" << "admin";
  QTest::newRow("quoted value") << header + "AuthPassword=\"secret\"\n" << "AuthPassword" << "secret";
  QTest::newRow("missing key gives the default") << header + "Other=1\n" << "SecurityName" << "<default>";
  QTest::newRow("empty value gives the default") << header + "SecurityName=\n" << "SecurityName" << "<default>";
  // The key is only under [Other], and the wanted section follows it empty, so keys are never
  // taken from another section.
  QTest::newRow("key of another section") << "[Other]\nSecurityName=x\n" + header << "SecurityName" << "<default>";
  QTest::newRow("comment lines") << header + ";SecurityName=x\n#SecurityName=y\nSecurityName=z\n" << "SecurityName"
                                 << "z";
  QTest::newRow("value holding '='") << header + "AuthPassword=a=b\n" << "AuthPassword" << "a=b";
}

// "<default>" is passed as the fallback so that rows for missing or empty values can be told apart
// from an empty result.
void TestStartup::profileReader()
{
  QFETCH(QString, content);
  QFETCH(QString, key);
  QTemporaryDir folder;
  const QString file = folder.filePath("device.cfg");
  writeFile(file, content);
  QTEST(QxIni(file).ReadString("Program Information", key, "<default>"), "expected");
}

// The registry file is INI text whose section names are backslash paths. From the rows, the
// profile folder is ExePath's Path plus "../Conf/MBF/", unless a MibFile Path is given, which is
// then used as it stands. The second catalog folder is the help path's folder with its trailing
// slash.
void TestStartup::registryFolders_data()
{
  QTest::addColumn<QString>("registry");
  QTest::addColumn<QString>("helpPath");
  QTest::addColumn<QString>("catalogFolder2");
  QTest::addColumn<QString>("profileFolder");
  const QString help = "[SOFTWARE\\Quonix\\Modules\\HelpPath]\n1.3.6.1.4.1.171.10.37.25=/opt/host/Modules/MODHELP1.HLP\n";
  const QString exe = "[SOFTWARE\\Quonix\\Orrery5.1\\ExePath]\nPath=/opt/host/bin/\n";
  const QString mib = "[SOFTWARE\\Quonix\\Orrery5.1\\MibFile]\nPath=/srv/mbf/\n";
  QTest::newRow("no registry values") << "" << "" << "" << "";
  QTest::newRow("help path") << help << "/opt/host/Modules/MODHELP1.HLP" << "/opt/host/Modules/" << "";
  QTest::newRow("host folder") << exe << "" << "" << "/opt/host/bin/../Conf/MBF/";
  QTest::newRow("MIB folder replaces the host's") << help + exe + mib << "/opt/host/Modules/MODHELP1.HLP"
                                                  << "/opt/host/Modules/" << "/srv/mbf/";
  // "MODHELP1.HLP" has 12 characters and no folder part, so the second catalog folder comes out
  // empty.
  QTest::newRow("help path of 12 characters") << "[SOFTWARE\\Quonix\\Modules\\HelpPath]\n"
                                                 "1.3.6.1.4.1.171.10.37.25=MODHELP1.HLP\n"
                                              << "MODHELP1.HLP" << "" << "";
}

void TestStartup::registryFolders()
{
  QFETCH(QString, registry);
  QTemporaryDir folder;
  const QString file = folder.filePath("registry.ini");
  writeFile(file, registry);
  // The variable points registryFileName at the temporary file, and cleanup unsets it after the
  // test.
  qputenv("QAP5100_REGISTRY", QFile::encodeName(file));
  QCOMPARE(qap::registryFileName(), file);
  const qap::HostRegistry read = qap::readHostRegistry();
  QTEST(read.helpPath, "helpPath");
  QTEST(qap::catalogFolder2(read.helpPath), "catalogFolder2");
  QTEST(qap::profileFolder(read), "profileFolder");
}

void TestStartup::catalogFolder2LoadsHostCatalogsWhateverTheCase()
{
  QTemporaryDir folder;
  const QString modules = folder.path() + "/Host/Modules/";
  // The blank and whitespace-only lines are not counted, so entry 0 of the common catalog is the
  // third line of the file.
  writeFile(modules + "ErrMsg/Common.ERR", "\n  \n(Host) translated Ok!\n");
  writeFile(modules + "ErrMsg/SNMP.msg", "Lese: [ERROR]\nSchreibe: [ERROR]\n");
  QTemporaryDir registry;
  writeFile(registry.filePath("r.ini"), "[SOFTWARE\\Quonix\\Modules\\HelpPath]\n1.3.6.1.4.1.171.10.37.25=" + modules +
                                            "MODHELP1.HLP\n");
  qputenv("QAP5100_REGISTRY", QFile::encodeName(registry.filePath("r.ini")));

  const QString folder2 = qap::catalogFolder2(qap::readHostRegistry().helpPath);
  QCOMPARE(folder2, modules);
  // Exactly two files must load from the ErrMsg folder, although their names differ in case from
  // the ones the loader asks for.
  const QStringList loaded = qap::loadCatalogsPass2(folder2);
  QCOMPARE(loaded.size(), 2);
  QVERIFY(loaded.first().endsWith("ErrMsg/Common.ERR"));  // common.err is loaded first
  QCOMPARE(CommonText(0), QString("(Host) translated Ok!"));
  // Entry 1 of the status formats is the second line of SNMP.msg.
  QCOMPARE(MessageText(QxFamily::StatusFormat, 1), QString("Schreibe: [ERROR]"));
  QCOMPARE(CodeText(-405), QString("(SNMPClass) SNMP request timed out!"));  // no host file: built in
}

// The built-in texts are recorded first, then the shipped files are loaded over them, and each
// family must give the same texts and the same count. QAP_SOURCE_DIR must name the source tree.
void TestStartup::shippedCatalogsMatchBuiltInTexts()
{
  const QString folder = qEnvironmentVariable("QAP_SOURCE_DIR") + "/resources/";
  const QStringList files = {"snmpclass.err", "snmp.err", "snmp.msg", "qxsnmp.err",
                             "snmpv3.err",    "snmpusm.err", "common.err"};
  // Families are paired with files by position, so the two lists must stay in the same order.
  const QList<QxFamily> families = {QxFamily::SnmpClass, QxFamily::SnmpStatus, QxFamily::StatusFormat,
                                    QxFamily::Library,   QxFamily::SnmpV3,     QxFamily::Usm,
                                    QxFamily::Common};
  QList<QStringList> builtIn;
  for (const QxFamily family : families) {
    QStringList texts;
    // Counting stops at the first empty text, which marks the end of a family's entries.
    for (int i = 0; !MessageText(family, i).isEmpty(); ++i)
      texts << MessageText(family, i);
    builtIn << texts;
  }
  // The shipped folder is spelled "errmsg"; the module asks for "errMSg".
  QCOMPARE(qap::loadCatalogs(folder + "errMSg/", files).size(), files.size());
  for (int f = 0; f < families.size(); ++f) {
    for (int i = 0; i < builtIn[f].size(); ++i)
      QCOMPARE(MessageText(families[f], i), builtIn[f][i]);
    // The entry just past the end must still be empty, so a shipped file may not add entries.
    QVERIFY(MessageText(families[f], int(builtIn[f].size())).isEmpty());
  }
}

// The lock is held while its object lives. A second holder of the same name fails, while another
// name succeeds. Both inner locks end with their block.
void TestStartup::instanceLockIsExclusivePerName()
{
  qap::InstanceLock first;
  QVERIFY(first.acquire("QAP-5100 : 10.9.8.7"));
  {
    qap::InstanceLock second;
    QVERIFY(!second.acquire("QAP-5100 : 10.9.8.7"));
    qap::InstanceLock other;
    QVERIFY(other.acquire("QAP-5100 : 10.9.8.6"));
  }
  // A device address with a slash still names a file in the runtime folder.
  const QString path = qap::InstanceLock::lockFilePath("QAP-5100 : ../x/y");
  // The "../" in the name must not lead the lock file out of the folder used for a plain address.
  QCOMPARE(QFileInfo(path).path(), QFileInfo(qap::InstanceLock::lockFilePath("QAP-5100 : 1.2.3.4")).path());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
