#pragma once
// TFM_Performace, "Advanced \ Performance": the radio tuning of each band
// (channel, data rate, beacon interval, DTIM, fragmentation and RTS
// thresholds, transmit power, radio on or off, WMM, and the B/G mode of
// band g). Each band's tab is read and written by its own "Refresh" and
// "Apply".

#include "band.h"
#include "page.h"

#include <memory>
#include <vector>

namespace Ui {
class TFM_Performace;
}
class QComboBox;
class QLineEdit;
class QxSNMPRequest2Edits;

class TFM_Performace : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Performace(QWidget* parent = nullptr);
  ~TFM_Performace() override;

protected:
  // The channel and data rate selectors filled from the lists read.
  void afterReads() override;
  // RTS is set by the wireless page in a WDS mode; the channel is chosen by
  // the device while it scans for one.
  void pageRules() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The controls of one band's tab that the page's own code uses.
  struct BandControls {
    QComboBox* channel;
    QLineEdit* channelRead;
    QLineEdit* channelList;
    QLineEdit* wdsChannelList;
    QComboBox* dataRate;
    QLineEdit* dataRateRead;
    QLineEdit* dataRateList;
    QLineEdit* beaconInterval;
    QLineEdit* dtim;
    QLineEdit* fragmentLength;
    QLineEdit* rtsLength;
    QComboBox* operatingMode;
    QComboBox* autoChannelScan;
  };
  // A number edit with its accepted range and its refusal.
  struct NumberField {
    QLineEdit* edit;
    int low;
    int high;
    bool clearedOnExit;
  };

  void Bt_ApplyClick(qap::Band band);
  void Bt_RefreshClick(qap::Band band);

  void refreshBand(qap::Band band);
  // The channel selector from a channel list, the data rate selector from
  // the band's rate list; each selects the value read.
  void fillSelectors(qap::Band band, const QString& channelList);
  bool checkNumbers(qap::Band band);
  std::vector<NumberField> numberFields(qap::Band band) const;

  std::unique_ptr<Ui::TFM_Performace> ui_;
  qap::PerBand<BandControls> bands_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* mode_;
  QxSNMPRequest2Edits* wdsChannels_;
  qap::PerBand<QxSNMPRequest2Edits*> performance_;
  QxSNMPRequest2Edits* bgMode_;
  QxSNMPRequest2Edits* autoScan_;
};
