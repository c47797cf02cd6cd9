// Bindings against the device simulator: synchronous and asynchronous reads
// and writes, what exactly is written (the simulator's journal), time-outs,
// table walks into list views with numbered and skipped rows, selection
// enabling, re-reading after a write, row filters and errors raised while a
// result is accepted.
#include "errors.h"
#include "newreq2edit.h"
#include "optionlist.h"
#include "request2edits.h"
#include "scriptedprompter.h"
#include "journal.h"
#include "simulatorfixture.h"
#include "snmpsession.h"
#include "valueconversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using qaptest::JournalEntry;
using qaptest::oidsOf;
using qaptest::setsOf;
using qaptest::SimulatorFixture;

namespace {

// Value 0 shows as "Disable" and 1 as "Enable". The tests read combo texts and expect a choice to
// be written as this number.
const QxOptionList onOff{{0, "Disable"}, {1, "Enable"}};

// The grouping scalars of the device.
const QxSNMPVarDef kGrouping[] = {
  {"1.3.6.1.4.1.171.11.37.4.3.3.1", "adLoadBalance", SYN_INTEGER, ACC_READWRITE, &onOff},
  {"1.3.6.1.4.1.171.11.37.4.3.3.2", "adUserLimit", SYN_INTEGER, ACC_READWRITE},
  {"1.3.6.1.4.1.171.11.37.4.3.3.4", "adLinkIntegrate", SYN_INTEGER, ACC_READWRITE, &onOff},
  {},
};
// The scalar instances (.0) of kGrouping's variables, in kGrouping's order. A SET from this
// binding lists them in exactly this order.
const QString kLoadBalance = "1.3.6.1.4.1.171.11.37.4.3.3.1.0";
const QString kUserLimit = "1.3.6.1.4.1.171.11.37.4.3.3.2.0";
const QString kLinkIntegrate = "1.3.6.1.4.1.171.11.37.4.3.3.4.0";

// The Ethernet MAC filter table: sixteen slots, slots 1 and 3 in use.
const QxSNMPVarDef kMacSlots[] = {
  {"1.3.6.1.4.1.171.11.37.4.3.2.1.2.1.1", "ID", SYN_INTEGER, ACC_NOTACCESS},
  {"1.3.6.1.4.1.171.11.37.4.3.2.1.2.1.2", "MAC Address", SYN_MACADDRESS, ACC_READWRITE},
  {},
};
// A row's OID is this column plus the slot number, so slot 5 is kMacColumn + ".5".
const QString kMacColumn = "1.3.6.1.4.1.171.11.37.4.3.2.1.2.1.2";
constexpr int kSlots = 16;

// The journal entries after `mark`, once `count` of them have arrived.
QList<JournalEntry> journalAfter(const SimulatorFixture& sim, int mark, int count)
{
  // mark is the journal position taken before the action, so waiting for mark + count entries
  // keeps a slow reply from showing up as a missing entry.
  sim.waitForEntries(mark + count);
  return sim.entriesSince(mark);
}

// In these tests column 0 holds the row number and column 1 the MAC text.
QStringList rowsOf(const QTreeWidget* list, int column)
{
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    texts << list->topLevelItem(i)->text(column);
  return texts;
}

// A page window with the controls the tests bind.
struct Page {
  // Every control is a child of window, so the stack-held Page deletes them all. Page is declared
  // before each binding, so the binding is destroyed first, while the controls it binds still
  // exist.
  QWidget window;
  QComboBox* balance = new QComboBox(&window);
  QLineEdit* limit = new QLineEdit(&window);
  QComboBox* link = new QComboBox(&window);
  QLabel* slot = new QLabel(&window);
  QLineEdit* mac = new QLineEdit(&window);
  QTreeWidget* list = new QTreeWidget(&window);
  QStatusBar* status = new QStatusBar(&window);
};

void bindAllGrouping(QxSNMPRequest2Edits& binding, Page& page)
{
  // Variable indices follow kGrouping: 0 is load balance, 1 is user limit and 2 is link integrate.
  binding.BindControl(0, page.balance);
  binding.BindEdit(1, "%u{n0x64}", {page.limit});
  binding.BindControl(2, page.link);
}

}  // namespace

