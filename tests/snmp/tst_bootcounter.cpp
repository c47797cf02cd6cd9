// The SNMPv3 engine boot counter file and the session start that counts in it.

#include "bootcounter.h"
#include "errors.h"
#include "snmpsession.h"

#include <QtTest>

namespace {

const QByteArray kEngine(kLocalEngineId);
// Upper-case hex, the form the tests expect at the start of this engine's line in the counter
// file.
const QByteArray kEngineHex = kEngine.toHex().toUpper();

void writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// A missing or unreadable file reads as empty.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestBootCounter : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void load_data();
  void load();
  void saveKeepsOtherEngines();
  void startSessionCountsStarts();
  void startSessionRaisesWhenTheCountCannotBeSaved();
};

void TestBootCounter::load_data()
{
  QTest::addColumn<bool>("exists");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("result");
  QTest::addColumn<uint>("boots");

  // Rows that find no entry expect boots 0 while load() presets 99, so they also check that a
  // failed load resets the count.
  QTest::newRow("no file") << false << QByteArray() << int(BOOTS_FILE_OPEN) << 0u;
  QTest::newRow("empty file") << true << QByteArray() << int(BOOTS_NO_ENTRY) << 0u;
  QTest::newRow("own line") << true << kEngineHex + " 7\n" << int(BOOTS_OK) << 7u;
  QTest::newRow("own line without line end") << true << kEngineHex + " 12" << int(BOOTS_OK) << 12u;
  QTest::newRow("another engine only") << true << QByteArray("414243 9\n") << int(BOOTS_NO_ENTRY) << 0u;
  QTest::newRow("among others") << true << "414243 9\n" + kEngineHex + " 3\n4445 1\n" << int(BOOTS_OK) << 3u;
  // No number after the blank counts as 0.
  QTest::newRow("no number") << true << kEngineHex + " \n" << int(BOOTS_OK) << 0u;
  QTest::newRow("comment is not a line") << true << "#" + kEngineHex + " 9\n" << int(BOOTS_NO_ENTRY) << 0u;
  // An ID that merely starts like ours is another engine.
  QTest::newRow("longer ID") << true << kEngineHex + "41 9\n" << int(BOOTS_NO_ENTRY) << 0u;
}

void TestBootCounter::load()
{
  QFETCH(bool, exists);
  QFETCH(QByteArray, content);
  const QTemporaryDir dir;
  const QString path = BootCounterPath(dir.path());
  if (exists)
    writeFile(path, content);
  // 99 is never an expected value, so a load that leaves boots untouched fails the boots check.
  uint32_t boots = 99;
  QTEST(LoadBootCounter(path, kEngine, boots), "result");
  QTEST(uint(boots), "boots");
}

void TestBootCounter::saveKeepsOtherEngines()
{
  const QTemporaryDir dir;
  const QString path = BootCounterPath(dir.path());
  QCOMPARE(SaveBootCounter(path, kEngine, 1), int(BOOTS_OK));
  QCOMPARE(readFile(path), kEngineHex + " 1\n");

  // The rewrite must keep the comment line and the other engines' lines in place and end the last
  // line with a line break. The directory check after it shows that no other file, such as a
  // temporary or backup, is left beside the counter.
  writeFile(path, "# counters\n414243 9\n" + kEngineHex + " 4\n4445 1");
  QCOMPARE(SaveBootCounter(path, kEngine, 5), int(BOOTS_OK));
  QCOMPARE(readFile(path), "# counters\n414243 9\n" + kEngineHex + " 5\n4445 1\n");
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(kBootCounterFileName)});
}

void TestBootCounter::startSessionCountsStarts()
{
  const QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("not/yet/there"));
  // Changed first, so that the comparisons below show StartSession setting these defaults rather
  // than merely finding them.
  QxSNMPSecurity.ReadCommunity = QStringLiteral("changed");
  QxSNMPDefaultTimeout = 7;

  // The folder does not exist yet, so the first start must create it. The count is 1 after the
  // first start and 2 after the second.
  StartSession(folder);
  QCOMPARE(readFile(BootCounterPath(folder)), kEngineHex + " 1\n");
  QCOMPARE(QxSNMPSecurity.ReadCommunity, QStringLiteral("gauzet"));
  QCOMPARE(QxSNMPSecurity.WriteCommunity, QStringLiteral("mordant"));
  QCOMPARE(QxSNMPDefaultTimeout, 100);
  QCOMPARE(QxSNMPDevice.Port, uint16_t(161));
  QVERIFY(SnmpEventProcessor.IsRunning());

  StartSession(folder);
  QCOMPARE(readFile(BootCounterPath(folder)), kEngineHex + " 2\n");
  // Nothing else is written there.
  QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
      QStringList{QString::fromLatin1(kBootCounterFileName)});
}

void TestBootCounter::startSessionRaisesWhenTheCountCannotBeSaved()
{
  const QTemporaryDir dir;
  // A file where the folder should be: nothing can be saved below it.
  const QString blocker = dir.filePath(QStringLiteral("file"));
  writeFile(blocker, "x");
  int code = 0;
  try {
    // code stays 0 if nothing is raised, so the final comparison also fails in that case.
    StartSession(blocker + QStringLiteral("/data"));
  } catch (const QxException& e) {
    code = e.code();
    QCOMPARE(e.message(), QStringLiteral("(QxSNMP++) Error when saving SNMP engine boots counter!"));
  }
  QCOMPARE(code, int(QX_ERR_BOOTS_SAVE));
}

QTEST_GUILESS_MAIN(TestBootCounter)
#include "tst_bootcounter.moc"
