#pragma once
// The security rules of an access point's SSIDs, shared by the wireless page
// (a band's primary SSID) and the Multi-SSID page (its secondary SSIDs):
// the authentication methods and which of them a WDS bridge or a secondary
// SSID may use, the shared key slots, WEP key lengths and their ASCII and
// hex forms, the WPA pass phrase, the group key update interval and the
// RADIUS port. Toolkit-free: texts and numbers only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qap::security {

// ---- authentication ------------------------------------------------------------

// The methods in list order; the device's value (bSecAuthentication,
// adMSSIDAuth) is the index plus one.
enum class Authentication {
  OpenSystem,
  SharedKey,
  OpenSystemSharedKey,
  WpaEnterprise,
  WpaPersonal,
  Wpa2Enterprise,
  Wpa2Personal,
  WpaAutoEnterprise,
  WpaAutoPersonal,
  Dot1x,
};
inline constexpr int kAuthenticationCount = 10;

// "Open System" ... "802.1x", all ten in list order.
const QStringList& authenticationTexts();
QString authenticationText(Authentication method);
std::optional<Authentication> authenticationFromIndex(int index);
std::optional<Authentication> authenticationFromText(const QString& text);

// Open System, Shared Key, or both: the WEP methods, whose keys are the band's
// four key slots.
bool isWep(Authentication method);
bool isEnterprise(Authentication method);
bool isPersonal(Authentication method);
bool isWpa(Authentication method);
// The methods that need the RADIUS server: the Enterprise ones and 802.1x.
bool usesRadius(Authentication method);
// Shared keys need encryption: the encryption selector is locked on "Enable".
bool forcesEncryption(Authentication method);

// The settings a method needs, one group of controls each on the pages: the
// WEP keys, the RADIUS server (Enterprise), the pass phrase (Personal), the
// 802.1x keys and server.
enum class SettingsGroup { Keys, Radius, PassPhrase, Dot1x };
SettingsGroup settingsGroup(Authentication method);

// A WDS bridge has no RADIUS: the WEP and Personal methods only.
bool allowedInWds(Authentication method);
// The six methods a band in a WDS mode offers, in list order.
const QStringList& wdsAuthenticationTexts();

// The Multi-SSID page's security lists. "None" is open authentication with
// encryption off; the full list adds the Enterprise methods, which a
// secondary SSID may use only while the band's primary SSID uses RADIUS.
inline const QString kNoSecurity = QStringLiteral("None");
const QStringList& restrictedSecurityTexts();
const QStringList& fullSecurityTexts();

// ---- key slots -------------------------------------------------------------------

// A band's WPA takes key slots 2 and 3; a WEP SSID on one of them keeps its
// settings, which nothing changes, but not the use of its key.
inline const QString kWpaKeySlotsWarning = QStringLiteral(
    "WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 or 3 keeps its settings, but its "
    "key will not work: choose key 1 or 4 for it on the Multi-SSID page.");

// "First" ... "Fourth": the band's four key slots (bSecValidKey, adMSSIDKeyIndex,
// the index plus one).
const QStringList& keySlotTexts();
// "1st" ... "4th" for slot index 0 to 3; empty for any other index.
QString keySlotOrdinal(int slot);
// The slots a WEP SSID may still use. WPA group keys take slots 2 and 3, and
// dynamic 802.1x keys slot 1, of every SSID of the band.
QStringList keySlotChoices(bool wpaInUse, bool dynamicKeysInUse);

// ---- WEP keys ----------------------------------------------------------------------

enum class KeyType { Ascii, Hex };  // list index; the device's value is the index plus one
enum class KeySize { Bits64, Bits128, Bits152 };

// "ASCII", "HEX"; "64 Bits", "128 Bits", "152 Bits".
const QStringList& keyTypeTexts();
const QStringList& keySizeTexts();
std::optional<KeyType> keyTypeFromIndex(int index);
std::optional<KeySize> keySizeFromIndex(int index);

// Characters of one key: 5, 13, 16 in ASCII form, 10, 26, 32 in hex form.
int keyLength(KeySize size, KeyType type);
// The size whose length the text has; none for any other length.
std::optional<KeySize> keySizeForLength(int length, KeyType type);
// The key length messages say "Lengh" where 16 characters are required, and
// "Length" everywhere else; both pages show them that way.
QString keyLengthWord(int requiredLength);

// A key that the device shows as asterisks and the operator has not retyped:
// it stands for the stored key, and is written as read, never converted.
bool isUnretypedKey(const QString& key);
// Whether the key may be written for that size and type: an unretyped key
// always may, any other key has exactly the table's length.
bool keyLengthMatches(const QString& key, KeySize size, KeyType type);
// Every character is 0-9, A-F or a-f (an empty text has none that is not).
bool isHexDigits(const QString& text);

// The hex form of an ASCII key: each character's code as two lower-case
// digits. None when a character has no single byte (beyond Latin-1): the
// device could not store it.
std::optional<QString> asciiKeyToHex(const QString& key);
// The ASCII form of a hex key: each pair of digits becomes one character; an
// unpaired last digit is dropped. None when the text holds anything but hex
// digits, so that a key that is not hex is never shown as characters it
// does not have (and written back as such).
std::optional<QString> hexKeyToAscii(const QString& key);

// ---- WPA ---------------------------------------------------------------------------

inline constexpr int kPassPhraseMinLength = 8;
inline constexpr int kPassPhraseMaxLength = 63;
// Whether the pass phrase's length in characters (one byte each on the
// device) lies within 8 and 63.
bool passPhraseLengthOk(const QString& passPhrase);

inline constexpr uint32_t kGroupKeyIntervalMin = 300;
inline constexpr uint32_t kGroupKeyIntervalMax = 9999999;
// The group key update interval in seconds: decimal digits only, 300 to
// 9999999. None for anything else (an empty text, blanks, a sign).
std::optional<uint32_t> groupKeyInterval(const QString& text);

inline constexpr int kRadiusPortMin = 1;
inline constexpr int kRadiusPortMax = 65535;
// The RADIUS server's port: decimal digits only, 1 to 65535.
std::optional<int> radiusPort(const QString& text);

}  // namespace qap::security
