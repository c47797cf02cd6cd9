// Text forms of every syntax: varbinds, raw bytes, parts and split edits.
#include "editsplit.h"
#include "errors.h"
#include "qxdatetime.h"
#include "syntax.h"
#include "valueconversion.h"

#include <QTest>

// Registers QxVarbind with Qt's meta-type system so it can serve as a data column in
// QTest::addColumn and be read back with QFETCH.
Q_DECLARE_METATYPE(QxVarbind)

namespace {
// Sets only the type and the number; every other field keeps its default, so a conversion that
// reads the wrong field finds nothing in it.
QxVarbind vbNumber(QxVbType type, int64_t n)
{
  QxVarbind vb;
  vb.type = type;
  vb.number = n;
  return vb;
}
QxVarbind vbBytes(QxVbType type, const QByteArray& bytes)
{
  QxVarbind vb;
  vb.type = type;
  vb.bytes = bytes;
  return vb;
}
QxVarbind vbType(QxVbType type)
{
  QxVarbind vb;
  vb.type = type;
  return vb;
}
QxVarbind vbCounter64(uint64_t n)
{
  QxVarbind vb;
  vb.type = QxVbType::Counter64;
  vb.counter64 = n;
  return vb;
}
QxVarbind vbOid(const QString& oid)
{
  QxVarbind vb;
  vb.type = QxVbType::ObjectId;
  vb.oidValue = oid;
  return vb;
}
// Copies the double's eight bytes in host memory order, the same raw form the double and
// bcdatetime rows expect to find in a varbind's bytes.
QByteArray doubleBytes(double d)
{
  QByteArray b(8, '\0');
  memcpy(b.data(), &d, 8);
  return b;
}

// Returns the QxException code raised by f, or 0 if f returns normally; 0 therefore means "no
// error" in the data tables. Other exception types are not caught and propagate.
int thrownCode(const std::function<void()>& f)
{
  try {
    f();
  } catch (const QxException& e) {
    return e.code();
  }
  return 0;
}
}  // namespace

