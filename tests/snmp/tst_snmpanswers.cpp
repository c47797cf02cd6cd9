// What the request engine sends for each kind of list, and how it copes with
// answers no sound agent gives, against a scripted responder.

#include "errors.h"
#include "fakeagent.h"
#include "oidtext.h"
#include "snmpengine.h"
#include "snmprequest.h"
#include "snmpsession.h"
#include "snmptestsupport.h"

#include <QtTest>

#include <map>

namespace {

// Drives QxSNMPRequest and the engine against a FakeAgent whose behaviour is a lambda given per
// test. The tests check the PDU type, names, community and values each request puts on the wire,
// and what the request makes of odd answers. Helpers build an agent over a sorted map of objects
// (serve), give a request a list of columns under kBase (makeList), aim it at the agent with a
// single try (pointAt), and loop reads to the end of a walk (walk). initTestCase must start the
// session before any test runs. Each test then builds its own agent and request, and inspects the
// requests the agent has recorded.
const QString kBase = QStringLiteral("1.3.6.1.4.1.171.11.37.4.7");
// Column n of the list: oidOf(3) is kBase followed by ".3", and keys or instances are appended
// after that.
QString oidOf(int column)
{
  return kBase + QLatin1Char('.') + QString::number(column);
}

// Request PDU types as the fake agent reports them in FakeRequest::pduType; serve switches on them
// and composition compares against them.
constexpr uint8_t kGet = 0xA0;
constexpr uint8_t kGetNext = 0xA1;
constexpr uint8_t kSet = 0xA3;
constexpr uint8_t kGetBulk = 0xA5;

// Orders map keys with CompareOids, so map iteration and upper_bound follow CompareOids rather
// than QString's own ordering.
struct OidLess {
  bool operator()(const QString& a, const QString& b) const { return CompareOids(a, b) < 0; }
};
using Mib = std::map<QString, QByteArray, OidLess>;

// A well-behaved agent over a fixed set of objects; SETs are echoed.
FakeBehaviour serve(Mib mib)
{
  // The map is moved into the lambda, so every copy of the returned behaviour answers from its own
  // fixed set of objects.
  return [mib = std::move(mib)](const FakeRequest& request) -> std::optional<FakeResponse> {
    FakeResponse response;
    for (size_t i = 0; i < request.oids.size(); ++i) {
      const QString& oid = request.oids[i];
      if (request.pduType == kSet) {
        response.varbinds.push_back(FakeAgent::vb(oid, request.values[i]));
      } else if (request.pduType == kGetNext) {
        // GETNEXT answers with the first object strictly after the asked name; past the last
        // object, the asked name comes back with endOfMibView.
        const auto next = mib.upper_bound(oid);
        response.varbinds.push_back(next == mib.end() ? FakeAgent::vb(oid, FakeAgent::endOfMibView())
                                                      : FakeAgent::vb(next->first, next->second));
      } else if (request.pduType == kGetBulk) {
        // Leaves the per-varbind loop at once: every varbind of a GETBULK is treated as a repeater
        // and answered in the loop below.
        break;  // answered below, repetition by repetition
      } else {
        // A plain GET echoes the asked name, with either the stored value or, for a name not in
        // the map, the same two bytes the tests use elsewhere.
        const auto found = mib.find(oid);
        response.varbinds.push_back(FakeAgent::vb(oid, found == mib.end() ? QByteArray("\x80\x00", 2) : found->second));
      }
    }
    if (request.pduType == kGetBulk) {
      // Each repetition is the next object of every varbind of the last one.
      std::vector<QString> at = request.oids;
      // With rows 1..5 in X1 and X2 and a request for X1,X2, repetition 1 gives X1.1,X2.1 and
      // repetition 5 gives X1.5,X2.5. Repetition 6 runs X1 on to X2.1 and X2 on to X3.1, which
      // leaves the table.
      for (int r = 0; r < request.maxRepetitions; ++r) {
        for (QString& oid : at) {
          const auto next = mib.upper_bound(oid);
          // A varbind that has run off the end stays where it is, so each later repetition repeats
          // its endOfMibView.
          if (next == mib.end()) {
            response.varbinds.push_back(FakeAgent::vb(oid, FakeAgent::endOfMibView()));
          } else {
            response.varbinds.push_back(FakeAgent::vb(next->first, next->second));
            oid = next->first;
          }
        }
      }
    }
    // GETBULK answers hold maxRepetitions groups of request.oids.size() varbinds each; an answer
    // is shorter only when the caller trims it.
    return response;
  };
}

// Variables X1..Xn under kBase; the first `keys` of them are table keys.
void makeList(QxSNMPRequest& request, const std::vector<int>& syntaxes, uint8_t itemType, int keys = 0)
{
  // Tests call this again on the same request to switch to another list before the next read.
  request.Vars.Assign(MakeColumns(kBase, syntaxes, itemType, keys));
}

// Aims the request at the fake agent over v2c with no retry, so an unanswered request fails after
// a single timeout.
void pointAt(QxSNMPRequest& request, const FakeAgent& agent)
{
  request.Address = QStringLiteral("127.0.0.1");
  request.Port = agent.port();
  request.Version = SNMP_V2C;
  request.Timeout = 50;
  request.Retries = 0;
  // The odd agents below answer a walk a row a request.
  request.UseGetBulk = false;
}

// Walks synchronously; the number of reads, or -1 when the walk does not end.
int walk(QxSNMPRequest& request, bool& ok, int maxReads = 20)
{
  // Read's first argument starts the walk only on read 1. The count returned includes the read
  // that reported the end, so three rows give 4.
  for (int reads = 1; reads <= maxReads; ++reads)
    if (!request.Read(reads == 1, ok))
      return reads;
  return -1;
}

}  // namespace

