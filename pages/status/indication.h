#pragma once
// TFM_Indication, "Status \ Indication": the device's internal temperature,
// read every second, and for each band that runs in a WDS mode the signal of
// each WDS partner, read once when the page opens. Partner k of a band shows
// in place k of its group (two to a line); a group shows only while its band
// runs in a WDS mode.

#include "band.h"
#include "page.h"

#include <QTimer>

#include <array>
#include <memory>

namespace Ui {
class TFM_Indication;
}
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QxSNMPRequest2Edits;
struct QxSNMPError;

class TFM_Indication : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Indication(QWidget* parent = nullptr);
  ~TFM_Indication() override;

protected:
  // The temperature and the bands' modes, then the partners' signals.
  void opening() override;
  // A band's group shows while the band runs in a WDS mode.
  void pageRules() override;

private:
  static constexpr int kPartnersPerBand = 8;
  struct PartnerEntry {
    QWidget* entry = nullptr;
    QLabel* mac = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* rssi = nullptr;
  };
  using PartnerEntries = std::array<PartnerEntry, kPartnersPerBand>;

  PartnerEntries partnerEntries(const QString& suffix) const;
  void readTemperature();
  void showTemperature(const QxSNMPError& result);
  void showUnknownTemperature();
  void fillPartners();

  std::unique_ptr<Ui::TFM_Indication> ui_;
  qap::PerBand<PartnerEntries> partners_;
  qap::PerBand<QGroupBox*> groups_;
  qap::PerBand<QComboBox*> modes_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* temperature_;
  QxSNMPRequest2Edits* wdsTrigger_;
  QxSNMPRequest2Edits* wdsTable_;
  QTimer temperatureTimer_{this};
};
