// The request engine's rules that need no agent: index encoding of table
// rows, the end of a column walk, expressions and derived values.

#include "errors.h"
#include "oidtext.h"
#include "optionlist.h"
#include "snmprequest.h"
#include "snmptestsupport.h"

#include <QtTest>

namespace {

// Option list pairing numbers with names; keyOptionsApply uses it so an integer key holding
// "Enable" encodes as 1 and decoding "0" yields "Disable".
const QxOptionList kEnable{{0, "Disable"}, {1, "Enable"}};
// Table entry OID the generated columns sit under: rowInstance expects the first column at
// kBase.1, and columnEnd_data builds column 2 as kBase.2.
const QString kBase = QStringLiteral("1.3.6.1.4.1.171.11.37.4.2.1.1");

// Replaces the request's variables with the columns MakeColumns builds under kBase, one per syntax
// in order, with the given item type and the first `keys` of them counted as the row's keys.
void makeList(QxSNMPRequest& request, const std::vector<int>& syntaxes, int keys, uint8_t itemType = MVT_UMV)
{
  request.Vars.Assign(MakeColumns(kBase, syntaxes, itemType, keys));
}

// Objects as "column.instance" under kBase, each with its value.
using HeldObjects = QList<std::pair<QString, int>>;

// A walk whose answers come from a table held here: each GET-NEXT answers
// the next object in OID order, endOfMibView after the last.
class HeldTableWalk : public QxSNMPRequest {
public:
  // Each pair is "column.instance" relative to kBase and the integer answered for it; walk sorts
  // the list before answering, so test data may give it in any order.
  HeldObjects objects;

  // The rows read, each its values joined by ","; stops after `limit` rows.
  QStringList walk(int limit)
  {
    // The answer loop below takes the first larger OID, which is the next one only when the list
    // is in OID order.
    std::sort(objects.begin(), objects.end(),
        [](const auto& a, const auto& b) { return CompareOids(a.first, b.first) < 0; });
    QStringList rows;
    // first is true only for the opening round; limit stops a walk that never ends, so a looping
    // engine shows up as extra rows rather than a hung test.
    for (bool first = true; rows.size() < limit; first = false) {
      const QxSnmpPdu pdu = readPdu(first);
      // asked keeps the requested OIDs in varbind order for processAnswer, since the answered OIDs
      // differ from them.
      std::vector<QString> asked;
      QxSnmpAnswer answer;
      for (const QxVarbind& request : pdu.varbinds) {
        asked.push_back(request.oid);
        QxVarbind vb;
        vb.oid = request.oid;
        // Default when nothing follows the asked OID: endOfMibView with the asked OID kept, as an
        // agent answers past its last object.
        vb.type = QxVbType::EndOfMibView;
        for (const auto& [oid, value] : objects) {
          // Strictly greater, so an asked object is never answered again: in the sparse table
          // asking kBase.1.3 gives kBase.2.2, and asking kBase.3.3 gives endOfMibView.
          if (CompareOids(kBase + QLatin1Char('.') + oid, request.oid) > 0) {
            vb.oid = kBase + QLatin1Char('.') + oid;
            vb.type = QxVbType::Integer;
            vb.number = value;
            break;
          }
        }
        answer.varbinds.push_back(vb);
      }
      // processAnswer gets QX_OK as the exchange status and no error object.
      bool ok = true;
      if (!processAnswer(answer, asked, QX_OK, nullptr, &ok))
        break;
      QStringList values;
      // Values are read after processAnswer stored the answer, so each row shows the variables as
      // that round left them.
      for (int i = 0; i < Vars.Count(); ++i)
        values << Vars.Item(i).Value;
      rows << values.join(QLatin1Char(','));
    }
    return rows;
  }
};

}  // namespace

class TestSnmpRequestRules : public QObject {
  Q_OBJECT

private slots:
  void keyEncoding_data();
  void keyEncoding();
  void keyOptionsApply();
  void keysOfOtherSyntaxesAreRefused();
  void rowInstance_data();
  void rowInstance();
  void columnEnd_data();
  void columnEnd();
  void expandExpression_data();
  void expandExpression();
  void derivedValues_data();
  void derivedValues();
  void condition();
  void sparseWalk_data();
  void sparseWalk();
};

