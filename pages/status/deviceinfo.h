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
class QxSNMPRequest2Edits;

class TFM_DevInfo : public QxPage {
  Q_OBJECT
public:
  explicit TFM_DevInfo(QWidget* parent = nullptr);
  ~TFM_DevInfo() override;

protected:
  // The second radio's primary address and the ends of both address blocks.
  void afterReads() override;

private:
  bool isTabShown(qap::Band band) const;
  void refreshBand(qap::Band band);

  std::unique_ptr<Ui::TFM_DevInfo> ui_;
  qap::PerBand<QWidget*> sheets_;
  // Owned by the page base; none for a band whose tab is not shown (nor
  // is its "Refresh" connected).
  qap::PerBand<QxSNMPRequest2Edits*> bandBindings_;
};
