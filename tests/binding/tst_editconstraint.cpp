// Edit formats and the constraints they put on real line edits: typing
// filters, advance, exit checks with their messages, restore of the accepted
// text, and the chained page handlers.
#include "editconstraint.h"
#include "errors.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <cfloat>
#include <memory>

namespace {

// A window with three edits in tab order; `first` is constrained by the
// format given, and a scripted prompter answers for the person.
struct Window {
  // Declared first, so the prompter outlives the window and the constraint, and it answers every
  // message and beep raised during the test.
  QxScriptedPrompter prompter;
  QWidget window;
  QLineEdit* first = new QLineEdit(&window);
  QLineEdit* second = new QLineEdit(&window);
  QLineEdit* third = new QLineEdit(&window);
  // The true keeps the accepted text on every accepted exit; notKeptWithoutKeepAccepted shows that
  // false leaves it empty.
  QxEditConstraint constraint{&window, true};

  explicit Window(const QString& format = {})
  {
    // An empty format adds no constraint, so a test can add its own with other arguments.
    if (!format.isEmpty())
      constraint.Add(format, first);
    first->setObjectName("first");
    second->setObjectName("second");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(third);
    window.show();
    // Focus and key events need an active window; ready() waits for it.
    QApplication::setActiveWindow(&window);
  }
  bool ready() { return QTest::qWaitForWindowActive(&window); }
  void typeInFirst(const QString& keys)
  {
    first->setFocus(Qt::TabFocusReason);
    // QTest's key clicks know ASCII only; other characters arrive as text.
    for (const QChar key : keys) {
      if (key.unicode() < 0x80)
        QTest::keyClick(first, key.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, first, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
  }
  // Moving the focus with a tab reason is what runs the exit check on the first edit.
  void leaveFirst() { second->setFocus(Qt::TabFocusReason); }
};

// The caption that every exit message is expected to carry.
QString programName()
{
  return ProgramFileName();
}

}  // namespace

class TestEditConstraint : public QObject {
  Q_OBJECT

private slots:
  // Runs before each test, so every test sees the same application name.
  void init() { QApplication::setApplicationName("tst_editconstraint"); }

  void parsesFormats_data()
  {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("advance");
    QTest::addColumn<int>("width");
    // Without options "%s" has no length and no flags, and its bounds are the smallest positive
    // and the largest double.
    QTest::newRow("text") << "%s" << "s" << DBL_MIN << DBL_MAX << 0 << 0 << "" << 0;
    QTest::newRow("signed defaults") << "%i" << "i" << -2147483648.0 << 2147483647.0 << 0 << 0 << "" << 0;
    QTest::newRow("unsigned defaults") << "%u" << "u" << 0.0 << 4294967295.0 << 0 << 0 << "" << 0;
    // "n" sets the minimum and "x" the maximum.
    QTest::newRow("range") << "%u{n1x65535}" << "u" << 1.0 << 65535.0 << 0 << 0 << "" << 0;
    QTest::newRow("exact hex") << "%h{l12f}" << "h" << DBL_MIN << DBL_MAX << 12 << int(EF_EXACT) << "" << 0;
    // Worked example: "l8" sets length 8, "a", "f" and "n" set the auto-advance, exact and
    // required flags, and "w120" sets width 120.
    QTest::newRow("all flags and width") << "%s{l8afnw120}" << "s" << DBL_MIN << DBL_MAX << 8
                                         << int(EF_AUTOADVANCE | EF_EXACT | EF_REQUIRED) << "" << 120;
    // "e" takes the next character as the advance character.
    QTest::newRow("advance char") << "%u{e.}" << "u" << 0.0 << 4294967295.0 << 0 << 0 << "." << 0;
    QTest::newRow("negative decimal bounds") << "%f{n-1.5x2.25}" << "f" << -1.5 << 2.25 << 0 << 0 << "" << 0;
    // An "n" right after a length is the required flag unless a number follows.
    QTest::newRow("length then minimum") << "%u{l5n3}" << "u" << 3.0 << 4294967295.0 << 5 << 0 << "" << 0;
  }
  void parsesFormats()
  {
    QFETCH(QString, format);
    const QxEditFormat f = ParseEditFormat(format);
    QTEST(QString(f.Conversion), "conversion");
    QTEST(f.Minimum, "minimum");
    QTEST(f.Maximum, "maximum");
    QTEST(f.Length, "length");
    QTEST(int(f.Flags), "flags");
    // A null advance character is compared as an empty string.
    QTEST(f.AdvanceChar.isNull() ? QString() : QString(f.AdvanceChar), "advance");
    QTEST(f.Width, "width");
  }

