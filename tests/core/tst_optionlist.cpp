// Option lists of the three kinds, keyword lists and number lists.
#include "numlist.h"
#include "optionlist.h"
#include "syntax.h"

#include <QTest>

namespace {
// A list with integer values whose texts match without regard to case, as the conversion and
// comparison rows show.
const QxOptionList onOff{{0, "Disable"}, {1, "Enable"}};
// The second argument true makes this list compare texts with case, so "on" finds no option while
// "ON" does.
const QxOptionList caseSensitive({{0, "Off"}, {1, "ON"}}, true);
// Values are texts here, not integers, so "g" converts to "Band G" and back.
const QxOptionList textValues(QxOptionList::TextValues, {{"a", "Band A"}, {"g", "Band G"}});
// A value that starts with a prefix has that part replaced by the text and keeps the rest, so
// 1.3.6.1.4.1 becomes T.4.1.
const QxOptionList prefixes(QxOptionList::PrefixValues, {{"1.3.6.1", "T"}, {"1.3.6.2", "U"}});

// Maps a data row's list name to one of the four lists; any name not matched earlier gives the
// prefix list.
const QxOptionList* listNamed(const QString& name)
{
  if (name == "onOff")
    return &onOff;
  if (name == "caseSensitive")
    return &caseSensitive;
  if (name == "textValues")
    return &textValues;
  return &prefixes;
}
}  // namespace

class TestOptionList : public QObject {
  Q_OBJECT

private slots:
  // Each row converts a value to text and that text back to a value. Values with no option,
  // including (NULL), pass through unchanged both ways.
  void conversions_data()
  {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("valueFromText");  // TextToValue(text)
    QTest::newRow("int value to text") << "onOff" << "1" << "Enable" << "1";
    QTest::newRow("text matched without case") << "onOff" << "0" << "Disable" << "0";
    QTest::newRow("unknown value passes") << "onOff" << "7" << "7" << "7";
    QTest::newRow("null passes") << "onOff" << "(NULL)" << "(NULL)" << "(NULL)";
    QTest::newRow("text values") << "textValues" << "g" << "Band G" << "g";
    QTest::newRow("prefix keeps the rest") << "prefixes" << "1.3.6.1.4.1" << "T.4.1" << "1.3.6.1.4.1";
    // 1.3.6 is shorter than every prefix, so it matches none and is returned unchanged.
    QTest::newRow("prefix longer than value") << "prefixes" << "1.3.6" << "1.3.6" << "1.3.6";
  }
  void conversions()
  {
    QFETCH(QString, list);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, valueFromText);
    const QxOptionList* l = listNamed(list);
    QCOMPARE(l->ValueToText(value), text);
    QCOMPARE(l->TextToValue(text), valueFromText);
  }

  // IndexOfText gives the option's index or -1. In the prefix list, U.7 matches the second option
  // because it starts with that option's text U.
  void textComparison_data()
  {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("case-insensitive list") << "onOff" << "enable" << 1;
    QTest::newRow("case-sensitive list refuses other case") << "caseSensitive" << "on" << -1;
    QTest::newRow("case-sensitive list exact") << "caseSensitive" << "ON" << 1;
    QTest::newRow("no option text") << "onOff" << "Maybe" << -1;
    QTest::newRow("prefix text") << "prefixes" << "U.7" << 1;
    QTest::newRow("prefix text too short") << "prefixes" << "" << -1;
  }
  void textComparison()
  {
    QFETCH(QString, list);
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(listNamed(list)->IndexOfText(text), index);
  }

  // Only a whole decimal integer is looked up: (NULL), one and 1x all give -1 rather than a
  // partial match.
  void indexOfValueNeedsADecimalInteger_data()
  {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("index");
    QTest::newRow("null") << "(NULL)" << -1;
    QTest::newRow("not a number") << "one" << -1;
    QTest::newRow("number with garbage") << "1x" << -1;
    QTest::newRow("number") << "1" << 1;
    QTest::newRow("absent number") << "2" << -1;
  }
  void indexOfValueNeedsADecimalInteger()
  {
    QFETCH(QString, value);
    QFETCH(int, index);
    QCOMPARE(onOff.IndexOfValue(value), index);
  }

  void lowerCaseTextGivesValue()
  {
    QCOMPARE(onOff.TextToValue("enable"), QStringLiteral("1"));
  }

  // The built-in keyword lists go through the same conversions as option lists. Pinning the syntax
  // list at 25 entries makes an added or dropped keyword fail this test.
  void keywordLists()
  {
    QCOMPARE(SyntaxKeywords().TextToValue("DisplayStr"), QStringLiteral("76"));
    QCOMPARE(SyntaxKeywords().ValueToText("73"), QStringLiteral("macaddress"));
    QCOMPARE(SyntaxKeywords().Count(), 25);
    QCOMPARE(AccessKeywords().TextToValue("invalid"), QStringLiteral("32"));
    QCOMPARE(ItemTypeKeywords().ValueToText("3"), QStringLiteral("MVT_UMV"));
  }

  // Parse splits on the chosen delimiter and keeps each piece's whole-number part. A trailing
  // delimiter adds a 0, 7.9 gives 7, and the empty text gives an empty list.
  void numListParse_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<QList<uint>>("numbers");
    QTest::newRow("selection") << "0,2,5" << QChar(',') << QList<uint>{0, 2, 5};
    QTest::newRow("empty") << "" << QChar(',') << QList<uint>{};
    QTest::newRow("trailing delimiter") << "3," << QChar(',') << QList<uint>{3, 0};
    QTest::newRow("fraction digits ignored") << "7.9,1" << QChar(',') << QList<uint>{7, 1};
    QTest::newRow("dotted") << "10.0.0.1" << QChar('.') << QList<uint>{10, 0, 0, 1};
  }
  void numListParse()
  {
    QFETCH(QString, text);
    QFETCH(QChar, delimiter);
    QFETCH(QList<uint>, numbers);
    QxUNumList list;
    list.Delimiter = delimiter;
    list.Parse(text);
    QCOMPARE(list.Count(), numbers.size());
    for (int i = 0; i < numbers.size(); ++i)
      QCOMPARE(list[i], numbers[i]);
  }

  void numListSearchAndRange()
  {
    QxUNumList list;
    list.Delimiter = QChar(',');
    list.Parse("0,2,5");
    QCOMPARE(list.IndexOf(2), 1);
    QCOMPARE(list.IndexOf(3), -1);
    // Parsing again replaces the earlier contents; the 0 from 0,2,5 is gone, since 1..4095 passes
    // below.
    list.Parse("1,2,4095");
    // Both range ends are inclusive, so 4095 fails 1..4094 but passes 1..4095.
    QVERIFY(!list.AllInRange(1, 4094));
    QVERIFY(list.AllInRange(1, 4095));
    list.Parse("");
    // An empty list has no number outside the range, so it passes.
    QVERIFY(list.AllInRange(1, 4094));
  }
};

QTEST_GUILESS_MAIN(TestOptionList)
#include "tst_optionlist.moc"
