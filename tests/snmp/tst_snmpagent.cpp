// The request engine against a real agent (Debian's snmpd on loopback):
// SNMPv1, v2c and v3 reads, walks and writes, their failures, and the
// delivery of asynchronous answers.

#include "errors.h"
#include "fakeagent.h"
#include "snmpdfixture.h"
#include "snmpengine.h"
#include "snmprequest.h"
#include "snmpsession.h"
#include "snmptestsupport.h"

#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The OIDs carry no .0 instance; getScalars checks through ReceivedOid that the answer came for
// the .0 instance.
QxSNMPVarList scalars()
{
  return MakeVarList({{testOid("1"), SYN_INTEGER, ACC_READWRITE}, {testOid("3"), SYN_DISPLAYSTR, ACC_READONLY},
                      {testOid("6"), SYN_COUNTER, ACC_READONLY}, {testOid("7"), SYN_TIMETICKS, ACC_READONLY},
                      {testOid("8"), SYN_OBJECTID, ACC_READONLY}},
      SVT_SV);
}

// The first column is the table key: it is not accessible and, with keys 1, is never requested, so
// each row's key comes from the index of the returned OIDs.
QxSNMPVarList table()
{
  return MakeVarList({{testOid("2.1.1"), SYN_INTEGER, ACC_NOTACCESS}, {testOid("2.1.2"), SYN_DISPLAYSTR, ACC_READONLY},
                      {testOid("2.1.3"), SYN_INTEGER, ACC_READONLY}},
      MVT_UMV, 1);
}

// Named ways of reaching the fixture's agent.
void useProfile(QxSNMPRequest& r, const QString& profile, uint16_t port)
{
  r.Address = QStringLiteral("127.0.0.1");
  r.Port = port;
  r.Timeout = 100;
  r.Retries = 1;
  // The profile string picks the version. For v3, md5 in the name selects MD5 with DES and
  // anything else SHA with AES-128; a name ending in auth uses SECLEVEL_AUTH, any other
  // SECLEVEL_PRIV.
  r.Version = profile == QLatin1String("v1") ? SNMP_V1 : profile == QLatin1String("v2c") ? SNMP_V2C : SNMP_V3;
  if (r.Version != SNMP_V3)
    return;
  const bool md5 = profile.contains(QLatin1String("md5"));
  r.SecurityName = QString::fromLatin1(md5 ? kMd5User : kShaUser);
  r.AuthProtocol = md5 ? AUTH_MD5 : AUTH_SHA;
  r.AuthPassword = QString::fromLatin1(md5 ? kMd5Auth : kShaAuth);
  r.PrivProtocol = md5 ? PRIV_DES : PRIV_AES128;
  r.PrivPassword = QString::fromLatin1(md5 ? kDesPriv : kAesPriv);
  r.SecurityLevel = profile.endsWith(QLatin1String("auth")) ? SECLEVEL_AUTH : SECLEVEL_PRIV;
}

using Row = QStringList;

// Walks synchronously and returns the rows read (key and columns).
std::vector<Row> walkSync(QxSNMPRequest& request, bool& ok, int& reads)
{
  std::vector<Row> rows;
  reads = 0;
  // The first call starts the walk with true, and later calls continue it with false. reads also
  // counts the final call that returns false, so three rows give 4. The cap of 20 stops a walk
  // that never reports its end.
  while (reads < 20 && request.Read(reads++ == 0, ok)) {
    Row row;
    for (int i = 0; i < request.Vars.Count(); ++i)
      row << request.Vars.Item(i).Value;
    rows.push_back(row);
  }
  return rows;
}

// Key, name and value of each row of the fixture's table.
const std::vector<Row> kTableRows{
    {"1", "one", "10"}, {"2", "two", "20"}, {"3", "three", "30"}};

}  // namespace