  void refusesBadFormats_data()
  {
    QTest::addColumn<QString>("format");
    QTest::newRow("unknown conversion") << "%x";
    QTest::newRow("unknown option") << "%u{q}";
    QTest::newRow("too short") << "%";
    QTest::newRow("no percent") << "u{n1}";
    // "%n" needs a delimiter character after it, as in "%n." and "%n,".
    QTest::newRow("n without delimiter") << "%n";
    QTest::newRow("text after conversion") << "%uabc";
    QTest::newRow("unclosed options") << "%u{n1";
    QTest::newRow("length without digits") << "%s{l}";
    QTest::newRow("minimum without number") << "%u{nx5}";
    QTest::newRow("advance without char") << "%u{e}";
  }
  void refusesBadFormats()
  {
    QFETCH(QString, format);
    try {
      ParseEditFormat(format);
      // Reaching this line means the format was accepted, which fails the test.
      QFAIL("the format was accepted");
    } catch (const QxException& e) {
      QCOMPARE(e.code(), int(QC_BAD_FORMAT));
      // A refused format carries both the QC_BAD_FORMAT code and its common text.
      QCOMPARE(e.message(), CommonText(QC_BAD_FORMAT));
    }
  }

  void addFormatGivesOnePiecePerEdit()
  {
    Window w;
    // Each conversion in the format becomes one piece, given to the edits in order.
    w.constraint.AddFormat("%u{n1x9}%h{l4}", {w.first, w.second});
    QCOMPARE(w.constraint.Find(w.first)->Format.Conversion, QChar('u'));
    QCOMPARE(w.constraint.Find(w.second)->Format.Conversion, QChar('h'));
    QCOMPARE(w.constraint.Find(w.second)->Format.Length, 4);
    // A bad piece refuses the rest but keeps the edits before it.
    QxEditConstraint other(&w.window, true);
    // "%s" is added for the first edit before "%q" is refused, so the third edit gets nothing.
    QVERIFY_THROWS_EXCEPTION(QxException, other.AddFormat("%s%q", {w.first, w.third}));
    QVERIFY(other.Find(w.first));
    QVERIFY(!other.Find(w.third));
  }

  void typingFilters_data()
  {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    // Each refused character gives one beep and is left out of the text.
    QTest::addColumn<int>("beeps");
    QTest::newRow("unsigned drops a letter") << "%u{n1x65535}" << "12a" << "12" << 1;
    QTest::newRow("signed minus first only") << "%i" << "-1-2" << "-12" << 1;
    QTest::newRow("decimal one point") << "%f" << "-1.5.2" << "-1.52" << 1;
    // Worked example: "g" and "Z" are no hex digits, so two beeps and the text "0aF9".
    QTest::newRow("hex digits") << "%h" << "0aFgZ9" << "0aF9" << 2;
    // A delimiter is refused at the start and directly after another delimiter.
    QTest::newRow("numbers delimiter not first") << "%n." << ".1..2" << "1.2" << 2;
    QTest::newRow("text takes any byte character") << "%s" << QString::fromLatin1("a b-?\xe9") << QString::fromLatin1("a b-?\xe9") << 0;
    // The device stores one byte a character.
    QTest::newRow("text drops a character without a byte") << "%s" << QStringLiteral("ab\u20acc") << "abc" << 1;
  }
  void typingFilters()
  {
    QFETCH(QString, format);
    QFETCH(QString, keys);
    Window w(format);
    QVERIFY(w.ready());
    w.typeInFirst(keys);
    QTEST(w.first->text(), "text");
    // Every beep is expected at 1000 Hz for 200 ms.
    QTEST(int(w.prompter.beeps.size()), "beeps");
    for (const auto& beep : w.prompter.beeps) {
      QCOMPARE(beep.frequencyHz, 1000);
      QCOMPARE(beep.durationMs, 200);
    }
    // A refused character never moves the focus.
    QVERIFY(w.first->hasFocus());
  }

