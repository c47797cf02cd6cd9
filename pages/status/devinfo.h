#pragma once
// TFM_DevInfo, "Status \ Device Information": firmware, MAC addresses and
// Ethernet settings of the device, and one tab per radio band with SSID,
// channel, data rate and security. The device group is read when the page
// opens; each band tab can read its band again with its "Refresh" button.

#include <QDialog>
#include <memory>

namespace Ui {
class TFM_DevInfo;
}
class QxSNMPRequest2Edits;

class TFM_DevInfo : public QDialog {
  Q_OBJECT
public:
  explicit TFM_DevInfo(QWidget* parent = nullptr);
  ~TFM_DevInfo() override;

  // Refused while the asynchronous 802.11g read is under way.
  void done(int result) override;

private:
  void FormCreate();
  void Bt_RefaClick();
  void Bt_RefgClick();

  bool isTabShown(QWidget* sheet) const;
  std::unique_ptr<QxSNMPRequest2Edits> createBandBinding(int instance, bool asynchronous);
  void refreshBand(QxSNMPRequest2Edits* band);
  void showMacRangeEnds();

  std::unique_ptr<Ui::TFM_DevInfo> ui_;
  std::unique_ptr<QxSNMPRequest2Edits> band11a_;
  std::unique_ptr<QxSNMPRequest2Edits> band11g_;
  std::unique_ptr<QxSNMPRequest2Edits> device_;
};
