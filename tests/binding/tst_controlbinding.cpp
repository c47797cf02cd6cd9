// Filling and collecting real Qt controls through a binding, without a
// device: every control kind, parts and bits of a value, option lists, the
// refusals of a binding's declaration, Modified, the status line, and the
// list view's columns, rows and selection.
#include "errors.h"
#include "newreq2edit.h"
#include "optionlist.h"
#include "radiogroup.h"
#include "request2edits.h"
#include "scriptedprompter.h"
#include "statustarget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// Shared by the "switch" and "mode" variables and by the switch column of the list-view table. The
// tests rely on the texts "Disable" and "Enable" standing for the values "0" and "1".
const QxOptionList onOff{{0, "Disable"}, {1, "Enable"}};
// In this prefix list the values are object-identifier prefixes and the texts are short names. In
// prefixComboWithRestEdit, "1.3.6.1.4.1" shows as "T" in the combo and "4.1" in the rest edit.
const QxOptionList oidPrefixes(QxOptionList::PrefixValues, {{"1.3.6.1", "T"}, {"1.3.6.2", "U"}});

// Each enumerator is the row index of its variable in kTable, so the two must keep the same order.
// Count is one past the last real row, and refusedDeclarations uses it as an out-of-range index.
enum Var { Switch, Name, Parts, Plain, Address, Flags, Mode, Label, Excluded, Oid, Count };

// The empty entry at the end ends the table. Only "switch" and "mode" carry options, and
// "excluded" has ACC_INVALID access, which excludedVariableKeepsItsControls relies on.
const QxSNMPVarDef kTable[] = {
  {"1.3.6.1.4.1.99.1", "switch", SYN_INTEGER, ACC_READWRITE, &onOff},
  {"1.3.6.1.4.1.99.2", "name", SYN_DISPLAYSTR, ACC_READWRITE},
  {"1.3.6.1.4.1.99.3", "parts", SYN_OCTETSTR, ACC_READWRITE},
  {"1.3.6.1.4.1.99.4", "plain", SYN_INTEGER, ACC_READWRITE},
  {"1.3.6.1.4.1.99.5", "address", SYN_IPADDRESS, ACC_READWRITE},
  {"1.3.6.1.4.1.99.6", "flags", SYN_OCTETSTR, ACC_READWRITE},
  {"1.3.6.1.4.1.99.7", "mode", SYN_INTEGER, ACC_READWRITE, &onOff},
  {"1.3.6.1.4.1.99.8", "label", SYN_INTEGER, ACC_READONLY},
  {"1.3.6.1.4.1.99.9", "excluded", SYN_DISPLAYSTR, ACC_INVALID},
  {"1.3.6.1.4.1.99.10", "oid", SYN_OBJECTID, ACC_READWRITE},
  {},
};

// A page with one control of each kind and a binding over kTable.
struct Page {
  // Every control below is a child of window, so window deletes them. Members are destroyed in
  // reverse order, so the unique_ptr releases the binding before the window and its controls go.
  QWidget window;
  QComboBox* combo = new QComboBox(&window);
  QLineEdit* edit = new QLineEdit(&window);
  QCheckBox* box = new QCheckBox(&window);
  QxRadioGroup* radio = new QxRadioGroup(&window);
  QLabel* label = new QLabel(&window);
  std::unique_ptr<QxSNMPRequest2Edits> binding = std::make_unique<QxSNMPRequest2Edits>(&window);

  // Each Page starts from a fresh variable list built from kTable, so value(i) with a Var index
  // reaches the matching row.
  Page() { binding->Request.Vars.Assign(QxSNMPVarList(kTable, SVT_SV, 0)); }
  // Returns a reference, so a test can set a variable before FillControls and read it back after
  // CollectControls.
  QString& value(int index) { return binding->Request.Vars.Item(index).Value; }
  // Extra line edits for bindings that need several controls. They are parented to window, so the
  // caller never deletes them.
  std::vector<QLineEdit*> edits(int n)
  {
    std::vector<QLineEdit*> all;
    for (int i = 0; i < n; ++i)
      all.push_back(new QLineEdit(&window));
    return all;
  }
};