  void fillByProgramIsFiltered()
  {
    Window w;
    int pageHandlerRuns = 0;
    w.constraint.Add("%u", w.first);
    // The comma expression counts the call and returns true.
    w.constraint.SetChangeHandler(w.first, [&](QLineEdit*) { return ++pageHandlerRuns, true; });
    w.first->setText("4x2");
    QCOMPARE(w.first->text(), "42");
    // Text set by the program is filtered and beeps just as typing does.
    QCOMPARE(w.prompter.beeps.size(), 1);
    // The markers of absent values and ended columns pass unfiltered.
    w.first->setText("(NULL)");
    QCOMPARE(w.first->text(), "(NULL)");
    // The page's change handler follows the person's typing only.
    QCOMPARE(pageHandlerRuns, 0);
  }

  void advanceCharMovesOn()
  {
    Window w("%u{e.}");
    QVERIFY(w.ready());
    w.typeInFirst("12.");
    // The advance character is not inserted; it only moves the focus, without a beep.
    QCOMPARE(w.first->text(), "12");
    QVERIFY(w.second->hasFocus());
    QVERIFY(w.prompter.beeps.isEmpty());
  }

  void autoAdvanceAtLength()
  {
    Window w("%h{l4a}");
    QVERIFY(w.ready());
    w.typeInFirst("abc");
    // Three of four characters keep the focus; the fourth moves it on.
    QVERIFY(w.first->hasFocus());
    QTest::keyClicks(w.first, "d");
    QCOMPARE(w.first->text(), "abcd");
    QVERIFY(w.second->hasFocus());
    // A program filling the edit to its length does not move the focus.
    w.first->setFocus(Qt::OtherFocusReason);
    w.first->setText("1234");
    QVERIFY(w.first->hasFocus());
  }

  void changeHandlerRefusalStopsAdvance()
  {
    Window w("%u{l2a}");
    QVERIFY(w.ready());
    QStringList seen;
    w.constraint.SetChangeHandler(w.first, [&](QLineEdit* edit) {
      seen << edit->text();
      return false;
    });
    w.typeInFirst("1b2");
    // The handler sees filtered texts only; the put-back after the refused
    // letter is a change of its own.
    QCOMPARE(seen, QStringList({"1", "1", "12"}));
    QVERIFY(w.first->hasFocus());
  }

  void lengthLimitsTypingButKeepsProgramText()
  {
    Window w("%h{l12}");
    QVERIFY(w.ready());
    w.typeInFirst("0123456789ABCD");
    // Typing stops at 12 characters; "C" and "D" are dropped.
    QCOMPARE(w.first->text(), "0123456789AB");
    // A device value longer than the limit is kept whole and refused on exit.
    w.first->setText("0123456789ABC");
    QCOMPARE(w.first->text(), "0123456789ABC");
    w.first->setFocus(Qt::OtherFocusReason);
    w.leaveFirst();
    // The text is kept whole but refused on exit, with [MAXLEN] replaced by 12.
    QCOMPARE(w.prompter.texts(), QStringList{CommonText(QC_HEX_MAXLEN).replace("[MAXLEN]", "12")});
  }

