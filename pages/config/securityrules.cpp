/*
 * Holds the security rules the pages share as texts and numbers: the authentication methods with
 * their display texts and groupings, the WEP key slots and key sizes with their required lengths
 * and ASCII/hex conversions, and range checks for pass phrases, group key intervals and RADIUS
 * ports. An Authentication value's index is its position in authenticationTexts, so a text, an
 * index and a method convert through one another. The grouping predicates are all built on isWep,
 * isEnterprise and isPersonal.
 */
#include "securityrules.h"

#include <array>

namespace qap::security {

namespace {

// Character counts of one key size: row i of kKeyLengths is KeySize i, and hex is twice ascii in
// every row.
struct KeyLengths {
  int ascii;
  int hex;
};
// One row per key size: the characters of a 40-, 104- and 128-bit WEP key.
constexpr std::array<KeyLengths, 3> kKeyLengths{{{5, 10}, {13, 26}, {16, 32}}};

// Value of a hex digit of either case, or -1 for any other character, which isHexDigits takes as a
// failure.
int hexValue(QChar c)
{
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

// Decimal digits only, no sign, no blanks, within [min, max].
std::optional<uint64_t> decimalInRange(const QString& text, uint64_t min, uint64_t max)
{
  // More digits than the largest bound cannot be in range and could overflow.
  if (text.isEmpty() || text.size() > 10)
    return std::nullopt;
  // Ten digits at most keep the value below 10^10, well inside uint64_t, so the sum cannot wrap;
  // leading zeros are accepted, e.g. "0080" reads as 80.
  uint64_t value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9')
      return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  if (value < min || value > max)
    return std::nullopt;
  return value;
}

}  // namespace

// ---- authentication ------------------------------------------------------------

const QStringList& authenticationTexts()
{
  static const QStringList texts{"Open System",    "Shared Key",          "Open System / Shared Key",
                                 "WPA-Enterprise", "WPA-Personal",        "WPA2-Enterprise",
                                 "WPA2-Personal",  "WPA-Auto-Enterprise", "WPA-Auto-Personal",
                                 "802.1x"};
  return texts;
}

QString authenticationText(Authentication method)
{
  return authenticationTexts().value(static_cast<int>(method));
}

std::optional<Authentication> authenticationFromIndex(int index)
{
  if (index < 0 || index >= kAuthenticationCount)
    return std::nullopt;
  return static_cast<Authentication>(index);
}

std::optional<Authentication> authenticationFromText(const QString& text)
{
  // An unknown text gives index -1, which authenticationFromIndex turns into nullopt.
  return authenticationFromIndex(authenticationTexts().indexOf(text));
}

bool isWep(Authentication method)
{
  return method == Authentication::OpenSystem || method == Authentication::SharedKey
         || method == Authentication::OpenSystemSharedKey;
}

bool isEnterprise(Authentication method)
{
  return method == Authentication::WpaEnterprise || method == Authentication::Wpa2Enterprise
         || method == Authentication::WpaAutoEnterprise;
}

bool isPersonal(Authentication method)
{
  return method == Authentication::WpaPersonal || method == Authentication::Wpa2Personal
         || method == Authentication::WpaAutoPersonal;
}

bool isWpa(Authentication method)
{
  return isEnterprise(method) || isPersonal(method);
}

bool usesRadius(Authentication method)
{
  return isEnterprise(method) || method == Authentication::Dot1x;
}

bool forcesEncryption(Authentication method)
{
  return method == Authentication::SharedKey || method == Authentication::OpenSystemSharedKey;
}

SettingsGroup settingsGroup(Authentication method)
{
  if (isWep(method))
    return SettingsGroup::Keys;
  if (isEnterprise(method))
    return SettingsGroup::Radius;
  if (isPersonal(method))
    return SettingsGroup::PassPhrase;
  // Every method that is not WEP, Enterprise or Personal falls to the 802.1x group.
  return SettingsGroup::Dot1x;
}

bool allowedInWds(Authentication method)
{
  return isWep(method) || isPersonal(method);
}

const QStringList& wdsAuthenticationTexts()
{
  // Built once on first use, in authenticationTexts order, keeping only the methods allowedInWds
  // accepts.
  static const QStringList texts = [] {
    QStringList list;
    for (int i = 0; i < kAuthenticationCount; ++i)
      if (allowedInWds(static_cast<Authentication>(i)))
        list << authenticationTexts()[i];
    return list;
  }();
  return texts;
}

const QStringList& restrictedSecurityTexts()
{
  static const QStringList texts{kNoSecurity,     "Open System",   "Shared Key",
                                 "WPA-Personal",  "WPA2-Personal", "WPA-Auto-Personal"};
  return texts;
}

const QStringList& fullSecurityTexts()
{
  static const QStringList texts{kNoSecurity,       "Open System",     "Shared Key",
                                 "WPA-Enterprise",  "WPA-Personal",    "WPA2-Enterprise",
                                 "WPA2-Personal",   "WPA-Auto-Enterprise", "WPA-Auto-Personal"};
  return texts;
}

// ---- key slots -------------------------------------------------------------------

const QStringList& keySlotTexts()
{
  static const QStringList texts{"First", "Second", "Third", "Fourth"};
  return texts;
}

QString keySlotOrdinal(int slot)
{
  static const QStringList ordinals{"1st", "2nd", "3rd", "4th"};
  // An empty string for a slot outside 0 to 3.
  return ordinals.value(slot);
}

// Slots are 0-based here: dynamic 802.1x keys take the first slot, WPA the second and third. With
// both in use only "Fourth" is left; with WPA alone, "First" and "Fourth".
QStringList keySlotChoices(bool wpaInUse, bool dynamicKeysInUse)
{
  QStringList choices;
  for (int slot = 0; slot < 4; ++slot) {
    const bool takenByDynamicKeys = dynamicKeysInUse && slot == 0;
    const bool takenByWpa = wpaInUse && (slot == 1 || slot == 2);
    if (!takenByDynamicKeys && !takenByWpa)
      choices << keySlotTexts()[slot];
  }
  return choices;
}

// ---- WEP keys ----------------------------------------------------------------------

const QStringList& keyTypeTexts()
{
  static const QStringList texts{"ASCII", "HEX"};
  return texts;
}

const QStringList& keySizeTexts()
{
  static const QStringList texts{"64 Bits", "128 Bits", "152 Bits"};
  return texts;
}

std::optional<KeyType> keyTypeFromIndex(int index)
{
  if (index < 0 || index >= keyTypeTexts().size())
    return std::nullopt;
  return static_cast<KeyType>(index);
}

std::optional<KeySize> keySizeFromIndex(int index)
{
  if (index < 0 || index >= static_cast<int>(kKeyLengths.size()))
    return std::nullopt;
  return static_cast<KeySize>(index);
}

int keyLength(KeySize size, KeyType type)
{
  // size must be a valid KeySize, as it indexes kKeyLengths unchecked; KeySize 1 with KeyType::Hex
  // gives 26.
  const KeyLengths& lengths = kKeyLengths[static_cast<size_t>(size)];
  return type == KeyType::Ascii ? lengths.ascii : lengths.hex;
}

std::optional<KeySize> keySizeForLength(int length, KeyType type)
{
  // Finds the size whose length for this type matches: 13 ASCII characters give KeySize 1, 12 give
  // nullopt.
  for (size_t i = 0; i < kKeyLengths.size(); ++i) {
    const auto size = static_cast<KeySize>(i);
    if (keyLength(size, type) == length)
      return size;
  }
  return std::nullopt;
}

QString keyLengthWord(int requiredLength)
{
  return requiredLength == 16 ? QStringLiteral("Lengh") : QStringLiteral("Length");
}

bool isUnretypedKey(const QString& key)
{
  if (key.isEmpty())
    return false;
  for (const QChar c : key)
    if (c != u'*')
      return false;
  return true;
}

bool keyLengthMatches(const QString& key, KeySize size, KeyType type)
{
  // A key of asterisks only passes whatever its length; any other key needs exactly the size's
  // length.
  return isUnretypedKey(key) || key.size() == keyLength(size, type);
}

bool isHexDigits(const QString& text)
{
  for (const QChar c : text)
    if (hexValue(c) < 0)
      return false;
  return true;
}

std::optional<QString> asciiKeyToHex(const QString& key)
{
  QString hex;
  hex.reserve(key.size() * 2);
  for (const QChar c : key) {
    if (c.unicode() > 0xFF)
      return std::nullopt;
    // Each character up to 0xFF becomes two lowercase hex digits, e.g. "AB" gives "4142"; a single
    // character above 0xFF fails the whole key.
    hex += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
  }
  return hex;
}

std::optional<QString> hexKeyToAscii(const QString& key)
{
  if (!isHexDigits(key))
    return std::nullopt;
  QString ascii;
  // Each pair of digits makes one character; an odd last digit is not converted, so "414" gives
  // one character, and an empty key gives an empty text.
  for (qsizetype i = 0; i + 1 < key.size(); i += 2)
    ascii += QChar(hexValue(key[i]) * 16 + hexValue(key[i + 1]));
  return ascii;
}

// ---- WPA ---------------------------------------------------------------------------

bool passPhraseLengthOk(const QString& passPhrase)
{
  return passPhrase.size() >= kPassPhraseMinLength && passPhrase.size() <= kPassPhraseMaxLength;
}

std::optional<uint32_t> groupKeyInterval(const QString& text)
{
  // Empty, signed, spaced or out-of-range text gives nullopt.
  const auto value = decimalInRange(text, kGroupKeyIntervalMin, kGroupKeyIntervalMax);
  if (!value)
    return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<int> radiusPort(const QString& text)
{
  const auto value = decimalInRange(text, kRadiusPortMin, kRadiusPortMax);
  if (!value)
    return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace qap::security