// Each slot is run by QTest; every *_data function supplies rows that its test fetches with QFETCH
// or checks with QTEST.
class TestSnmpAnswers : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void composition_data();
  void composition();
  void writeSelectionLastsForOneWrite();
  void refusedBeforeSending();
  void valueOfTheWrongType_data();
  void valueOfTheWrongType();
  void walkEndsOnRepeatedOrBackwardOid_data();
  void walkEndsOnRepeatedOrBackwardOid();
  void asyncWalkEndsOnRepeatedOid();
  void fewerVarbindsThanAsked();
  void bulkWalkHandsOutRowsAsGetNextWould_data();
  void bulkWalkHandsOutRowsAsGetNextWould();
  void rowInstanceThatDoesNotFitTheKeys();
  void unknownErrorStatus();
  void unusableDatagramsTimeOut_data();
  void unusableDatagramsTimeOut();
  void answerNamesAsTheAgentSpellsThem_data();
  void answerNamesAsTheAgentSpellsThem();

private:
  // Holds the data directory given to the session; QTemporaryDir removes it when the test object
  // is destroyed.
  QTemporaryDir dataDir_;
};

void TestSnmpAnswers::initTestCase()
{
  // Test mode and the session start must come before any request is built, as every test relies on
  // the running session.
  QStandardPaths::setTestModeEnabled(true);
  StartSession(dataDir_.path());
}

void TestSnmpAnswers::composition_data()
{
  QTest::addColumn<int>("itemType");
  QTest::addColumn<int>("keys");
  QTest::addColumn<bool>("useGetNext");
  QTest::addColumn<QString>("instance");
  QTest::addColumn<bool>("write");
  QTest::addColumn<int>("pduType");
  QTest::addColumn<QStringList>("oids");

  // Expected names, with item values 5, "AB" and 1: scalars get .0, instance 7 gives .7.0, and
  // single-instance lists send the bare column names.
  const QString x1 = oidOf(1), x2 = oidOf(2), x3 = oidOf(3);
  QTest::newRow("scalars get .0") << int(SVT_SV) << 0 << false << "" << false << int(kGet)
                                  << QStringList{x1 + ".0", x2 + ".0", x3 + ".0"};
  QTest::newRow("list instance") << int(SVT_SV) << 0 << false << "7" << false << int(kGet)
                                 << QStringList{x1 + ".7.0", x2 + ".7.0", x3 + ".7.0"};
  QTest::newRow("single instances") << int(MVT_SV) << 0 << false << "" << false << int(kGet)
                                    << QStringList{x1, x2, x3};
  QTest::newRow("single instances by get-next") << int(MVT_SV) << 0 << true << "" << false << int(kGetNext)
                                                << QStringList{x1, x2, x3};
  // A table's first read asks for the columns themselves; keys are not read.
  QTest::newRow("table walk") << int(MVT_UMV) << 1 << false << "" << false << int(kGetNext) << QStringList{x2, x3};
  // With two keys, only X3 is read. The two-key table write spells the row from 5 and "AB", the
  // string as its length 2 then its codes 65 and 66, giving X3.5.2.65.66.
  QTest::newRow("list view table walk") << int(MVT_FMV) << 2 << false << "" << false << int(kGetNext)
                                        << QStringList{x3};
  QTest::newRow("scalar write") << int(SVT_SV) << 0 << false << "" << true << int(kSet)
                                << QStringList{x1 + ".0", x2 + ".0", x3 + ".0"};
  QTest::newRow("single instance write") << int(MVT_SV) << 0 << false << "" << true << int(kSet)
                                         << QStringList{x1, x2, x3};
  // Keys give the row instance and are not sent themselves.
  QTest::newRow("table write") << int(MVT_UMV) << 1 << false << "" << true << int(kSet)
                               << QStringList{x2 + ".5", x3 + ".5"};
  QTest::newRow("table write with two keys") << int(MVT_FMV) << 2 << false << "" << true << int(kSet)
                                             << QStringList{x3 + ".5.2.65.66"};
}