class TestValueConversion : public QObject {
  Q_OBJECT

private slots:
  // Each row gives a definition syntax, the varbind received and the exact text expected back.
  void varbindToText_data()
  {
    QTest::addColumn<int>("syntax");
    QTest::addColumn<QxVarbind>("vb");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << int(SYN_INTEGER) << vbNumber(QxVbType::Integer, -5) << "-5";
    // Any nonzero integer reads as true: 2 gives "true", not a number.
    QTest::newRow("boolean") << int(SYN_BOOLEAN) << vbNumber(QxVbType::Integer, 2) << "true";
    QTest::newRow("boolean false") << int(SYN_BOOLEAN) << vbNumber(QxVbType::Integer, 0) << "false";
    QTest::newRow("gauge") << int(SYN_GUAGE) << vbNumber(QxVbType::Gauge32, 4294967295LL) << "4294967295";
    // A negative integer under a counter definition wraps modulo 2^32: -1 becomes 4294967295.
    QTest::newRow("counter from negative integer") << int(SYN_COUNTER) << vbNumber(QxVbType::Integer, -1) << "4294967295";
    QTest::newRow("counter64") << int(SYN_COUNTER64) << vbCounter64(5000000000ULL) << "5000000000";
    // Ticks are hundredths of a second: 4523 is 45.23 s.
    QTest::newRow("timeticks") << int(SYN_TIMETICKS) << vbNumber(QxVbType::TimeTicks, 4523) << "0:00:45.23";
    QTest::newRow("ipaddress") << int(SYN_IPADDRESS) << vbBytes(QxVbType::IpAddress, QByteArray("\xc0\xa8\x00\x32", 4)) << "192.168.0.50";
    QTest::newRow("macaddress") << int(SYN_MACADDRESS) << vbBytes(QxVbType::OctetString, QByteArray("\x00\x11\xa0\xff\x01\x02", 6)) << "0011A0FF0102";
    // A display string ends at its first zero byte, so "ab\0cd" shows only "ab".
    QTest::newRow("displaystr stops at zero byte") << int(SYN_DISPLAYSTR) << vbBytes(QxVbType::OctetString, QByteArray("ab\0cd", 5)) << "ab";
    // Each byte maps to one Latin-1 character, so high bytes survive instead of being decoded as
    // UTF-8.
    QTest::newRow("displaystr keeps high bytes") << int(SYN_DISPLAYSTR) << vbBytes(QxVbType::OctetString, QByteArray("\xe9t\xe9")) << QString::fromLatin1("\xe9t\xe9");
    QTest::newRow("objectid") << int(SYN_OBJECTID) << vbOid("1.3.6.1.4.1") << "1.3.6.1.4.1";
    QTest::newRow("double") << int(SYN_DOUBLE) << vbBytes(QxVbType::OctetString, doubleBytes(2.5)) << "2.5";
    QTest::newRow("datetime with offset") << int(SYN_DATETIME)
        << vbBytes(QxVbType::OctetString, QByteArray::fromHex("07D6030F0E1E00052B0800")) << "2006-3-15,14:30:0.5,+8:0";
    QTest::newRow("datetime without offset") << int(SYN_DATETIME)
        << vbBytes(QxVbType::OctetString, QByteArray::fromHex("07D6030F0E1E00052B0000")) << "2006-3-15,14:30:0.5";
    // The fraction of the day carries the time: 0.75 of 24 hours is 18:00, shown as "06:00:00 pm".
    QTest::newRow("bcdatetime") << int(SYN_BCDATETIME) << vbBytes(QxVbType::OctetString, doubleBytes(38791.75)) << "2006/03/15 06:00:00 pm";
    // Values that carry nothing printable.
    QTest::newRow("empty string as displaystr") << int(SYN_DISPLAYSTR) << vbBytes(QxVbType::OctetString, {}) << "";
    // A varbind without a value prints "(NULL)" under integer, whereas a Null under displaystr and
    // empty octets under displaystr or octetstr print as empty text.
    QTest::newRow("no value as integer") << int(SYN_INTEGER) << vbType(QxVbType::Absent) << "(NULL)";
    QTest::newRow("noSuchObject as integer") << int(SYN_INTEGER) << vbType(QxVbType::NoSuchObject) << "(NULL)";
    QTest::newRow("null as displaystr") << int(SYN_DISPLAYSTR) << vbType(QxVbType::Null) << "";
    // The same empty octets give "(NULL)" under ipaddress, since four bytes are needed.
    QTest::newRow("empty string as ipaddress") << int(SYN_IPADDRESS) << vbBytes(QxVbType::OctetString, {}) << "(NULL)";
    QTest::newRow("empty octets as hex") << int(SYN_OCTETSTR) << vbBytes(QxVbType::OctetString, {}) << "";
    // Wrong or short values never crash and never invent a value.
    QTest::newRow("short double") << int(SYN_DOUBLE) << vbBytes(QxVbType::OctetString, "abc") << "(NULL)";
    QTest::newRow("short datetime") << int(SYN_DATETIME) << vbBytes(QxVbType::OctetString, QByteArray(10, 1)) << "(NULL)";
    QTest::newRow("short ipaddress") << int(SYN_IPADDRESS) << vbBytes(QxVbType::OctetString, "ab") << "(NULL)";
    QTest::newRow("text as integer") << int(SYN_INTEGER) << vbBytes(QxVbType::OctetString, "high") << "(NULL)";
    // Octets holding digits are read as a number under an integer definition; letters give
    // "(NULL)".
    QTest::newRow("digits as integer") << int(SYN_INTEGER) << vbBytes(QxVbType::OctetString, "42") << "42";
    QTest::newRow("integer as displaystr") << int(SYN_DISPLAYSTR) << vbNumber(QxVbType::Integer, 7) << "7";
    // Devices serve counters under integer definitions; past 2^31 they stay positive.
    QTest::newRow("counter above 2^31 as integer") << int(SYN_INTEGER) << vbNumber(QxVbType::Counter32, 3000000000LL) << "3000000000";
    QTest::newRow("gauge at 2^32-1 as integer") << int(SYN_INTEGER) << vbNumber(QxVbType::Gauge32, 4294967295LL) << "4294967295";
    // An integer under octetstr has no bytes to show, so the text is empty.
    QTest::newRow("integer as hex") << int(SYN_OCTETSTR) << vbNumber(QxVbType::Integer, 7) << "";
  }
  void varbindToText()
  {
    QFETCH(int, syntax);
    QFETCH(QxVarbind, vb);
    QFETCH(QString, text);
    QCOMPARE(VarbindToText(syntax, vb), text);
  }