class TestSnmpAgent : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();

  void getScalars_data();
  void getScalars();
  void walkTable_data();
  void walkTable();
  void walkTableAsync_data();
  void walkTableAsync();
  void walkTableWithTwoKeys();
  void walkEmptyColumn();
  void setAndReadBack_data();
  void setAndReadBack();
  void setRefusedByTheAgent();
  void wrongCommunityTimesOut();
  void v3Failures_data();
  void v3Failures();
  void silentPort();
  void v3DiscoveryDoesNotBlock();
  void invalidAddress_data();
  void invalidAddress();
  void syncAndAsyncInterleaved();
  void modalHandlerDoesNotStopOtherAnswers();
  void stoppedPumpHoldsAnswers();
  void destructionWaitsForTheAnswer();
  void destroyedRequestIsNeverCalledBack();
  void handlerMayDestroyItsRequest();

private:
  SnmpdFixture snmpd_;
  QTemporaryDir dataDir_;
  QTemporaryDir workDir_;
  QString previousDir_;
  int savedStderr_ = -1;
  QString stderrFile_;
};

void TestSnmpAgent::initTestCase()
{
  // Test mode keeps QStandardPaths locations away from the user's own folders.
  QStandardPaths::setTestModeEnabled(true);
  // The module must print nothing of net-snmp's and write no file but the
  // boot counter: watch the terminal's error stream and the current folder.
  previousDir_ = QDir::currentPath();
  QVERIFY(QDir::setCurrent(workDir_.path()));
  // The capture file lies beside dataDir_, not inside it, because cleanupTestCase expects dataDir_
  // to hold only the boot counter. The process ID keeps concurrent runs apart.
  stderrFile_ = dataDir_.filePath(QStringLiteral("../stderr-%1.txt").arg(QCoreApplication::applicationPid()));
  // Descriptor 2 is saved so that cleanupTestCase can restore it; from here on, everything written
  // to standard error goes to the file.
  savedStderr_ = ::dup(2);
  const int fd = ::open(stderrFile_.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  QVERIFY(fd >= 0);
  ::dup2(fd, 2);
  ::close(fd);

  // StartSession writes the boot counter into dataDir_, the one file cleanupTestCase accepts
  // there.
  StartSession(dataDir_.path());
  QVERIFY2(snmpd_.start(), qPrintable(snmpd_.error()));
}

void TestSnmpAgent::cleanupTestCase()
{
  // Standard error is restored before the file is read, so the check sees everything written
  // during the run. The file is removed before the verdict, so a failure leaves no stray file.
  snmpd_.stop();
  ::dup2(savedStderr_, 2);
  ::close(savedStderr_);
  QFile captured(stderrFile_);
  QVERIFY(captured.open(QIODevice::ReadOnly));
  const QByteArray printed = captured.readAll();
  captured.remove();
  QVERIFY2(printed.isEmpty(), printed.constData());
  // The current folder is workDir_, so any file written relative to it would show up here.
  QVERIFY(QDir(workDir_.path()).isEmpty());
  QCOMPARE(QDir(dataDir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
      QStringList{QStringLiteral("QxSNMP_PP_BootCounter")});
  QDir::setCurrent(previousDir_);
}

void TestSnmpAgent::getScalars_data()
{
  QTest::addColumn<QString>("profile");
  QTest::newRow("v1") << "v1";
  QTest::newRow("v2c") << "v2c";
  QTest::newRow("v3 md5 auth") << "v3 md5 auth";
  QTest::newRow("v3 md5 des") << "v3 md5 des";
  QTest::newRow("v3 sha aes") << "v3 sha aes";
}

void TestSnmpAgent::getScalars()
{
  QFETCH(QString, profile);
  QxSNMPRequest request;
  useProfile(request, profile, snmpd_.port());
  request.Vars.Assign(scalars());
  int errors = 0;
  request.OnResult = [&](const QxSNMPError&) { ++errors; };
  bool ok = true;
  // Read reports whether more rows may follow, so for scalars it returns false even on success; ok
  // carries the outcome.
  QVERIFY(!request.Read(true, ok));  // scalars never have more rows
  QVERIFY(ok);
  QCOMPARE(errors, 0);
  QCOMPARE(request.Vars.Item(0).Value, QStringLiteral("5"));
  QCOMPARE(request.Vars.Item(1).Value, QStringLiteral("QAP-5100"));
  QCOMPARE(request.Vars.Item(2).Value, QStringLiteral("77"));
  // TimeTicks count hundredths of a second, so 4523 is 45.23 s.
  QCOMPARE(request.Vars.Item(3).Value, QStringLiteral("0:00:45.23"));
  QCOMPARE(request.Vars.Item(4).Value, QStringLiteral("1.3.6.1.2"));
  // The list names .3, but the agent answered for the .3.0 instance.
  QCOMPARE(request.Vars.Item(1).ReceivedOid, testOid("3.0"));
}

void TestSnmpAgent::walkTable_data()
{
  QTest::addColumn<QString>("profile");
  // SNMPv1 ends the walk with noSuchName, v2c and v3 with endOfMibView.
  QTest::newRow("v1") << "v1";
  QTest::newRow("v2c") << "v2c";
  QTest::newRow("v3 sha aes") << "v3 sha aes";
}

void TestSnmpAgent::walkTable()
{
  QFETCH(QString, profile);
  QxSNMPRequest request;
  useProfile(request, profile, snmpd_.port());
  request.Vars.Assign(table());
  int errors = 0;
  request.OnResult = [&](const QxSNMPError&) { ++errors; };
  bool ok = true;
  int reads = 0;
  QCOMPARE(walkSync(request, ok, reads), kTableRows);
  // Three reads return rows, and a fourth reports the end.
  QCOMPARE(reads, 4);  // three rows, then the end
  QVERIFY(ok);
  QCOMPARE(errors, 0);
  // After the end, the non-key columns hold this marker instead of the last row's values.
  QCOMPARE(request.Vars.Item(1).Value, QStringLiteral("(NOTDONE)"));
  QCOMPARE(request.Vars.Item(2).Value, QStringLiteral("(NOTDONE)"));
  // The index was never requested; its OID follows from the row.
  QCOMPARE(request.Vars.Item(0).ReceivedOid, testOid("2.1.1.3"));
}

void TestSnmpAgent::walkTableAsync_data()
{
  // The same three profiles as the synchronous walk.
  walkTable_data();
}

void TestSnmpAgent::walkTableAsync()
{
  QFETCH(QString, profile);
  QxSNMPRequest request;
  useProfile(request, profile, snmpd_.port());
  request.Vars.Assign(table());
  std::vector<Row> rows;
  QxSNMPError last;
  bool done = false;
  // Each completion with a row starts the next step with false, which continues the walk. done is
  // set by the final Done answer or by any error code. A failing QCOMPARE here returns from the
  // lambda only; the QTRY below then times out.
  QxSNMPCompletion next = [&](void* data, const QxSNMPError& e, QxSNMPVarList& vars) {
    QCOMPARE(data, static_cast<void*>(&rows));
    last = e;
    done = e.Done || e.Code != 0;
    if (done)
      return;
    rows.push_back({vars.Item(0).Value, vars.Item(1).Value, vars.Item(2).Value});
    request.ReadAsync(next, &rows, false);
  };
  request.ReadAsync(next, &rows, true);
  // One answer is outstanding right after the call, and nothing is delivered before the event loop
  // runs.
  QCOMPARE(request.Pending, 1);
  QTRY_VERIFY(done);
  QCOMPARE(rows, kTableRows);
  QCOMPARE(last.Code, 0);
  QCOMPARE(last.Message, QStringLiteral("(QxSNMP++) Ok!"));
  QCOMPARE(last.AgentAddress, QStringLiteral("127.0.0.1"));
  QCOMPARE(last.AgentPort, snmpd_.port());
  // Pending returns to 0 once the last answer has been delivered.
  QCOMPARE(request.Pending, 0);
}

void TestSnmpAgent::walkTableWithTwoKeys()
{
  QxSNMPRequest request;
  useProfile(request, QStringLiteral("v2c"), snmpd_.port());
  // The key columns 5.1.1 and 5.1.9 are not accessible and are filled from each row's index, an
  // integer followed by a length-prefixed string, as the expected rows show.
  request.Vars.Assign(MakeVarList({{testOid("5.1.1"), SYN_INTEGER, ACC_NOTACCESS},
                                   {testOid("5.1.9"), SYN_DISPLAYSTR, ACC_NOTACCESS},
                                   {testOid("5.1.2"), SYN_DISPLAYSTR, ACC_READONLY}},
      MVT_FMV, 2));
  bool ok = true;
  int reads = 0;
  const std::vector<Row> expected{{"1", "AB", "x"}, {"2", "C", "y"}};
  QCOMPARE(walkSync(request, ok, reads), expected);
  QVERIFY(ok);
}

void TestSnmpAgent::walkEmptyColumn()
{
  QxSNMPRequest request;
  useProfile(request, QStringLiteral("v2c"), snmpd_.port());
  // Column 2.1.4 has no instances in the agent, so the first read already finds the end: it
  // returns false while ok stays true.
  request.Vars.Assign(MakeVarList({{testOid("2.1.1"), SYN_INTEGER, ACC_NOTACCESS},
                                   {testOid("2.1.4"), SYN_INTEGER, ACC_READONLY}},
      MVT_UMV, 1));
  bool ok = true;
  QVERIFY(!request.Read(true, ok));
  QVERIFY(ok);
  QCOMPARE(request.Vars.Item(1).Value, QStringLiteral("(NOTDONE)"));
}

void TestSnmpAgent::setAndReadBack_data()
{
  QTest::addColumn<QString>("profile");
  QTest::addColumn<QString>("value");
  QTest::newRow("v1") << "v1" << "41";
  // The v2c row writes a negative number, which exercises signed integer encoding both ways.
  QTest::newRow("v2c") << "v2c" << "-42";
  QTest::newRow("v3 md5 des") << "v3 md5 des" << "43";
  QTest::newRow("v3 sha aes") << "v3 sha aes" << "44";
}

void TestSnmpAgent::setAndReadBack()
{
  QFETCH(QString, profile);
  QFETCH(QString, value);
  QxSNMPRequest request;
  useProfile(request, profile, snmpd_.port());
  request.Vars.Assign(MakeVarList({{testOid("1"), SYN_INTEGER, ACC_READWRITE}}, SVT_SV));
  bool ok = true;
  request.Vars.Item(0).Value = value;
  request.Write(ok);
  QVERIFY(ok);
  // Cleared so that the compared value can only have come from the agent.
  request.Vars.Item(0).Value.clear();
  request.Read(true, ok);
  QVERIFY(ok);
  QCOMPARE(request.Vars.Item(0).Value, value);

  // Back to the value the other tests expect, asynchronously this time.
  request.Vars.Item(0).Value = QStringLiteral("5");
  QxSNMPError result;
  bool answered = false;
  // getScalars expects 5 at .1.0, so this restore matters for every test that runs afterwards; the
  // completion must report code 0 and Done.
  request.WriteAsync([&](void*, const QxSNMPError& e, QxSNMPVarList&) { result = e; answered = true; }, nullptr, false);
  QTRY_VERIFY(answered);
  QCOMPARE(result.Code, 0);
  QVERIFY(result.Done);
}

void TestSnmpAgent::setRefusedByTheAgent()
{
  QxSNMPRequest request;
  useProfile(request, QStringLiteral("v2c"), snmpd_.port());
  // Declared as a display string although the agent holds an integer there, so the agent refuses
  // the write with a wrong-type error.
  request.Vars.Assign(MakeVarList({{testOid("1"), SYN_DISPLAYSTR, ACC_READWRITE}}, SVT_SV));
  request.Vars.Item(0).Value = QStringLiteral("text");
  QxSNMPError reported;
  request.OnResult = [&](const QxSNMPError& e) { reported = e; };
  bool ok = true;
  request.Write(ok);
  QVERIFY(!ok);
  QCOMPARE(reported.Code, -107);
  QCOMPARE(reported.Message, QStringLiteral("(SNMP) Cannot create/modify variable, Wrong Type!"));
  QCOMPARE(reported.ErrorNumber, uint64_t(1));
}

void TestSnmpAgent::wrongCommunityTimesOut()
{
  QxSNMPRequest request;
  useProfile(request, QStringLiteral("v2c"), snmpd_.port());
  // The agent ignores requests with an unknown community, so the read can only end by timing out
  // after its retry.
  request.ReadCommunity = QStringLiteral("wrong");
  request.Timeout = 30;
  request.Retries = 1;
  request.Vars.Assign(scalars());
  std::vector<QxSNMPError> reported;
  request.OnResult = [&](const QxSNMPError& e) { reported.push_back(e); };
  bool ok = true;
  QElapsedTimer clock;
  clock.start();
  request.Read(true, ok);
  const qint64 elapsed = clock.elapsed();
  QVERIFY(!ok);
  // One report for the whole read, not one per try.
  QCOMPARE(reported.size(), size_t(1));
  QCOMPARE(reported[0].Code, int(QX_ERR_TIMEOUT));
  QCOMPARE(reported[0].Message, QStringLiteral("(SNMPClass) SNMP request timed out!"));
  QCOMPARE(reported[0].ErrorNumber, uint64_t(1));
  QCOMPARE(request.ErrorCount, uint64_t(1));
  // (retries + 1) x time-out is 600 ms; the bound only catches a wait of another order.
  QVERIFY2(elapsed < 600 + 2000, qPrintable(QString::number(elapsed)));
  QCOMPARE(request.Vars.Item(1).Value, QStringLiteral(""));  // no value came back
  QCOMPARE(request.Vars.Item(0).Value, QStringLiteral("(NULL)"));
}

void TestSnmpAgent::v3Failures_data()
{
  QTest::addColumn<QString>("profile");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("authPassword");
  QTest::addColumn<QString>("privPassword");
  QTest::addColumn<int>("code");

  // Each row breaks one credential; code is the error that every failing read must report, before
  // and after a good read.
  QTest::newRow("wrong password") << "v3 md5 auth" << kMd5User << "wrongpassword" << "" << -308;
  QTest::newRow("unknown user") << "v3 md5 auth" << "nobody" << kMd5Auth << "" << -304;
  // The agent cannot decrypt the request and drops it.
  QTest::newRow("wrong privacy password") << "v3 sha aes" << kShaUser << kShaAuth << "wrongprivacy" << -405;
  // net-snmp refuses pass phrases shorter than 8 characters.
  QTest::newRow("pass phrase too short") << "v3 md5 auth" << kMd5User << "short" << "" << -307;
}

void TestSnmpAgent::v3Failures()
{
  QFETCH(QString, profile);
  QFETCH(QString, user);
  QFETCH(QString, authPassword);
  QFETCH(QString, privPassword);
  QFETCH(int, code);

  QxSNMPRequest request;
  useProfile(request, profile, snmpd_.port());
  request.SecurityName = user;
  request.AuthPassword = authPassword;
  if (!privPassword.isEmpty())
    request.PrivPassword = privPassword;
  request.Timeout = 30;
  // With no retries, each failing read costs a single time-out.
  request.Retries = 0;
  request.Vars.Assign(scalars());
  QxSNMPError reported;
  request.OnResult = [&](const QxSNMPError& e) { reported = e; };
  bool ok = true;
  request.Read(true, ok);
  QVERIFY(!ok);
  QCOMPARE(reported.Code, code);

  // The right credentials still work afterwards: the keys of the failed
  // attempt did not stay in the user cache, nor did they replace the right ones.
  QxSNMPRequest good;
  // A separate request with the profile's correct credentials.
  useProfile(good, profile, snmpd_.port());
  good.Vars.Assign(scalars());
  ok = true;
  good.Read(true, ok);
  QVERIFY(ok);
  QCOMPARE(good.Vars.Item(1).Value, QStringLiteral("QAP-5100"));
  // And the wrong ones still fail after the right ones were used again.
  ok = true;
  request.Read(true, ok);
  QVERIFY(!ok);
  QCOMPARE(reported.Code, code);
}

void TestSnmpAgent::silentPort()
{
  // The behaviour never answers, but the fake agent still records each request it parses.
  FakeAgent silent([](const FakeRequest&) { return std::optional<FakeResponse>(); });
  QxSNMPRequest request;
  useProfile(request, QStringLiteral("v2c"), silent.port());
  request.Timeout = 20;
  request.Retries = 2;
  request.Vars.Assign(scalars());
  QxSNMPError reported;
  request.OnResult = [&](const QxSNMPError& e) { reported = e; };
  bool ok = true;
  request.Read(true, ok);
  QVERIFY(!ok);
  QCOMPARE(reported.Code, int(QX_ERR_TIMEOUT));
  // QTRY because the agent thread counts on its own. Retries 2 means three datagrams per read.
  QTRY_COMPARE(silent.requestCount(), 3);  // the first try and two retries

  QxSNMPError answer;
  bool answered = false;
  request.ReadAsync([&](void*, const QxSNMPError& e, QxSNMPVarList&) { answer = e; answered = true; }, nullptr, true);
  QTRY_VERIFY(answered);
  QCOMPARE(answer.Code, int(QX_ERR_TIMEOUT));
  QVERIFY(answer.Done);
  // The asynchronous read sends its own three, for six in all.
  QTRY_COMPARE(silent.requestCount(), 6);
  QCOMPARE(request.Pending, 0);
}

void TestSnmpAgent::v3DiscoveryDoesNotBlock()
{
  // The v3 engine-ID probe does not parse as a v1 or v2c request, so the fake agent counts it only
  // in datagramCount.
  FakeAgent silent([](const FakeRequest&) { return std::optional<FakeResponse>(); });
  QxSNMPRequest request;
  useProfile(request, QStringLiteral("v3 sha aes"), silent.port());
  request.Timeout = 20;
  request.Retries = 2;
  request.Vars.Assign(scalars());
  QxSNMPError answer;
  bool answered = false;
  request.ReadAsync([&](void*, const QxSNMPError& e, QxSNMPVarList&) { answer = e; answered = true; }, nullptr, true);
  // Retries of the engine-ID probe come from the event loop: a probe made
  // inside the call would have used them all before returning.
  QVERIFY(silent.datagramCount() <= 1);
  // No answer can have arrived yet, since delivery waits for the event loop.
  QVERIFY(!answered);
  QTRY_VERIFY(answered);
  QCOMPARE(answer.Code, int(QX_ERR_TIMEOUT));
  QVERIFY(answer.Done);
  QTRY_COMPARE(silent.datagramCount(), 3);  // the probe and its two retries; the request itself never left
  QCOMPARE(request.Pending, 0);
}

void TestSnmpAgent::invalidAddress_data()
{
  QTest::addColumn<QString>("address");
  QTest::newRow("octet above 255") << "300.1.2.3";
  QTest::newRow("three parts") << "10.1.2";
  QTest::newRow("not a name") << "bad host!";
  QTest::newRow("empty") << "";
}

void TestSnmpAgent::invalidAddress()
{
  QFETCH(QString, address);
  QxSNMPRequest request;
  useProfile(request, QStringLiteral("v2c"), snmpd_.port());
  request.Address = address;
  request.Vars.Assign(scalars());
  int reported = 0;
  request.OnResult = [&](const QxSNMPError&) { ++reported; };
  // Taken before the calls and compared at the end, to show that a bad address opens no session.
  const int sessions = QxSnmpEngine::Instance()->OpenSessionCount();
  bool ok = true;
  const auto noHandler = [](void*, const QxSNMPError&, QxSNMPVarList&) {};
  // Each of the four entry points raises QX_ERR_ADDRESS at once, without calling OnResult or
  // leaving anything pending.
  QCOMPARE(RaisedCode([&] { request.Read(true, ok); }), int(QX_ERR_ADDRESS));
  QCOMPARE(RaisedCode([&] { request.ReadAsync(noHandler, nullptr, true); }), int(QX_ERR_ADDRESS));
  QCOMPARE(RaisedCode([&] { request.Write(ok); }), int(QX_ERR_ADDRESS));
  QCOMPARE(RaisedCode([&] { request.WriteAsync(noHandler, nullptr, false); }), int(QX_ERR_ADDRESS));
  QCOMPARE(reported, 0);
  QCOMPARE(request.Pending, 0);
  QCOMPARE(QxSnmpEngine::Instance()->OpenSessionCount(), sessions);  // nothing was sent
}

void TestSnmpAgent::syncAndAsyncInterleaved()
{
  QxSNMPRequest async;
  useProfile(async, QStringLiteral("v2c"), snmpd_.port());
  async.Vars.Assign(table());
  QxSNMPRequest sync;
  useProfile(sync, QStringLiteral("v2c"), snmpd_.port());
  sync.Vars.Assign(scalars());

  std::vector<Row> rows;
  bool done = false;
  // Each row schedules the next asynchronous step and then reads synchronously while that step is
  // outstanding. The synchronous read must get its own answer and leave the walk's answer to the
  // event loop.
  QxSNMPCompletion next = [&](void*, const QxSNMPError& e, QxSNMPVarList& vars) {
    QCOMPARE(e.Code, 0);
    done = e.Done;
    if (done)
      return;
    rows.push_back({vars.Item(0).Value, vars.Item(1).Value, vars.Item(2).Value});
    // A synchronous read in the middle of the walk, while its next step is under way.
    async.ReadAsync(next, nullptr, false);
    bool ok = true;
    sync.Vars.Item(1).Value.clear();
    sync.Read(true, ok);
    QVERIFY(ok);
    QCOMPARE(sync.Vars.Item(1).Value, QStringLiteral("QAP-5100"));
  };
  async.ReadAsync(next, nullptr, true);
  // Synchronous reads while the first answer is outstanding do not take it.
  for (int i = 0; i < 3; ++i) {
    bool ok = true;
    sync.Read(true, ok);
    QVERIFY(ok);
  }
  QCOMPARE(rows.size(), size_t(0));  // delivered only by the event loop
  QTRY_VERIFY(done);
  QCOMPARE(rows, kTableRows);
  QCOMPARE(async.Pending, 0);
}

void TestSnmpAgent::modalHandlerDoesNotStopOtherAnswers()
{
  QxSNMPRequest first;
  useProfile(first, QStringLiteral("v2c"), snmpd_.port());
  first.Vars.Assign(scalars());
  QxSNMPRequest poll;
  useProfile(poll, QStringLiteral("v3 md5 auth"), snmpd_.port());
  poll.Vars.Assign(scalars());

  int polls = 0;
  bool insideModal = false;
  int pollsInsideModal = 0;
  QEventLoop modal;
  // Each poll answer issues the next poll until three have arrived inside the nested loop. The
  // third quits that loop, which lets the first handler return.
  QxSNMPCompletion onPoll = [&](void*, const QxSNMPError& e, QxSNMPVarList&) {
    QCOMPARE(e.Code, 0);
    ++polls;
    if (insideModal)
      ++pollsInsideModal;
    if (pollsInsideModal == 3)
      modal.quit();
    else
      poll.ReadAsync(onPoll, nullptr, true);
  };
  bool firstHandled = false;
  first.ReadAsync(
      [&](void*, const QxSNMPError&, QxSNMPVarList&) {
        // A handler that shows a dialog: a nested event loop.
        insideModal = true;
        poll.ReadAsync(onPoll, nullptr, true);
        // Bounds the nested loop at 10 s in case the polls never complete; pollsInsideModal then
        // stays below 3, and the test fails.
        QTimer::singleShot(10000, &modal, &QEventLoop::quit);
        modal.exec();
        insideModal = false;
        firstHandled = true;
      },
      nullptr, true);
  QTRY_VERIFY(firstHandled);
  QCOMPARE(pollsInsideModal, 3);
  QTRY_COMPARE(first.Pending, 0);
}

void TestSnmpAgent::stoppedPumpHoldsAnswers()
{
  QxSNMPRequest request;
  useProfile(request, QStringLiteral("v2c"), snmpd_.port());
  request.Vars.Assign(scalars());
  // With the pump stopped, asynchronous answers are held even while the test's event loop runs.
  SnmpEventProcessor.StopPump();
  QVERIFY(!SnmpEventProcessor.IsRunning());
  bool answered = false;
  request.ReadAsync([&](void*, const QxSNMPError&, QxSNMPVarList&) { answered = true; }, nullptr, true);
  // Long enough for the loopback agent to have answered; the answer must still be held.
  QTest::qWait(200);
  QVERIFY(!answered);
  // Synchronous requests do not need the pump.
  QxSNMPRequest sync;
  useProfile(sync, QStringLiteral("v2c"), snmpd_.port());
  sync.Vars.Assign(scalars());
  bool ok = true;
  sync.Read(true, ok);
  QVERIFY(ok);
  // The synchronous wait took the other answer off the socket; it still waits for the pump.
  QTest::qWait(100);
  QVERIFY(!answered);
  SnmpEventProcessor.StartPump();
  QTRY_VERIFY(answered);
  // The held answer also filled the request's variables when it was finally delivered.
  QCOMPARE(request.Vars.Item(1).Value, QStringLiteral("QAP-5100"));
}

void TestSnmpAgent::destructionWaitsForTheAnswer()
{
  auto request = std::make_unique<QxSNMPRequest>();
  useProfile(*request, QStringLiteral("v2c"), snmpd_.port());
  request->Vars.Assign(scalars());
  QString value;
  request->ReadAsync([&](void*, const QxSNMPError&, QxSNMPVarList& vars) { value = vars.Item(1).Value; }, nullptr, true);
  // The request is destroyed with an answer outstanding. The destructor waits for that answer and
  // runs the handler, so value is already set when reset returns.
  request.reset();
  QCOMPARE(value, QStringLiteral("QAP-5100"));
}

void TestSnmpAgent::destroyedRequestIsNeverCalledBack()
{
  // Answers long after the request is gone.
  FakeAgent late([](const FakeRequest& r) -> std::optional<FakeResponse> {
    FakeResponse response;
    response.delayMs = 800;
    response.varbinds.push_back(FakeAgent::vb(r.oids.at(0), FakeAgent::integer(1)));
    return response;
  });
  // Saved and restored because DestroyWaitMs is static and governs every later request.
  const int wait = QxSNMPRequest::DestroyWaitMs;
  // 50 ms is far below the agent's 800 ms delay, so the destructor gives up waiting and must drop
  // the handler.
  QxSNMPRequest::DestroyWaitMs = 50;
  auto request = std::make_unique<QxSNMPRequest>();
  useProfile(*request, QStringLiteral("v2c"), late.port());
  request->Timeout = 300;
  request->Vars.Assign(MakeVarList({{testOid("1"), SYN_INTEGER, ACC_READWRITE}}, SVT_SV));
  int called = 0;
  request->ReadAsync([&](void*, const QxSNMPError&, QxSNMPVarList&) { ++called; }, nullptr, true);
  request.reset();
  QxSNMPRequest::DestroyWaitMs = wait;
  QCOMPARE(called, 0);
  QTRY_COMPARE(late.requestCount(), 1);
  // Long enough for the delayed answer to reach the port after the request is gone.
  QTest::qWait(1200);  // the answer arrives meanwhile and is dropped
  QCOMPARE(called, 0);
}

void TestSnmpAgent::handlerMayDestroyItsRequest()
{
  // Plain new because the handler deletes the request itself; a smart pointer would then delete it
  // a second time.
  auto* request = new QxSNMPRequest;
  useProfile(*request, QStringLiteral("v2c"), snmpd_.port());
  request->Vars.Assign(scalars());
  QString value;
  request->ReadAsync(
      [&](void*, const QxSNMPError&, QxSNMPVarList& vars) {
        value = vars.Item(1).Value;
        delete request;
      },
      nullptr, true);
  // QTRY runs the event loop until the answer is delivered; value shows that the handler ran
  // before deleting its own request.
  QTRY_COMPARE(value, QStringLiteral("QAP-5100"));
}

QTEST_GUILESS_MAIN(TestSnmpAgent)
#include "tst_snmpagent.moc"