class TestBindingDevice : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void syncReadAndWriteOfScalars();
  void unboundVariablesAreNotWritten();
  void asyncReadAndWrite();
  void syncTimeOut();
  void asyncTimeOut();
  void destroyedWhileReading();
  void walkIntoListView();
  void numberedRowsSkipEmptySlots();
  void selectionEnablesControls();
  void writeOfSelectedRowThenReread_data();
  void writeOfSelectedRowThenReread();
  void rowCondition();
  void errorWhileAcceptingAResult_data();
  void errorWhileAcceptingAResult();

private:
  std::unique_ptr<QxSNMPRequest2Edits> groupingBinding(Page& page, bool asynchronous);
  template <typename Binding>
  std::unique_ptr<Binding> slotBinding(Page& page, uint8_t itemType, bool asynchronous);

  QTemporaryDir dataDir_;
  // One simulator serves the whole test case, and the slots run in declaration order, so values
  // written by one test are what later tests read.
  SimulatorFixture sim_;
};

void TestBindingDevice::initTestCase()
{
  // Test mode must be on before StartSession so that any standard path the session uses points at
  // the test locations. The simulator starts first because its address, port and communities feed
  // the global device settings.
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY2(sim_.start(), qPrintable(sim_.error()));
  StartSession(dataDir_.path());
  QxSNMPDevice.Address = sim_.address();
  QxSNMPDevice.Port = sim_.port();
  QxSNMPSecurity.Version = SNMP_V2C;
  QxSNMPSecurity.ReadCommunity = sim_.readCommunity();
  QxSNMPSecurity.WriteCommunity = sim_.writeCommunity();
}

std::unique_ptr<QxSNMPRequest2Edits> TestBindingDevice::groupingBinding(Page& page, bool asynchronous)
{
  auto binding = std::make_unique<QxSNMPRequest2Edits>(&page.window);
  binding->Request.Vars.Assign(QxSNMPVarList(kGrouping, SVT_SV, 0));
  binding->Asynchronous = asynchronous;
  return binding;
}

template <typename Binding>
std::unique_ptr<Binding> TestBindingDevice::slotBinding(Page& page, uint8_t itemType, bool asynchronous)
{
  auto binding = std::make_unique<Binding>(&page.window);
  binding->Request.Vars.Assign(QxSNMPVarList(kMacSlots, itemType, 1));
  binding->Asynchronous = asynchronous;
  binding->BindListView(page.list);
  return binding;
}

void TestBindingDevice::syncReadAndWriteOfScalars()
{
  Page page;
  auto b = groupingBinding(page, false);
  bindAllGrouping(*b, page);
  QList<QxSNMPError> results;
  b->Request.OnResult = [&](const QxSNMPError& e) { results << e; };

  // A synchronous Refresh has read and shown the values by the time it returns. These expectations
  // rely on the simulator's starting data, since no earlier test has written yet.
  QVERIFY(b->Refresh());
  QCOMPARE(b->RowCount, 1);
  QCOMPARE(page.balance->currentText(), "Disable");
  QCOMPARE(page.limit->text(), "20");
  QCOMPARE(results.size(), 1);
  QCOMPARE(results[0].Code, 0);
  // Success carries ErrorNumber ~0, with all bits set; the failure in syncTimeOut carries 1.
  QCOMPARE(results[0].ErrorNumber, ~uint64_t(0));

  // A combo choice is written back as its option's value.
  page.balance->setCurrentIndex(1);
  page.limit->setText("33");
  const int mark = sim_.mark();
  QVERIFY(b->Apply());
  const auto entries = journalAfter(sim_, mark, 1);
  const auto sets = setsOf(entries);
  QCOMPARE(sets.size(), 1);
  QCOMPARE(oidsOf(sets[0]), QStringList({kLoadBalance, kUserLimit, kLinkIntegrate}));
  QCOMPARE(sets[0].varbinds[0].value, "1");
  QCOMPARE(sets[0].varbinds[0].type, "INTEGER");
  QCOMPARE(sets[0].varbinds[1].value, "33");
  // The link combo still shows "Disable", so adLinkIntegrate is written as 0 alongside the two
  // changed values.
  QCOMPARE(sets[0].varbinds[2].value, "0");
  QCOMPARE(sets[0].errorStatus, 0);
  QVERIFY(!b->Busy);

  // A scalar list is not read again after a write; a refresh shows the device's values.
  QCOMPARE(entries.size(), 1);
  // Changing the combo locally first proves that the refresh really replaces it with the device's
  // 1.
  page.balance->setCurrentIndex(0);
  QVERIFY(b->Refresh());
  QCOMPARE(page.balance->currentText(), "Enable");
  QCOMPARE(page.limit->text(), "33");
}

