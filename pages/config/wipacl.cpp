/*
 * Declares the two device tables of the wireless IP access list page, the accept or reject mode
 * and the IPv4 address list, and hands them to the QxAccessListPage base.
 */
#include "wipacl.h"

#include "deviceobjects.h"
#include "ui_wipacl.h"

namespace {

const QxSNMPVarDef kModeTable[] = {
    withOptions(dev::adWirelessIPAccessControl, QxAccessListPage::modeOptions()), {},
};

const QxSNMPVarDef kAddressTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.3.2.1.1", "adWirelessIPIndex", SYN_INTEGER, ACC_NOTACCESS},
    dev::adWirelessIPAddr, {},
};

}  // namespace

TFM_WIPACL::TFM_WIPACL(QWidget* parent)
    : QxAccessListPage(parent, qap::AccessAddressKind::Ipv4), ui_(std::make_unique<Ui::TFM_WIPACL>())
{
  ui_->setupUi(this);
  setUpList(qap::table(kAddressTable));
  // The filter binds the mode table together with the same address table that the list uses.
  declareFilter(filter_, qap::table(kModeTable), qap::table(kAddressTable));
}

TFM_WIPACL::~TFM_WIPACL() = default;
