#pragma once
// TFM_MultiForm, "Advanced \ Multi-SSID": switches the additional SSIDs of
// each band and VLAN tagging on and off, lists the SSIDs in use, and edits
// Multi-SSID 1 to 7 of a band (SSID text, broadcast, security, WEP key,
// cipher, pass phrase, VLAN tag). The bands' primary SSIDs are shown for
// reference; of them the page writes only the VLAN tag.
//
// The page reads the AP modes, the 802.1x key types, the group key
// intervals, the RADIUS server, the band states, the VLAN state and the
// Multi-SSID table; once all are in, the band states give the bands that
// carry Multi-SSIDs, and the list and the rules follow. Apply checks every
// entry before its first write, then writes the band states, the VLAN
// state, the WPA settings the security needs, the edited row and the AP
// mode, each after the one before it has succeeded.

#include "band.h"
#include "multissidrows.h"
#include "page.h"
#include "securityrules.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ui {
class TFM_MultiForm;
}
class MultiSsidTableBinding;
class QComboBox;
class QLineEdit;
class QxSNMPRequest2Edits;

class TFM_MultiForm : public QxPage {
  Q_OBJECT
public:
  explicit TFM_MultiForm(QWidget* parent = nullptr);
  ~TFM_MultiForm() override;

protected:
  // The band states give the bands that carry Multi-SSIDs; the rows read
  // give the list and the SSID shown.
  void afterReads() override;
  // Apply and Delete follow the reads.
  void pageRules() override;
  void busyChanged(bool busy) override;

private:
  // The controls of one band.
  struct BandControls {
    QComboBox* state;        // adMSSIDState (hidden)
    QComboBox* apMode;       // bopMode (hidden)
    QComboBox* wepKeyType;   // bSecDot1xWepKeyType (hidden)
    QLineEdit* pskGroupKey;  // the group key interval, bound
    QLineEdit* eapGroupKey;  // the same, shown in the RADIUS group
  };
  using Group = qap::security::SettingsGroup;

  // The operator's actions.
  void IfEnabMuSSIDClick();  // the enable handler
  void CHK_VLanStateClick();  // the VLAN handler
  void RadioGroup1Click();
  void BandComboBoxChange();
  void MSSIDIdxComboChange();  // the selection cascade
  // The person chose another SSID with the band or index list: true when
  // the SSID shown stays (the person keeps the edits not yet applied).
  bool keepsShownSsid();
  void selectListed();
  void MulSSIDListViewClick();
  void SecurityComboTmpChange();
  void SecurityComboChange();
  void KeyFormatChange();
  void DelButtonClick();
  void SaveButtonClick();

  // The rules the handlers run.
  void showStates();
  void showReadOk();
  void bandListFollowsRadio();
  void selectRow();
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
  // The band that alone carries Multi-SSIDs; none while both do.
  std::optional<qap::Band> onlyBand() const;
  bool carriesMultiSsid(qap::Band band) const;
  // The band states are known once a read has filled their lists.
  bool statesKnown() const;
  bool staticWepKeys() const;
  bool dynamicWepKeys() const;
  Group visibleGroup() const;
  // The security list the person picks from: the restricted or the full one.
  QComboBox* shownSecurityList() const;
  // A Multi-SSID whose method, as the device holds it, is none the shown
  // list offers, and which the person has not changed: Apply keeps it.
  bool keepsHeldSecurity() const;
  int fullSecurityIndex() const;
  const qap::multissid::ListEntry* selectedEntry() const;
  // The row of the band and MSSID index chosen, when the controls show it.
  const qap::multissid::Row* shownRow() const;
  QLineEdit* groupKeyEdit(Group group) const;
  // The status text for a band and MSSID index the table read has no row of.
  QString missingRowText() const;

  // Apply and Delete (multissidapply.cpp).
  struct ApplyPlan;
  class RowWrite;
  bool checkEntries(ApplyPlan& plan);
  bool ssidSteps(ApplyPlan& plan);
  bool checkWpaSettings(Group group);
  bool selectColumns(ApplyPlan& plan);
  bool checkKey(ApplyPlan& plan);
  bool checkFormat(QLineEdit* edit, const QString& message, const QString& caption);
  void copyGroupValues(Group group);
  void writePlan(const ApplyPlan& plan);
  bool writeSettings(const ApplyPlan& plan);
  bool writeRow(const RowWrite& row);
  bool writeApMode();
  // A write whose failure stops the sequence, with the device's answer in panel 0.
  bool writeReporting(QxSNMPRequest2Edits& binding, const qap::Only& only = {}, const qap::Values& values = {});
  void rereadTable(bool keepStatus);

  std::unique_ptr<Ui::TFM_MultiForm> ui_;
  qap::PerBand<BandControls> bands_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* apMode_;
  QxSNMPRequest2Edits* wepType_;
  QxSNMPRequest2Edits* groupKey_;
  QxSNMPRequest2Edits* radius_;
  QxSNMPRequest2Edits* state_;
  QxSNMPRequest2Edits* vlan_;
  MultiSsidTableBinding* table_;
  // The RTS threshold of a band whose mode Apply changes; never read.
  qap::PerBand<QxSNMPRequest2Edits*> rts_{};

  // The rows of the Multi-SSID table; none until the table has been read.
  std::optional<qap::multissid::RowStore> rows_;
  std::vector<qap::multissid::ListEntry> list_;
  // A click on the list is being handled: the list is not rebuilt under it.
  bool listClick_ = false;
  // The band and index of the SSID the controls show, once one is shown.
  std::optional<std::pair<qap::Band, int>> shownSsid_;
  // The key type and size the key edit's limit was last set for.
  int keyTypeShown_ = -1;
  int keySizeShown_ = -1;
  qap::PerBand<bool> apModeWarningDue_;
  // The person picked a security method for the SSID shown.
  bool securityPicked_ = false;
  // The restricted security list is the one shown.
  bool securityRestricted_ = false;
  // The group key intervals as read, then as last warned about.
  qap::PerBand<QString> savedInterval_;
};
