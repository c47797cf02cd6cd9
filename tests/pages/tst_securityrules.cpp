// The security rules shared by the wireless and Multi-SSID pages: which
// methods a WDS bridge may use, key slots, WEP key lengths and forms, pass
// phrase, group key interval and RADIUS port.
#include "securityrules.h"

#include <QTest>

using namespace qap::security;

// Each private slot is one test, and each slot ending in _data feeds rows to the slot of the same
// name without that suffix. QTest runs a test once per row and fetches the row's columns by name.
class TestSecurityRules : public QObject {
  Q_OBJECT

private slots:
  void methods_data();
  void methods();
  void wdsAndMultiSsidLists();
  void keySlotChoices_data();
  void keySlotChoices();
  void keyLengths_data();
  void keyLengths();
  void unretypedKeys_data();
  void unretypedKeys();
  void asciiToHex_data();
  void asciiToHex();
  void hexToAscii_data();
  void hexToAscii();
  void asciiRoundTrip_data();
  void asciiRoundTrip();
  void numbers_data();
  void numbers();
  void passPhrase_data();
  void passPhrase();
};

// Each row ties an authentication index to its text and to the expected answer of every predicate,
// so one row checks one method against all the rules at once.
void TestSecurityRules::methods_data()
{
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("wep");
  QTest::addColumn<bool>("enterprise");
  QTest::addColumn<bool>("personal");
  QTest::addColumn<bool>("radius");
  QTest::addColumn<bool>("forcesEncryption");
  QTest::addColumn<bool>("wds");
  QTest::newRow("open") << 0 << "Open System" << true << false << false << false << false << true;
  // Shared Key and Open System / Shared Key force encryption, while Open System is WEP without
  // forcing it.
  QTest::newRow("shared") << 1 << "Shared Key" << true << false << false << false << true << true;
  QTest::newRow("open/shared") << 2 << "Open System / Shared Key" << true << false << false << false << true << true;
  // Every enterprise method needs the RADIUS server and is refused on a WDS bridge, while every
  // personal method is allowed there.
  QTest::newRow("WPA-E") << 3 << "WPA-Enterprise" << false << true << false << true << false << false;
  QTest::newRow("WPA-P") << 4 << "WPA-Personal" << false << false << true << false << false << true;
  QTest::newRow("WPA2-E") << 5 << "WPA2-Enterprise" << false << true << false << true << false << false;
  QTest::newRow("WPA2-P") << 6 << "WPA2-Personal" << false << false << true << false << false << true;
  QTest::newRow("WPA-Auto-E") << 7 << "WPA-Auto-Enterprise" << false << true << false << true << false << false;
  QTest::newRow("WPA-Auto-P") << 8 << "WPA-Auto-Personal" << false << false << true << false << false << true;
  // 802.1x needs the RADIUS server but is neither WEP nor WPA.
  QTest::newRow("802.1x") << 9 << "802.1x" << false << false << false << true << false << false;
}

void TestSecurityRules::methods()
{
  QFETCH(int, index);
  QFETCH(QString, text);
  QFETCH(bool, wep);
  QFETCH(bool, enterprise);
  QFETCH(bool, personal);
  QFETCH(bool, radius);
  QFETCH(bool, forcesEncryption);
  QFETCH(bool, wds);
  // The lookup returns a value that converts to false when the index names no method, so the
  // QVERIFY stops the row before the dereferences below.
  const auto method = authenticationFromIndex(index);
  QVERIFY(method);
  QCOMPARE(authenticationText(*method), text);
  // The text must lead back to the same method, so index, method and text are three views of one
  // list.
  QCOMPARE(authenticationFromText(text), method);
  QCOMPARE(isWep(*method), wep);
  QCOMPARE(isEnterprise(*method), enterprise);
  QCOMPARE(isPersonal(*method), personal);
  // WPA has no column of its own: the test requires that every WPA method is either enterprise or
  // personal and that no other method is WPA.
  QCOMPARE(isWpa(*method), enterprise || personal);
  QCOMPARE(usesRadius(*method), radius);
  QCOMPARE(qap::security::forcesEncryption(*method), forcesEncryption);
  QCOMPARE(allowedInWds(*method), wds);
  // Each method's settings sit in one group; 802.1x has its own.
  const SettingsGroup group = wep          ? SettingsGroup::Keys
                              : enterprise ? SettingsGroup::Radius
                              : personal   ? SettingsGroup::PassPhrase
                                           : SettingsGroup::Dot1x;
  // The expected group comes from the flags in a fixed order: WEP first, then enterprise, then
  // personal. A method with none of the three, which here is only 802.1x, falls to Dot1x.
  QCOMPARE(settingsGroup(*method), group);
}

