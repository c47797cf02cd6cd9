#include "wipacl.h"

#include "request2edits.h"
#include "ui_wipacl.h"

namespace {

const QxSNMPVarDef kModeTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.3.1", "adWirelessIPAccessControl", SYN_INTEGER, ACC_READWRITE,
     QxAccessListPage::modeOptions()},
    {},
};

const QxSNMPVarDef kAddressTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.3.2.1.1", "adWirelessIPIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.3.2.3.2.1.2", "adWirelessIPAddr", SYN_IPADDRESS, ACC_READWRITE},
    {},
};

// The longest dotted address.
constexpr int kAddressLength = 15;

}  // namespace

TFM_WIPACL::TFM_WIPACL(QWidget* parent)
    : QxAccessListPage(parent, {qap::AccessAddressKind::Ipv4, QStringLiteral("%s"), kAddressLength,
                                QStringLiteral("Reject: The IP already exists ")}),
      ui_(std::make_unique<Ui::TFM_WIPACL>())
{
  ui_->setupUi(this);
  setUpList({ui_->CB_FilterCtrl, ui_->Ed_IPAdd, ui_->LV_UerIPAddress, ui_->LV_GetIP, ui_->LA_Index, ui_->Ed_IPAddr,
             ui_->Bt_Apply, ui_->Bt_Del, ui_->StatusBar1});
  FormCreate();
}

TFM_WIPACL::~TFM_WIPACL() = default;

void TFM_WIPACL::FormCreate()
{
  const bool built = guarded("Wireless IP ACL", [this] {
    addFilter(filter_, qap::table(kModeTable), qap::table(kAddressTable));
    addInputRule(qap::table(kAddressTable).rows(MVT_UMV, 1));
  });
  if (built)
    refreshFilter(filter_);
}
