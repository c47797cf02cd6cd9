#include "wmacacl.h"

#include "deviceobjects.h"
#include "ui_wmacacl.h"

namespace {

// The band's instance completes the OIDs.
const QxSNMPVarDef kModeColumns[] = {
    withOptions(dev::adWirelessMacAccessControl, QxAccessListPage::modeOptions()), {},
};

// The band's instance follows the column; the slot number follows the band.
const QxSNMPVarDef kAddressColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.2.2.1.1", "adWirelessMACIndex", SYN_INTEGER, ACC_NOTACCESS},
    dev::adWirelessMACAddr, {},
};

}  // namespace

TFM_WMACACL::TFM_WMACACL(QWidget* parent)
    : QxAccessListPage(parent, qap::AccessAddressKind::Mac), ui_(std::make_unique<Ui::TFM_WMACACL>())
{
  ui_->setupUi(this);
  // Band a's table gives the typed address its input rule.
  setUpList(qap::table(kAddressColumns).band(qap::Band::A));
  for (const qap::Band each : qap::Bands)
    declareFilter(filters_[each], qap::table(kModeColumns).rows(MVT_SV).band(each),
                  qap::table(kAddressColumns).band(each));
  // The items of CB_Band are the bands in order; band a shows first.
  ui_->CB_Band->setCurrentIndex(0);
  setIdleControls({ui_->CB_Band});
  connect(ui_->CB_Band, &QComboBox::activated, this, &TFM_WMACACL::CB_BandChange);
}

TFM_WMACACL::~TFM_WMACACL() = default;

qap::Band TFM_WMACACL::band() const
{
  return qap::Bands[ui_->CB_Band->currentIndex() > 0 ? 1 : 0];
}

void TFM_WMACACL::CB_BandChange()
{
  // The other band's filter replaces the controls: edits not applied are
  // thrown away only once the person agrees.
  if (band() != shownBand_ && !mayDiscardEdits()) {
    ui_->CB_Band->setCurrentIndex(shownBand_ == qap::Bands[0] ? 0 : 1);
    return;
  }
  shownBand_ = band();
  ui_->Ed_MacAdd->clear();
  readFilter(currentFilter());
}
