// SNMPv3 with every authentication protocol (HMAC-MD5, HMAC-SHA-1 and
// HMAC-SHA-224 to -512) and every privacy protocol (none, DES, AES-128,
// -192, -256), against Debian's snmpd and against the device simulator;
// keys of one protocol never pass for another, and numbers the engine does
// not know fail before anything is sent.

#include "simulatorfixture.h"
#include "snmpdfixture.h"
#include "snmpengine.h"
#include "snmprequest.h"
#include "snmpsession.h"
#include "snmptestsupport.h"
#include "v3users.h"

#include <QtTest>

namespace {

// Scalar the simulator is asked for; each read expects the same text from it as from snmpd's
// testOid("3").
const QString kModelName = QStringLiteral("1.3.6.1.4.1.171.11.37.4.1.1");

// Security level name the simulator logs: authNoPriv when no privacy protocol is set, authPriv
// otherwise.
QString levelName(int priv)
{
  return priv == PRIV_NONE ? QStringLiteral("authNoPriv") : QStringLiteral("authPriv");
}

}  // namespace

class TestSnmpV3Protocols : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void everyProtocolPairIsAvailable();
  void readWithEveryProtocolPair_data();
  void readWithEveryProtocolPair();
  void keysOfAnotherProtocolAreRefused_data();
  void keysOfAnotherProtocolAreRefused();
  void unknownProtocolNumbersFailBeforeSending_data();
  void unknownProtocolNumbersFailBeforeSending();

private:
  void useUser(QxSNMPRequest& request, const V3TestUser& user, uint16_t port, const QString& oid);

  // Every test user; data rows hold indices into this list, and the unknown-number test borrows
  // its last user.
  std::vector<V3TestUser> users_ = AllV3Users(kTestRoot);
  // Storage handed to StartSession, removed when the fixture is destroyed.
  QTemporaryDir dataDir_;
  SnmpdFixture snmpd_;
  qaptest::SimulatorFixture sim_;
};

// Test mode points QStandardPaths at test locations before the session starts; the simulator is
// given every user's spec so each row can authenticate there.
void TestSnmpV3Protocols::initTestCase()
{
  QStandardPaths::setTestModeEnabled(true);
  StartSession(dataDir_.path());
  QVERIFY2(snmpd_.start(), qPrintable(snmpd_.error()));
  qaptest::SimulatorFixture::Options options;
  for (const V3TestUser& user : users_)
    options.v3Users << user.simulatorSpec;
  QVERIFY2(sim_.start(options), qPrintable(sim_.error()));
}

// Sets a loopback target with a short wait and one retry, plus the user's name, protocols and
// passwords; the security level is authentication only without a privacy protocol and
// authentication with privacy otherwise. The single variable is a read-only display string scalar
// at oid.
void TestSnmpV3Protocols::useUser(QxSNMPRequest& request, const V3TestUser& user, uint16_t port, const QString& oid)
{
  request.Address = QStringLiteral("127.0.0.1");
  request.Port = port;
  request.Timeout = 100;
  request.Retries = 1;
  request.Version = SNMP_V3;
  request.SecurityModel = kUserBasedSecurityModel;
  request.SecurityName = user.name;
  request.SecurityLevel = user.priv == PRIV_NONE ? SECLEVEL_AUTH : SECLEVEL_PRIV;
  request.AuthProtocol = user.auth;
  request.AuthPassword = user.authPassword;
  request.PrivProtocol = user.priv;
  request.PrivPassword = user.privPassword;
  request.Vars.Assign(MakeVarList({{oid, SYN_DISPLAYSTR, ACC_READONLY}}, SVT_SV));
}

// Every listed protocol must be available, PRIV_NONE aside as it names no cipher; AUTH_NONE and
// the numbers 8, 3 and 22 from outside the lists must not be.
void TestSnmpV3Protocols::everyProtocolPairIsAvailable()
{
  // Debian 12's net-snmp is built with SHA-2 and the AES-192/256 key
  // extension; the README's list of protocols relies on it.
  for (const V3ProtocolName& a : kAuthProtocols)
    QVERIFY2(AuthProtocolAvailable(a.number), a.sim);
  for (const V3ProtocolName& p : kPrivProtocols)
    QVERIFY2(p.number == PRIV_NONE || PrivProtocolAvailable(p.number), p.sim);
  QVERIFY(!AuthProtocolAvailable(AUTH_NONE));
  QVERIFY(!AuthProtocolAvailable(8));
  QVERIFY(!PrivProtocolAvailable(3));
  QVERIFY(!PrivProtocolAvailable(22));
}

// One row per user for each agent, named "snmpd <user>" or "simulator <user>".
void TestSnmpV3Protocols::readWithEveryProtocolPair_data()
{
  QTest::addColumn<bool>("simulator");
  QTest::addColumn<int>("user");
  for (const bool simulator : {false, true})
    for (size_t i = 0; i < users_.size(); ++i)
      QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(simulator ? u"simulator" : u"snmpd", users_[i].name)))
          << simulator << int(i);
}