// Returns the QxException code, or 0 when the operation throws nothing. An exception of any other
// type passes through and fails the test.
int raisedCode(const std::function<void()>& operation)
{
  try {
    operation();
  } catch (const QxException& e) {
    return e.code();
  }
  return 0;
}

}  // namespace

// Every slot builds its own Page or window, so no binding or control state carries over from one
// test to the next.
class TestControlBinding : public QObject {
  Q_OBJECT

private slots:
  // Each row gives a variable value and the combo index the fill should select; -1 means no option
  // matched.
  void comboShowsOptionAndCollectsText_data()
  {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("index");
    // The text 1 matches no option text but the value 1.
    QTest::newRow("value") << "1" << 1;
    QTest::newRow("text") << "Disable" << 0;
    QTest::newRow("unknown value") << "7" << -1;
    // The absent-value marker matches no option, so the combo is left without a selection.
    QTest::newRow("no value") << "(NULL)" << -1;
  }
  void comboShowsOptionAndCollectsText()
  {
    QFETCH(QString, value);
    Page page;
    // The combo is made editable before binding, so the check below proves that binding a whole
    // value with options turns editing off. The prefix combo in prefixComboWithRestEdit keeps it.
    page.combo->setEditable(true);
    page.binding->BindControl(Switch, page.combo);
    QVERIFY(!page.combo->isEditable());
    // The two items come from onOff, the variable's own option list.
    QCOMPARE(page.combo->count(), 2);
    page.value(Switch) = value;
    page.binding->FillControls(Switch);
    QTEST(page.combo->currentIndex(), "index");
    // Index 0 is forced before collecting, so every row collects "Disable" whatever the fill
    // selected.
    page.combo->setCurrentIndex(0);
    page.binding->CollectControls(Switch);
    // The variable holds the option text; the request writes its value.
    QCOMPARE(page.value(Switch), "Disable");
    // Worked example: the collected text "Disable" maps back through onOff to the value "0".
    QCOMPARE(onOff.TextToValue(page.value(Switch)), "0");
  }

  // A "none" value of the device shows as an empty edit and an empty edit
  // goes back as that value; every other value passes unchanged both ways.
  void emptyMeansNoneValue_data()
  {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("collected");
    QTest::newRow("none shown empty, kept") << "0.0.0.0" << "" << "" << "0.0.0.0";
    QTest::newRow("address shown, emptied") << "10.0.0.1" << "10.0.0.1" << "" << "0.0.0.0";
    QTest::newRow("none shown empty, typed") << "0.0.0.0" << "" << "10.0.0.2" << "10.0.0.2";
    QTest::newRow("address shown, kept") << "10.0.0.1" << "10.0.0.1" << "10.0.0.1" << "10.0.0.1";
  }
  void emptyMeansNoneValue()
  {
    QFETCH(QString, value);
    Page page;
    // BindEdit returns the index of the new record in Bindings, which is used just below to set
    // EmptyMeans after the binding exists.
    const int record = page.binding->BindEdit(Address, "%s", {page.edit});
    page.binding->Bindings[static_cast<size_t>(record)]->EmptyMeans = "0.0.0.0";
    page.value(Address) = value;
    page.binding->FillControls(Address);
    QTEST(page.edit->text(), "shown");
    QFETCH(QString, typed);
    page.edit->setText(typed);
    page.binding->CollectControls(Address);
    QTEST(page.value(Address), "collected");
  }

