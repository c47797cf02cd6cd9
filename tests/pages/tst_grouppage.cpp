// The grouping page against the device simulator: the user limit rule, the
// user limit check before anything is sent, the write of all three settings,
// and failed reads and writes.
#include "group.h"
#include "pagefixture.h"

#include <QLineEdit>
#include <QTest>

using namespace qaptest;

// Qt Test runs each private slot as a test; a slot ending in _data supplies named rows to the slot
// of the same name, which reads them with QFETCH. Each test starts its own PageFixture with its
// own simulator scenario.
class TestGroupPage : public QObject {
  Q_OBJECT

private slots:
  void opensWithDeviceValues();
  void userLimitEditableWithLoadBalancing();
  void refusesUserLimit_data();
  void refusesUserLimit();
  void applyWritesAllThree_data();
  void applyWritesAllThree();
  void refusedWriteIsReported();
  void refreshAfterSilenceEnablesApply();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestGroupPage::opensWithDeviceValues()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"3.3.4.0": 1, "3.3.2.0": 7}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Group>();

  QCOMPARE(page->windowTitle(), "Advanced \\ Grouping");
  QCOMPARE(texts(*page, {"CB_LoadB", "Ed_UsrL", "CB_LinkInt"}), QStringList({"Disable", "7", "Enable"}));
  QCOMPARE(page->findChild<QLineEdit*>("Ed_UsrL")->maxLength(), 2);
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  // The page reads all three settings in a single request when it opens: one journal entry.
  QCOMPARE(fx.sim.journal().size(), 1);
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestGroupPage::userLimitEditableWithLoadBalancing()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Group>();
  auto* limit = page->findChild<QLineEdit*>("Ed_UsrL");
  // The default palette's Base colour is the background of an editable field, so a read-only user
  // limit must be drawn in another colour.
  const QColor editBackground = QPalette().color(QPalette::Base);

  // Load balancing off: the device's value is shown but cannot be edited.
  QVERIFY(limit->isReadOnly());
  QCOMPARE(limit->text(), "20");
  QVERIFY(limit->palette().color(QPalette::Base) != editBackground);

  choose(*page, "CB_LoadB", "Enable");
  QVERIFY(!limit->isReadOnly());
  QCOMPARE(limit->palette().color(QPalette::Base), editBackground);

  choose(*page, "CB_LoadB", "Disable");
  QVERIFY(limit->isReadOnly());
  // Still written with its value.
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  // A single SET carries all three settings: load balancing 0, the user limit 20 as read from the
  // device, and link integration 0.
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({"3.3.1.0=0 3.3.2.0=20 3.3.4.0=0"}));
}

void TestGroupPage::refusesUserLimit_data()
{
  // 64 is the highest limit accepted, so 65 and 99 lie just past it and an empty field counts as
  // no number.
  QTest::addColumn<QString>("entry");
  QTest::newRow("65") << "65";
  QTest::newRow("99") << "99";
  QTest::newRow("empty") << "";
}

void TestGroupPage::refusesUserLimit()
{
  QFETCH(QString, entry);
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"3.3.1.0": 1}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Group>();

  type(*page, "Ed_UsrL", entry);
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");

  QCOMPARE(fx.messages(), QStringList({"Error: Please input a number between 0 and 64."}));
  // The refused entry is cleared and the field gets the focus for a new one.
  QCOMPARE(text(*page, "Ed_UsrL"), "");
  QCOMPARE(page->focusWidget(), page->findChild<QWidget*>("Ed_UsrL"));
  // Nothing reaches the simulator, so the range check runs before any request is built.
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page), "");
}

void TestGroupPage::applyWritesAllThree_data()
{
  QTest::addColumn<QString>("limit");
  QTest::addColumn<QString>("sets");
  // Both ends of the range 0 to 64 are accepted and written as typed.
  QTest::newRow("lowest") << "0" << "3.3.1.0=1 3.3.2.0=0 3.3.4.0=1";
  QTest::newRow("highest") << "64" << "3.3.1.0=1 3.3.2.0=64 3.3.4.0=1";
}

void TestGroupPage::applyWritesAllThree()
{
  QFETCH(QString, limit);
  QFETCH(QString, sets);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Group>();

  choose(*page, "CB_LoadB", "Enable");
  choose(*page, "CB_LinkInt", "Enable");
  type(*page, "Ed_UsrL", limit);
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");

  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({sets}));
  // Exactly one journal entry: the write is not preceded or followed by a read.
  QCOMPARE(fx.sim.entriesSince(mark).size(), 1);
  QCOMPARE(status(*page), "Setting OK!");
  QVERIFY(fx.prompter.shown.isEmpty());

  // "Refresh" shows what the device now holds.
  click(*page, "Bt_Refresh");
  // The device now holds what was written, so a fresh read shows the same three values.
  QCOMPARE(texts(*page, {"CB_LoadB", "Ed_UsrL", "CB_LinkInt"}), QStringList({"Enable", limit, "Enable"}));
}

void TestGroupPage::refusedWriteIsReported()
{
  // The device refuses changes of link integration.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"add": [{"oid": "3.3.4.0", "syntax": "integer", "access": "readonly", "value": 0}]})"),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_Group>();

  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), 1);
  QVERIFY(sets[0].errorStatus != 0);
  QCOMPARE(status(*page), "Setting Error!");
}

void TestGroupPage::refreshAfterSilenceEnablesApply()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  fx.sim.pause();
  auto page = fx.open<TFM_Group>();

  // The read on opening got no answer, so Apply stays disabled until a read succeeds.
  QCOMPARE(status(*page), "The device did not answer. Nothing can be written until a read succeeds.");
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  // The click on the disabled button must send nothing; the SET count below covers it.
  click(*page, "Bt_Apply");

  fx.sim.resume();
  click(*page, "Bt_Refresh");
  // The refresh read succeeds once the simulator answers again, which enables Apply.
  QVERIFY(waitUntilSettled(*page));
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  QCOMPARE(text(*page, "Ed_UsrL"), "20");
  // No SET at any time, neither from the disabled click nor from the refresh.
  QCOMPARE(setsOf(fx.sim.journal()).size(), 0);
}

void TestGroupPage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::newRow("no user limit, load balancing off") << R"({"set": {"3.3.1.0": 0, "3.3.2.0": 0, "3.3.4.0": 0}})";
  QTest::newRow("highest user limit, everything on") << R"({"set": {"3.3.1.0": 1, "3.3.2.0": 64, "3.3.4.0": 1}})";
  // The field cannot be edited with load balancing off and still carries the device's value.
  QTest::newRow("highest user limit, load balancing off") << R"({"set": {"3.3.1.0": 0, "3.3.2.0": 64, "3.3.4.0": 1}})";
  // Nine is written back as one digit even though the field takes up to two.
  QTest::newRow("one-digit user limit") << R"({"set": {"3.3.1.0": 1, "3.3.2.0": 9, "3.3.4.0": 0}})";
}

void TestGroupPage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_Group>();

  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");

  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), 1);
  QCOMPARE(sets[0].errorStatus, 0);
  // Even unchanged, Apply writes all three OIDs in one SET.
  QCOMPARE(oidsOf(sets[0]).size(), 3);
  // The journal's entries before the mark hold what the device had; an empty list means the write
  // changed none of it.
  QCOMPARE(changedByWrites(fx.sim.journal().first(mark), sets), QStringList());
  QCOMPARE(status(*page), "Setting OK!");
  QVERIFY(fx.prompter.shown.isEmpty());
}

QTEST_MAIN(TestGroupPage)
#include "tst_grouppage.moc"