void TestSnmpAnswers::composition()
{
  QFETCH(int, itemType);
  QFETCH(int, keys);
  QFETCH(bool, useGetNext);
  QFETCH(QString, instance);
  QFETCH(bool, write);

  // An agent with no objects: only the first request is inspected, so the answers do not matter.
  FakeAgent agent(serve({}));
  QxSNMPRequest request;
  pointAt(request, agent);
  makeList(request, {SYN_INTEGER, SYN_DISPLAYSTR, SYN_INTEGER}, static_cast<uint8_t>(itemType), keys);
  request.Vars.Instance = instance;
  request.UseGetNext = useGetNext;
  // The values of the first two items double as key values in the table-write rows.
  request.Vars.Item(0).Value = QStringLiteral("5");
  request.Vars.Item(1).Value = QStringLiteral("AB");
  request.Vars.Item(2).Value = QStringLiteral("1");

  bool ok = true;
  if (write)
    request.Write(ok);
  else
    request.Read(true, ok);
  QVERIFY(ok);
  QCOMPARE(agent.requestCount(), 1);
  const FakeRequest sent = agent.requests().front();
  QTEST(int(sent.pduType), "pduType");
  QTEST(QStringList(sent.oids.begin(), sent.oids.end()), "oids");
  // A SET is expected to carry one community and a read the other, although neither is set on the
  // request here.
  QCOMPARE(sent.community, write ? QByteArray("mordant") : QByteArray("gauzet"));
}

void TestSnmpAnswers::writeSelectionLastsForOneWrite()
{
  FakeAgent agent(serve({}));
  QxSNMPRequest request;
  pointAt(request, agent);
  makeList(request, {SYN_INTEGER, SYN_INTEGER, SYN_INTEGER}, SVT_SV);
  for (int i = 0; i < 3; ++i)
    request.Vars.Item(i).Value = QString::number(i);
  // Excluded now, but writable once a selection names it.
  request.Vars.Item(2).Access = ACC_INVALID | ACC_READWRITE;
  // Item 1's write expression applies only when item 1 is written; the selected write below leaves
  // item 1 out.
  request.Vars.Item(1).WriteExpression = QStringLiteral("$1+100");

  bool ok = true;
  const QStringList values{QStringLiteral("70"), QStringLiteral("90")};
  // Variable 2 is named first and takes the first text, variable 0 the second.
  request.Write(ok, QStringLiteral("2,0"), &values);
  QVERIFY(ok);
  const FakeRequest sent = agent.requests().front();
  // Names go out in list order, not selection order: X1 (item 0) carries 90 and X3 (item 2)
  // carries 70. Item 1 is not named, so it is not sent.
  QCOMPARE(QStringList(sent.oids.begin(), sent.oids.end()), (QStringList{oidOf(1) + ".0", oidOf(3) + ".0"}));
  QCOMPARE(sent.values, (std::vector<QByteArray>{FakeAgent::integer(90), FakeAgent::integer(70)}));

  // Values, access and derived values are as they were.
  QCOMPARE(request.Vars.Item(0).Value, QStringLiteral("0"));
  QCOMPARE(request.Vars.Item(1).Value, QStringLiteral("1"));
  QCOMPARE(request.Vars.Item(2).Value, QStringLiteral("2"));
  QCOMPARE(request.Vars.Item(2).Access, int(ACC_INVALID | ACC_READWRITE));
  QCOMPARE(request.Vars.Item(0).Access, int(ACC_READWRITE));

  // Without a selection the derived value of the write goes out.
  request.Write(ok);
  // Without a selection, the second value sent is item 1's, and it goes out as 101, made from its
  // stored 1 by its write expression.
  QCOMPARE(agent.requests().back().values.at(1), FakeAgent::integer(101));
}

