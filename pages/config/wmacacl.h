#pragma once
// TFM_WMACACL, "Advanced \ Wireless MAC ACL": which wireless stations each
// radio accepts or rejects, by MAC address. One filter per band; the page
// shows the band chosen in CB_Band.

#include "accesslistpage.h"
#include "band.h"

#include <memory>

namespace Ui {
class TFM_WMACACL;
}

class TFM_WMACACL : public QxAccessListPage {
  Q_OBJECT
public:
  explicit TFM_WMACACL(QWidget* parent = nullptr);
  ~TFM_WMACACL() override;

protected:
  Filter& currentFilter() override { return filters_[band()]; }

private:
  void CB_BandChange();
  qap::Band band() const;

  std::unique_ptr<Ui::TFM_WMACACL> ui_;
  qap::PerBand<Filter> filters_;
  // The band whose filter the controls show.
  qap::Band shownBand_ = qap::Band::A;
};