  void exitChecks_data()
  {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // A refused row expects the message with its placeholders filled in.
    QTest::addColumn<QString>("message");  // empty: accepted
    const QString range = CommonText(QC_RANGE);
    QTest::newRow("below range") << "%u{n1x65535}" << "0" << QString(range).replace("[MIN]", "1").replace("[MAX]", "65535");
    QTest::newRow("in range") << "%u{n1x65535}" << "65535" << "";
    QTest::newRow("above signed range") << "%i{n-5x5}" << "6" << QString(range).replace("[MIN]", "-5").replace("[MAX]", "5");
    // The default lower bound of "f" is the smallest positive double.
    QTest::newRow("decimal zero") << "%f" << "0" << QString(range).replace("[MIN]", "2.2250738585072e-308").replace("[MAX]", "1.79769313486232e+308");
    // Zero and negatives both lie below the smallest positive double, so they are refused.
    QTest::newRow("decimal negative") << "%f" << "-3" << QString(range).replace("[MIN]", "2.2250738585072e-308").replace("[MAX]", "1.79769313486232e+308");
    QTest::newRow("exact hex short") << "%h{l12f}" << "0123456789A" << CommonText(QC_HEX_LEN).replace("[LEN]", "12");
    // Without "f", a hex text shorter than the length is accepted.
    QTest::newRow("hex shorter than maximum") << "%h{l12}" << "0123456789A" << "";
    QTest::newRow("text too long") << "%s{l3}" << "abcd" << CommonText(QC_MAXLEN).replace("[MAXLEN]", "3");
    QTest::newRow("exact text") << "%s{l3f}" << "ab" << CommonText(QC_LEN).replace("[LEN]", "3");
    QTest::newRow("empty text") << "%s" << "" << "";
    QTest::newRow("empty refused when required") << "%s{l5n}" << "" << CommonText(QC_EMPTY);
    // An empty number skips the range check even when the minimum is 1.
    QTest::newRow("empty number accepted") << "%u{n1x9}" << "" << "";
    // For "%n." the length counts the numbers: five are refused against a maximum of 4.
    QTest::newRow("too many numbers") << "%n.{l4}" << "1.2.3.4.5"
                                      << CommonText(QC_NUM_MAXCOUNT).replace("[DELIMITER]", ".").replace("[MAXCOUNT]", "4");
    QTest::newRow("exact count") << "%n.{l4f}" << "1.2.3"
                                 << CommonText(QC_NUM_COUNT).replace("[DELIMITER]", ".").replace("[COUNT]", "4");
    QTest::newRow("number out of range") << "%n,{n1x4094}" << "1,4095"
                                         << CommonText(QC_NUM_RANGE).replace("[DELIMITER]", ",").replace("[MIN]", "1").replace("[MAX]", "4094");
    // Without "x" the numbers are bounded by 32 bits: a larger one is refused, not wrapped.
    QTest::newRow("number beyond 32 bits") << "%n." << "1.4294967296"
                                           << CommonText(QC_NUM_RANGE).replace("[DELIMITER]", ".").replace("[MIN]", "0").replace("[MAX]", "4294967295");
    // The largest 32-bit value is accepted, with no message.
    QTest::newRow("largest 32-bit number") << "%n." << "4294967295.0" << "";
    // The absent-value marker bypasses the range check.
    QTest::newRow("null marker left alone") << "%u{n1x9}" << "(NULL)" << "";
  }
  void exitChecks()
  {
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Window w(format);
    QVERIFY(w.ready());
    // The accepted text "7" lets a refused exit be seen putting it back.
    w.constraint.SetAcceptedText(w.first, "7");
    w.first->setText(text);
    w.first->setFocus(Qt::OtherFocusReason);
    w.leaveFirst();
    if (message.isEmpty()) {
      QVERIFY2(w.prompter.shown.isEmpty(), qPrintable(w.prompter.texts().join('|')));
      QCOMPARE(w.first->text(), text);
      QVERIFY(w.second->hasFocus());
      return;
    }
    QCOMPARE(w.prompter.shown.size(), 1);
    QCOMPARE(w.prompter.shown[0].text, message);
    QCOMPARE(w.prompter.shown[0].caption, programName());
    QCOMPARE(w.prompter.shown[0].buttons, QxPrompter::Buttons::Ok);
    QCOMPARE(w.prompter.shown[0].parent.data(), &w.window);
    // A refused exit shows one OK message over the window, restores "7" and keeps the focus in the
    // edit.
    QCOMPARE(w.first->text(), "7");
    QVERIFY(w.first->hasFocus());
  }