void TestSnmpAnswers::refusedBeforeSending()
{
  FakeAgent agent(serve({}));
  QxSNMPRequest request;
  pointAt(request, agent);
  std::vector<QxSNMPError> reported;
  // Collects each error the request reports, so the test can count them.
  request.OnResult = [&](const QxSNMPError& e) { reported.push_back(e); };
  bool ok = true;

  makeList(request, {SYN_INTEGER}, SVT_SV);
  // Continuing a read (first false) on a scalar list is refused: RaisedCode yields the code of the
  // error raised, and nothing is sent.
  QCOMPARE(RaisedCode([&] { request.Read(false, ok); }), int(QX_ERR_GETNEXT_SINGLE));

  // 9 is not an accepted item type. Read returns false, clears ok and reports the error once
  // through OnResult instead of raising it.
  makeList(request, {SYN_INTEGER}, 9);
  QVERIFY(!request.Read(true, ok));
  QVERIFY(!ok);
  QCOMPARE(reported.size(), size_t(1));
  QCOMPARE(reported[0].Code, int(QX_ERR_ITEM_TYPE));

  // The asynchronous read hears of it too, and nothing stays pending.
  int handled = 0;
  int handledCode = 0;
  // The asynchronous path hands the same refusal to the completion, which QTRY waits for, and
  // leaves Pending at zero.
  request.ReadAsync([&](void*, const QxSNMPError& e, QxSNMPVarList&) { ++handled; handledCode = e.Code; }, nullptr, true);
  QTRY_COMPARE(handled, 1);
  QCOMPARE(handledCode, int(QX_ERR_ITEM_TYPE));
  QCOMPARE(request.Pending, 0);

  // A syntax the request cannot encode is raised as QX_ERR_SYNTAX. After all three refusals, the
  // agent has still seen no request.
  makeList(request, {SYN_UINT8}, SVT_SV);
  QCOMPARE(RaisedCode([&] { request.Read(true, ok); }), int(QX_ERR_SYNTAX));
  QCOMPARE(agent.requestCount(), 0);
}

void TestSnmpAnswers::valueOfTheWrongType_data()
{
  QTest::addColumn<int>("syntax");
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<QString>("text");

  // Each row gives the declared syntax, the raw value the agent returns, and the text the item
  // must then hold.
  QTest::newRow("integer given text") << int(SYN_INTEGER) << FakeAgent::octets("abc") << "(NULL)";
  QTest::newRow("integer given an OID") << int(SYN_INTEGER) << FakeAgent::objectId("1.3.6") << "(NULL)";
  QTest::newRow("text given an integer") << int(SYN_DISPLAYSTR) << FakeAgent::integer(5) << "5";
  QTest::newRow("mac address given an integer") << int(SYN_MACADDRESS) << FakeAgent::integer(5) << "";
  // Values packed into octet strings must be long enough to be read at all.
  QTest::newRow("short double") << int(SYN_DOUBLE) << FakeAgent::octets("abc") << "(NULL)";
  QTest::newRow("short datetime") << int(SYN_DATETIME) << FakeAgent::octets("\x07\xd6\x03\x0f\x0e") << "(NULL)";
  QTest::newRow("short day count") << int(SYN_BCDATETIME) << FakeAgent::octets("abcd") << "(NULL)";
  QTest::newRow("counter given no such object") << int(SYN_COUNTER) << QByteArray("\x80\x00", 2) << "(NULL)";
  QTest::newRow("text given end of view") << int(SYN_DISPLAYSTR) << FakeAgent::endOfMibView() << "";
}

