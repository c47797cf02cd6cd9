/*
 * Drives one band's security section: authentication, encryption, WEP keys in two mirrored groups,
 * RADIUS, pass phrase and 802.1x settings. After a read, the page calls rememberRead to keep the
 * device's values and showRead to copy them into the mirror controls. Rules run from the
 * operator's actions and from the page's mode changes. On Apply, prepareWrite first copies the
 * shown choices into the bound controls. checkKeyLength and checkEntries then return a Refusal
 * rather than showing one, and select converts keys and names the columns to write. The
 * authentication combo holds the device's text, while shownAuthentication offers only what the
 * mode allows.
 */
#include "wirelesssecurity.h"

#include "hostaddress.h"
#include "pagetexts.h"
#include "prompter.h"
#include "valueconversion.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <algorithm>

namespace qap::wireless {

using security::Authentication;

namespace {

const QString kDisable = QStringLiteral("Disable");
const QString kDynamic = QStringLiteral("Dynamic");
const QString kWepCipher = QStringLiteral("WEP");
// The order matters: modeRule takes items 0 and 1 for mode 1 and item 1 alone for mode 2.
const QStringList kWpaCiphers{QStringLiteral("Auto"), QStringLiteral("AES"), QStringLiteral("TKIP")};

// These are message texts only; the ranges themselves are enforced by the security helpers that
// checkEntries calls.
const QString kGroupKeyMessage = QStringLiteral("Please input a number between 300 and 9999999.");
const QString kRadiusServerMessage = QStringLiteral("The Radius server's IP is illegal.");
const QString kRadiusPortMessage = QStringLiteral("Please input a number between 1 and 65535.");
// QLineEdit's own default: no limit.
constexpr int kNoLengthLimit = 32767;

const QString kHexDigitsMessage = QStringLiteral("Please input  Hexadecimal digits!");

// Selects the item of that text; without one, the first item when asked to.
void selectText(QComboBox* combo, const QString& text, bool elseFirst = true)
{
  // For a text absent from a non-empty combo, elseFirst selects item 0; otherwise the selection
  // becomes -1, with nothing shown.
  const int index = combo->findText(text);
  combo->setCurrentIndex(index >= 0 ? index : (elseFirst && combo->count() > 0 ? 0 : -1));
}

void setItems(QComboBox* combo, const QStringList& items)
{
  // clear() drops the selection, so callers select again afterwards.
  combo->clear();
  combo->addItems(items);
}

}  // namespace

// A non-editable edit becomes read-only and takes the style's button colour as its background, so
// it looks inactive while its text can still be selected.
void setEditable(QLineEdit* edit, bool editable)
{
  edit->setReadOnly(!editable);
  QPalette palette = edit->palette();
  const QPalette standard = edit->style() ? edit->style()->standardPalette() : QPalette();
  palette.setColor(QPalette::Base, editable ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
  edit->setPalette(palette);
}

BandSecurity::BandSecurity(Band band, const SecurityControls& controls, QObject* parent)
  : QObject(parent), band_(band), c_(controls)
{
  // The lists are filled before the connections are made.
  fillLists();
  connectControls();
}

void BandSecurity::fillLists()
{
  setItems(c_.keySize, security::keySizeTexts());
  setItems(c_.dot1xKeySize, security::keySizeTexts());
  setItems(c_.dot1xKeyType, security::keyTypeTexts());
  setItems(c_.enterpriseCipher, kWpaCiphers);
  setItems(c_.dot1xEncryption, {kDisable, kEnable});
  setItems(c_.dot1xCipher, {kWepCipher});
  setItems(c_.validKey, security::keySlotTexts());
  setItems(c_.dot1xValidKey, security::keySlotTexts());
  c_.keySize->setCurrentIndex(0);
  c_.dot1xKeySize->setCurrentIndex(0);
}

void BandSecurity::connectControls()
{
  // Only what the operator does: filling the controls from a read runs none of this.
  connect(c_.shownAuthentication, &QComboBox::activated, this, [this] {
    selectText(c_.authentication, c_.shownAuthentication->currentText(), false);
    groupRule();
  });
  connect(c_.dot1xKeys, &QComboBox::activated, this, [this] { groupRule(); });
  // The 802.1x group shows the key settings again: a choice in either place
  // shows in both, then its rule runs.
  const auto mirrored = [this](QComboBox* source, QComboBox* mirror, void (BandSecurity::*rule)()) {
    // Two connections per pair, one in each direction. activated fires only on the operator's
    // choices, so setCurrentIndex on the other combo does not echo back.
    for (const auto& [from, to] : {std::pair(source, mirror), std::pair(mirror, source)}) {
      connect(from, &QComboBox::activated, this, [this, from, to, rule] {
        to->setCurrentIndex(from->currentIndex());
        (this->*rule)();
      });
    }
  };
  mirrored(c_.encryption, c_.dot1xEncryption, &BandSecurity::groupRule);
  mirrored(c_.keyType, c_.dot1xKeyType, &BandSecurity::keyTypeChanged);
  mirrored(c_.keySize, c_.dot1xKeySize, &BandSecurity::keyLengthRule);
  mirrored(c_.validKey, c_.dot1xValidKey, &BandSecurity::keyRules);
  // The 802.1x group shows the same four keys: whatever changes one shows in the other.
  for (int slot = 0; slot < kKeySlots; ++slot) {
    QLineEdit* key = c_.keys[static_cast<size_t>(slot)];
    QLineEdit* mirror = c_.dot1xKeyEdits[static_cast<size_t>(slot)];
    // textChanged also fires on setText, so the comparison stops each copy from bouncing back and
    // forth.
    connect(key, &QLineEdit::textChanged, mirror, [mirror](const QString& text) {
      if (mirror->text() != text)
        mirror->setText(text);
    });
    connect(mirror, &QLineEdit::textChanged, key, [key](const QString& text) {
      if (key->text() != text)
        key->setText(text);
    });
  }
}

// nullopt when the shown text names no method, for example when nothing is selected.
std::optional<Authentication> BandSecurity::method() const
{
  return security::authenticationFromText(c_.shownAuthentication->currentText());
}

bool BandSecurity::encryptionOn() const
{
  return c_.encryption->currentText() == kEnable;
}

bool BandSecurity::dynamicKeys() const
{
  return c_.dot1xKeys->currentText() == kDynamic;
}

int BandSecurity::validKeySlot() const
{
  // -1 when the current text is not one of the slot texts.
  return static_cast<int>(security::keySlotTexts().indexOf(c_.validKey->currentText()));
}

QString BandSecurity::validKeyText() const
{
  return c_.validKey->currentText();
}

std::optional<security::KeyType> BandSecurity::keyType() const
{
  return security::keyTypeFromIndex(security::keyTypeTexts().indexOf(c_.keyType->currentText()));
}

std::optional<security::KeySize> BandSecurity::keySize() const
{
  return security::keySizeFromIndex(c_.keySize->currentIndex());
}

// ---- after a read ----------------------------------------------------------------

void BandSecurity::rememberRead()
{
  // A snapshot taken before showRead and the rules change the controls; methodChanged and modeRule
  // compare against it.
  readValidKey_ = c_.validKey->currentText();
  readGroupKey_ = c_.passPhraseGroupKey->text();
  readCipher_ = c_.cipher->currentText();
  readMethod_ = c_.authentication->currentText();
  readDynamicKeys_ = dynamicKeys();
}

bool BandSecurity::methodChanged() const
{
  // A change of the method text or of dynamic keys each count as a change of method.
  return c_.authentication->currentText() != readMethod_ || dynamicKeys() != readDynamicKeys_;
}

void BandSecurity::showRead()
{
  c_.dot1xEncryption->setCurrentIndex(c_.encryption->currentIndex());
  c_.dot1xKeyType->setCurrentIndex(c_.keyType->currentIndex());
  // The baseline for keyTypeChanged, so that choosing the type already shown does not clear the
  // keys.
  shownKeyType_ = c_.keyType->currentIndex();
  selectText(c_.enterpriseCipher, c_.cipher->currentText());
  c_.enterpriseGroupKey->setText(c_.passPhraseGroupKey->text());
  c_.dot1xCipher->setCurrentIndex(0);
  // The mode rule then shows the cipher as read.
  c_.passPhraseCipher->setCurrentIndex(-1);
  keyDisplayConversion();
}

void BandSecurity::keyDisplayConversion()
{
  // The device keeps every key as hex digits; an ASCII key is shown as its characters.
  if (keyType() != security::KeyType::Ascii)
    return;
  for (QLineEdit* key : c_.keys) {
    if (security::isUnretypedKey(key->text()))
      continue;
    // A key that is not hex cannot be shown as characters: it is shown
    // empty, so that it is retyped rather than written as something else.
    key->setText(security::hexKeyToAscii(key->text()).value_or(QString()));
  }
}

void BandSecurity::setValidKeys(bool wpaHoldsSlots)
{
  // The offered slots depend on whether WPA holds key slots. The read slot is selected again if
  // still offered, otherwise the first; the 802.1x combo follows the main one.
  const QStringList items = security::keySlotChoices(wpaHoldsSlots, false);
  setItems(c_.validKey, items);
  setItems(c_.dot1xValidKey, items);
  selectText(c_.validKey, readValidKey_);
  selectText(c_.dot1xValidKey, c_.validKey->currentText());
  keyRules();
}

// ---- rules -------------------------------------------------------------------------

void BandSecurity::modeRule(int modeIndex)
{
  modeIndex_ = modeIndex;
  const bool wds = modeIndex != 0;
  setItems(c_.shownAuthentication, wds ? security::wdsAuthenticationTexts() : security::authenticationTexts());
  // In a WDS mode a method the list lacks falls back to the first item, which prepareWrite then
  // writes. At an access point nothing is selected instead.
  selectText(c_.shownAuthentication, c_.authentication->currentText(), wds);

  // Mode 1 offers Auto and AES, mode 2 AES only, and other modes all three.
  QStringList ciphers = kWpaCiphers;
  if (modeIndex == 1)
    ciphers = {kWpaCiphers[0], kWpaCiphers[1]};
  else if (modeIndex == 2)
    ciphers = {kWpaCiphers[1]};
  // The operator's choice stays where the mode still offers it.
  const QString chosen = c_.passPhraseCipher->currentText();
  setItems(c_.passPhraseCipher, ciphers);
  // If the operator chose TKIP and the mode becomes 2, TKIP is no longer offered: the read cipher
  // is selected, or AES if that is gone too.
  selectText(c_.passPhraseCipher, ciphers.contains(chosen) ? chosen : readCipher_);
}

void BandSecurity::showGroup(std::optional<Authentication> method)
{
  if (!method)
    return;
  using security::SettingsGroup;
  const SettingsGroup group = security::settingsGroup(*method);
  // Returns early when the group is unchanged, so onLayoutChanged fires only on a real change.
  // group_ starts unset, so the first known method always shows its group.
  if (group == group_)
    return;
  group_ = group;
  c_.keyGroup->setVisible(group == SettingsGroup::Keys);
  c_.radiusGroup->setVisible(group == SettingsGroup::Radius);
  c_.passPhraseGroup->setVisible(group == SettingsGroup::PassPhrase);
  c_.dot1xGroup->setVisible(group == SettingsGroup::Dot1x);
  if (onLayoutChanged)
    onLayoutChanged();
}

void BandSecurity::groupRule()
{
  const auto shown = method();
  showGroup(shown);
  // Shared keys need encryption.
  const bool locked = shown && security::forcesEncryption(*shown);
  // A method that forces encryption also disables the encryption combo so it cannot be turned off.
  if (locked)
    setEncryption(true);
  c_.encryption->setEnabled(!locked);
  c_.dot1xEncryption->setEnabled(true);

  const bool on = encryptionOn();
  // The 802.1x key type, size and slot combos work only with encryption on and static keys.
  const bool staticKeys = on && !dynamicKeys();
  for (QWidget* control : std::initializer_list<QWidget*>{c_.dot1xKeys, c_.keyType, c_.keySize, c_.validKey})
    control->setEnabled(on);
  for (QWidget* control : std::initializer_list<QWidget*>{c_.dot1xKeyType, c_.dot1xKeySize, c_.dot1xValidKey})
    control->setEnabled(staticKeys);
  if (on) {
    keyEditabilityRule();
  } else {
    for (QLineEdit* key : c_.keys)
      setEditable(key, false);
  }
  if (!staticKeys)
    for (QLineEdit* key : c_.dot1xKeyEdits)
      setEditable(key, false);
}

// Only the valid slot's key is editable, and only with encryption on. The 802.1x key edits follow
// only while keys are static.
void BandSecurity::keyEditabilityRule()
{
  const int slot = validKeySlot();
  const bool staticKeys = !dynamicKeys();
  for (int i = 0; i < kKeySlots; ++i) {
    setEditable(c_.keys[static_cast<size_t>(i)], i == slot && encryptionOn());
    if (staticKeys)
      setEditable(c_.dot1xKeyEdits[static_cast<size_t>(i)], i == slot && encryptionOn());
  }
  // The key size follows the selected key's length.
  const auto type = keyType();
  // The size follows the selected key's current length, when the helper finds a size for that
  // length and type.
  if (slot >= 0 && type) {
    if (const auto size = security::keySizeForLength(
            static_cast<int>(c_.keys[static_cast<size_t>(slot)]->text().size()), *type))
      c_.keySize->setCurrentIndex(static_cast<int>(*size));
  }
  // Guarantees a size is selected, so keySize() and keyLengthRule have one to work with.
  if (c_.keySize->currentIndex() < 0)
    c_.keySize->setCurrentIndex(0);
  c_.dot1xKeySize->setCurrentIndex(c_.keySize->currentIndex());
}

void BandSecurity::keyLengthRule()
{
  const auto type = keyType();
  const auto size = keySize();
  if (!type || !size)
    return;
  // Limits apply to both key groups alike.
  const int length = security::keyLength(*size, *type);
  // A key already longer than the size allows keeps its text: the length
  // check refuses it, rather than the limit cutting it short unnoticed.
  for (const auto& edits : {c_.keys, c_.dot1xKeyEdits})
    for (QLineEdit* key : edits)
      key->setMaxLength(std::max(length, static_cast<int>(key->text().size())));
}

void BandSecurity::keyRules()
{
  keyEditabilityRule();
  keyLengthRule();
}

void BandSecurity::clearKeyLimits()
{
  // Lifts every key limit back to QLineEdit's default.
  for (const auto& edits : {c_.keys, c_.dot1xKeyEdits})
    for (QLineEdit* key : edits)
      key->setMaxLength(kNoLengthLimit);
}

void BandSecurity::keyTypeChanged()
{
  // Keys shown in hex form mean nothing as characters: ASCII keys are retyped.
  const bool changed = c_.keyType->currentIndex() != shownKeyType_;
  shownKeyType_ = c_.keyType->currentIndex();
  // Clears the keys only on a real change to ASCII; a change to hex keeps them.
  if (changed && keyType() == security::KeyType::Ascii)
    for (QLineEdit* key : c_.keys)
      key->clear();
  c_.dot1xKeyType->setCurrentIndex(c_.keyType->currentIndex());
  keyLengthRule();
}

void BandSecurity::setEncryption(bool on)
{
  // No fallback: an absent text leaves encryption without a selection. The 802.1x combo copies the
  // index either way.
  selectText(c_.encryption, on ? kEnable : kDisable, false);
  c_.dot1xEncryption->setCurrentIndex(c_.encryption->currentIndex());
}

void BandSecurity::setAuthentication(Authentication method)
{
  // Both combos are set, then groupRule shows the matching group and applies its locks.
  selectText(c_.authentication, security::authenticationText(method), false);
  selectText(c_.shownAuthentication, security::authenticationText(method), false);
  groupRule();
}

// ---- writing -----------------------------------------------------------------------

void BandSecurity::prepareWrite()
{
  // What the operator sees is what is written: a band that became a WDS
  // bridge on a method it cannot offer is written as the list's first.
  if (c_.shownAuthentication->currentIndex() >= 0)
    selectText(c_.authentication, c_.shownAuthentication->currentText(), false);
  // With no group shown yet there is nothing to copy. A RADIUS group copies its cipher and
  // interval into the bound pass-phrase controls, and the key group copies nothing.
  if (!group_)
    return;
  switch (*group_) {
  case security::SettingsGroup::Dot1x:
    selectText(c_.cipher, c_.dot1xCipher->currentText(), false);
    break;
  case security::SettingsGroup::Radius:
    selectText(c_.cipher, c_.enterpriseCipher->currentText(), false);
    c_.passPhraseGroupKey->setText(c_.enterpriseGroupKey->text());
    break;
  case security::SettingsGroup::PassPhrase:
    selectText(c_.cipher, c_.passPhraseCipher->currentText(), false);
    break;
  case security::SettingsGroup::Keys:
    break;
  }
}

QLineEdit* BandSecurity::shownKeyEdit(int slot) const
{
  // The edit visible for the group shown, so a refusal focuses a field the operator can see.
  const auto& edits = group_ == security::SettingsGroup::Dot1x ? c_.dot1xKeyEdits : c_.keys;
  return edits[static_cast<size_t>(slot)];
}

std::optional<Refusal> BandSecurity::checkKeyLength() const
{
  const auto shown = method();
  if (!shown || !encryptionOn())
    return std::nullopt;
  // Only WEP, or 802.1x with static keys, uses a typed key; only the valid slot's key is measured.
  const bool staticWep = security::isWep(*shown) || (*shown == Authentication::Dot1x && !dynamicKeys());
  const int slot = validKeySlot();
  const auto type = keyType();
  const auto size = keySize();
  if (!staticWep || slot < 0 || !type || !size)
    return std::nullopt;
  if (security::keyLengthMatches(c_.keys[static_cast<size_t>(slot)]->text(), *size, *type))
    return std::nullopt;
  const int required = security::keyLength(*size, *type);
  return Refusal{shownKeyEdit(slot),
                 QStringLiteral("The %1 of the %2 key in %3 must be %4!")
                     .arg(security::keyLengthWord(required), security::keySlotOrdinal(slot), messageBandName(band_))
                     .arg(required),
                 texts::Warning};
}

std::optional<Refusal> BandSecurity::checkKey(int slot) const
{
  if (slot < 0)
    return std::nullopt;
  const QString key = c_.keys[static_cast<size_t>(slot)]->text();
  // A key not retyped since the read passes unchecked.
  if (security::isUnretypedKey(key))
    return std::nullopt;
  // An ASCII key becomes hex digits when it is written: one byte a character.
  if (keyType() == security::KeyType::Ascii) {
    if (!IsByteText(key))
      return Refusal{shownKeyEdit(slot), texts::NotByteText, texts::Warning};
    return std::nullopt;
  }
  if (!security::isHexDigits(key))
    return Refusal{shownKeyEdit(slot), kHexDigitsMessage, ProgramFileName(), true};
  return std::nullopt;
}

std::optional<Refusal> BandSecurity::checkEntries() const
{
  const auto shown = method();
  if (!shown)
    return std::nullopt;
  // WEP checks only the valid slot's key, and only with encryption on.
  if (security::isWep(*shown))
    return encryptionOn() ? checkKey(validKeySlot()) : std::nullopt;

  // The device stores texts one byte a character.
  const auto notBytes = [](QLineEdit* field) -> std::optional<Refusal> {
    if (!IsByteText(field->text()))
      return Refusal{field, texts::NotByteText, texts::Error};
    return std::nullopt;
  };
  const auto radius = [&notBytes](QLineEdit* server, QLineEdit* port, QLineEdit* secret) -> std::optional<Refusal> {
    if (!IsValidHostAddress(server->text()))
      return Refusal{server, kRadiusServerMessage, texts::Error};
    if (!security::radiusPort(port->text()))
      return Refusal{port, kRadiusPortMessage, texts::Error};
    return notBytes(secret);
  };
  // Enterprise checks the interval, then the RADIUS server, port and secret, in that order.
  if (security::isEnterprise(*shown)) {
    if (!security::groupKeyInterval(c_.enterpriseGroupKey->text()))
      return Refusal{c_.enterpriseGroupKey, kGroupKeyMessage, texts::Error, true};
    return radius(c_.radiusServer, c_.radiusPort, c_.radiusSecret);
  }
  if (security::isPersonal(*shown)) {
    if (!security::groupKeyInterval(c_.passPhraseGroupKey->text()))
      return Refusal{c_.passPhraseGroupKey, kGroupKeyMessage, texts::Error, true};
    if (!security::passPhraseLengthOk(c_.passPhrase->text()))
      return Refusal{c_.passPhrase,
                     QStringLiteral("The length of %1 PassPhrase is between 8 and 63.")
                         .arg(shortMessageBandName(band_)),
                     texts::Error};
    return notBytes(c_.passPhrase);
  }
  // Anything left is 802.1x: its own RADIUS fields first, then a static key if encryption is on.
  if (auto refusal = radius(c_.dot1xRadiusServer, c_.dot1xRadiusPort, c_.dot1xRadiusSecret))
    return refusal;
  return encryptionOn() && !dynamicKeys() ? checkKey(validKeySlot()) : std::nullopt;
}

void BandSecurity::convertKeyForWrite(int slot)
{
  QLineEdit* key = c_.keys[static_cast<size_t>(slot)];
  if (keyType() != security::KeyType::Ascii || security::isUnretypedKey(key->text()))
    return;
  // The limits are lifted before setText, because QLineEdit cuts text to its maxLength: a
  // 5-character ASCII key becomes 10 hex digits.
  if (const auto hex = security::asciiKeyToHex(key->text())) {
    // The hex form is twice as long as the ASCII key's limit, in both places it shows.
    key->setMaxLength(kNoLengthLimit);
    c_.dot1xKeyEdits[static_cast<size_t>(slot)]->setMaxLength(kNoLengthLimit);
    key->setText(*hex);
  }
}

SecuritySelection BandSecurity::select()
{
  SecuritySelection selection;
  const auto shown = method();
  if (!shown)
    return selection;
  auto& columns = selection.columns;
  const int slot = validKeySlot();
  // WEP writes a key only with encryption on and a valid slot, but always writes the slot and the
  // key type.
  if (security::isWep(*shown)) {
    if (encryptionOn() && slot >= 0) {
      convertKeyForWrite(slot);
      selection.keySlot = slot;
    }
    columns = {ValidKeyColumn, KeyTypeColumn};
  } else if (security::isEnterprise(*shown)) {
    // Enterprise and personal methods always write with encryption on.
    setEncryption(true);
    selection.radius = true;
    columns = {CipherColumn, GroupKeyIntervalColumn};
  } else if (security::isPersonal(*shown)) {
    setEncryption(true);
    columns = {PassPhraseColumn, CipherColumn, GroupKeyIntervalColumn};
  } else {
    selection.radius = true;
    columns = {CipherColumn, Dot1xKeyTypeColumn};
    // Without encryption, 802.1x writes neither a key nor its valid slot.
    if (encryptionOn()) {
      if (dynamicKeys()) {
        // Dynamic keys live in slot 1.
        selectText(c_.validKey, security::keySlotTexts().first(), false);
      } else if (slot >= 0) {
        convertKeyForWrite(slot);
        selection.keySlot = slot;
        columns.push_back(KeyTypeColumn);
      }
      columns.push_back(ValidKeyColumn);
    }
  }
  return selection;
}

}  // namespace qap::wireless
