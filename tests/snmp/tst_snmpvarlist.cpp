// Variable lists: copying static tables and the access predicates that decide
// what a request reads, writes and shows.

#include "optionlist.h"
#include "snmpvar.h"

#include <QtTest>

namespace {

// Option list the state column points to; copies of the list keep pointing at this same object, as
// assignCopiesDeeply checks.
const QxOptionList kEnable{{0, "Disable"}, {1, "Enable"}};

// Three columns ended by an empty entry, which tablesAreCopied shows is not counted; only state
// carries options, a read expression, a note, an initial value and a received OID, with its write
// expression null.
const QxSNMPVarDef kTable[] = {
  {"1.3.6.1.4.1.171.11.37.4.2.1.1.1", "index", SYN_INTEGER, ACC_NOTACCESS},
  {"1.3.6.1.4.1.171.11.37.4.2.1.1.2", "state", SYN_INTEGER, ACC_READWRITE, &kEnable, "$0*2", nullptr, "note", "1",
      "1.3.6.1.4.1.171.11.37.4.2.1.1.2.7"},
  {"1.3.6.1.4.1.171.11.37.4.2.1.1.3", "secret", SYN_DISPLAYSTR, ACC_WRITEONLY},
  {},
};

// Only the terminator, so it yields no variables.
const QxSNMPVarDef kEmptyTable[] = {{}};

}  // namespace

class TestSnmpVarList : public QObject {
  Q_OBJECT

private slots:
  void predicates_data();
  void predicates();
  void columnCounts();
  void tablesAreCopied();
  void emptyTables();
  void assignCopiesDeeply();
};

// Access is given as a number so bit mixes can be tried; the five flags are what each predicate
// must return for the variable at index.
void TestSnmpVarList::predicates_data()
{
  QTest::addColumn<int>("itemType");
  QTest::addColumn<int>("keyCount");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("access");
  QTest::addColumn<bool>("readable");
  QTest::addColumn<bool>("writable");
  QTest::addColumn<bool>("implied");
  QTest::addColumn<bool>("shown");
  QTest::addColumn<bool>("hidden");

  // 6 reads and writes, 2 only reads.
  QTest::newRow("readwrite scalar") << int(SVT_SV) << 0 << 0 << 6 << true << true << false << true << false;
  QTest::newRow("readonly scalar") << int(SVT_SV) << 0 << 0 << 2 << true << false << false << true << false;
  // Exactly 4 is a hidden column.
  QTest::newRow("writeonly") << int(SVT_SV) << 0 << 0 << 4 << false << true << false << false << true;
  // Bit 32 excludes the variable whatever its other bits.
  QTest::newRow("invalid with write bit") << int(SVT_SV) << 0 << 0 << 36 << false << false << false << false << true;
  // 38 is 32+6: the 32 bit outweighs both read and write.
  QTest::newRow("invalid readwrite") << int(MVT_UMV) << 1 << 1 << 38 << false << false << false << false << true;
  // 18 is 16+2: still readable, but hidden instead of shown.
  QTest::newRow("hidden readonly") << int(MVT_UMV) << 0 << 0 << 18 << true << false << false << false << true;
  // 8 is neither read nor written yet still shown.
  QTest::newRow("derived") << int(MVT_FMV) << 0 << 0 << 8 << false << false << false << true << false;
  // A table's index supplies the row instance of a write.
  QTest::newRow("index of a table") << int(MVT_UMV) << 1 << 0 << 1 << false << true << false << true << false;
  // Access 1 is writable only at an index below the key count: index 1 of 2 here.
  QTest::newRow("index of a list view table") << int(MVT_FMV) << 2 << 1 << 1 << false << true << false << true << false;
  // Index 1 with one key is past the keys, so not writable.
  QTest::newRow("notaccess after the keys") << int(MVT_UMV) << 1 << 1 << 1 << false << false << false << true << false;
  // With MVT_SV the key count does not make index 0 writable.
  QTest::newRow("key count of a single list") << int(MVT_SV) << 1 << 0 << 1 << false << false << false << true << false;
  // 33 is 32+1: the 32 bit removes even an index from writing and showing.
  QTest::newRow("excluded index") << int(MVT_UMV) << 1 << 0 << 33 << false << false << false << false << true;
  // 65 is 64+1: an implied index, still writable and shown.
  QTest::newRow("implied index") << int(MVT_UMV) << 1 << 0 << 65 << false << true << true << true << false;
  // Only the low 8 bits count.
  QTest::newRow("high bits ignored") << int(SVT_SV) << 0 << 0 << 0x1006 << true << true << false << true << false;
  // 0x104's low byte is 4, so it acts as the writeonly row.
  QTest::newRow("writeonly with high bits") << int(SVT_SV) << 0 << 0 << 0x104 << false << true << false << false << true;
}