// Rows give a key's syntax, whether it is implied, its text, the instance suffix it encodes to,
// and the text read back after decoding that suffix.
void TestSnmpRequestRules::keyEncoding_data()
{
  QTest::addColumn<int>("syntax");
  QTest::addColumn<bool>("implied");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("encoded");
  QTest::addColumn<QString>("decoded");

  QTest::newRow("integer") << int(SYN_INTEGER) << false << "5" << "5" << "5";
  // Negative values travel as their 32-bit pattern and come back signed.
  QTest::newRow("negative integer") << int(SYN_INTEGER) << false << "-2" << "4294967294" << "-2";
  QTest::newRow("unsigned") << int(SYN_UINTEGER) << false << "4000000000" << "4000000000" << "4000000000";
  QTest::newRow("boolean true") << int(SYN_BOOLEAN) << false << "true" << "1" << "true";
  // Any text other than "true" encodes as 0 and so comes back as "false".
  QTest::newRow("boolean other text") << int(SYN_BOOLEAN) << false << "yes" << "0" << "false";
  // Hex text 414243 is the bytes 0x41 0x42 0x43, so the suffix is the length 3 then 65.66.67; the
  // implied row drops the length.
  QTest::newRow("octet string") << int(SYN_OCTETSTR) << false << "414243" << "3.65.66.67" << "414243";
  QTest::newRow("octet string implied") << int(SYN_OCTETSTR) << true << "414243" << "65.66.67" << "414243";
  // Display strings take their characters' codes: "AB" is the length 2 then 65.66, and an empty
  // string is just the length 0.
  QTest::newRow("display string") << int(SYN_DISPLAYSTR) << false << "AB" << "2.65.66" << "AB";
  QTest::newRow("display string implied") << int(SYN_DISPLAYSTR) << true << "AB" << "65.66" << "AB";
  QTest::newRow("empty display string") << int(SYN_DISPLAYSTR) << false << "" << "0" << "";
  // An object id is prefixed with its count of subidentifiers, 3 for 1.3.6, unless implied.
  QTest::newRow("object id") << int(SYN_OBJECTID) << false << "1.3.6" << "3.1.3.6" << "1.3.6";
  QTest::newRow("object id implied") << int(SYN_OBJECTID) << true << "1.3.6" << "1.3.6" << "1.3.6";
  // An IP address takes four fixed parts with no length.
  QTest::newRow("ip address") << int(SYN_IPADDRESS) << false << "10.0.0.1" << "10.0.0.1" << "10.0.0.1";
  // Timeticks text is converted to hundredths of a second: 45.23 seconds gives 4523.
  QTest::newRow("timeticks") << int(SYN_TIMETICKS) << false << "0:00:45.23" << "4523" << "0:00:45.23";
  // High word first.
  QTest::newRow("counter64") << int(SYN_COUNTER64) << false << "4294967298" << "1.2" << "4294967298";
  // 1.5 is 0x3FF8000000000000: low word first.
  QTest::newRow("double") << int(SYN_DOUBLE) << false << "1.5" << "0.1073217536" << "1.5";
  // Twelve hex digits become six bytes with no length: 0x11 as 17, 0xA0 as 160, 0xFF as 255.
  QTest::newRow("mac address") << int(SYN_MACADDRESS) << false << "0011A0FF0102" << "0.17.160.255.1.2"
                               << "0011A0FF0102";
  // 2006 travels as the two bytes 7 and 214 (7*256+214), then month, day, hour, minute, second,
  // the 5 after the point, the sign's character code 43 and the offset's hours and minutes.
  QTest::newRow("datetime") << int(SYN_DATETIME) << false << "2006-3-15,14:30:0.5,+8:0"
                            << "7.214.3.15.14.30.0.5.43.8.0" << "2006-3-15,14:30:0.5,+8:0";
}

// One key is the whole row instance, so EncodeKey and ComposeRowInstance must agree; decoding then
// has to restore the text into the cleared value.
void TestSnmpRequestRules::keyEncoding()
{
  QFETCH(int, syntax);
  QFETCH(bool, implied);
  QFETCH(QString, value);
  QFETCH(QString, encoded);
  QFETCH(QString, decoded);

  QxSNMPRequest request;
  makeList(request, {syntax}, 1);
  if (implied)
    request.Vars.Item(0).Access |= ACC_IMPLIED;
  request.Vars.Item(0).Value = value;
  QCOMPARE(request.EncodeKey(0), encoded);
  QCOMPARE(request.ComposeRowInstance(), encoded);

  // Cleared so the final comparison can only pass if DecodeKey wrote the value.
  request.Vars.Item(0).Value.clear();
  if (implied) {
    // An implied key takes everything that is left.
    QCOMPARE(request.DecodeKey(0, encoded), QString());
  } else {
    // DecodeKey returns what follows its own part; the extra ".9.8" checks that a key with a
    // length or fixed size consumes exactly its part.
    QCOMPARE(request.DecodeKey(0, encoded + QStringLiteral(".9.8")), QStringLiteral("9.8"));
  }
  QCOMPARE(request.Vars.Item(0).Value, decoded);
}