void TestBindingDevice::unboundVariablesAreNotWritten()
{
  Page page;
  auto b = groupingBinding(page, false);
  b->BindControl(0, page.balance);
  b->BindEdit(1, "%u{n0x64}", {page.limit});
  QVERIFY(b->Refresh());
  page.limit->setText("7");

  int mark = sim_.mark();
  QVERIFY(b->Apply());
  auto sets = setsOf(journalAfter(sim_, mark, 1));
  QCOMPARE(sets.size(), 1);
  // adLinkIntegrate has no control: it is not written as 0 behind the person's back.
  QCOMPARE(oidsOf(sets[0]), QStringList({kLoadBalance, kUserLimit}));
  // Leaving the unbound variable out of the SET does not change its access.
  QCOMPARE(b->Request.Vars.Item(2).Access, int(ACC_READWRITE));

  // A selection that names it still writes it, from the value source.
  mark = sim_.mark();
  const QStringList source{"Enable"};
  QVERIFY(b->Apply(true, true, "2", &source));
  sets = setsOf(journalAfter(sim_, mark, 1));
  QCOMPARE(sets.size(), 1);
  QCOMPARE(oidsOf(sets[0]), QStringList{kLinkIntegrate});
  QCOMPARE(sets[0].varbinds[0].value, "1");
  QCOMPARE(b->Request.Vars.Item(2).Access, int(ACC_READWRITE));
}

void TestBindingDevice::asyncReadAndWrite()
{
  Page page;
  auto b = groupingBinding(page, true);
  bindAllGrouping(*b, page);
  QList<QxSNMPError> results, reads, writes;
  b->Request.OnResult = [&](const QxSNMPError& e) { results << e; };
  b->OnReadDone = [&](QxSNMPRequest2Controls* binding, const QxSNMPError& e) {
    QCOMPARE(binding, b.get());
    QVERIFY(!binding->Busy);
    reads << e;
  };
  b->OnWriteDone = [&](QxSNMPRequest2Controls*, const QxSNMPError& e) { writes << e; };
  int afterReads = 0;
  b->OnAfterRead = [&] { ++afterReads; };

  // Setting Modified before the read checks that a completed read clears it.
  b->Modified = true;
  QVERIFY(b->Refresh());
  // An asynchronous Refresh returns at once with Busy set; OnReadDone then finds Busy already
  // cleared.
  QVERIFY(b->Busy);
  QTRY_COMPARE_WITH_TIMEOUT(reads.size(), 1, 10000);
  QCOMPARE(reads[0].Code, 0);
  QCOMPARE(afterReads, 1);
  QVERIFY(!b->Modified);
  QCOMPARE(b->RowCount, 1);
  QCOMPARE(results.size(), 1);
  QCOMPARE(results[0].ErrorNumber, ~uint64_t(0));
  // Only a non-empty text is checked, because earlier tests have changed the user limit on the
  // simulator.
  QVERIFY(!page.limit->text().isEmpty());

  page.link->setCurrentIndex(1);
  page.limit->setText("12");
  const int mark = sim_.mark();
  QVERIFY(b->Apply());
  QVERIFY(b->Busy);
  QTRY_COMPARE_WITH_TIMEOUT(writes.size(), 1, 10000);
  QCOMPARE(writes[0].Code, 0);
  QVERIFY(!b->Busy);
  QCOMPARE(b->MessageKind, 1);
  // OnResult fires once per operation: once for the read and once for the write.
  QCOMPARE(results.size(), 2);
  const auto sets = setsOf(journalAfter(sim_, mark, 1));
  QCOMPARE(sets.size(), 1);
  QCOMPARE(sets[0].varbinds[1].value, "12");
  QCOMPARE(sets[0].varbinds[2].value, "1");
}