void TestSnmpVarList::predicates()
{
  QFETCH(int, itemType);
  QFETCH(int, keyCount);
  QFETCH(int, index);
  QFETCH(int, access);

  // Two readable integer scalars ended by the empty entry; the row's access then overrides one of
  // them.
  const QxSNMPVarDef defs[] = {{"1.3.6.1.2.1.1.1", "a", SYN_INTEGER, 2}, {"1.3.6.1.2.1.1.2", "b", SYN_INTEGER, 2}, {}};
  QxSNMPVarList list(defs, static_cast<uint8_t>(itemType), keyCount);
  list.Item(index).Access = access;

  QTEST(list.IsReadable(index), "readable");
  QTEST(list.IsWritable(index), "writable");
  QTEST(list.IsImplied(index), "implied");
  QTEST(list.IsShownColumn(index), "shown");
  QTEST(list.IsHiddenColumn(index), "hidden");
}

void TestSnmpVarList::columnCounts()
{
  QxSNMPVarList list(kTable, MVT_UMV, 1);
  QCOMPARE(list.ShownCount(), 2);   // index and state
  QCOMPARE(list.HiddenCount(), 1);  // the write-only secret
  // ACC_INVALID moves state from the shown count to the hidden count.
  list.Item(1).Access = ACC_INVALID;
  QCOMPARE(list.ShownCount(), 1);
  QCOMPARE(list.HiddenCount(), 2);
}

// The constructor copies the table's entries and takes item type and key count from its arguments;
// Instance and Name start empty.
void TestSnmpVarList::tablesAreCopied()
{
  QxSNMPVarList list(kTable, MVT_UMV, 1);
  QCOMPARE(list.Count(), 3);
  QCOMPARE(list.ItemType, uint8_t(MVT_UMV));
  QCOMPARE(list.PKeyCount, 1);
  QVERIFY(list.Instance.isEmpty());
  QVERIFY(list.Name.isEmpty());

  const QxSNMPVar& state = list.Item(1);
  QCOMPARE(state.Oid, QStringLiteral("1.3.6.1.4.1.171.11.37.4.2.1.1.2"));
  QCOMPARE(state.Name, QStringLiteral("state"));
  QCOMPARE(state.Options, &kEnable);
  QCOMPARE(state.ReadExpression, std::optional<QString>(QStringLiteral("$0*2")));
  QVERIFY(!state.WriteExpression.has_value());  // absent stays absent
  QCOMPARE(state.Note, std::optional<QString>(QStringLiteral("note")));
  QCOMPARE(state.Value, QStringLiteral("1"));
  QCOMPARE(state.ReceivedOid, QStringLiteral("1.3.6.1.4.1.171.11.37.4.2.1.1.2.7"));
  QVERIFY(list.Item(2).Value.isEmpty());
  QVERIFY(list.Item(2).ReceivedOid.isEmpty());

  // Appending keeps the variables already there first.
  list.AddTable(kTable);
  // The second copy follows the first: secret stays at 2 and the new index lands at 3.
  QCOMPARE(list.Count(), 6);
  QCOMPARE(list.Item(3).Name, QStringLiteral("index"));
  QCOMPARE(list.Item(2).Name, QStringLiteral("secret"));
}

void TestSnmpVarList::emptyTables()
{
  // Even with no entries the key count is kept.
  const QxSNMPVarList fromTerminator(kEmptyTable, MVT_UMV, 2);
  QCOMPARE(fromTerminator.Count(), 0);
  QCOMPARE(fromTerminator.PKeyCount, 2);

  QxSNMPVarList list(kTable, SVT_SV, 0);
  // A null table and one with only the terminator both add nothing.
  list.AddTable(nullptr);
  list.AddTable(kEmptyTable);
  QCOMPARE(list.Count(), 3);
  list.Clear();
  QCOMPARE(list.Count(), 0);
}

// Assign copies the variables, item type, key count and name but keeps the target's Instance; the
// copy constructor likewise leaves Instance empty though source holds "5".
void TestSnmpVarList::assignCopiesDeeply()
{
  QxSNMPVarList source(kTable, MVT_UMV, 1);
  source.Name = QStringLiteral("ports");
  source.Instance = QStringLiteral("5");

  QxSNMPVarList target(kTable, SVT_SV, 0);
  target.Instance = QStringLiteral("9");
  target.Assign(source);
  QCOMPARE(target.Count(), 3);
  QCOMPARE(target.ItemType, uint8_t(MVT_UMV));
  QCOMPARE(target.PKeyCount, 1);
  QCOMPARE(target.Name, QStringLiteral("ports"));
  QCOMPARE(target.Instance, QStringLiteral("9"));  // never copied

  // Shared option lists, separate texts.
  target.Item(1).Value = QStringLiteral("0");
  QCOMPARE(source.Item(1).Value, QStringLiteral("1"));
  QCOMPARE(target.Item(1).Options, source.Item(1).Options);

  const QxSNMPVarList copy(source);
  QCOMPARE(copy.Count(), 3);
  QVERIFY(copy.Instance.isEmpty());

  // From an empty list: no variables, but its item type, key count and name.
  QxSNMPVarList empty;
  empty.Name = QStringLiteral("none");
  target.Assign(empty);
  QCOMPARE(target.Count(), 0);
  // A default list brings SVT_SV and key count 0.
  QCOMPARE(target.ItemType, uint8_t(SVT_SV));
  QCOMPARE(target.PKeyCount, 0);
  QCOMPARE(target.Name, QStringLiteral("none"));
}

QTEST_GUILESS_MAIN(TestSnmpVarList)
#include "tst_snmpvarlist.moc"