  void wholeValuesPerControlKind()
  {
    Page page;
    page.binding->BindEdit(Name, "%s", {page.edit});
    page.binding->BindControl(Flags, page.label);
    page.binding->BindPart(Mode, 0, SYN_INTEGER, nullptr, page.radio);
    page.binding->BindControl(Plain, page.box);  // no options: refused on fill below
    page.value(Name) = "Office";
    // The label gets the octet-string text unchanged, with no parts or options in between.
    page.value(Flags) = "0A0B";
    page.value(Mode) = "Enable";
    page.binding->FillControls(Name);
    page.binding->FillControls(Flags);
    page.binding->FillControls(Mode);
    QCOMPARE(page.edit->text(), "Office");
    QCOMPARE(page.label->text(), "0A0B");
    QCOMPARE(page.radio->items(), QStringList({"Disable", "Enable"}));
    // Index 1 because "Enable" is the second option of onOff.
    QCOMPARE(page.radio->itemIndex(), 1);

    page.edit->setText("Lab");
    page.label->setText("FF");
    page.radio->setItemIndex(0);
    page.binding->CollectControls(Name);
    page.binding->CollectControls(Flags);
    page.binding->CollectControls(Mode);
    QCOMPARE(page.value(Name), "Lab");
    QCOMPARE(page.value(Flags), "FF");
    QCOMPARE(page.value(Mode), "Disable");
    // A value that is no option leaves the radio group without a choice.
    page.value(Mode) = "9";
    page.binding->FillControls(Mode);
    QCOMPARE(page.radio->itemIndex(), -1);
    // Items given as a property, as a promoted widget in a layout file gets them.
    page.radio->setProperty("items", QStringList{"a", "b", "c"});
    // Setting the items property replaces the list and leaves no item chosen, as the empty
    // currentText shows.
    QCOMPARE(page.radio->count(), 3);
    QCOMPARE(page.radio->currentText(), QString());
    // A check box without options needs a truth-value part.
    QCOMPARE(raisedCode([&] { page.binding->FillControls(Plain); }), int(QX_ERR_PART_SYNTAX));
    // Collecting is refused with the same code as filling, so neither direction touches the check
    // box.
    QCOMPARE(raisedCode([&] { page.binding->CollectControls(Plain); }), int(QX_ERR_PART_SYNTAX));
  }

  // Both the option text "Enable" and its value "1" check the box. "Disable" and a value that is
  // no option leave it unchecked.
  void checkBoxWithOptions_data()
  {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checked");
    QTest::newRow("enable text") << "Enable" << true;
    QTest::newRow("enable value") << "1" << true;
    QTest::newRow("disable") << "Disable" << false;
    QTest::newRow("unknown") << "9" << false;
  }
  void checkBoxWithOptions()
  {
    QFETCH(QString, value);
    QFETCH(bool, checked);
    Page page;
    page.binding->BindControl(Switch, page.box);
    page.value(Switch) = value;
    page.binding->FillControls(Switch);
    QCOMPARE(page.box->isChecked(), checked);
    // The box is flipped before collecting, so each row collects the opposite option text.
    page.box->setChecked(!checked);
    page.binding->CollectControls(Switch);
    QCOMPARE(page.value(Switch), checked ? "Disable" : "Enable");
  }

  // Two 16-bit parts sit at byte offsets 0 and 2 of a hex octet string. Collecting rewrites only
  // the bytes they cover, grows a value that is too short, and leaves extra bytes in place.
  void partsRewriteInPlace_data()
  {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("four bytes") << "AABBCCDD" << "00030004";
    QTest::newRow("three bytes grow") << "AABBCC" << "00030004";
    QTest::newRow("longer value keeps its tail") << "AABBCCDDEE" << "00030004EE";
    QTest::newRow("empty value") << "" << "00030004";
  }
  void partsRewriteInPlace()
  {
    QFETCH(QString, before);
    Page page;
    const auto edits = page.edits(2);
    page.binding->BindPart(Parts, 0, SYN_UINT16, nullptr, edits[0]);
    // The offset counts bytes: with "00010102" the part at offset 2 reads bytes 01 02, not a third
    // 16-bit part.
    page.binding->BindPart(Parts, 2, SYN_UINT16, nullptr, edits[1]);
    page.value(Parts) = "00010102";
    page.binding->FillControls(Parts);
    QCOMPARE(edits[0]->text(), "1");
    // Worked example: bytes 00 01 give 1 and bytes 01 02 give 0x0102 = 258.
    QCOMPARE(edits[1]->text(), "258");
    page.value(Parts) = before;
    edits[0]->setText("3");
    edits[1]->setText("4");
    page.binding->CollectControls(Parts);
    // Worked example: 3 and 4 are written as 0003 and 0004 over the first four bytes. A fifth
    // byte, such as EE, stays.
    QTEST(page.value(Parts), "after");
    // A part beyond the value is refused when shown.
    page.value(Parts) = "AABBCC";
    // "AABBCC" has three bytes, so the part at offset 2 would need a missing fourth byte. Filling
    // refuses it, although collecting the same short value grows it.
    QCOMPARE(raisedCode([&] { page.binding->FillControls(Parts); }), int(QX_ERR_PART_INDEX));
  }