void TestBindingDevice::syncTimeOut()
{
  Page page;
  auto b = groupingBinding(page, false);
  b->Request.Port = qaptest::freeUdpPort();  // nobody answers there
  // A timeout of 30 with no retries keeps the failing exchange short.
  b->Request.Timeout = 30;
  b->Request.Retries = 0;
  b->BindControl(0, page.balance);
  b->BindEdit(1, "%s", {page.limit});
  QList<QxSNMPError> results;
  b->Request.OnResult = [&](const QxSNMPError& e) { results << e; };

  QVERIFY(!b->Refresh());
  // The failed read is accepted all the same: the controls show the markers.
  QCOMPARE(b->RowCount, 1);
  QCOMPARE(page.limit->text(), kNullText);
  QCOMPARE(page.balance->currentIndex(), -1);
  QCOMPARE(results.size(), 1);
  QCOMPARE(results[0].Code, int(QX_ERR_TIMEOUT));
  QCOMPARE(results[0].ErrorNumber, uint64_t(1));
  QVERIFY(!b->Busy);

  // With nobody answering, the write fails too and adds a second time-out result.
  QVERIFY(!b->Apply());
  QCOMPARE(results.size(), 2);
  QCOMPARE(results[1].Code, int(QX_ERR_TIMEOUT));
}

void TestBindingDevice::asyncTimeOut()
{
  Page page;
  auto b = groupingBinding(page, true);
  b->Request.Port = qaptest::freeUdpPort();
  b->Request.Timeout = 30;
  b->Request.Retries = 0;
  b->BindEdit(1, "%s", {page.limit});
  b->SetStatusTarget(page.status);
  QList<QxSNMPError> results, reads;
  b->Request.OnResult = [&](const QxSNMPError& e) { results << e; };
  b->OnReadDone = [&](QxSNMPRequest2Controls*, const QxSNMPError& e) { reads << e; };
  page.limit->setText("before");

  QVERIFY(b->Refresh());
  QTRY_COMPARE_WITH_TIMEOUT(reads.size(), 1, 10000);
  QCOMPARE(reads[0].Code, int(QX_ERR_TIMEOUT));
  QVERIFY(!b->Busy);
  // Unlike the synchronous case, a failed asynchronous read accepts nothing: RowCount stays 0 and
  // the edit keeps "before".
  QCOMPARE(b->RowCount, 0);
  QCOMPARE(page.limit->text(), "before");
  // No success record; the binding shows nothing by itself.
  for (const QxSNMPError& e : results)
    QVERIFY(e.Code != 0);
  QVERIFY(page.status->currentMessage().isEmpty());
}

void TestBindingDevice::destroyedWhileReading()
{
  Page page;
  auto b = groupingBinding(page, true);
  b->Request.Port = qaptest::freeUdpPort();
  b->Request.Timeout = 100;
  b->Request.Retries = 0;
  bindAllGrouping(*b, page);
  int reads = 0;
  b->OnReadDone = [&](QxSNMPRequest2Controls*, const QxSNMPError&) { ++reads; };
  QVERIFY(b->Refresh());
  // DestroyWaitMs is shortened only around the reset so that destruction does not block long. It
  // is restored at once so later tests keep the usual wait.
  const int wait = QxSNMPRequest::DestroyWaitMs;
  QxSNMPRequest::DestroyWaitMs = 50;
  b.reset();
  QxSNMPRequest::DestroyWaitMs = wait;
  // The time-out that comes later finds no binding to call.
  QTest::qWait(1500);
  QCOMPARE(reads, 0);
}

void TestBindingDevice::walkIntoListView()
{
  Page page;
  auto b = slotBinding<QxSNMPRequest2Edits>(page, MVT_UMV, false);
  // The header of column 1 is the MAC variable's name from kMacSlots.
  QCOMPARE(page.list->headerItem()->text(1), "MAC Address");
  QVERIFY(b->Refresh());
  QCOMPARE(b->RowCount, kSlots);
  QCOMPARE(page.list->topLevelItemCount(), kSlots);
  QStringList numbers;
  for (int i = 1; i <= kSlots; ++i)
    numbers << QString::number(i);
  QCOMPARE(rowsOf(page.list, 0), numbers);
  QCOMPARE(page.list->topLevelItem(0)->text(1), "0011A0001122");
  // Empty slots are rows too, shown as twelve zeros.
  QCOMPARE(page.list->topLevelItem(1)->text(1), "000000000000");
  // A second read first removes the rows of the first.
  QVERIFY(b->Refresh());
  QCOMPARE(page.list->topLevelItemCount(), kSlots);
}