// With Options set, a key's name is encoded as its number and a decoded number is stored as its
// name.
void TestSnmpRequestRules::keyOptionsApply()
{
  QxSNMPRequest request;
  makeList(request, {SYN_INTEGER}, 1);
  request.Vars.Item(0).Options = &kEnable;
  request.Vars.Item(0).Value = QStringLiteral("Enable");
  QCOMPARE(request.EncodeKey(0), QStringLiteral("1"));
  QCOMPARE(request.DecodeKey(0, QStringLiteral("0")), QString());
  QCOMPARE(request.Vars.Item(0).Value, QStringLiteral("Disable"));
}

// RaisedCode gives the code a call raised, 0 when none; a SYN_UINT16 key is refused by both
// encoding and decoding.
void TestSnmpRequestRules::keysOfOtherSyntaxesAreRefused()
{
  QxSNMPRequest request;
  makeList(request, {SYN_UINT16}, 1);
  QCOMPARE(RaisedCode([&] { request.EncodeKey(0); }), int(QX_ERR_SYNTAX));
  QCOMPARE(RaisedCode([&] { request.DecodeKey(0, QStringLiteral("1")); }), int(QX_ERR_SYNTAX));
}

// Keys are the integer and octet string columns; the display string column is not a key. Rows give
// an instance suffix, the expected error, and the two key texts when it decodes.
void TestSnmpRequestRules::rowInstance_data()
{
  QTest::addColumn<bool>("implied");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<int>("error");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");

  // 5 is the integer key, then the length 3 and three bytes give 414243.
  QTest::newRow("two keys") << false << "5.3.65.66.67" << 0 << "5" << "414243";
  QTest::newRow("implied second key") << true << "5.65.66.67" << 0 << "5" << "414243";
  // Malformed or foreign instances must not read past their end.
  QTest::newRow("second key missing") << false << "5" << int(QX_ERR_KEY_COUNT) << "" << "";
  // The length 9 asks for nine bytes where only one is left.
  QTest::newRow("length beyond the instance") << false << "5.9.65" << int(QX_ERR_KEY_COUNT) << "" << "";
  QTest::newRow("empty instance") << false << "" << int(QX_ERR_KEY_COUNT) << "" << "";
  // "x" is not a number, so it gets the same error as a short instance.
  QTest::newRow("not an instance") << false << "5.x" << int(QX_ERR_KEY_COUNT) << "" << "";
}

void TestSnmpRequestRules::rowInstance()
{
  QFETCH(bool, implied);
  QFETCH(QString, suffix);
  QFETCH(int, error);

  QxSNMPRequest request;
  // Three columns with a key count of 2.
  makeList(request, {SYN_INTEGER, SYN_OCTETSTR, SYN_DISPLAYSTR}, 2);
  if (implied)
    request.Vars.Item(1).Access |= ACC_IMPLIED;
  // DecodeRowInstance stores each key's text into its variable.
  const int raised = RaisedCode([&] { request.DecodeRowInstance(suffix); });
  QCOMPARE(raised, error);
  if (error)
    return;
  QTEST(request.Vars.Item(0).Value, "first");
  QTEST(request.Vars.Item(1).Value, "second");
  // Unread keys get the OID their value implies.
  QCOMPARE(request.Vars.Item(0).ReceivedOid, kBase + QStringLiteral(".1.") + suffix);
  // Composing gives the instance back.
  QCOMPARE(request.ComposeRowInstance(), suffix);
}

// Each row: the item type, the OID read last in column kBase.2 (empty before the first read), the
// OID the agent answered (empty for end of view) and whether the column has ended.
void TestSnmpRequestRules::columnEnd_data()
{
  QTest::addColumn<int>("itemType");
  QTest::addColumn<QString>("previous");
  QTest::addColumn<QString>("received");
  QTest::addColumn<bool>("end");

  const QString col = kBase + QStringLiteral(".2");
  QTest::newRow("first row") << int(MVT_UMV) << "" << col + ".1" << false;
  QTest::newRow("next row") << int(MVT_FMV) << col + ".1" << col + ".2" << false;
  // kBase.3.1 sorts after kBase.2.3 but lies in column 3.
  QTest::newRow("next column") << int(MVT_UMV) << col + ".3" << kBase + ".3.1" << true;
  QTest::newRow("same OID again") << int(MVT_UMV) << col + ".2" << col + ".2" << true;
  // Without these two an agent could keep a walk going for ever or in the wrong column.
  QTest::newRow("going backwards") << int(MVT_UMV) << col + ".5" << col + ".3" << true;
  // The text of kBase.20.1 begins with that of kBase.2, so only a test by whole subidentifiers
  // keeps it out of column 2.
  QTest::newRow("column 20 is not column 2") << int(MVT_UMV) << col + ".9" << kBase + ".20.1" << true;
  QTest::newRow("the column itself") << int(MVT_UMV) << "" << col << true;
  QTest::newRow("end of the view") << int(MVT_UMV) << col + ".3" << "" << true;
  // With SVT_SV and MVT_SV nothing counts as a column end, not even an OID outside the column or
  // the previous OID again.
  QTest::newRow("scalars never end") << int(SVT_SV) << col + ".3" << "1.3.6" << false;
  QTest::newRow("single instances never end") << int(MVT_SV) << col + ".3" << col + ".3" << false;
}