void TestSnmpAnswers::valueOfTheWrongType()
{
  QFETCH(int, syntax);
  QFETCH(QByteArray, value);
  // Answers every request with the row's value under the first asked name.
  FakeAgent agent([value](const FakeRequest& r) -> std::optional<FakeResponse> {
    FakeResponse response;
    response.varbinds.push_back(FakeAgent::vb(r.oids.at(0), value));
    return response;
  });
  QxSNMPRequest request;
  pointAt(request, agent);
  makeList(request, {syntax}, SVT_SV);
  // Seeded so that a row expecting "" or "(NULL)" shows the read overwrote the earlier value.
  request.Vars.Item(0).Value = QStringLiteral("before");
  bool ok = true;
  // A single read of a scalar list returns false, as there is nothing more to read. ok stays true:
  // a mismatched value becomes text, not a failure.
  QVERIFY(!request.Read(true, ok));
  QVERIFY(ok);
  QTEST(request.Vars.Item(0).Value, "text");
}

void TestSnmpAnswers::walkEndsOnRepeatedOrBackwardOid_data()
{
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<int>("reads");

  const QString col = oidOf(1);
  // A repeated name stops the walk on read 2, a name behind the previous one on read 3, and a name
  // in column 10 past the walked column 1 on read 2.
  QTest::newRow("same OID again") << QStringList{col + ".4", col + ".4"} << 2;
  QTest::newRow("backwards") << QStringList{col + ".4", col + ".9", col + ".3"} << 3;
  QTest::newRow("column 10 after column 1") << QStringList{col + ".4", kBase + ".10.5"} << 2;
}

void TestSnmpAnswers::walkEndsOnRepeatedOrBackwardOid()
{
  QFETCH(QStringList, answers);
  // Answers in turn, then the last one for ever.
  FakeAgent agent([answers, next = 0](const FakeRequest&) mutable -> std::optional<FakeResponse> {
    FakeResponse response;
    // next counts the answers; once past the list, the index stays at the last entry, so the agent
    // keeps repeating it.
    response.varbinds.push_back(FakeAgent::vb(answers.at(std::min<qsizetype>(next++, answers.size() - 1)),
        FakeAgent::integer(7)));
    return response;
  });
  QxSNMPRequest request;
  pointAt(request, agent);
  makeList(request, {SYN_INTEGER}, MVT_UMV);
  bool ok = true;
  // Walks column X1 alone; walk returns -1 if the walk has not stopped within 20 reads.
  QTEST(walk(request, ok), "reads");
  QVERIFY(ok);
  // After the walk ends, the item holds "(NOTDONE)" rather than the last value read.
  QCOMPARE(request.Vars.Item(0).Value, QStringLiteral("(NOTDONE)"));
}

void TestSnmpAnswers::asyncWalkEndsOnRepeatedOid()
{
  FakeAgent agent([](const FakeRequest&) -> std::optional<FakeResponse> {
    FakeResponse response;
    response.varbinds.push_back(FakeAgent::vb(oidOf(1) + ".4", FakeAgent::integer(7)));
    return response;
  });
  QxSNMPRequest request;
  pointAt(request, agent);
  makeList(request, {SYN_INTEGER}, MVT_UMV);

  int answers = 0;
  bool done = false;
  // The completion chains the next read with first set to false until the request reports Done.
  // The cap of 10 stops the chain if Done never comes.
  QxSNMPCompletion next = [&](void*, const QxSNMPError& e, QxSNMPVarList&) {
    ++answers;
    QCOMPARE(e.Code, 0);
    done = e.Done;
    if (!done && answers < 10)
      request.ReadAsync(next, nullptr, false);
  };
  request.ReadAsync(next, nullptr, true);
  QTRY_VERIFY(done);
  // The first answer is a row and the second repeats its name and ends the walk, so there are
  // exactly two completions.
  QCOMPARE(answers, 2);
  QCOMPARE(request.Pending, 0);
}

