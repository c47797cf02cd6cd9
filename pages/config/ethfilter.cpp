/*
 * Builds the Ethernet MAC access-list page: the mode table carries the base page's mode options
 * and the address table the MAC entries. The constructor passes the address table to setUpList,
 * and both tables with filter_ to declareFilter.
 */
#include "ethfilter.h"

#include "deviceobjects.h"
#include "ui_ethfilter.h"

namespace {

const QxSNMPVarDef kModeTable[] = {
    withOptions(dev::adEthernetAccessControl, QxAccessListPage::modeOptions()), {},
};

const QxSNMPVarDef kAddressTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.1.2.1.1", "adEthernetFilterMACIndex", SYN_INTEGER, ACC_NOTACCESS},
    dev::adEthernetFilterMACAddr, {},
};

}  // namespace

TFM_EthernetFilter::TFM_EthernetFilter(QWidget* parent)
    : QxAccessListPage(parent, qap::AccessAddressKind::Mac), ui_(std::make_unique<Ui::TFM_EthernetFilter>())
{
  ui_->setupUi(this);
  setUpList(qap::table(kAddressTable));
  declareFilter(filter_, qap::table(kModeTable), qap::table(kAddressTable));
}

TFM_EthernetFilter::~TFM_EthernetFilter() = default;
