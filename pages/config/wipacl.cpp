#include "wipacl.h"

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

}  // namespace

TFM_WIPACL::TFM_WIPACL(QWidget* parent)
    : QxAccessListPage(parent, qap::AccessAddressKind::Ipv4), ui_(std::make_unique<Ui::TFM_WIPACL>())
{
  ui_->setupUi(this);
  setUpList(qap::table(kAddressTable));
  declareFilter(filter_, qap::table(kModeTable), qap::table(kAddressTable));
}

TFM_WIPACL::~TFM_WIPACL() = default;