// Both ends just outside the rows, -1 and 10, are rejected, and the text lookup is case-sensitive.
// The WDS list is exactly the rows whose wds column is true, in index order. The restricted list
// adds "None" and drops the combined Open System / Shared Key. The full list also lacks that
// combined method and 802.1x.
void TestSecurityRules::wdsAndMultiSsidLists()
{
  QCOMPARE(authenticationTexts().size(), kAuthenticationCount);
  QVERIFY(!authenticationFromIndex(-1));
  QVERIFY(!authenticationFromIndex(10));
  QVERIFY(!authenticationFromText("open system"));
  QCOMPARE(wdsAuthenticationTexts(), QStringList({"Open System", "Shared Key", "Open System / Shared Key",
                                                  "WPA-Personal", "WPA2-Personal", "WPA-Auto-Personal"}));
  QCOMPARE(restrictedSecurityTexts(), QStringList({"None", "Open System", "Shared Key", "WPA-Personal",
                                                   "WPA2-Personal", "WPA-Auto-Personal"}));
  QCOMPARE(fullSecurityTexts(),
           QStringList({"None", "Open System", "Shared Key", "WPA-Enterprise", "WPA-Personal", "WPA2-Enterprise",
                        "WPA2-Personal", "WPA-Auto-Enterprise", "WPA-Auto-Personal"}));
}

// WPA holds the second and third key slots and dynamic 802.1x holds the first, so each row lists
// the slots left free. With both in use, only Fourth remains.
void TestSecurityRules::keySlotChoices_data()
{
  QTest::addColumn<bool>("wpa");
  QTest::addColumn<bool>("dynamic");
  QTest::addColumn<QStringList>("choices");
  QTest::newRow("nothing shared") << false << false << QStringList{"First", "Second", "Third", "Fourth"};
  QTest::newRow("WPA takes 2 and 3") << true << false << QStringList{"First", "Fourth"};
  QTest::newRow("dynamic 802.1x takes 1") << false << true << QStringList{"Second", "Third", "Fourth"};
  QTest::newRow("both") << true << true << QStringList{"Fourth"};
}

void TestSecurityRules::keySlotChoices()
{
  QFETCH(bool, wpa);
  QFETCH(bool, dynamic);
  QFETCH(QStringList, choices);
  // The comparison is of whole ordered lists, so the free slots must come back in slot order.
  QCOMPARE(qap::security::keySlotChoices(wpa, dynamic), choices);
  for (const QString& choice : choices)
    QVERIFY(keySlotTexts().contains(choice));
  // Ordinals exist for slots 0 to 3 only. Slot 4 yields an empty string rather than a fifth
  // ordinal.
  QCOMPARE(keySlotOrdinal(0), "1st");
  QCOMPARE(keySlotOrdinal(1), "2nd");
  QCOMPARE(keySlotOrdinal(2), "3rd");
  QCOMPARE(keySlotOrdinal(3), "4th");
  QCOMPARE(keySlotOrdinal(4), "");
}

// The size index runs over the three sizes named in the rows, and the type index runs over ASCII
// and hex. The length is in characters, and hex needs two digits a byte: 5 ASCII characters become
// 10 hex digits, 13 become 26, and 16 become 32.
void TestSecurityRules::keyLengths_data()
{
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("word");
  QTest::newRow("64 ASCII") << 0 << 0 << 5 << "Length";
  QTest::newRow("64 HEX") << 0 << 1 << 10 << "Length";
  QTest::newRow("128 ASCII") << 1 << 0 << 13 << "Length";
  QTest::newRow("128 HEX") << 1 << 1 << 26 << "Length";
  // The device's messages misspell the word for 16 characters only.
  QTest::newRow("152 ASCII") << 2 << 0 << 16 << "Lengh";
  QTest::newRow("152 HEX") << 2 << 1 << 32 << "Length";
}