  void bitsOfAValue()
  {
    Page page;
    std::vector<QCheckBox*> boxes{new QCheckBox(&page.window), new QCheckBox(&page.window),
                                  new QCheckBox(&page.window)};
    // Bits count from the most significant bit of the first byte: bit 0 is mask 0x80 of byte 0,
    // bit 1 is mask 0x40, and bit 9 is mask 0x40 of byte 1.
    page.binding->BindBits(Flags, boxes, {0, 1, 9});
    page.value(Flags) = "A040";  // bits 0 and 2 of byte 0; bit 9 is mask 0x40 of byte 1
    page.binding->FillControls(Flags);
    QCOMPARE(boxes[0]->isChecked(), true);
    QCOMPARE(boxes[1]->isChecked(), false);
    QCOMPARE(boxes[2]->isChecked(), true);
    boxes[0]->setChecked(false);
    boxes[1]->setChecked(true);
    // Worked example: box 1 (bit 1) gives byte 0 = 0x40 and box 2 (bit 9) gives byte 1 = 0x40, so
    // the result is "4040".
    page.binding->CollectControls(Flags);
    // The bytes the boxes cover are rebuilt from the boxes alone: bit 2 of
    // byte 0, which no box shows, is written as 0.
    QCOMPARE(page.value(Flags), "4040");
    page.value(Flags) = "A0";
    // With only one byte, bit 9 falls outside the value, so filling is refused.
    QCOMPARE(raisedCode([&] { page.binding->FillControls(Flags); }), int(QX_ERR_PART_INDEX));
  }

  void valueOverSeveralEdits()
  {
    Page page;
    const auto edits = page.edits(4);
    // Four "%u" pieces, each bounded to 0..255, split the dotted address over the four edits in
    // order.
    page.binding->BindEdit(Address, "%u{n0x255}%u{n0x255}%u{n0x255}%u{n0x255}", edits);
    page.value(Address) = "192.168.0.10";
    page.binding->FillControls(Address);
    QCOMPARE(edits[3]->text(), "10");
    edits[2]->setText("7");
    page.binding->CollectControls(Address);
    // Only the third edit changed, so only the third number of the address changes.
    QCOMPARE(page.value(Address), "192.168.7.10");
  }

  void prefixComboWithRestEdit()
  {
    Page page;
    auto* rest = new QLineEdit(&page.window);
    page.combo->setEditable(true);
    // The prefix combo needs the rest edit as its second control. Without it the declaration is
    // refused, as refusedDeclarations shows.
    page.binding->BindPart(Oid, 0, SYN_OBJECTID, &oidPrefixes, page.combo, rest);
    QVERIFY(page.combo->isEditable());
    page.value(Oid) = "1.3.6.1.4.1";
    page.binding->FillControls(Oid);
    QCOMPARE(page.combo->currentText(), "T");
    QCOMPARE(rest->text(), "4.1");
    page.combo->setCurrentIndex(1);
    rest->setText("9");
    page.binding->CollectControls(Oid);
    QCOMPARE(page.value(Oid), "1.3.6.2.9");
  }

  void refusedDeclarations()
  {
    Page page;
    // A combo or radio group over a variable without options is refused when bound. A check box
    // over the same variable is refused only when filled, as wholeValuesPerControlKind shows.
    QCOMPARE(raisedCode([&] { page.binding->BindControl(Plain, page.combo); }), int(QX_ERR_NO_OPTIONS));
    QCOMPARE(raisedCode([&] { page.binding->BindControl(Plain, page.radio); }), int(QX_ERR_NO_OPTIONS));
    // A part has no options of its own unless given.
    QCOMPARE(raisedCode([&] { page.binding->BindPart(Switch, 0, SYN_UINT8, nullptr, page.combo); }),
             int(QX_ERR_NO_OPTIONS));
    // A prefix list with one control and no rest edit is refused as a wrong control count.
    QCOMPARE(raisedCode([&] { page.binding->BindPart(Oid, 0, SYN_OBJECTID, &oidPrefixes, page.combo); }),
             int(QX_ERR_CONTROL_COUNT));
    // The edit format is checked when bound, with the same code that ParseEditFormat uses in the
    // edit-constraint tests.
    QCOMPARE(raisedCode([&] { page.binding->BindEdit(Name, "%x", {page.edit}); }), int(QC_BAD_FORMAT));
    // The index one past the table raises this bare code, which has no named constant here.
    QCOMPARE(raisedCode([&] { page.binding->BindControl(Count, page.label); }), -12);
    // A plain QWidget is accepted when bound but refused as a wrong control type when filled.
    page.binding->BindControl(Name, new QWidget(&page.window));
    QCOMPARE(raisedCode([&] { page.binding->FillControls(Name); }), int(QX_ERR_CONTROL_TYPE));
  }