  void acceptedTextFollowsAcceptedExits()
  {
    Window w("%u{n1x65535}");
    QVERIFY(w.ready());
    w.typeInFirst("12a");
    w.leaveFirst();
    // The filtered text "12" becomes the accepted text when the edit is left.
    QCOMPARE(w.constraint.Find(w.first)->AcceptedText, "12");
    w.first->setFocus(Qt::OtherFocusReason);
    w.first->setText("0");
    w.leaveFirst();
    QCOMPARE(w.prompter.texts(), QStringList{"(QxCommon) Please enter a number between 1 and 65535!"});
    // The refused "0" gives way to the last accepted text, not to an empty field.
    QCOMPARE(w.first->text(), "12");
  }

  void exitHandlerChain()
  {
    Window w("%u");
    QVERIFY(w.ready());
    bool accept = false;
    int runs = 0;
    w.constraint.SetExitHandler(w.first, [&](QLineEdit*) { return ++runs, accept; });
    w.constraint.SetAcceptedText(w.first, "5");
    // The page refuses: the accepted text comes back, no message of ours.
    w.typeInFirst("9");
    w.leaveFirst();
    // The page handler ran once and refused, so the accepted "5" comes back without a message.
    QCOMPARE(runs, 1);
    QCOMPARE(w.first->text(), "5");
    // The page accepts: the text becomes the accepted one.
    accept = true;
    w.first->setFocus(Qt::OtherFocusReason);
    w.first->setText("8");
    w.leaveFirst();
    // The page accepted, so "8" is now the accepted text.
    QCOMPARE(w.constraint.Find(w.first)->AcceptedText, "8");
    // A refused format does not reach the page's handler; an empty text
    // is accepted without it.
    w.first->setFocus(Qt::OtherFocusReason);
    w.first->setText("99999999999");
    w.leaveFirst();
    w.first->setFocus(Qt::OtherFocusReason);
    w.first->clear();
    w.leaveFirst();
    // The 11-digit number fails the 32-bit bound before the handler, and the cleared edit is
    // accepted without it, so the count stays at 2.
    QCOMPARE(runs, 2);
    QVERIFY(w.prompter.beeps.isEmpty());
  }

  void windowDeactivationIsNoExit()
  {
    Window w("%u{n1x9}");
    QVERIFY(w.ready());
    w.first->setFocus(Qt::OtherFocusReason);
    w.first->setText("0");
    // A focus-out caused by window deactivation is no exit, so no check and no message follow.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.first, &deactivated);
    QVERIFY(w.prompter.shown.isEmpty());
  }

  void notKeptWithoutKeepAccepted()
  {
    QxScriptedPrompter prompter;
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QxEditConstraint constraint(&window, false);
    constraint.Add("%u", edit);
    edit->setText("3");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    // With the keep flag false, an accepted exit leaves AcceptedText empty.
    QCOMPARE(constraint.Find(edit)->AcceptedText, "");
  }

  void editOutlivesConstraint()
  {
    QxScriptedPrompter prompter;
    QWidget window;
    auto* edit = new QLineEdit(&window);
    {
      QxEditConstraint constraint(&window, true);
      constraint.Add("%u{l3}", edit);
    }
    edit->setText("abcd");  // no filter left behind, and no crash
    QCOMPARE(edit->text(), "abcd");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    // After the constraint is destroyed, the edit neither beeps nor shows a message on leaving.
    QVERIFY(prompter.beeps.isEmpty());
    QVERIFY(prompter.shown.isEmpty());
  }
};

QTEST_MAIN(TestEditConstraint)
#include "tst_editconstraint.moc"
