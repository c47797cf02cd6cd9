#pragma once
// TFM_WLANPart, "Advanced \ WLAN Partition": per radio band, whether
// wireless stations may talk to each other, whether the wired port reaches
// them, and whether stations of the two bands reach each other. The band
// list decides which band's three boxes are shown; "Apply" writes that band.

#include "band.h"
#include "page.h"

#include <array>
#include <memory>

namespace Ui {
class TFM_WLANPart;
}
class QCheckBox;
class QxSNMPRequest2Edits;

class TFM_WLANPart : public QxPage {
  Q_OBJECT
public:
  explicit TFM_WLANPart(QWidget* parent = nullptr);
  ~TFM_WLANPart() override;

private:
  // One band's three boxes, in the order of the partition table's columns.
  using BandBoxes = std::array<QCheckBox*, 3>;

  void CB_WbandChange();
  void BT_ApplyClick();

  qap::Band shownBand() const;

  std::unique_ptr<Ui::TFM_WLANPart> ui_;
  qap::PerBand<BandBoxes> boxes_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* partition_;
};
