#include "ethfilter.h"

#include "request2edits.h"
#include "ui_ethfilter.h"

namespace {

const QxSNMPVarDef kModeTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.1.1", "adEthernetAccessControl", SYN_INTEGER, ACC_READWRITE,
     QxAccessListPage::modeOptions()},
    {},
};

const QxSNMPVarDef kAddressTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.1.2.1.1", "adEthernetFilterMACIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.3.2.1.2.1.2", "adEthernetFilterMACAddr", SYN_MACADDRESS, ACC_READWRITE},
    {},
};

}  // namespace

TFM_EthernetFilter::TFM_EthernetFilter(QWidget* parent)
    : QxAccessListPage(parent, {qap::AccessAddressKind::Mac, QStringLiteral("%h"), 12,
                                QStringLiteral("Reject: The MAC already exists ")}),
      ui_(std::make_unique<Ui::TFM_EthernetFilter>())
{
  ui_->setupUi(this);
  setUpList({ui_->CB_FilterCtrl, ui_->Ed_MacAdd, ui_->LV_UerMACAddress, ui_->LV_GetMAC, ui_->LA_Index,
             ui_->Ed_MACAddr, ui_->Bt_Apply, ui_->Bt_Del, ui_->StatusBar1});
  FormCreate();
}

TFM_EthernetFilter::~TFM_EthernetFilter() = default;

void TFM_EthernetFilter::FormCreate()
{
  const bool built = guarded("Ethernet MAC ACL", [this] {
    addFilter(filter_, qap::table(kModeTable), qap::table(kAddressTable));
    addInputRule(qap::table(kAddressTable).rows(MVT_UMV, 1));
  });
  if (built)
    refreshFilter(filter_);
}