  void excludedVariableKeepsItsControls()
  {
    Page page;
    page.binding->BindEdit(Excluded, "%s", {page.edit});
    page.edit->setText("typed");
    page.value(Excluded) = "device";
    // Passing -1 fills every bound variable, as the tests that fill several variables at once
    // show. The excluded variable is skipped in both directions.
    page.binding->FillControls(-1);
    QCOMPARE(page.edit->text(), "typed");
    page.binding->CollectControls(-1);
    QCOMPARE(page.value(Excluded), "device");
  }

  void fillSetsTheAcceptedText()
  {
    QxScriptedPrompter prompter;
    Page page;
    // The range 1..65535 makes the "0" typed below a refused entry.
    page.binding->BindEdit(Plain, "%u{n1x65535}", {page.edit});
    page.value(Plain) = "161";
    page.binding->FillControls(Plain);
    page.edit->setText("0");
    // The focus-out is sent directly, so the exit check runs without showing the window.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(page.edit, &out);
    QCOMPARE(prompter.shown.size(), 1);
    // The refused entry gives way to the device's value, not to an empty field.
    QCOMPARE(page.edit->text(), "161");
  }

  void modifiedFollowsThePersonOnly()
  {
    Page page;
    // Key and mouse clicks need a visible, exposed window.
    page.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    page.binding->BindControl(Switch, page.combo);
    // The combo and the check box are both bound to the same variable.
    page.binding->BindControl(Switch, page.box);
    page.binding->BindPart(Mode, 0, SYN_INTEGER, nullptr, page.radio);
    int pageHandlerRuns = 0;
    // Counts the page's own handler on activated. Filling must not trigger it; the person's key
    // press must.
    connect(page.combo, &QComboBox::activated, this, [&] { ++pageHandlerRuns; });
    page.value(Switch) = "Enable";
    page.value(Mode) = "Enable";
    page.binding->FillControls(-1);
    QVERIFY(!page.binding->Modified);
    QCOMPARE(pageHandlerRuns, 0);

    page.combo->setFocus();
    // Worked example: the fill selected "Enable" (index 1), so Key_Up moves to index 0.
    QTest::keyClick(page.combo, Qt::Key_Up);
    QCOMPARE(page.combo->currentIndex(), 0);
    QVERIFY(page.binding->Modified);
    QCOMPARE(pageHandlerRuns, 1);

    // Modified is cleared before each interaction, so each check measures that click alone.
    page.binding->Modified = false;
    QTest::mouseClick(page.box, Qt::LeftButton);
    QVERIFY(page.binding->Modified);

    page.binding->Modified = false;
    // value(0) gives a null pointer when the group has no buttons, which the next check catches.
    auto* first = page.radio->findChildren<QAbstractButton*>().value(0);
    QVERIFY(first);
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(page.radio->itemIndex(), 0);
    QVERIFY(page.binding->Modified);

    // Typing into a bound edit is the person's change; a text set by code is not.
    page.binding->BindEdit(Plain, "%u", {page.edit});
    page.binding->Modified = false;
    QSignalSpy edited(page.binding.get(), &QxSNMPRequest2Edits::edited);
    page.value(Plain) = "7";
    page.binding->FillControls(-1);
    QCOMPARE(page.edit->text(), "7");
    QVERIFY(!page.binding->Modified);
    QCOMPARE(edited.count(), 0);
    // The key is appended to the filled "7", and only this typing raises Modified and emits edited
    // once.
    QTest::keyClicks(page.edit, "8");
    QCOMPARE(page.edit->text(), "78");
    QVERIFY(page.binding->Modified);
    QCOMPARE(edited.count(), 1);
  }