void TestSecurityRules::keyLengths()
{
  QFETCH(int, size);
  QFETCH(int, type);
  QFETCH(int, length);
  QFETCH(QString, word);
  const auto keySize = keySizeFromIndex(size);
  const auto keyType = keyTypeFromIndex(type);
  QVERIFY(keySize && keyType);
  // Length and size must map both ways, so keySizeForLength inverts keyLength for the same type.
  QCOMPARE(keyLength(*keySize, *keyType), length);
  QCOMPARE(keySizeForLength(length, *keyType), keySize);
  QCOMPARE(keyLengthWord(length), word);
  const QString exact(length, u'a');
  // Only the exact length matches: one character more or one fewer is refused.
  QVERIFY(keyLengthMatches(exact, *keySize, *keyType));
  QVERIFY(!keyLengthMatches(exact + u'a', *keySize, *keyType));
  QVERIFY(!keyLengthMatches(exact.left(length - 1), *keySize, *keyType));
  // A length of the other form selects no size.
  const KeyType other = *keyType == KeyType::Ascii ? KeyType::Hex : KeyType::Ascii;
  QVERIFY(!keySizeForLength(length, other));
  // Size index 3 and type index 2 are just past the valid ones, and a length of 0 selects no size.
  QVERIFY(!keySizeFromIndex(3));
  QVERIFY(!keyTypeFromIndex(2));
  QVERIFY(!keySizeForLength(0, *keyType));
}

// A key made only of asterisks stands for a key that was not typed again. Empty text, or asterisks
// mixed with any other character, is an ordinary key.
void TestSecurityRules::unretypedKeys_data()
{
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("unretyped");
  QTest::newRow("ten asterisks") << "**********" << true;
  QTest::newRow("one asterisk") << "*" << true;
  QTest::newRow("empty is no key") << "" << false;
  QTest::newRow("asterisk among digits") << "12*4567890" << false;
  QTest::newRow("blank among asterisks") << "**** *****" << false;
}

void TestSecurityRules::unretypedKeys()
{
  QFETCH(QString, key);
  QFETCH(bool, unretyped);
  QCOMPARE(isUnretypedKey(key), unretyped);
  // An unretyped key stands for the stored one, whatever its length.
  QCOMPARE(keyLengthMatches(key, KeySize::Bits128, KeyType::Hex), unretyped);
}

// Each character becomes the two lower-case hex digits of its code. For example, 'J' gives 4a, '~'
// gives 7e and the blank gives 20.
void TestSecurityRules::asciiToHex_data()
{
  QTest::addColumn<QString>("ascii");
  QTest::addColumn<bool>("converts");
  QTest::addColumn<QString>("hex");
  QTest::newRow("five letters") << "abcde" << true << "6162636465";
  QTest::newRow("lower-case digits") << "J~ Z?" << true << "4a7e205a3f";
  QTest::newRow("Latin-1 top") << QString(QChar(0xFF)) << true << "ff";
  QTest::newRow("control character") << QString(QChar(0x01)) << true << "01";
  QTest::newRow("empty") << "" << true << "";
  // The device stores one byte a character; this one has none.
  QTest::newRow("beyond Latin-1") << QString("ab") + QChar(0x20AC) << false << "";
}

void TestSecurityRules::asciiToHex()
{
  QFETCH(QString, ascii);
  QFETCH(bool, converts);
  QFETCH(QString, hex);
  // The result holds no value when any character lies above 0xFF, and then the row's hex column is
  // not compared.
  const auto result = asciiKeyToHex(ascii);
  QCOMPARE(result.has_value(), converts);
  if (converts) {
    QCOMPARE(*result, hex);
    // A successful conversion must itself pass the hex check the reverse conversion uses.
    QVERIFY(isHexDigits(*result));
  }
}

// Each pair of digits becomes one character. An odd final digit is dropped, so nine digits give
// four characters and a lone digit gives an empty result.
void TestSecurityRules::hexToAscii_data()
{
  QTest::addColumn<QString>("hex");
  QTest::addColumn<bool>("converts");
  QTest::addColumn<QString>("ascii");
  QTest::newRow("ten digits") << "6162636465" << true << "abcde";
  QTest::newRow("either case") << "4A4b" << true << "JK";
  QTest::newRow("odd length drops the last digit") << "616263646" << true << "abcd";
  QTest::newRow("one digit") << "6" << true << "";
  QTest::newRow("empty") << "" << true << "";
  // Not hex: never shown as characters (it would become zero bytes).
  QTest::newRow("asterisks") << "**********" << false << "";
  QTest::newRow("letter beyond f") << "61g2" << false << "";
  QTest::newRow("blank") << "61 62" << false << "";
}

