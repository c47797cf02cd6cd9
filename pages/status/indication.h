#pragma once
// TFM_Indication, "Status \ Indication": the device's internal temperature,
// read every second, and for each band that runs in a WDS mode the signal of
// each WDS partner, read once when the page opens. Partner k of a band shows
// in place k of its group (two to a line); a group shows only while its band
// runs in a WDS mode.
//
// A device that stops answering is asked again at a slower pace (see
// QxPollPace) and the page says so; once it answers the temperature is read
// every second again, and partners that could not be read when the page
// opened are read then.

#include "band.h"
#include "page.h"
#include "pollpace.h"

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
  // Once the temperature and the bands' modes are in: the partners' signals.
  void afterReads() override;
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

  static constexpr int kTemperatureMs = 1000;

  PartnerEntries partnerEntries(const QString& suffix) const;
  void readTemperature();
  void showSlowRead();
  void showTemperature(const QxSNMPError& result);
  void showUnknownTemperature();
  // Status texts of the page's own that the next good read takes away.
  void showOwnStatus(const QString& text);
  void clearOwnStatus();
  // The modes, the trigger and the partners' table, without waiting.
  void readPartners();
  void fillPartners();

  std::unique_ptr<Ui::TFM_Indication> ui_;
  qap::PerBand<PartnerEntries> partners_;
  qap::PerBand<QGroupBox*> groups_;
  qap::PerBand<QComboBox*> modes_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* temperature_;
  QxSNMPRequest2Edits* modeBinding_;
  QxSNMPRequest2Edits* wdsTrigger_;
  QxSNMPRequest2Edits* wdsTable_;
  QTimer temperatureTimer_{this};
  // Shows "Refresh..." once a temperature read is out longer than a moment.
  QTimer slowReadTimer_{this};
  QxPollPace pace_{kTemperatureMs};
  // The partners could not be read because the device was silent.
  bool partnersPending_ = false;
  QString ownStatus_;
};
