#pragma once
// TFM_MultiForm, "Advanced \ Multi-SSID": switches the additional SSIDs of
// each band and VLAN tagging on and off, lists the SSIDs in use, and edits
// Multi-SSID 1 to 7 of a band (SSID text, broadcast, security, WEP key,
// cipher, pass phrase, VLAN tag). The bands' primary SSIDs are shown for
// reference; of them the page writes only the VLAN tag.
//
// The page reads the band states, the VLAN state, the Multi-SSID table and
// the 802.1x key types asynchronously; the list and the enabling rules
// follow once the states and the table are in, whichever comes first.
// Apply checks every entry before its first write, then writes the band
// states, the VLAN state, the WPA settings the security needs, the edited
// row and the AP mode, each after the one before it has succeeded.

#include "band.h"
#include "multissidrows.h"
#include "page.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TFM_MultiForm;
}
class MultiSsidTableBinding;
class QComboBox;
class QLineEdit;
class QxSNMPRequest2Edits;
struct QxSNMPError;

class TFM_MultiForm : public QxPage {
  Q_OBJECT
public:
  explicit TFM_MultiForm(QWidget* parent = nullptr);
  ~TFM_MultiForm() override;

protected:
  // Apply and Delete follow the reads.
  void pageRules() override;

private:
  // The open sequence and the reads' handlers.
  void FormCreate();
  void createBindings();
  void stateReadDone(const QxSNMPError& result);
  void tableReadDone(const QxSNMPError& result);
  // The VLAN state or the WEP key types arrived after the table.
  void settingReadDone(const QxSNMPError& result);
  void showReadOk();

  // The operator's actions.
  void IfEnabMuSSIDClick();  // the enable handler
  void CHK_VLanStateClick();  // the VLAN handler
  void RadioGroup1Click();
  void BandComboBoxChange();
  void MSSIDIdxComboChange();  // the selection cascade
  void MulSSIDListViewClick();
  void SecurityComboTmpChange();
  void SecurityComboChange();
  void KeyFormatChange();
  void DelButtonClick();
  void SaveButtonClick();
  void CancelBtnClick();

  // The rules the handlers run.
  bool selectRow();
  void showSecurity();
  void restrictSecurity();
  void showGroup();
  void enablingRules();
  void fillKeySlots();
  void keyFormatRule();
  void showKey(const QString& storedKey);
  void mirrorGroups();
  void rebuildList();
  void apModeWarning();
  void updateWriting();

  // What the controls say.
  qap::Band band() const;
  int mssid() const;
  bool staticWepKeys() const;
  bool dynamicWepKeys() const;
  enum class Group { Key, PassPhrase, Radius, Dot1x };
  Group visibleGroup() const;
  int fullSecurityIndex() const;
  const qap::multissid::ListEntry* selectedEntry() const;
  QLineEdit* groupKeyEdit(Group group) const;
  // The status text for a band and MSSID index the table read has no row of.
  QString missingRowText() const;

  // Apply and Delete (multissidapply.cpp).
  struct ApplyPlan;
  bool checkEntries(ApplyPlan& plan);
  bool ssidSteps(ApplyPlan& plan);
  bool checkWpaSettings(Group group);
  bool selectColumns(ApplyPlan& plan);
  bool checkKey(ApplyPlan& plan);
  bool checkFormat(QLineEdit* edit, const QString& message, const QString& caption);
  void copyGroupValues(Group group);
  void write(const ApplyPlan& plan);
  bool writeSettings(const ApplyPlan& plan);
  bool writeNow(QxSNMPRequest2Edits& binding);
  bool writeTable(const std::vector<int>& records, const std::optional<QString>& keyHex);
  bool writeApMode();
  void reportFailure(QxSNMPRequest2Edits& binding);
  void rereadTable(bool keepStatus);

  std::unique_ptr<Ui::TFM_MultiForm> ui_;
  // Owned by the page base.
  QxSNMPRequest2Edits* apMode_ = nullptr;
  QxSNMPRequest2Edits* wepType_ = nullptr;
  QxSNMPRequest2Edits* groupKey_ = nullptr;
  QxSNMPRequest2Edits* radius_ = nullptr;
  QxSNMPRequest2Edits* state_ = nullptr;
  QxSNMPRequest2Edits* vlan_ = nullptr;
  MultiSsidTableBinding* table_ = nullptr;

  qap::multissid::RowStore rows_;
  std::vector<qap::multissid::ListEntry> list_;
  qap::multissid::BandMode bandMode_ = qap::multissid::BandMode::Both;
  // Cleared once the band states are known; until then the enable handler
  // does nothing.
  bool stateGate_ = true;
  bool tableLoaded_ = false;
  bool vlanRead_ = false;
  bool wepTypeRead_ = false;
  // A click on the list is being handled: the list is not rebuilt under it.
  bool listClick_ = false;
  bool fillingList_ = false;
  // The row of the band and MSSID index chosen is in the table read.
  bool rowPresent_ = false;
  // The next table read keeps the status text (a failure the apply showed).
  bool keepStatusOnRead_ = false;
  // The key type and size the key edit's limit was last set for.
  int keyTypeShown_ = -1;
  int keySizeShown_ = -1;
  qap::PerBand<bool> apModeWarningDue_;
  // The group key intervals as read, then as last warned about.
  qap::PerBand<QString> savedInterval_;
};