void TestSnmpV3Protocols::readWithEveryProtocolPair()
{
  QFETCH(bool, simulator);
  QFETCH(int, user);
  const V3TestUser& u = users_[size_t(user)];
  QxSNMPRequest request;
  useUser(request, u, simulator ? sim_.port() : snmpd_.port(), simulator ? kModelName : testOid("3"));
  QxSNMPError reported;
  request.OnResult = [&](const QxSNMPError& e) { reported = e; };
  // Log position before sending, so only later entries belong to this read; snmpd keeps no log
  // here, hence 0.
  const int mark = simulator ? sim_.mark() : 0;
  bool ok = true;
  request.Read(true, ok);
  QVERIFY2(ok, qPrintable(reported.Message));
  QCOMPARE(request.Vars.Item(0).Value, QStringLiteral("QAP-5100"));
  if (!simulator)
    return;
  // The device saw the request under this user and at this security level.
  QVERIFY(sim_.waitForEntries(mark + 1));
  const auto entries = sim_.entriesSince(mark);
  // The log may hold more than the GET, so it is searched for.
  const auto get = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.pdu == u"GET"; });
  QVERIFY(get != entries.end());
  QCOMPARE(get->user, u.name);
  QCOMPARE(get->securityLevel, levelName(u.priv));
}

// Rows: a user, the authentication and privacy numbers used in place of its own, a privacy phrase
// replacing its own when not empty, and the error code expected.
void TestSnmpV3Protocols::keysOfAnotherProtocolAreRefused_data()
{
  QTest::addColumn<QString>("user");
  QTest::addColumn<int>("auth");
  QTest::addColumn<int>("priv");
  QTest::addColumn<QString>("privPassword");
  QTest::addColumn<int>("code");

  // A digest of another hash (or another length) fails authentication.
  QTest::newRow("SHA-256 user, SHA-512 digest") << "sha256_none" << int(AUTH_SHA512) << int(PRIV_NONE) << "" << -308;
  QTest::newRow("SHA-512 user, SHA-384 digest") << "sha512_none" << int(AUTH_SHA384) << int(PRIV_NONE) << "" << -308;
  QTest::newRow("SHA-224 user, SHA-1 digest") << "sha224_des" << int(AUTH_SHA) << int(PRIV_DES) << "" << -308;
  // The agent cannot decrypt a request under another cipher or key and drops it.
  QTest::newRow("AES-256 user, AES-128 cipher") << "sha512_aes256" << int(AUTH_SHA512) << int(PRIV_AES128) << "" << -405;
  QTest::newRow("AES-192 user, AES-256 cipher") << "md5_aes192" << int(AUTH_MD5) << int(PRIV_AES256) << "" << -405;
  QTest::newRow("AES-128 user, DES cipher") << "sha256_aes128" << int(AUTH_SHA256) << int(PRIV_DES) << "" << -405;
  QTest::newRow("AES-256 user, wrong privacy phrase")
      << "sha384_aes256" << int(AUTH_SHA384) << int(PRIV_AES256) << "not-the-privacy-phrase" << -405;
}

void TestSnmpV3Protocols::keysOfAnotherProtocolAreRefused()
{
  QFETCH(QString, user);
  QFETCH(int, auth);
  QFETCH(int, priv);
  QFETCH(QString, privPassword);
  QFETCH(int, code);
  const auto it = std::find_if(users_.begin(), users_.end(), [&](const V3TestUser& u) { return u.name == user; });
  QVERIFY(it != users_.end());
  QxSNMPRequest request;
  useUser(request, *it, snmpd_.port(), testOid("3"));
  request.AuthProtocol = auth;
  request.PrivProtocol = priv;
  if (!privPassword.isEmpty())
    request.PrivPassword = privPassword;
  // The agent drops these requests, so the read ends only when the wait runs out; a short wait and
  // no retry keep each row brief.
  request.Timeout = 30;
  request.Retries = 0;
  QxSNMPError reported;
  request.OnResult = [&](const QxSNMPError& e) { reported = e; };
  bool ok = true;
  request.Read(true, ok);
  QVERIFY(!ok);
  QCOMPARE(reported.Code, code);
}

// Numbers outside the known protocols, each with the code its kind of failure gives.
void TestSnmpV3Protocols::unknownProtocolNumbersFailBeforeSending_data()
{
  QTest::addColumn<int>("auth");
  QTest::addColumn<int>("priv");
  QTest::addColumn<int>("code");
  QTest::newRow("authentication 8") << 8 << int(PRIV_AES128) << -312;
  QTest::newRow("authentication 0") << 0 << int(PRIV_NONE) << -312;
  QTest::newRow("privacy 3") << int(AUTH_SHA256) << 3 << -313;
  QTest::newRow("privacy 22") << int(AUTH_SHA256) << 22 << -313;
  QTest::newRow("privacy 18") << int(AUTH_SHA256) << 18 << -313;
}

void TestSnmpV3Protocols::unknownProtocolNumbersFailBeforeSending()
{
  QFETCH(int, auth);
  QFETCH(int, priv);
  QFETCH(int, code);
  const int mark = sim_.mark();
  QxSNMPRequest request;
  useUser(request, users_.back(), sim_.port(), kModelName);
  request.AuthProtocol = auth;
  request.PrivProtocol = priv;
  // Privacy is asked for in every row, so the privacy number is checked even when it is PRIV_NONE.
  request.SecurityLevel = SECLEVEL_PRIV;
  QxSNMPError reported;
  request.OnResult = [&](const QxSNMPError& e) { reported = e; };
  bool ok = true;
  request.Read(true, ok);
  QVERIFY(!ok);
  QCOMPARE(reported.Code, code);
  // Nothing reached the device, not even an engine discovery.
  QTest::qWait(200);
  QCOMPARE(sim_.mark(), mark);
}

QTEST_GUILESS_MAIN(TestSnmpV3Protocols)
#include "tst_snmpv3protocols.moc"
