// The pure checks behind the pages: the MAC range end shown on the device
// information page, the LAN page's subnet mask check, how the
// administrator page finds this station among the administrator addresses,
// and the SNTP page's reading of the device's zone list.
#include "localaddress.h"
#include "macrange.h"
#include "subnetmask.h"
#include "timezones.h"

#include <QTest>

// Each `_data` slot fills a table, and QtTest runs the slot of the same name once per row of it,
// with QFETCH reading that row's columns.
class TestPageChecks : public QObject {
  Q_OBJECT

private slots:
  void macRangeEnd_data();
  void macRangeEnd();
  void subnetMask_data();
  void subnetMask();
  void sameIPv4Address_data();
  void sameIPv4Address();
  void localAddressTowardsDevice();
  void daylightZones_data();
  void daylightZones();
};

// The end is the start read as a hex number plus the offset, written back as twelve upper-case
// digits. For example, 0011A0C0515A + 6: A + 6 = 16, so the last digit becomes 0 and 1 carries
// into the 5, giving ...5160. A start of 000000000001 plus 15 carries once, giving ...0010.
void TestPageChecks::macRangeEnd_data()
{
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("end");
  QTest::addColumn<bool>("overflow");
  QTest::newRow("last digit only") << "0011A0C05151" << 6 << "0011A0C05157" << false;
  QTest::newRow("carry into one digit") << "0011A0C0515A" << 6 << "0011A0C05160" << false;
  QTest::newRow("carry through two digits") << "0011A0C054FD" << 6 << "0011A0C05503" << false;
  QTest::newRow("lower case in, upper case out") << "0011a0c054fa" << 6 << "0011A0C05500" << false;
  QTest::newRow("offset 0 only changes the case") << "00aa00bb00cc" << 0 << "00AA00BB00CC" << false;
  QTest::newRow("largest offset") << "000000000001" << 15 << "000000000010" << false;
  // FFFFFFFFFFF9 + 6 lands exactly on twelve F digits, the largest value, with no overflow. One
  // more step past that, as in this row, sets the flag, and the expected text is then all zeros.
  QTest::newRow("runs past the first digit") << "FFFFFFFFFFFB" << 6 << "000000000000" << true;
  QTest::newRow("just below the overflow") << "FFFFFFFFFFF9" << 6 << "FFFFFFFFFFFF" << false;
  // Only an address of exactly twelve hex digits has a range; anything else
  // would produce a made-up address.
  QTest::newRow("failed read marker") << "(NULL)" << 6 << "" << false;
  QTest::newRow("empty") << "" << 6 << "" << false;
  QTest::newRow("eleven digits") << "0011A0C0510" << 6 << "" << false;
  QTest::newRow("thirteen digits") << "0011A0C051011" << 6 << "" << false;
  QTest::newRow("separators") << "00:11:A0:C0:51:01" << 6 << "" << false;
  QTest::newRow("not hex") << "0011A0C0510G" << 6 << "" << false;
}

// Both fields are compared, so a row that overflows must also give the exact text the table
// expects, not only the flag.
void TestPageChecks::macRangeEnd()
{
  QFETCH(QString, start);
  QFETCH(int, offset);
  QFETCH(QString, end);
  QFETCH(bool, overflow);
  const qap::MacRangeEnd range = qap::macRangeEnd(start, offset);
  QCOMPARE(range.text, end);
  QCOMPARE(range.overflow, overflow);
}

// A mask is accepted when its four decimal parts, read as 32 bits, are a run of ones followed only
// by zeros. By these rows the run can be 2 to 31 bits long: one bit, all ones and all zeros are
// refused.
void TestPageChecks::subnetMask_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("class C") << "255.255.255.0" << true;
  QTest::newRow("class B") << "255.255.0.0" << true;
  QTest::newRow("two bits") << "192.0.0.0" << true;
  QTest::newRow("thirty bits") << "255.255.255.252" << true;
  QTest::newRow("thirty-one bits") << "255.255.255.254" << true;
  QTest::newRow("eight bits") << "255.0.0.0" << true;
  // Parts are decimal: read as octal, "0255" would be 173 and break the run of ones.
  QTest::newRow("leading zeros are decimal") << "255.255.0255.000" << true;
  QTest::newRow("zero bits between ones") << "255.0.255.0" << false;
  QTest::newRow("one bit") << "128.0.0.0" << false;
  QTest::newRow("all ones") << "255.255.255.255" << false;
  QTest::newRow("all zeros") << "0.0.0.0" << false;
  // 3 is 00000011: its ones are at the low end, so zeros come before them.
  QTest::newRow("low bits first") << "3.0.0.0" << false;
  QTest::newRow("three parts") << "255.255.255" << false;
  QTest::newRow("five parts") << "255.255.255.0.0" << false;
  QTest::newRow("leading dot") << ".255.255.0" << false;
  QTest::newRow("empty part") << "255..255.0" << false;
  QTest::newRow("part above 255") << "255.256.0.0" << false;
  // 1 is 00000001, so seven zeros stand between the sixteen leading ones and this last one.
  QTest::newRow("part of 1") << "255.255.1.0" << false;
  QTest::newRow("letters") << "255.255.25x.0" << false;
  // Each part must be plain decimal digits only: a sign, a blank or a letter makes the whole text
  // fail.
  QTest::newRow("signed part") << "255.255.+255.0" << false;
  QTest::newRow("blank in part") << "255.255.255. 0" << false;
  QTest::newRow("empty") << "" << false;
}