void TestBindingDevice::numberedRowsSkipEmptySlots()
{
  Page page;
  auto b = slotBinding<New_req2Edit>(page, MVT_UMV, true);
  // Rows whose variable 1 reads as twelve zeros are left out of the list.
  b->SkipIndex = 1;
  b->SkipText = "000000000000";
  int reads = 0;
  b->OnReadDone = [&](QxSNMPRequest2Controls*, const QxSNMPError& e) {
    QCOMPARE(e.Code, 0);
    ++reads;
  };
  for (int round = 1; round <= 2; ++round) {
    // RowNumber is reset before each read, and numbering counts shown rows only, leaving 3 after
    // the two filled slots. The second round checks that a repeated read neither keeps old rows
    // nor continues the numbering.
    b->RowNumber = 1;
    QVERIFY(b->Refresh());
    QTRY_COMPARE_WITH_TIMEOUT(reads, round, 10000);
    // Exactly two rows appear because this test runs before writeOfSelectedRowThenReread fills
    // further slots.
    QCOMPARE(rowsOf(page.list, 0), QStringList({"1", "2"}));
    QCOMPARE(rowsOf(page.list, 1), QStringList({"0011A0001122", "0011A0003344"}));
    QCOMPARE(b->RowNumber, 3);
  }
  // Skipped rows are still results of the read.
  QCOMPARE(b->RowCount, kSlots);
}

void TestBindingDevice::selectionEnablesControls()
{
  Page page;
  auto b = slotBinding<QxSNMPRequest2Edits>(page, MVT_FMV, false);
  b->BindControl(0, page.slot);
  b->BindEdit(1, "%h{l12}", {page.mac});
  QVERIFY(b->Refresh());
  QVERIFY(!page.mac->isEnabled());
  QVERIFY(!page.slot->isEnabled());
  // Item 2 is the third row, slot 3, one of the two filled slots.
  page.list->setCurrentItem(page.list->topLevelItem(2));
  QVERIFY(page.mac->isEnabled());
  QCOMPARE(page.slot->text(), "3");
  QCOMPARE(page.mac->text(), "0011A0003344");
  // A refresh disables the controls again.
  QVERIFY(b->Refresh());
  QVERIFY(!page.mac->isEnabled());

  // Without enable-on-select the controls stay as they are.
  b->EnableOnSelect = false;
  b->EnableBoundControls(true);
  QVERIFY(b->Refresh());
  QVERIFY(page.mac->isEnabled());
}

void TestBindingDevice::writeOfSelectedRowThenReread_data()
{
  QTest::addColumn<bool>("asynchronous");
  QTest::addColumn<bool>("reread");
  QTest::addColumn<int>("slot");
  // Each data row writes its own slot, so the rows do not depend on one another's writes.
  QTest::newRow("sync, re-read") << false << true << 5;
  QTest::newRow("sync, no re-read") << false << false << 6;
  QTest::newRow("async, re-read") << true << true << 7;
}
void TestBindingDevice::writeOfSelectedRowThenReread()
{
  QFETCH(bool, asynchronous);
  QFETCH(bool, reread);
  QFETCH(int, slot);
  Page page;
  auto b = slotBinding<QxSNMPRequest2Edits>(page, MVT_UMV, false);
  b->BindControl(0, page.slot);
  b->BindEdit(1, "%h{l12}", {page.mac});
  int writes = 0;
  b->OnWriteDone = [&](QxSNMPRequest2Controls*, const QxSNMPError& e) {
    QCOMPARE(e.Code, 0);
    ++writes;
  };
  QVERIFY(b->Refresh());
  page.list->setCurrentItem(page.list->topLevelItem(slot - 1));
  // Slot 5 gives "0011A0005505": the slot as two decimal digits after a fixed prefix.
  const QString address = QStringLiteral("0011A00055%1").arg(slot, 2, 10, QLatin1Char('0'));
  page.mac->setText(address);
  // Asynchronous is switched only after the initial Refresh, so the list is filled synchronously
  // before the write in every row.
  b->Asynchronous = asynchronous;
  const int mark = sim_.mark();
  QVERIFY(b->Apply(reread));
  if (asynchronous)
    QTRY_COMPARE_WITH_TIMEOUT(writes, 1, 10000);
  if (asynchronous && reread)
    QTRY_VERIFY_WITH_TIMEOUT(!b->Busy && page.list->topLevelItemCount() == kSlots, 10000);

  // A re-read adds a second journal entry after the SET.
  const auto entries = journalAfter(sim_, mark, reread ? 2 : 1);
  const auto sets = setsOf(entries);
  QCOMPARE(sets.size(), 1);
  QCOMPARE(oidsOf(sets[0]), QStringList{kMacColumn + "." + QString::number(slot)});
  QCOMPARE(sets[0].varbinds[0].hex, address);
  // The re-read walks the table again: one GETBULK brings all its rows.
  QCOMPARE(pdusOf(entries), reread ? QStringList({"SET", "GETBULK"}) : QStringList({"SET"}));
  if (reread)
    QCOMPARE(page.list->topLevelItem(slot - 1)->text(1), address);
}

