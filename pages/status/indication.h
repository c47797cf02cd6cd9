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
class QLabel;
class QGroupBox;
class QProgressBar;
class QxSNMPRequest2Edits;
struct QxSNMPError;

class TFM_Indication : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Indication(QWidget* parent = nullptr);
  ~TFM_Indication() override;

private:
  static constexpr int kPartnersPerBand = 8;
  struct PartnerEntry {
    QWidget* entry = nullptr;
    QLabel* mac = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* rssi = nullptr;
  };
  using PartnerEntries = std::array<PartnerEntry, kPartnersPerBand>;

  void FormCreate();
  void OnEndingGet(const QxSNMPError& result);
  void Timer1Timer();

  PartnerEntries partnerEntries(const QString& suffix) const;
  void readTemperature();
  void showUnknownTemperature();
  void readPartners();
  void fillPartners();
  void applyLayout();
  bool inWdsMode(qap::Band band) const;

  std::unique_ptr<Ui::TFM_Indication> ui_;
  qap::PerBand<PartnerEntries> partners_;
  qap::PerBand<QGroupBox*> groups_;
  QxSNMPRequest2Edits* temperature_ = nullptr;
  QxSNMPRequest2Edits* modes_ = nullptr;
  QxSNMPRequest2Edits* wdsTable_ = nullptr;
  bool temperatureIdle_ = true;
  QTimer Timer1{this};
};