void TestPageChecks::subnetMask()
{
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QCOMPARE(qap::IsValidSubnetMask(text), accepted);
}

// Two texts are the same address when both read as four decimal parts of at most 255 and the
// values are equal. Text that does not read as an address never matches, not even an identical
// copy of itself.
void TestPageChecks::sameIPv4Address_data()
{
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<bool>("same");
  QTest::newRow("equal texts") << "192.168.0.5" << "192.168.0.5" << true;
  // Parts are decimal, as the address check reads them.
  QTest::newRow("leading zeros") << "192.168.0.5" << "192.168.000.005" << true;
  QTest::newRow("ten, not octal eight") << "10.0.0.2" << "010.0.0.2" << true;
  QTest::newRow("other host") << "192.168.0.5" << "192.168.0.50" << false;
  QTest::newRow("empty field") << "127.0.0.1" << "" << false;
  QTest::newRow("both empty") << "" << "" << false;
  QTest::newRow("three parts") << "10.0.0" << "10.0.0" << false;
  QTest::newRow("part above 255") << "10.0.0.256" << "10.0.0.256" << false;
}

// Each pair is checked in both orders, so the comparison must give the same answer either way
// round.
void TestPageChecks::sameIPv4Address()
{
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(bool, same);
  QCOMPARE(qap::sameIPv4Address(a, b), same);
  QCOMPARE(qap::sameIPv4Address(b, a), same);
}

void TestPageChecks::localAddressTowardsDevice()
{
  QCOMPARE(qap::localAddressTowards("127.0.0.1", 161), std::optional<QString>("127.0.0.1"));
  QCOMPARE(qap::localAddressTowards("127.0.0.7", 16161), std::optional<QString>("127.0.0.1"));
  QCOMPARE(qap::localAddressTowards("not a host name!", 161), std::nullopt);
}


// Each line of the list stands for one zone, in order. By these rows a leading "1", "9" or "2"
// marks the line's zone, while a leading "0", a blank or a letter does not.
void TestPageChecks::daylightZones_data()
{
  QTest::addColumn<QByteArray>("zoneList");
  // The zone items the list marks (counting from 0).
  QTest::addColumn<QList<int>>("marked");
  QTest::newRow("empty file") << QByteArray() << QList<int>{};
  QTest::newRow("first character decides")
      << QByteArray("1 x\n0 x\n9\n 1 leading blank\nx1\n2") << QList<int>{0, 2, 5};
  // Line 26 is "(GMT) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London".
  QTest::newRow("line 26") << QByteArray(26, '\n') + "1 27\n" << QList<int>{26};
  // Empty lines still take their place in the count, so the "1" on the third line marks item 2.
  QTest::newRow("empty lines mark nothing") << QByteArray("\n\n1\n") << QList<int>{2};
  // The "\r" left at the end of each line does not change its first character, so Windows line
  // ends read the same.
  QTest::newRow("CRLF") << QByteArray("1\r\n0\r\n1\r\n") << QList<int>{0, 2};
  QByteArray longList;
  for (int i = 0; i < 80; ++i)
    longList += "1\n";
  // Only the 75 zones count; the lines after them are ignored.
  QList<int> all;
  for (int i = 0; i < qap::kTimeZoneCount; ++i)
    all << i;
  QTest::newRow("more than 75 lines") << longList << all;
}

// The marks are turned back into ascending item numbers, so each expected list must be sorted to
// compare equal.
void TestPageChecks::daylightZones()
{
  QFETCH(QByteArray, zoneList);
  QFETCH(QList<int>, marked);
  const qap::DaylightZones zones = qap::ReadDaylightZones(zoneList);
  QList<int> found;
  for (int i = 0; i < qap::kTimeZoneCount; ++i)
    if (zones[static_cast<size_t>(i)])
      found << i;
  QCOMPARE(found, marked);
}

QTEST_APPLESS_MAIN(TestPageChecks)
#include "tst_pagechecks.moc"