  // Each row gives a syntax and typed text, and the varbind TextToVarbind must produce.
  void textToVarbind_data()
  {
    QTest::addColumn<int>("syntax");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QxVarbind>("vb");
    QTest::newRow("null of integer") << int(SYN_INTEGER) << "(NULL)" << vbType(QxVbType::Null);
    QTest::newRow("null of displaystr") << int(SYN_DISPLAYSTR) << "(NULL)" << vbType(QxVbType::Null);
    // Only the leading digits count: "12ab" gives 12.
    QTest::newRow("integer leading number") << int(SYN_INTEGER) << "12ab" << vbNumber(QxVbType::Integer, 12);
    // Values beyond the 32-bit signed range clamp to 2147483647 instead of wrapping: 4294967297
    // would wrap to 1.
    QTest::newRow("integer saturates") << int(SYN_INTEGER) << "4294967297" << vbNumber(QxVbType::Integer, 2147483647);
    QTest::newRow("boolean") << int(SYN_BOOLEAN) << "true" << vbNumber(QxVbType::Integer, 1);
    // Only the exact lower-case "true" gives 1; anything else, including "True", gives 0.
    QTest::newRow("boolean other text") << int(SYN_BOOLEAN) << "True" << vbNumber(QxVbType::Integer, 0);
    QTest::newRow("uinteger as gauge") << int(SYN_UINTEGER) << "3000000000" << vbNumber(QxVbType::Gauge32, 3000000000LL);
    // An odd count of hex digits gains a leading zero: "ABC" becomes 0A BC.
    QTest::newRow("hex odd digits") << int(SYN_OCTETSTR) << "ABC" << vbBytes(QxVbType::OctetString, QByteArray("\x0a\xbc", 2));
    QTest::newRow("hex blanks") << int(SYN_MACADDRESS) << "00 11 A0 ff 01 02" << vbBytes(QxVbType::OctetString, QByteArray("\x00\x11\xa0\xff\x01\x02", 6));
    QTest::newRow("displaystr") << int(SYN_DISPLAYSTR) << "ssid 1" << vbBytes(QxVbType::OctetString, "ssid 1");
    QTest::newRow("displaystr one byte a character") << int(SYN_DISPLAYSTR) << QString::fromLatin1("caf\xe9") << vbBytes(QxVbType::OctetString, QByteArray("caf\xe9"));
    // Each octet is read as decimal, so "010" is 10, not octal 8.
    QTest::newRow("ipaddress is decimal") << int(SYN_IPADDRESS) << "010.0.0.9" << vbBytes(QxVbType::IpAddress, QByteArray("\x0a\x00\x00\x09", 4));
    // Empty text becomes four zero bytes rather than an error.
    QTest::newRow("empty ipaddress is no address") << int(SYN_IPADDRESS) << "" << vbBytes(QxVbType::IpAddress, QByteArray(4, '\0'));
    // One day is 8640000 ticks; adding 1.23 s (123 ticks) gives 8640123.
    QTest::newRow("timeticks") << int(SYN_TIMETICKS) << "1 day 0:00:01.23" << vbNumber(QxVbType::TimeTicks, 8640123);
    QTest::newRow("double") << int(SYN_DOUBLE) << "2.5" << vbBytes(QxVbType::OctetString, doubleBytes(2.5));
    QTest::newRow("datetime") << int(SYN_DATETIME) << "2006-3-15,14:30:0.5,+8:0" << vbBytes(QxVbType::OctetString, QByteArray::fromHex("07D6030F0E1E00052B0800"));
    QTest::newRow("datetime minus") << int(SYN_DATETIME) << "2006-3-15,14:30:0.5,-5:30" << vbBytes(QxVbType::OctetString, QByteArray::fromHex("07D6030F0E1E00052D051E"));
  }
  void textToVarbind()
  {
    QFETCH(int, syntax);
    QFETCH(QString, text);
    QFETCH(QxVarbind, vb);
    // The oid is set beforehand to check that TextToVarbind changes only the value. Only type,
    // number and bytes are compared, not counter64 or oidValue.
    QxVarbind out;
    out.oid = "1.3.6.1.2.1.1.5.0";
    TextToVarbind(syntax, text, out);
    QCOMPARE(out.oid, QStringLiteral("1.3.6.1.2.1.1.5.0"));
    QCOMPARE(out.type, vb.type);
    QCOMPARE(out.number, vb.number);
    QCOMPARE(out.bytes.toHex(), vb.bytes.toHex());
  }