void TestSnmpRequestRules::columnEnd()
{
  QFETCH(int, itemType);
  QFETCH(QString, previous);
  QFETCH(QString, received);
  QxSNMPRequest request;
  // No keys; only the item type changes between rows.
  makeList(request, {SYN_INTEGER}, 0, static_cast<uint8_t>(itemType));
  QTEST(request.IsColumnEnd(kBase + QStringLiteral(".2"), previous, received), "end");
}

// Variable 0 is always integer "7" and variable 1 has the row's syntax and value; "$n" takes
// variable n and "$" without digits variable 0. Text expands only when quoting is asked for,
// wrapped in double quotes; "(NULL)" and an index past the two variables both raise
// QX_ERR_NULL_IN_EXPR.
void TestSnmpRequestRules::expandExpression_data()
{
  QTest::addColumn<int>("syntax");
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("quote");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expanded");
  QTest::addColumn<int>("error");

  QTest::newRow("integer") << int(SYN_INTEGER) << "5" << false << "$1+1" << "5+1" << 0;
  QTest::newRow("two references") << int(SYN_INTEGER) << "5" << false << "$1*$0" << "5*7" << 0;
  QTest::newRow("no digits is index 0") << int(SYN_INTEGER) << "5" << false << "$+1" << "7+1" << 0;
  // true expands as 1 and timeticks as hundredths, as in key encoding.
  QTest::newRow("boolean") << int(SYN_BOOLEAN) << "true" << false << "$1" << "1" << 0;
  QTest::newRow("timeticks") << int(SYN_TIMETICKS) << "0:00:45.23" << false << "$1" << "4523" << 0;
  QTest::newRow("text quoted") << int(SYN_DISPLAYSTR) << "abc" << true << "$1=\"abc\"" << "\"abc\"=\"abc\"" << 0;
  QTest::newRow("text unquoted") << int(SYN_DISPLAYSTR) << "abc" << false << "$1" << "" << int(QX_ERR_SYNTAX_IN_EXPR);
  QTest::newRow("null value") << int(SYN_INTEGER) << "(NULL)" << false << "$1" << "" << int(QX_ERR_NULL_IN_EXPR);
  // A value holding the marker is not expanded again (that would never end).
  QTest::newRow("value with the marker") << int(SYN_DISPLAYSTR) << "a$1" << true << "$1" << "\"a$1\"" << 0;
  QTest::newRow("index beyond the list") << int(SYN_INTEGER) << "5" << false << "$7" << "" << int(QX_ERR_NULL_IN_EXPR);
}

void TestSnmpRequestRules::expandExpression()
{
  QFETCH(int, syntax);
  QFETCH(QString, value);
  QFETCH(bool, quote);
  QFETCH(QString, text);
  QFETCH(int, error);

  QxSNMPRequest request;
  // SVT_SV with no keys, so both variables are plain values.
  makeList(request, {SYN_INTEGER, syntax}, 0, SVT_SV);
  request.Vars.Item(0).Value = QStringLiteral("7");
  request.Vars.Item(1).Value = value;
  QString expanded;
  QCOMPARE(RaisedCode([&] { expanded = request.ExpandExpression(text, QStringLiteral("$"), quote); }), error);
  if (!error)
    QTEST(expanded, "expanded");
}

