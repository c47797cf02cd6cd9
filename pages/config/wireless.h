#pragma once
// TFM_Wirless, "Basic \ Wireless": the radio side of the access point, one
// tab per band: SSID and its broadcast, channel or automatic channel scan,
// the operating mode (access point or a WDS bridge) with its remote
// partners and a site survey to find them, and the security section. One
// "Apply" writes both bands, one "Refresh" reads both. A security change of
// a primary SSID keeps the band's secondary SSIDs consistent with it.

#include "page.h"
#include "ssidconsistency.h"
#include "wirelesssecurity.h"

#include <array>
#include <memory>
#include <vector>

namespace Ui {
class TFM_Wirless;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QxSNMPRequest2Edits;
class New_req2Edit;

class TFM_Wirless : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Wirless(QWidget* parent = nullptr);
  ~TFM_Wirless() override;

protected:
  // What was read is remembered, and the view derived from it.
  void afterReads() override;

private:
  // The WDS partners' MAC address edits of a band.
  using Partners = std::array<QLineEdit*, qap::wireless::kRemoteMacs>;
  struct BandControls {
    QWidget* sheet = nullptr;
    QLineEdit* ssid = nullptr;
    QComboBox* channel = nullptr;
    QLineEdit* channelValue = nullptr;  // bound; the channel read
    QLineEdit* channelList = nullptr;
    QLineEdit* wdsChannelList = nullptr;
    QCheckBox* autoScan = nullptr;
    QCheckBox* autoScanRecord = nullptr;  // the state a WDS mode overrides
    QComboBox* mode = nullptr;
    Partners remoteMacs{};
    QGroupBox* wdsGroup = nullptr;
    QGroupBox* surveyGroup = nullptr;
    QTreeWidget* survey = nullptr;
    QPushButton* scan = nullptr;
    QComboBox* multiSsid = nullptr;
  };
  // What the last read found, per band.
  struct ReadState {
    int modeIndex = 0;
    bool multiSsid = false;  // the band carries secondary SSIDs
  };
  // What an Apply writes once every check has passed.
  struct Writes {
    std::vector<int> band;  // the channels first, with their values
    QStringList channels;
    bool radius = false;
    std::vector<int> keys;
    std::vector<int> partners;
  };

  void connectControls();
  void connectRadiusMirrors();

  void Bt_ApplyClick();
  void Bt_RefreshClick();
  void ED_APModeComboBoxChange(qap::Band band);
  void CHK_AtoScanClick(qap::Band band);
  void SiteScanClick(qap::Band band);
  void LV_SiteInfoClick(qap::Band band, QTreeWidgetItem* row);

  // Reading: open, "Refresh", and after every Apply.
  void readAgain();
  void restrictValidKeys();
  void deriveView();

  // Rules of the view.
  int modeIndex(qap::Band band) const;
  void channelRule(qap::Band band, bool keepDeviceChannel);
  void wdsDisplayRule(qap::Band band);
  void modeRule(qap::Band band);
  void layoutRule(qap::Band band);
  // The window fits what the tabs show.
  void refit();
  bool multiSsidSelectorOn(qap::Band band) const;

  // Writing.
  bool checkEntries();
  bool checkSsids();
  bool checkPrimaryAgainstSecondaries(qap::Band band);
  bool checkPartners();
  bool checkDuplicatePartners(qap::Band band, const Partners& macs);
  bool checkPartnerEntries(qap::Band band, const Partners& macs);
  bool checkSecurity();
  bool refuseOn(qap::Band band, const qap::wireless::Refusal& refusal);
  bool refuseOn(qap::Band band, QWidget* field, const QString& message, const QString& caption,
                int actions = FocusField);
  Writes selectWrites();
  // The secondary SSIDs that lose their security, written before the
  // primary settings; false when a write failed.
  bool writeSecondaries(qap::security::ConsistencyOutcome& warnings);
  void showWarnings(const qap::security::ConsistencyOutcome& warnings);
  bool writeSettings(const Writes& writes);
  void writeRts();

  // Survey.
  void surveyWritten(qap::Band band, const qap::Outcome& outcome);
  void endSurvey(const QString& status);

  std::vector<qap::security::SecondarySsid> secondaries(qap::Band band) const;
  void showTab(qap::Band band);

  std::unique_ptr<Ui::TFM_Wirless> ui_;
  qap::PerBand<BandControls> bands_;
  qap::PerBand<qap::wireless::BandSecurity*> security_{};
  qap::PerBand<ReadState> read_;
  // The RADIUS server shown in four places: the bound edits first.
  std::vector<std::array<QLineEdit*, 3>> radiusEdits_;
  bool mirroringRadius_ = false;

  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* band_ = nullptr;
  QxSNMPRequest2Edits* radius_ = nullptr;
  QxSNMPRequest2Edits* wepKeys_ = nullptr;
  QxSNMPRequest2Edits* wds_ = nullptr;
  QxSNMPRequest2Edits* multiSsidState_ = nullptr;
  QxSNMPRequest2Edits* secondaryEncryption_ = nullptr;
  QxSNMPRequest2Edits* secondaryAuth_ = nullptr;
  QxSNMPRequest2Edits* surveyTrigger_ = nullptr;
  qap::PerBand<New_req2Edit*> surveyList_{};
  qap::PerBand<QxSNMPRequest2Edits*> rts_{};

  // Lasts while a site survey runs.
  BusyHold survey_;
};