  void controlsAndBindingOutliveEachOther()
  {
    auto page = std::make_unique<Page>();
    page->binding->BindControl(Switch, page->combo);
    page->binding->BindEdit(Plain, "%u", {page->edit});
    // The binding is released while its controls live on.
    page->binding.reset();
    // The controls no longer reach into the released binding.
    emit page->combo->activated(1);
    page->edit->setText("12x");
    // The letter stays, so no "%u" filter remains on the edit.
    QCOMPARE(page->edit->text(), "12x");

    Page other;
    other.binding->BindControl(Switch, other.combo);
    other.binding->BindEdit(Name, "%s", {other.edit});
    // The combo is deleted while the binding lives. The expected warnings come from the fill and
    // the collect, and the edit is still filled, collected and disabled.
    delete other.combo;
    other.value(Name) = "kept";
    QTest::ignoreMessage(QtWarningMsg, "the control of \"switch\" is gone");
    QTest::ignoreMessage(QtWarningMsg, "the control of \"switch\" is gone; its part is not collected");
    other.binding->FillControls(-1);
    other.binding->CollectControls(-1);
    other.binding->EnableBoundControls(false);
    QCOMPARE(other.edit->text(), "kept");
    QVERIFY(!other.edit->isEnabled());
  }

  // Kind 0 reads "Get" and kind 1 reads "Set". A list name adds " Request:" and the name. Times
  // use a 12-hour clock, so 00:05 shows as 12:05 AM and 13:00 as 01:00 PM.
  void statusLine_data()
  {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("line");
    QTest::newRow("read with name") << 0 << "lamps" << QTime(0, 5, 9)
                                    << "Get: (SNMPClass) timed out Request:lamps. Receive at 12:05:09 AM.";
    QTest::newRow("write without name") << 1 << "" << QTime(13, 0, 0)
                                        << "Set: (SNMPClass) timed out. Receive at 01:00:00 PM.";
    QTest::newRow("noon") << 0 << "" << QTime(12, 30, 0) << "Get: (SNMPClass) timed out. Receive at 12:30:00 PM.";
  }
  void statusLine()
  {
    QFETCH(int, kind);
    QFETCH(QString, listName);
    QFETCH(QTime, time);
    // The C locale fixes the AM/PM texts, whatever the machine's locale.
    QTEST(FormatStatusLine(kind, "(SNMPClass) timed out", listName, time, QLocale::c()), "line");
  }

  void statusTargets()
  {
    QWidget window;
    auto* bar = new QStatusBar(&window);
    auto* lines = new QPlainTextEdit(&window);
    QxStatusTarget(bar).Show("one");
    QCOMPARE(bar->currentMessage(), "one");
    // StatusPanel gives a label named "panel1" and returns that same label when asked again.
    QLabel* panel = StatusPanel(bar, 1);
    QCOMPARE(panel->objectName(), "panel1");
    QCOMPARE(StatusPanel(bar, 1), panel);
    QxStatusTarget(panel).Show("two");
    QCOMPARE(panel->text(), "two");
    QxStatusTarget(lines).Show("a");
    QxStatusTarget(lines).Show("b");
    // Each Show on a plain-text edit adds a line instead of replacing the text.
    QCOMPARE(lines->toPlainText(), "a\nb");
    QVERIFY(!QxStatusTarget().IsSet());
    auto* doomed = new QLabel;
    // The target follows its widget: after the delete it reports unset, and Show on it does
    // nothing visible.
    const QxStatusTarget gone(doomed);
    QVERIFY(gone.IsSet());
    delete doomed;
    QVERIFY(!gone.IsSet());
    gone.Show("nowhere");
  }