// Variable 0 holds 21 and variable 1, of the row's syntax, gets its ReadExpression's result:
// 21*2+0.9 is 42.9 kept as 42, and 0-21/4 is -5.25 kept as -5, not -6. As a double 21/4 stays
// 5.25, 21-21 is 0 and reads as false, and 2100 hundredths shows as 0:00:21.00.
void TestSnmpRequestRules::derivedValues_data()
{
  QTest::addColumn<int>("syntax");
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("error");

  QTest::newRow("integer truncated") << int(SYN_INTEGER) << "$0*2+0.9" << "42" << 0;
  QTest::newRow("negative truncated toward zero") << int(SYN_INTEGER) << "0-$0/4" << "-5" << 0;
  QTest::newRow("unsigned") << int(SYN_UINTEGER) << "$0" << "21" << 0;
  QTest::newRow("double") << int(SYN_DOUBLE) << "$0/4" << "5.25" << 0;
  QTest::newRow("boolean") << int(SYN_BOOLEAN) << "$0-21" << "false" << 0;
  QTest::newRow("timeticks") << int(SYN_TIMETICKS) << "$0*100" << "0:00:21.00" << 0;
  QTest::newRow("text cannot be derived") << int(SYN_DISPLAYSTR) << "$0" << "" << int(QX_ERR_SYNTAX_IN_EXPR);
  QTest::newRow("no expression") << int(SYN_INTEGER) << "" << "untouched" << 0;
}

void TestSnmpRequestRules::derivedValues()
{
  QFETCH(int, syntax);
  QFETCH(QString, expression);
  QFETCH(int, error);

  QxSNMPRequest request;
  makeList(request, {SYN_INTEGER, syntax}, 0, SVT_SV);
  request.Vars.Item(0).Value = QStringLiteral("21");
  request.Vars.Item(1).Value = QStringLiteral("untouched");
  if (!expression.isEmpty())
    request.Vars.Item(1).ReadExpression = expression;
  // The write expression is set in every row, yet the "no expression" row keeps "untouched", so
  // ComputeDerived with true applies only ReadExpression.
  request.Vars.Item(1).WriteExpression = QStringLiteral("1");
  QCOMPARE(RaisedCode([&] { request.ComputeDerived(1, true); }), error);
  if (!error)
    QTEST(request.Vars.Item(1).Value, "value");
}

// An empty condition holds; "=" compares a value, text in double quotes, and "&" and "|" combine:
// "wlan" does not equal "lan", so the "&" form fails on its first part and the "|" form passes on
// $0=3.
void TestSnmpRequestRules::condition()
{
  QxSNMPRequest request;
  makeList(request, {SYN_INTEGER, SYN_DISPLAYSTR}, 0, SVT_SV);
  request.Vars.Item(0).Value = QStringLiteral("3");
  request.Vars.Item(1).Value = QStringLiteral("wlan");
  QVERIFY(request.EvaluateCondition(QString()));
  QVERIFY(request.EvaluateCondition(QStringLiteral("$1=\"wlan\"")));
  QVERIFY(!request.EvaluateCondition(QStringLiteral("$1=\"lan\"&$0=3")));
  QVERIFY(request.EvaluateCondition(QStringLiteral("$1=\"lan\"|$0=3")));
}

// Each expected row is the three values after one GET-NEXT round, not one table row: column 2's
// only object 2.2 arrives in the first round, and a column past its end shows (NOTDONE).
void TestSnmpRequestRules::sparseWalk_data()
{
  QTest::addColumn<HeldObjects>("objects");
  QTest::addColumn<QStringList>("rows");

  // Rows 1..3; column 2 has row 2 only, column 3 rows 1 and 3.
  const HeldObjects sparse{
      {"1.1", 1}, {"1.2", 2}, {"1.3", 3}, {"2.2", 22}, {"3.1", 31}, {"3.3", 33}};
  QTest::newRow("sparse columns")
      << sparse << QStringList{"1,22,31", "2,(NOTDONE),33", "3,(NOTDONE),(NOTDONE)"};
  // The key column ends first: it must not start the table again, which
  // read the same rows for ever.
  QTest::newRow("key column ends first")
      << HeldObjects{{"1.1", 1}, {"2.1", 21}, {"2.2", 22}, {"3.1", 31}, {"3.2", 32}, {"3.3", 33}}
      << QStringList{"1,21,31", "2,22,32", "3,(NOTDONE),33"};
}

// Columns whose rows differ: the walk reads each row once and ends.
void TestSnmpRequestRules::sparseWalk()
{
  QFETCH(HeldObjects, objects);
  HeldTableWalk request;
  // Three integer columns, the first the only key.
  makeList(request, {SYN_INTEGER, SYN_INTEGER, SYN_INTEGER}, 1);
  request.Vars.Item(0).Access = ACC_READONLY;  // a key the agent serves
  request.objects = objects;
  // The limit of 20 is far above the three expected rows, so a walk that restarted the table fails
  // on its row count instead of hanging.
  QTEST(request.walk(20), "rows");
}

QTEST_GUILESS_MAIN(TestSnmpRequestRules)
#include "tst_snmprequestrules.moc"
