#include "wmacacl.h"

#include "request2edits.h"
#include "ui_wmacacl.h"

namespace {

// The band's instance completes the OIDs.
const QxSNMPVarDef kModeColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.2.1.1.1", "adWirelessMacAccessControl", SYN_INTEGER, ACC_READWRITE,
     QxAccessListPage::modeOptions()},
    {},
};

// The band's instance follows the column; the slot number follows the band.
const QxSNMPVarDef kAddressColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.2.2.1.1", "adWirelessMACIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.3.2.2.2.1.2", "adWirelessMACAddr", SYN_MACADDRESS, ACC_READWRITE},
    {},
};

constexpr int kBandAIndex = 0;

}  // namespace

TFM_WMACACL::TFM_WMACACL(QWidget* parent)
    : QxAccessListPage(parent, {qap::AccessAddressKind::Mac, QStringLiteral("%h"), 12,
                                QStringLiteral("Reject: The MAC already exists ")}),
      ui_(std::make_unique<Ui::TFM_WMACACL>())
{
  ui_->setupUi(this);
  setUpList({ui_->CB_FilterCtrl, ui_->Ed_MacAdd, ui_->LV_UerMACAddress, ui_->LV_GetMAC, ui_->LA_Index,
             ui_->Ed_MACAddr, ui_->Bt_Apply, ui_->Bt_Del, ui_->StatusBar1});
  ui_->CB_Band->setCurrentIndex(kBandAIndex);
  connect(ui_->CB_Band, &QComboBox::activated, this, &TFM_WMACACL::CB_BandChange);
  FormCreate();
}

TFM_WMACACL::~TFM_WMACACL() = default;

qap::Band TFM_WMACACL::band() const
{
  return ui_->CB_Band->currentIndex() == kBandAIndex ? qap::Band::A : qap::Band::G;
}

void TFM_WMACACL::FormCreate()
{
  const bool built = guarded("Wireless MAC ACL", [this] {
    for (const qap::Band each : qap::Bands)
      addFilter(filters_[each], qap::table(kModeColumns).rows(MVT_SV).band(each),
                qap::table(kAddressColumns).band(each));
    // Only gives the typed address its input rule: never read or written.
    addInputRule(qap::table(kAddressColumns).rows(MVT_UMV, 1).band(qap::Band::A));
  });
  if (built)
    refreshFilter(currentFilter());
}

void TFM_WMACACL::CB_BandChange()
{
  if (busy() || !currentFilter().mode)
    return;
  ui_->Ed_MacAdd->clear();
  refreshFilter(currentFilter());
}

void TFM_WMACACL::busyChanged(bool busy)
{
  ui_->CB_Band->setEnabled(!busy);
}