  // An octet above 255 and a host name are both refused with QX_ERR_PART_VALUE instead of
  // producing bytes.
  void badAddressIsRefusedNotSent()
  {
    QxVarbind vb;
    QCOMPARE(thrownCode([&] { TextToVarbind(SYN_IPADDRESS, "192.168.0.256", vb); }), int(QX_ERR_PART_VALUE));
    QCOMPARE(thrownCode([&] { TextToVarbind(SYN_IPADDRESS, "host.example", vb); }), int(QX_ERR_PART_VALUE));
  }

  // The euro sign has no single-byte form, while "caf\xe9" fits one byte per character, so only
  // the latter passes IsByteText.
  void textWithoutBytesIsRefusedNotSent()
  {
    // A character without a single byte would go out as some other byte ("?").
    const QString text = QStringLiteral("caf\u00e9 \u20ac");
    QxVarbind vb;
    QCOMPARE(thrownCode([&] { TextToVarbind(SYN_DISPLAYSTR, text, vb); }), int(QX_ERR_PART_VALUE));
    QCOMPARE(thrownCode([&] { TextToBytes(SYN_DISPLAYSTR, text); }), int(QX_ERR_PART_VALUE));
    QVERIFY(!IsByteText(text));
    QVERIFY(IsByteText(QString::fromLatin1("caf\xe9")));
  }

  // SYN_UINT16 is accepted by the byte functions but refused for a varbind; 99 is not a syntax for
  // any of the four functions.
  void syntaxOutsideDefinitionsRaises()
  {
    QxVarbind vb;
    QCOMPARE(thrownCode([&] { TextToVarbind(SYN_UINT16, "1", vb); }), int(QX_ERR_SYNTAX));
    QCOMPARE(thrownCode([&] { VarbindToText(99, vb); }), int(QX_ERR_SYNTAX));
    QCOMPARE(thrownCode([&] { TextToBytes(99, "1"); }), int(QX_ERR_SYNTAX));
    QCOMPARE(thrownCode([&] { BytesToText(99, "1"); }), int(QX_ERR_SYNTAX));
  }

  // Each row is checked in both directions, ticks to text and back.
  void timeticks_data()
  {
    QTest::addColumn<uint>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("under a day") << 4523u << "0:00:45.23";
    QTest::newRow("one day") << 8640123u << "1 day 0:00:01.23";
    // Two or more days take the plural and a comma; exactly one day is "1 day" without a comma.
    QTest::newRow("two days") << 17280000u << "2 days, 0:00:00.00";
    // 36000000 ticks are 360000 s: four days (345600 s) plus 14400 s, i.e. 4:00:00.
    QTest::newRow("hours") << 36000000u << "4 days, 4:00:00.00";
    // 4294967295 ticks are 42949672.95 s: 497 days (42940800 s) plus 8872 s, i.e. 2:27:52.95.
    QTest::newRow("largest") << 4294967295u << "497 days, 2:27:52.95";
  }
  void timeticks()
  {
    QFETCH(uint, ticks);
    QFETCH(QString, text);
    QCOMPARE(TicksToText(ticks), text);
    QCOMPARE(TextToTicks(text), ticks);
  }