void TestSnmpAnswers::bulkWalkHandsOutRowsAsGetNextWould_data()
{
  QTest::addColumn<int>("rows");
  QTest::addColumn<bool>("sparse");
  QTest::addColumn<int>("version");
  QTest::addColumn<int>("cap");
  QTest::addColumn<int>("requests");
  // cap limits the varbinds the agent keeps per asked name; requests counts only the bulk pass.
  QTest::newRow("v2c, one answer holds every row") << 5 << false << int(SNMP_V2C) << 100 << 1;
  // An agent that sends fewer repetitions than asked is asked again from the last row.
  QTest::newRow("v2c, the agent sends two rows an answer") << 5 << false << int(SNMP_V2C) << 2 << 3;
  // The second column has no row 2: the rows after it no longer follow the
  // agent's repetitions, and the walk asks again rather than use them.
  QTest::newRow("v2c, sparse column") << 5 << true << int(SNMP_V2C) << 100 << 2;
  // Under v1, the bulk pass is expected to send one request a row: five rows plus the request that
  // finds the end.
  QTest::newRow("v1 has no GETBULK") << 5 << false << int(SNMP_V1) << 100 << 6;
}

void TestSnmpAnswers::bulkWalkHandsOutRowsAsGetNextWould()
{
  QFETCH(int, rows);
  QFETCH(bool, sparse);
  QFETCH(int, version);
  QFETCH(int, cap);
  Mib mib;
  for (int row = 1; row <= rows; ++row) {
    mib[oidOf(1) + "." + QString::number(row)] = FakeAgent::integer(row);
    if (!sparse || row != 2)
      mib[oidOf(2) + "." + QString::number(row)] = FakeAgent::integer(row * 10);
  }
  mib[oidOf(3) + ".1"] = FakeAgent::integer(99);  // the object after the table
  const FakeBehaviour full = serve(mib);
  FakeAgent agent([full, cap](const FakeRequest& r) -> std::optional<FakeResponse> {
    std::optional<FakeResponse> response = full(r);
    // With cap 2 and two asked columns, at most four varbinds (two rows) survive. A two-varbind
    // GETNEXT is never cut.
    const size_t most = static_cast<size_t>(cap) * r.oids.size();
    if (response->varbinds.size() > most)
      response->varbinds.resize(most);
    return response;
  });

  // The same walk a row a request, and then in bulk.
  std::vector<QStringList> expected;
  std::vector<QStringList> walked;
  // The row-at-a-time pass runs first and fills expected. The bulk pass must hand out the same
  // values and the same received name for item 1.
  for (const bool bulk : {false, true}) {
    QxSNMPRequest request;
    pointAt(request, agent);
    request.Version = static_cast<uint8_t>(version);
    request.UseGetBulk = bulk;
    makeList(request, {SYN_INTEGER, SYN_INTEGER}, MVT_UMV);
    // Counted from here, so the bulk pass's total excludes the first pass's requests.
    const int before = agent.requestCount();
    bool ok = true;
    std::vector<QStringList>& into = bulk ? walked : expected;
    for (bool first = true; request.Read(first, ok); first = false)
      into.push_back({request.Vars.Item(0).Value, request.Vars.Item(1).Value, request.Vars.Item(1).ReceivedOid});
    QVERIFY(ok);
    if (bulk)
      QTEST(agent.requestCount() - before, "requests");
  }
  QCOMPARE(walked, expected);
  // Each Read that returns true yields one row, so five rows make five entries.
  QCOMPARE(int(walked.size()), rows);
}

void TestSnmpAnswers::fewerVarbindsThanAsked()
{
  // Answers only the first varbind of every request.
  Mib mib;
  for (int row = 1; row <= 3; ++row) {
    mib[oidOf(1) + "." + QString::number(row)] = FakeAgent::integer(row);
    mib[oidOf(2) + "." + QString::number(row)] = FakeAgent::integer(row * 10);
  }
  const FakeBehaviour full = serve(mib);
  FakeAgent agent([full](const FakeRequest& r) -> std::optional<FakeResponse> {
    std::optional<FakeResponse> response = full(r);
    // Trims every answer to its first varbind; serve always returns a value, so the dereference
    // holds.
    response->varbinds.resize(1);
    return response;
  });
  QxSNMPRequest request;
  pointAt(request, agent);
  bool ok = true;

  makeList(request, {SYN_INTEGER, SYN_INTEGER}, MVT_SV);
  // Explicit names, row 2 of each column; the agent answers only X1.2.
  request.Vars.Item(0).Oid = oidOf(1) + ".2";
  request.Vars.Item(1).Oid = oidOf(2) + ".2";
  QVERIFY(!request.Read(true, ok));
  QCOMPARE(request.Vars.Item(0).Value, QStringLiteral("2"));
  // The unanswered second item ends as "(NULL)".
  QCOMPARE(request.Vars.Item(1).Value, QStringLiteral("(NULL)"));

  makeList(request, {SYN_INTEGER, SYN_INTEGER}, MVT_UMV);
  QCOMPARE(walk(request, ok), 4);  // three rows of the first column, then its end
  QVERIFY(ok);
  // The second column, never answered, ends the walk as "(NOTDONE)".
  QCOMPARE(request.Vars.Item(1).Value, QStringLiteral("(NOTDONE)"));
}

