#pragma once
// TFM_Performace, "Advanced \ Performance": the radio tuning of each band
// (channel, data rate, beacon interval, DTIM, fragmentation and RTS
// thresholds, transmit power, radio on or off, WMM, and the B/G mode of
// band g). Each band's tab is read and written by its own "Refresh" and
// "Apply".

#include "band.h"
#include "page.h"

#include <memory>

namespace Ui {
class TFM_Performace;
}
class QComboBox;
class QLineEdit;
class QPushButton;
class QxSNMPRequest2Edits;

class TFM_Performace : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Performace(QWidget* parent = nullptr);
  ~TFM_Performace() override;

protected:
  // RTS is set by the wireless page in a WDS mode; the channel is chosen by
  // the device while it scans for one.
  void pageRules() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The controls of one band's tab.
  struct BandControls {
    QLineEdit* frequency = nullptr;
    QComboBox* channel = nullptr;
    QLineEdit* channelValue = nullptr;
    QLineEdit* channelList = nullptr;
    QLineEdit* wdsChannelList = nullptr;
    QComboBox* dataRate = nullptr;
    QLineEdit* dataRateValue = nullptr;
    QLineEdit* dataRateList = nullptr;
    QLineEdit* beaconInterval = nullptr;
    QLineEdit* dtim = nullptr;
    QLineEdit* fragmentLength = nullptr;
    QLineEdit* rtsLength = nullptr;
    QComboBox* transmitPower = nullptr;
    QComboBox* radio = nullptr;
    QComboBox* wmm = nullptr;
    QComboBox* operatingMode = nullptr;
    QComboBox* autoChannelScan = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* refresh = nullptr;
  };
  // A number edit with its accepted range and its refusal.
  struct NumberField {
    QLineEdit* edit;
    int low;
    int high;
    bool clearedOnExit;
  };

  void FormCreate();
  void Bt_ApplyClick(qap::Band band);
  void Bt_RefreshClick(qap::Band band);
  void CB_ChanChange(qap::Band band);

  void readBand(qap::Band band, bool wdsChannels);
  void refreshBand(qap::Band band);
  void fillChannels(qap::Band band, const QString& list);
  void fillDataRates(qap::Band band);
  void readAutoChannelScan();
  bool checkNumbers(qap::Band band);
  // The value that the apply writes from the two selectors.
  void takeSelections(qap::Band band);
  std::vector<NumberField> numberFields(qap::Band band) const;

  std::unique_ptr<Ui::TFM_Performace> ui_;
  qap::PerBand<BandControls> bands_;
  // Owned by the page base.
  QxSNMPRequest2Edits* mode_ = nullptr;
  QxSNMPRequest2Edits* wdsChannels_ = nullptr;
  qap::PerBand<QxSNMPRequest2Edits*> performance_;
  QxSNMPRequest2Edits* bgMode_ = nullptr;
  QxSNMPRequest2Edits* autoScan_ = nullptr;
};