void TestBindingDevice::rowCondition()
{
  Page page;
  auto b = slotBinding<QxSNMPRequest2Edits>(page, MVT_UMV, false);
  b->Request.Condition = "$1<>\"000000000000\"";
  QVERIFY(b->Refresh());
  // Only a lower bound holds: besides slots 1 and 3, the slots written by
  // writeOfSelectedRowThenReread now hold non-zero addresses.
  QVERIFY(b->RowCount >= 2);
  QCOMPARE(page.list->topLevelItemCount(), b->RowCount);
  for (const QString& mac : rowsOf(page.list, 1))
    QVERIFY(mac != "000000000000");

  // A filter over another request's variables ("#N") narrows the rows further.
  static const QxSNMPVarDef wanted[] = {{"1.3.6.1.4.1.99.1", "wanted", SYN_MACADDRESS, ACC_READWRITE}, {}};
  QxSNMPRequest source;
  source.Vars.Assign(QxSNMPVarList(wanted, SVT_SV, 0));
  source.Vars.Item(0).Value = "0011A0003344";
  b->FilterSource = &source;
  b->Filter = "$1=#0";
  // #0 is replaced by the source's variable 0, as a quoted string, before the filter is applied.
  QCOMPARE(b->FilterText(), "$1=\"0011A0003344\"");
  QVERIFY(b->Refresh());
  QCOMPARE(b->RowCount, 1);
  QCOMPARE(rowsOf(page.list, 1), QStringList{"0011A0003344"});
}

void TestBindingDevice::errorWhileAcceptingAResult_data()
{
  QTest::addColumn<bool>("withStatusTarget");
  QTest::newRow("status line") << true;
  QTest::newRow("message box") << false;
}
void TestBindingDevice::errorWhileAcceptingAResult()
{
  QFETCH(bool, withStatusTarget);
  // The prompter records the message boxes the binding raises, which the else branch inspects.
  QxScriptedPrompter prompter;
  Page page;
  auto b = groupingBinding(page, true);
  auto* box = new QCheckBox(&page.window);
  b->BindPart(1, 0, SYN_INTEGER, nullptr, box);  // no options on an integer: -517 when shown
  if (withStatusTarget)
    b->SetStatusTarget(page.status);
  int reads = 0;
  b->OnReadDone = [&](QxSNMPRequest2Controls*, const QxSNMPError&) { ++reads; };
  const QString message = CodeText(QX_ERR_PART_SYNTAX);
  // The failure is also logged as a warning carrying the code's text. ignoreMessage makes that
  // warning expected rather than a test failure.
  QTest::ignoreMessage(QtWarningMsg, qPrintable("accepting a result failed: \"" + message + "\""));
  QVERIFY(b->Refresh());
  QTRY_VERIFY_WITH_TIMEOUT(!b->Busy, 10000);
  // A result that could not be accepted does not count as a completed read.
  QCOMPARE(reads, 0);
  if (withStatusTarget) {
    const QString line = page.status->currentMessage();
    // With a status target the error goes to the status line and no box is shown. Without one a
    // box appears, captioned with the program's file name and parented to the page window.
    QVERIFY2(line.startsWith("Get: " + message + ". Receive at "), qPrintable(line));
    QVERIFY(prompter.shown.isEmpty());
  } else {
    QCOMPARE(prompter.texts(), QStringList{message});
    QCOMPARE(prompter.shown[0].caption, ProgramFileName());
    QCOMPARE(prompter.shown[0].parent.data(), &page.window);
  }
}

// QTEST_MAIN creates the QApplication that the widgets need, since QApplication is included.
QTEST_MAIN(TestBindingDevice)
#include "tst_bindingdevice.moc"