void TestSnmpAnswers::rowInstanceThatDoesNotFitTheKeys()
{
  // Two integer keys expected; the agent's rows carry one.
  FakeAgent agent(serve({{oidOf(3) + ".5", FakeAgent::integer(1)}}));
  QxSNMPRequest request;
  pointAt(request, agent);
  // With two keys, only X3 is requested. Its only row, X3.5, has one sub-identifier after the
  // column where two integer keys need two.
  makeList(request, {SYN_INTEGER, SYN_INTEGER, SYN_INTEGER}, MVT_UMV, 2);
  bool ok = true;
  QCOMPARE(RaisedCode([&] { request.Read(true, ok); }), int(QX_ERR_KEY_COUNT));

  QxSNMPError result;
  bool answered = false;
  // The asynchronous read reports the same code and marks the walk Done, so no further read
  // follows.
  request.ReadAsync([&](void*, const QxSNMPError& e, QxSNMPVarList&) { result = e; answered = true; }, nullptr, true);
  QTRY_VERIFY(answered);
  QCOMPARE(result.Code, int(QX_ERR_KEY_COUNT));
  QVERIFY(result.Done);
}

void TestSnmpAnswers::unknownErrorStatus()
{
  FakeAgent agent([](const FakeRequest& r) -> std::optional<FakeResponse> {
    FakeResponse response;
    // An error-status the engine has no text for, with the error index pointing at the first
    // varbind.
    response.errorStatus = 20;
    response.errorIndex = 1;
    response.varbinds.push_back(FakeAgent::vb(r.oids.at(0), FakeAgent::null()));
    return response;
  });
  QxSNMPRequest request;
  pointAt(request, agent);
  makeList(request, {SYN_INTEGER}, SVT_SV);
  QxSNMPError reported;
  request.OnResult = [&](const QxSNMPError& e) { reported = e; };
  bool ok = true;
  request.Read(true, ok);
  QVERIFY(!ok);
  QCOMPARE(reported.Code, int(QX_ERR_UNKNOWN));
  QCOMPARE(reported.Message, QStringLiteral("(QxSNMP++) Unknown error code!"));
  QCOMPARE(request.Vars.Item(0).Value, QStringLiteral("(NULL)"));
}

void TestSnmpAnswers::unusableDatagramsTimeOut_data()
{
  QTest::addColumn<QByteArray>("raw");
  QTest::addColumn<bool>("foreignRequestId");

  // Each row spoils the reply in one way: bytes that are not SNMP, a message cut short, or a reply
  // built with keepRequestId cleared.
  QTest::newRow("not SNMP") << QByteArray("hello") << false;
  QTest::newRow("truncated message") << QByteArray("\x30\x29\x02\x01\x01\x04", 6) << false;
  QTest::newRow("answer to another request") << QByteArray() << true;
}

void TestSnmpAnswers::unusableDatagramsTimeOut()
{
  QFETCH(QByteArray, raw);
  QFETCH(bool, foreignRequestId);
  // Captures the fetched row by reference; the agent is local to this function, so the references
  // outlive it.
  FakeAgent agent([&](const FakeRequest& r) -> std::optional<FakeResponse> {
    FakeResponse response;
    response.raw = raw;
    response.keepRequestId = !foreignRequestId;
    response.varbinds.push_back(FakeAgent::vb(r.oids.at(0), FakeAgent::integer(1)));
    return response;
  });
  QxSNMPRequest request;
  pointAt(request, agent);
  // A short timeout and one retry: two sends, every reply unusable, and the read ends with
  // QX_ERR_TIMEOUT.
  request.Timeout = 20;
  request.Retries = 1;
  makeList(request, {SYN_INTEGER}, SVT_SV);
  QxSNMPError reported;
  request.OnResult = [&](const QxSNMPError& e) { reported = e; };
  bool ok = true;
  request.Read(true, ok);
  QVERIFY(!ok);
  QCOMPARE(reported.Code, int(QX_ERR_TIMEOUT));
  QTRY_COMPARE(agent.requestCount(), 2);  // the first try and one retry
}