  // text goes to bytes, and those bytes come back as back, which may differ from the text typed.
  void bytesRoundTrip_data()
  {
    QTest::addColumn<int>("syntax");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("back");
    // 32-bit values are little-endian: -2 is FE FF FF FF.
    QTest::newRow("integer") << int(SYN_INTEGER) << "-2" << QByteArray::fromHex("FEFFFFFF") << "-2";
    QTest::newRow("boolean") << int(SYN_BOOLEAN) << "true" << QByteArray::fromHex("01000000") << "true";
    // 2^32 needs the upper word: eight bytes, little-endian, 00 00 00 00 01 00 00 00.
    QTest::newRow("counter64") << int(SYN_COUNTER64) << "4294967296" << QByteArray::fromHex("0000000001000000") << "4294967296";
    QTest::newRow("ipaddress") << int(SYN_IPADDRESS) << "10.1.2.3" << QByteArray::fromHex("0A010203") << "10.1.2.3";
    // Each arc takes four little-endian bytes; 300 is 0x12C, so 2C 01 00 00.
    QTest::newRow("objectid") << int(SYN_OBJECTID) << "1.300" << QByteArray::fromHex("010000002C010000") << "1.300";
    // 16-bit values are big-endian: -2 is FF FE, read back unsigned as 65534.
    QTest::newRow("int16 shown unsigned") << int(SYN_INT16) << "-2" << QByteArray::fromHex("FFFE") << "65534";
    // 258 is 0x0102, big-endian 01 02.
    QTest::newRow("uint16") << int(SYN_UINT16) << "258" << QByteArray::fromHex("0102") << "258";
    QTest::newRow("int8 shown signed") << int(SYN_INT8) << "-2" << QByteArray::fromHex("FE") << "-2";
    QTest::newRow("uint8") << int(SYN_UINT8) << "254" << QByteArray::fromHex("FE") << "254";
    QTest::newRow("bool16") << int(SYN_BOOL16) << "true" << QByteArray::fromHex("0001") << "true";
    QTest::newRow("bool8") << int(SYN_BOOL8) << "false" << QByteArray::fromHex("00") << "false";
    // 4523 is 0x11AB, little-endian AB 11 00 00.
    QTest::newRow("timeticks") << int(SYN_TIMETICKS) << "0:00:45.23" << QByteArray::fromHex("AB110000") << "0:00:45.23";
    QTest::newRow("hex odd") << int(SYN_OCTETSTR) << "ABC" << QByteArray::fromHex("0ABC") << "0ABC";
    QTest::newRow("displaystr") << int(SYN_DISPLAYSTR) << "ab" << QByteArray("ab") << "ab";
    // "(NULL)" yields no bytes; empty bytes read back as "(NULL)" under integer but as empty text
    // under displaystr.
    QTest::newRow("null") << int(SYN_INTEGER) << "(NULL)" << QByteArray() << "(NULL)";
    QTest::newRow("null displaystr") << int(SYN_DISPLAYSTR) << "(NULL)" << QByteArray() << "";
  }
  void bytesRoundTrip()
  {
    QFETCH(int, syntax);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, back);
    QCOMPARE(TextToBytes(syntax, text).toHex(), bytes.toHex());
    QCOMPARE(BytesToText(syntax, bytes), back);
  }

  // Unlike VarbindToText, which prints "(NULL)" for short input, BytesToText raises
  // QX_ERR_PART_VALUE when the bytes are fewer than the syntax needs.
  void tooFewBytesRaise()
  {
    QCOMPARE(thrownCode([] { BytesToText(SYN_INTEGER, "ab"); }), int(QX_ERR_PART_VALUE));
    QCOMPARE(thrownCode([] { BytesToText(SYN_MACADDRESS, "abcde"); }), int(QX_ERR_PART_VALUE));
    QCOMPARE(thrownCode([] { BytesToText(SYN_DATETIME, QByteArray(10, 0)); }), int(QX_ERR_PART_VALUE));
  }

  void extractPart_data()
  {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("syntax");
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<int>("error");
    // A fixed-width part must fit entirely: at offset 2 of three bytes only one byte is left for
    // two, so an index error.
    QTest::newRow("uint16 inside") << QByteArray::fromHex("010203") << 1 << int(SYN_UINT16) << QByteArray::fromHex("0203") << 0;
    QTest::newRow("uint16 past the end") << QByteArray::fromHex("010203") << 2 << int(SYN_UINT16) << QByteArray() << int(QX_ERR_PART_INDEX);
    // octetstr takes everything from the offset to the end.
    QTest::newRow("octets to the end") << QByteArray::fromHex("010203") << 1 << int(SYN_OCTETSTR) << QByteArray::fromHex("0203") << 0;
    // Empty input gives an empty part without error, even at an offset beyond it.
    QTest::newRow("no bytes") << QByteArray() << 5 << int(SYN_UINT16) << QByteArray() << 0;
    QTest::newRow("negative offset") << QByteArray::fromHex("0102") << -1 << int(SYN_UINT8) << QByteArray() << int(QX_ERR_PART_INDEX);
    QTest::newRow("bad part syntax") << QByteArray::fromHex("0102") << 0 << 99 << QByteArray() << int(QX_ERR_SYNTAX);
  }
  void extractPart()
  {
    QFETCH(QByteArray, bytes);
    QFETCH(int, offset);
    QFETCH(int, syntax);
    QFETCH(QByteArray, part);
    QFETCH(int, error);
    QByteArray got;
    // got is only assigned on success, so it stays empty whenever a code is expected.
    QCOMPARE(thrownCode([&] { got = ExtractPart(bytes, offset, syntax); }), error);
    QCOMPARE(got.toHex(), part.toHex());
  }

  // BitByte is the byte index, 9/8 = 1; BitMask counts from the most significant bit, so bit 9
  // (9%8 = 1) is 0x80>>1 = 0x40.
  void bitIndex()
  {
    QCOMPARE(BitByte(9), 1);
    QCOMPARE(BitMask(9), uint8_t(0x40));
    QCOMPARE(BitMask(0), uint8_t(0x80));
    QCOMPARE(BitMask(15), uint8_t(0x01));
  }

  // Text with only a date gives zero time fields; a default QxDateTime has a '+' direction and
  // zero tenths.
  void dateTimeText()
  {
    QxDateTime dt(QStringLiteral("2006-3-15"));
    QCOMPARE(dt.ToText(), QStringLiteral("2006-3-15,0:0:0.0"));
    const QxDateTime now;
    QCOMPARE(now.direction, '+');
    QCOMPARE(now.deciSeconds, uint8_t(0));
  }

  // Each row gives the edit count, the texts SplitToEdits must leave in them and what
  // JoinFromEdits rebuilds.
  void splitAndJoin_data()
  {
    QTest::addColumn<int>("syntax");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("editCount");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("joined");
    QTest::newRow("ipaddress") << int(SYN_IPADDRESS) << "192.168.0.50" << 4
                               << QStringList{"192", "168", "0", "50"} << "192.168.0.50";
    QTest::newRow("macaddress") << int(SYN_MACADDRESS) << "0011A0FF0102" << 6
                                << QStringList{"00", "11", "A0", "FF", "01", "02"} << "0011A0FF0102";
    // Edits beyond the bytes are cleared to empty, and an empty edit joins as 00, giving "0A0B00".
    QTest::newRow("octets clear extra edits") << int(SYN_OCTETSTR) << "0A0B" << 3
                                              << QStringList{"0A", "0B", ""} << "0A0B00";
    // Edits hold numbers without leading zeros ("03" becomes "3"); joining restores the padded
    // form.
    QTest::newRow("timeticks") << int(SYN_TIMETICKS) << "1 day 2:03:04.05" << 5
                               << QStringList{"1", "2", "3", "4", "5"} << "1 day 2:03:04.05";
    QTest::newRow("datetime") << int(SYN_DATETIME) << "2006-3-15,14:30:0.5,-8:0" << 10
                              << QStringList{"2006", "3", "15", "14", "30", "0", "5", "-", "8", "0"}
                              << "2006-3-15,14:30:0.5,-8:0";
    QTest::newRow("displaystr") << int(SYN_DISPLAYSTR) << "abc" << 1 << QStringList{"abc"} << "abc";
  }
  void splitAndJoin()
  {
    QFETCH(int, syntax);
    QFETCH(QString, text);
    QFETCH(int, editCount);
    QFETCH(QStringList, edits);
    QFETCH(QString, joined);
    // Starting every edit at "stale" shows that SplitToEdits overwrites each one.
    QStringList got(editCount, QStringLiteral("stale"));
    SplitToEdits(syntax, text, TextToBytes(syntax, text), got);
    QCOMPARE(got, edits);
    QCOMPARE(JoinFromEdits(syntax, got), joined);
  }

  // "(NULL)" leaves the edits untouched; fewer edits than the syntax has parts raise
  // QX_ERR_CONTROL_COUNT for both split and join.
  void splitKeepsEditsOnNullAndNeedsEnoughEdits()
  {
    QStringList edits{"1", "2", "3", "4"};
    SplitToEdits(SYN_IPADDRESS, "(NULL)", {}, edits);
    QCOMPARE(edits, (QStringList{"1", "2", "3", "4"}));
    QStringList three{"", "", ""};
    QCOMPARE(thrownCode([&] { SplitToEdits(SYN_IPADDRESS, "1.2.3.4", {}, three); }), int(QX_ERR_CONTROL_COUNT));
    QCOMPARE(thrownCode([&] { JoinFromEdits(SYN_MACADDRESS, {"00", "11"}); }), int(QX_ERR_CONTROL_COUNT));
    // Hex edits: one digit gets a leading zero, an empty edit counts as 00.
    QCOMPARE(JoinFromEdits(SYN_MACADDRESS, {"0", "", "a", "BB", "c", "d"}), QStringLiteral("00000ABB0C0D"));
  }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestValueConversion)
#include "tst_valueconversion.moc"
