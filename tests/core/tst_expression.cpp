// Logic conditions and arithmetic expressions.
#include "errors.h"
#include "expression.h"
#include "qxdatetime.h"

#include <QTest>

// Checks the logic-condition evaluator and the arithmetic evaluator, including how each treats
// NOW.
class TestExpression : public QObject {
  Q_OBJECT

private slots:
  // Operands compare as texts, not numbers: 10<9 is true because the character 1 sorts before 9.
  void logic_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::newRow("different") << "5<>5" << false;
    QTest::newRow("quoted equal") << "\"abc\"=\"abc\"" << true;
    QTest::newRow("texts compare byte by byte") << "10<9" << true;
    QTest::newRow("greater or equal") << "b>=a" << true;
    QTest::newRow("blanks trimmed") << " 3 = 3 " << true;
    QTest::newRow("or") << "1=2|2=2" << true;
    QTest::newRow("and") << "1=1&2=3" << false;
    QTest::newRow("not") << "!1=2" << true;
    QTest::newRow("parentheses") << "(1=2|2=2)&3=3" << true;
    QTest::newRow("nested parentheses") << "!((1=1))" << false;
    QTest::newRow("true any case") << "TRUE" << true;
    QTest::newRow("false") << "false" << false;
    // Operators and parentheses inside double quotes belong to the quoted text and do not split
    // the expression.
    QTest::newRow("operator in first quotes") << "\"a|b\"=\"a|b\"" << true;
    // Every quoted text protects its operators, not only the first.
    QTest::newRow("operator in second quotes") << "\"x\"=\"x\"&\"a|b\"=\"a|b\"" << true;
    QTest::newRow("parenthesis in quotes") << "\"(\"=\"(\"" << true;
    QTest::newRow("empty quoted texts") << "\"\"=\"\"" << true;
  }
  void logic()
  {
    QFETCH(QString, text);
    QFETCH(bool, result);
    QCOMPARE(EvaluateLogic(text), result);
  }

  // An operand that is neither a comparison nor TRUE/FALSE raises code -1 with the common
  // bad-operand text. This holds for the empty text and for a bad operand on one side of |.
  void badLogicOperandRaises_data()
  {
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << "maybe";
    QTest::newRow("empty") << "";
    QTest::newRow("or with bad side") << "1=2|yes";
  }
  void badLogicOperandRaises()
  {
    QFETCH(QString, text);
    try {
      EvaluateLogic(text);
      // Reaching this line means no exception was raised, which fails the row.
      QFAIL("no exception");
    } catch (const QxException& e) {
      QCOMPARE(e.code(), -1);
      QCOMPARE(e.message(), QStringLiteral("(QxCommon) Bad logic operand!"));
    }
  }

  // NOW is replaced by the current serial as text and then compares like any other operand.
  void nowComparesAsSerial()
  {
    QVERIFY(EvaluateLogic("NOW>1"));  // "3..." > "1" byte by byte
    QVERIFY(!EvaluateLogic("now=1"));
  }

  // Each operand is read by its leading number, and an operand with no number counts as 0. So 3x+1
  // is 4, abc+2 is 2, and the empty text is 0.
  void arithmetic_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("result");
    // Subtraction and division run left to right: 8-2-1 is 5, not 8-(2-1).
    QTest::newRow("left to right minus") << "8-2-1" << 5.0;
    QTest::newRow("left to right divide") << "8/2/2" << 2.0;
    QTest::newRow("parentheses") << "2*(3+4)" << 14.0;
    QTest::newRow("precedence") << "2+3*4" << 14.0;
    QTest::newRow("minus of a negative group") << "10-(2-5)" << 13.0;
    QTest::newRow("unary minus") << "-3*2" << -6.0;
    QTest::newRow("decimals") << "0.5+0.25" << 0.75;
    QTest::newRow("exponent") << "1e-05*100000" << 1.0;
    QTest::newRow("leading number of an operand") << "3x+1" << 4.0;
    QTest::newRow("operand without a number") << "abc+2" << 2.0;
    QTest::newRow("blanks") << " 6 / 3 " << 2.0;
    QTest::newRow("empty") << "" << 0.0;
  }
  void arithmetic()
  {
    QFETCH(QString, text);
    QFETCH(double, result);
    QCOMPARE(EvaluateArithmetic(text), result);
  }

  void arithmeticNow()
  {
    // The serial is taken before evaluating, so the evaluated NOW must not be earlier and must be
    // less than 1.0 later.
    const double before = NowSerial();
    const double now = EvaluateArithmetic("now");
    QVERIFY(now >= before && now - before < 1.0);
    // The 0.01 margin absorbs the time that passes between the two evaluations.
    QVERIFY(qAbs(EvaluateArithmetic("NOW-1") - (now - 1)) < 0.01);
  }
};

QTEST_GUILESS_MAIN(TestExpression)
#include "tst_expression.moc"