void TestSnmpAnswers::answerNamesAsTheAgentSpellsThem_data()
{
  QTest::addColumn<QString>("asked");
  QTest::addColumn<QString>("answered");
  QTest::addColumn<QString>("expected");

  const QString x1 = oidOf(1) + QStringLiteral(".0"), x2 = oidOf(2) + QStringLiteral(".0");
  QTest::newRow("the name asked for") << x1 << x1 << x1;
  // The answer's name is spelt from the datagram, not copied from a request
  // spelt another way.
  QTest::newRow("asked with a leading dot") << QLatin1Char('.') + x1 << x1 << x1;
  // The name is asked with a leading zero in a sub-identifier, yet the answer name expected is the
  // agent's spelling X1.0.
  QTest::newRow("asked with a leading zero") << kBase + QStringLiteral(".01.0") << x1 << x1;
  QTest::newRow("another name answered") << x1 << x2 << x2;
  QTest::newRow("a longer name answered") << x1 << x1 + QStringLiteral(".4") << x1 + QStringLiteral(".4");
}

void TestSnmpAnswers::answerNamesAsTheAgentSpellsThem()
{
  QFETCH(QString, asked);
  QFETCH(QString, answered);
  QFETCH(QString, expected);

  // Sent as an object-identifier value. The varbind gives it with a leading dot; the wire and the
  // answer both carry it without the dot.
  const QString value = QStringLiteral("1.3.6.1.2.1.1");
  // Answers the first varbind under the row's answered name and echoes the second name as it was
  // sent.
  FakeAgent agent([&](const FakeRequest& request) -> std::optional<FakeResponse> {
    FakeResponse response;
    response.varbinds.push_back(FakeAgent::vb(answered, FakeAgent::objectId(value)));
    response.varbinds.push_back(FakeAgent::vb(request.oids.at(1), FakeAgent::integer(7)));
    return response;
  });
  // Goes to the engine directly with its own target rather than through QxSNMPRequest, using the
  // communities the request-level tests expect.
  QxSnmpTarget target;
  target.address = QStringLiteral("127.0.0.1");
  target.port = agent.port();
  target.version = SNMP_V2C;
  target.timeout = 100;
  target.retries = 0;
  target.readCommunity = "gauzet";
  target.writeCommunity = "mordant";

  QxVarbind named;
  named.oid = asked;
  named.type = QxVbType::ObjectId;
  named.oidValue = QLatin1Char('.') + value;
  QxVarbind other;
  other.oid = oidOf(3) + QStringLiteral(".0");
  other.type = QxVbType::Integer;
  other.number = 7;
  QxSnmpPdu pdu;
  pdu.command = QxPduCommand::Set;
  pdu.varbinds = {named, other};

  // Names are read once and kept: the second round must see what the first saw.
  for (int round = 1; round <= 2; ++round) {
    // Each round sends the same SET again and must add exactly one request at the agent.
    const QxSnmpAnswer answer = QxSnmpEngine::Instance()->SendSync(target, pdu);
    QCOMPARE(answer.status, int(ENGINE_OK));
    QCOMPARE(agent.requestCount(), round);
    const FakeRequest sent = agent.requests().back();
    // The name on the wire is the asked text as ParseOid then OidToText render it, while the
    // answer keeps the name the agent sent.
    QCOMPARE(sent.oids, (std::vector<QString>{OidToText(*ParseOid(asked)), oidOf(3) + QStringLiteral(".0")}));
    QCOMPARE(sent.values.front(), FakeAgent::objectId(value));
    QCOMPARE(answer.varbinds.size(), size_t(2));
    QCOMPARE(answer.varbinds[0].oid, expected);
    QCOMPARE(answer.varbinds[0].oidValue, value);
    QCOMPARE(answer.varbinds[1].oid, oidOf(3) + QStringLiteral(".0"));
  }
}

// Runs the tests without a GUI application object; the moc include supplies the Q_OBJECT code for
// this class, which is declared in the .cpp file.
QTEST_GUILESS_MAIN(TestSnmpAnswers)
#include "tst_snmpanswers.moc"