  void listColumnsFollowAccess()
  {
    static const QxSNMPVarDef table[] = {
      {"1.3.6.1.4.1.99.20.1", "notaccess", SYN_INTEGER, ACC_NOTACCESS},
      {"1.3.6.1.4.1.99.20.2", "readonly", SYN_INTEGER, ACC_READONLY},
      {"1.3.6.1.4.1.99.20.3", "writeonly", SYN_INTEGER, ACC_WRITEONLY},
      {"1.3.6.1.4.1.99.20.4", "readwrite", SYN_INTEGER, ACC_READWRITE},
      {"1.3.6.1.4.1.99.20.5", "invalid", SYN_INTEGER, ACC_INVALID},
      {},
    };
    QWidget window;
    auto* list = new QTreeWidget(&window);
    QxSNMPRequest2Edits binding(&window);
    binding.Request.Vars.Assign(QxSNMPVarList(table, MVT_UMV, 1));
    binding.BindListView(list);
    QStringList captions;
    for (int c = 0; c < list->columnCount(); ++c)
      captions << list->headerItem()->text(c);
    // The column order is not the table order: the write-only and invalid columns come first with
    // width 0, then the other three in table order, each at least as wide as its caption.
    QCOMPARE(captions, QStringList({"writeonly", "invalid", "notaccess", "readonly", "readwrite"}));
    QCOMPARE(list->columnWidth(0), 0);
    QCOMPARE(list->columnWidth(1), 0);
    for (int c = 2; c < 5; ++c)
      QVERIFY(list->columnWidth(c) >= list->fontMetrics().horizontalAdvance(captions[c]));
    QCOMPARE(list->header()->sectionResizeMode(2), QHeaderView::Interactive);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Columns a list view already has (from its layout) stay.
    auto* designed = new QTreeWidget(&window);
    designed->setHeaderLabels({"ID", "A", "B", "C", "D"});
    QxSNMPRequest2Edits second(&window);
    second.Request.Vars.Assign(QxSNMPVarList(table, MVT_UMV, 1));
    // The list already has its own header labels, and the check below shows binding keeps them.
    second.BindListView(designed);
    QCOMPARE(designed->headerItem()->text(0), "ID");
  }

  void selectingARowFillsTheControls()
  {
    static const QxSNMPVarDef table[] = {
      {"1.3.6.1.4.1.99.30.1", "index", SYN_INTEGER, ACC_NOTACCESS},
      {"1.3.6.1.4.1.99.30.2", "name", SYN_DISPLAYSTR, ACC_READWRITE},
      {"1.3.6.1.4.1.99.30.3", "switch", SYN_INTEGER, ACC_READWRITE, &onOff},
      {},
    };
    Page page;
    auto* list = new QTreeWidget(&page.window);
    QxSNMPRequest2Edits& b = *page.binding;
    b.Request.Vars.Assign(QxSNMPVarList(table, MVT_FMV, 1));
    b.BindListView(list, true);
    b.BindControl(0, page.label);
    b.BindEdit(1, "%s", {page.edit});
    b.BindControl(2, page.combo);
    int selections = 0;
    // Counts only selections, not deselections, and checks that the callback names this list view.
    b.OnListSelect = [&](QTreeWidget* sender, QTreeWidgetItem*, bool selected) {
      QCOMPARE(sender, list);
      selections += selected;
    };
    for (const auto& row : {QStringList{"1", "first", "Enable"}, QStringList{"2", "second", "Disable"}}) {
      for (int i = 0; i < 3; ++i)
        b.Request.Vars.Item(i).Value = row[i];
      // AddRow appends one row from the current variable values, so each row's values are set
      // first.
      b.AddRow();
    }
    QCOMPARE(list->topLevelItemCount(), 2);
    b.EnableBoundControls(false);
    // Controls are disabled and Modified is set before selecting, so the checks below can show
    // that selecting re-enables the controls, fills them from the row and clears Modified.
    b.Modified = true;
    list->setCurrentItem(list->topLevelItem(1));
    QCOMPARE(selections, 1);
    QVERIFY(page.edit->isEnabled());
    QCOMPARE(page.label->text(), "2");
    QCOMPARE(page.edit->text(), "second");
    QCOMPARE(page.combo->currentText(), "Disable");
    QVERIFY(!b.Modified);
    // The variables now hold the selected row's values, not those of the last row added.
    QCOMPARE(b.Request.Vars.Item(1).Value, "second");
  }
};

QTEST_MAIN(TestControlBinding)
#include "tst_controlbinding.moc"
