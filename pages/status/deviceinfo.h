#pragma once
// TFM_DevInfo, "Status \ Device Information": firmware, MAC addresses and
// Ethernet settings of the device, and one tab per radio band with SSID,
// channel, data rate and security. The device group is read when the page
// opens; each band tab can read its band again with its "Refresh" button.

#include "band.h"
#include "page.h"

#include <memory>

namespace Ui {
class TFM_DevInfo;
}
class QLineEdit;
class QPushButton;
class QxSNMPRequest2Edits;

class TFM_DevInfo : public QxPage {
  Q_OBJECT
public:
  explicit TFM_DevInfo(QWidget* parent = nullptr);
  ~TFM_DevInfo() override;

private:
  // The controls of one band's tab.
  struct BandControls {
    QWidget* sheet = nullptr;
    QLineEdit* ssid = nullptr;
    QLineEdit* channel = nullptr;
    QLineEdit* dataRate = nullptr;
    QLineEdit* authentication = nullptr;
    QLineEdit* privacy = nullptr;
    QPushButton* refresh = nullptr;
  };

  void FormCreate();
  void Bt_RefaClick();
  void Bt_RefgClick();

  bool isTabShown(QWidget* sheet) const;
  QxSNMPRequest2Edits& addBandBinding(qap::Band band, bool asynchronous);
  void refreshBand(qap::Band band);
  void showMacRangeEnds();

  std::unique_ptr<Ui::TFM_DevInfo> ui_;
  qap::PerBand<BandControls> bands_;
  // Owned by the page base; none for a band whose tab is not shown.
  qap::PerBand<QxSNMPRequest2Edits*> bandBindings_;
  QxSNMPRequest2Edits* device_ = nullptr;
};