void TestSecurityRules::hexToAscii()
{
  QFETCH(QString, hex);
  QFETCH(bool, converts);
  QFETCH(QString, ascii);
  // The hex check agrees exactly with convertibility, so empty and odd-length digit strings count
  // as hex.
  QCOMPARE(isHexDigits(hex), converts);
  const auto result = hexKeyToAscii(hex);
  QCOMPARE(result.has_value(), converts);
  if (converts)
    QCOMPARE(*result, ascii);
}

// The second row covers the byte values 0 and 0xFF and the step from 0x7F to 0x80.
void TestSecurityRules::asciiRoundTrip_data()
{
  QTest::addColumn<QString>("ascii");
  QTest::newRow("printable") << "Wx7!q";
  QTest::newRow("zero and top bytes") << QString(QChar(0)) + QChar(0x7F) + QChar(0x80) + QChar(0xFF);
}

void TestSecurityRules::asciiRoundTrip()
{
  // What the page writes from an ASCII key it shows again after the read.
  QFETCH(QString, ascii);
  // The round trip must restore every Latin-1 character exactly, including the zero byte.
  const auto hex = asciiKeyToHex(ascii);
  QVERIFY(hex);
  QCOMPARE(hexKeyToAscii(*hex), ascii);
}

// A group key interval is accepted from 300 through 9999999, and a RADIUS port from 1 through
// 65535. Leading zeros are read as decimal, so "0000300" is 300 and lies in both ranges. A number
// far too long is refused by both rather than wrapped.
void TestSecurityRules::numbers_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("interval");
  QTest::addColumn<bool>("port");
  QTest::newRow("0") << "0" << false << false;
  QTest::newRow("1") << "1" << false << true;
  QTest::newRow("299") << "299" << false << true;
  QTest::newRow("300") << "300" << true << true;
  QTest::newRow("65535") << "65535" << true << true;
  QTest::newRow("65536") << "65536" << true << false;
  QTest::newRow("9999999") << "9999999" << true << false;
  QTest::newRow("10000000") << "10000000" << false << false;
  QTest::newRow("leading zeros are decimal") << "0000300" << true << true;
  QTest::newRow("far too long") << "99999999999999999999999" << false << false;
  // A number field that does not hold digits counts as out of range.
  QTest::newRow("empty") << "" << false << false;
  QTest::newRow("blank before") << " 300" << false << false;
  QTest::newRow("blank after") << "300 " << false << false;
  QTest::newRow("sign") << "+300" << false << false;
  QTest::newRow("exponent") << "3e3" << false << false;
  QTest::newRow("letters") << "abc" << false << false;
}

void TestSecurityRules::numbers()
{
  QFETCH(QString, text);
  QFETCH(bool, interval);
  QFETCH(bool, port);
  const auto seconds = groupKeyInterval(text);
  QCOMPARE(seconds.has_value(), interval);
  // On success the parsed value must equal what toUInt gives for the same text, and the port must
  // equal what toInt gives.
  if (interval)
    QCOMPARE(*seconds, text.toUInt());
  const auto number = radiusPort(text);
  QCOMPARE(number.has_value(), port);
  if (port)
    QCOMPARE(*number, text.toInt());
}

// A pass phrase is accepted from 8 through 63 characters. The rows sit at and just outside both
// ends.
void TestSecurityRules::passPhrase_data()
{
  QTest::addColumn<int>("length");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("empty") << 0 << false;
  QTest::newRow("7") << 7 << false;
  QTest::newRow("8") << 8 << true;
  QTest::newRow("63") << 63 << true;
  QTest::newRow("64") << 64 << false;
}

void TestSecurityRules::passPhrase()
{
  QFETCH(int, length);
  QFETCH(bool, accepted);
  QCOMPARE(passPhraseLengthOk(QString(length, u'p')), accepted);
}

// The generated main creates no application object, so these rules are tested without any widgets.
QTEST_APPLESS_MAIN(TestSecurityRules)
#include "tst_securityrules.moc"
