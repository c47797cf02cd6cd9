#pragma once
// The security section of one band tab of the wireless page: the
// authentication method and its four setting groups (WEP keys, RADIUS
// server, pass phrase, 802.1x), how the controls follow one another, the
// checks of the entries before a write and which security variables a
// write carries.

#include "securityrules.h"
#include "wirelesstables.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace qap::wireless {

// Read-only with the button-face colour, or editable with the window colour.
void setEditable(QLineEdit* edit, bool editable);

struct SecurityControls {
  QComboBox* shownAuthentication = nullptr;  // the list the operator picks from
  QComboBox* authentication = nullptr;       // bound, all ten methods
  QComboBox* encryption = nullptr;
  QComboBox* keyType = nullptr;
  QComboBox* keySize = nullptr;
  QComboBox* validKey = nullptr;
  std::array<QLineEdit*, kKeySlots> keys{};
  QGroupBox* keyGroup = nullptr;
  QGroupBox* radiusGroup = nullptr;
  QGroupBox* passPhraseGroup = nullptr;
  QGroupBox* dot1xGroup = nullptr;
  QComboBox* enterpriseCipher = nullptr;
  QLineEdit* enterpriseGroupKey = nullptr;
  QLineEdit* radiusServer = nullptr;  // the Enterprise group's RADIUS edits
  QLineEdit* radiusPort = nullptr;
  QLineEdit* radiusSecret = nullptr;
  QComboBox* passPhraseCipher = nullptr;
  QLineEdit* passPhraseGroupKey = nullptr;  // bound
  QLineEdit* passPhrase = nullptr;          // bound
  QComboBox* cipher = nullptr;              // bound, hidden
  QComboBox* dot1xEncryption = nullptr;
  QComboBox* dot1xKeys = nullptr;  // bound: "Static" or "Dynamic" keys
  QComboBox* dot1xKeyType = nullptr;
  QComboBox* dot1xKeySize = nullptr;
  QComboBox* dot1xValidKey = nullptr;
  std::array<QLineEdit*, kKeySlots> dot1xKeyEdits{};
  QComboBox* dot1xCipher = nullptr;
  QLineEdit* dot1xRadiusServer = nullptr;
  QLineEdit* dot1xRadiusPort = nullptr;
  QLineEdit* dot1xRadiusSecret = nullptr;
};

// An entry the checks refuse: the message, its box, and the field.
struct Refusal {
  QWidget* field = nullptr;
  QString message;
  QString caption;
  bool clearField = false;
};

// The security variables of the band a write carries besides the general ones.
struct SecuritySelection {
  std::vector<BandColumn> columns;
  bool radius = false;  // the shared RADIUS server
  int keySlot = -1;     // the WEP key written, 0 to 3; -1 for none
};

class BandSecurity : public QObject {
  Q_OBJECT

public:
  BandSecurity(Band band, const SecurityControls& controls, QObject* parent);

  const SecurityControls& controls() const { return c_; }
  // The method the operator sees; none while the list shows no method.
  std::optional<security::Authentication> method() const;
  bool encryptionOn() const;
  bool dynamicKeys() const;
  // The selected key slot, 0 to 3; -1 for none.
  int validKeySlot() const;
  QString validKeyText() const;

  // Runs when the method changes the visible group (the window refits).
  std::function<void()> onLayoutChanged;

  // After each read: the values as read, mirrored and shown.
  void rememberRead();
  void showRead();
  // The methods the mode offers: all ten at an access point, the six
  // without RADIUS in a WDS mode; then the pass phrase ciphers.
  void modeRule(int modeIndex);
  // The group of the method, the encryption lock and which key controls work.
  void groupRule();
  // The valid-key lists: all four slots, or only "First" and "Fourth" while
  // a secondary SSID keeps WPA keys in slots 2 and 3.
  void setValidKeys(bool wpaHoldsSlots);
  // The key size from the selected key's length, and the key edits' limits.
  void keyRules();
  // Before a read: no length limit may cut short a key read from the device.
  void clearKeyLimits();
  void setAuthentication(security::Authentication method);

  // Before the checks of a write: the chosen group's cipher and interval go
  // to the bound controls.
  void prepareWrite();
  // The selected WEP key has the key size's length.
  std::optional<Refusal> checkKeyLength() const;
  // The method's own entries.
  std::optional<Refusal> checkEntries() const;
  // After every check passed: which variables the write carries, with the
  // values the method needs (encryption on, a key in hex form).
  SecuritySelection select();

  // Remembered at the last read.
  QString readGroupKey() const { return readGroupKey_; }
  void setReadGroupKey(const QString& text) { readGroupKey_ = text; }
  // The method or the 802.1x key kind differs from the one read.
  bool methodChanged() const;

private:
  void connectControls();
  void fillLists();
  // Shows the method's group; a list that shows no method leaves the groups as they are.
  void showGroup(std::optional<security::Authentication> method);
  void keyEditabilityRule();
  void keyLengthRule();
  void keyDisplayConversion();
  void keyTypeChanged();
  void mirrorKeys();
  std::optional<security::KeyType> keyType() const;
  std::optional<security::KeySize> keySize() const;
  // The key edit the operator sees for a slot (802.1x group or key group).
  QLineEdit* shownKeyEdit(int slot) const;
  std::optional<Refusal> checkKey(int slot) const;
  void convertKeyForWrite(int slot);
  void setEncryption(bool on);

  Band band_;
  SecurityControls c_;
  std::optional<security::SettingsGroup> group_;  // the group shown
  int modeIndex_ = 0;
  int shownKeyType_ = -1;  // the key type the keys are shown in
  QString readValidKey_;
  QString readGroupKey_;
  QString readCipher_;
  QString readMethod_;
  bool readDynamicKeys_ = false;
};

}  // namespace qap::wireless
