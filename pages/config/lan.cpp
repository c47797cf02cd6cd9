#include "lan.h"

#include "hostaddress.h"
#include "devicetables.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "subnetmask.h"
#include "ui_lan.h"

#include <QScopeGuard>

using namespace std::chrono_literals;

namespace {

const QxSNMPVarDef kDns1Table[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.2.5", "bDNSServer1", SYN_IPADDRESS, ACC_READWRITE},
    {},
};
const QxSNMPVarDef kDns2Table[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.2.6", "bDNSServer2", SYN_IPADDRESS, ACC_READWRITE},
    {},
};

constexpr int kStaticIndex = 0;
constexpr int kDhcpIndex = 1;
constexpr int kActivateIndex = 1;

// The device may be slow to answer while it changes its addressing.
constexpr auto kLanTimeout = 10s;
// The longest dotted address.
constexpr int kAddressLength = 15;

// The device's "no server"; the page shows it as an empty field.
const QString kNoAddress = QStringLiteral("0.0.0.0");

}  // namespace

TFM_LanCfg::TFM_LanCfg(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_LanCfg>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->BT_LanCfgOk});
  // The page's own checks refuse what a failed read left in a field.
  setReadFailure(ReadFailure::KeepApply);
  ui_->CB_Reboot->hide();
  connect(ui_->CB_IPFrom, &QComboBox::activated, this, &TFM_LanCfg::CB_IPFromChange);
  connect(ui_->BT_LanCfgOk, &QPushButton::clicked, this, &TFM_LanCfg::BT_LanCfgOkClick);
  connect(ui_->BT_LanCfgCancel, &QPushButton::clicked, this, &TFM_LanCfg::BT_LanCfgCancelClick);
  FormCreate();
}

TFM_LanCfg::~TFM_LanCfg() = default;

QxSNMPRequest2Edits& TFM_LanCfg::addDnsBinding(const QxSNMPVarDef* table, QLineEdit* edit)
{
  QxSNMPRequest2Edits& dns = addBinding(qap::table(table).synchronous().timeout(kLanTimeout));
  dns.BindEdit(0, QStringLiteral("%s"), {edit});
  return dns;
}

void TFM_LanCfg::FormCreate()
{
  guarded("LAN page", [this] {
    address_ = &addBinding(
        qap::table(qap::DeviceAddressTable).synchronous().timeout(kLanTimeout).statusTarget(statusPanel()));
    address_->BindControl(qap::GetIPFromVar, ui_->CB_IPFrom);
    address_->BindEdit(qap::IPAddressVar, QStringLiteral("%s"), {ui_->ED_IpAddr});
    address_->BindEdit(qap::SubnetMaskVar, QStringLiteral("%s"), {ui_->ED_SubMask});
    address_->BindEdit(qap::DefaultGatewayVar, QStringLiteral("%s"), {ui_->ED_DefGw});
    address_->Refresh();

    dns1_ = &addDnsBinding(kDns1Table, ui_->EDT_DNS1);
    dns1_->Refresh();
    dns2_ = &addDnsBinding(kDns2Table, ui_->EDT_DNS2);
    dns2_->Refresh();

    // Only cSaveActivate is ever written through this binding.
    save_ = &addBinding(qap::table(qap::SaveTable).command());
    save_->BindControl(qap::SaveActivateVar, ui_->CB_Reboot);
    save_->Request.Vars.Item(qap::SaveActivateVar).Access = ACC_READWRITE;
    save_->Request.Vars.Item(qap::DiscardChangesVar).Access = ACC_INVALID;
  });

  // A pick-only list takes no typed text, so only the edits need the limit.
  for (QLineEdit* edit : {ui_->ED_IpAddr, ui_->ED_SubMask, ui_->ED_DefGw, ui_->EDT_DNS1, ui_->EDT_DNS2})
    edit->setMaxLength(kAddressLength);
  for (QLineEdit* dns : {ui_->EDT_DNS1, ui_->EDT_DNS2})
    if (dns->text() == kNoAddress)
      dns->clear();
  pageRules();
}

void TFM_LanCfg::pageRules()
{
  const bool fixedAddress = ui_->CB_IPFrom->currentIndex() != kDhcpIndex;
  for (QWidget* control : std::initializer_list<QWidget*>{
           ui_->LA_IPAddress, ui_->ED_IpAddr, ui_->LA_SubnetMask, ui_->ED_SubMask, ui_->LA_DefGW, ui_->ED_DefGw,
           ui_->LA_DNS1, ui_->EDT_DNS1, ui_->LA_DNS2, ui_->EDT_DNS2})
    control->setVisible(fixedAddress);
}

void TFM_LanCfg::CB_IPFromChange()
{
  pageRules();
}

void TFM_LanCfg::BT_LanCfgOkClick()
{
  // Without its bindings (an error while the window was built) the page cannot write.
  if (!address_ || !dns1_ || !dns2_ || !save_)
    return;
  guarded("LAN page, apply", [this] {
    switch (ui_->CB_IPFrom->currentIndex()) {
    case kStaticIndex:
      applyStatic();
      break;
    case kDhcpIndex:
      applyDynamic();
      break;
    default:
      break;
    }
  });
}

void TFM_LanCfg::BT_LanCfgCancelClick()
{
  reject();
}

bool TFM_LanCfg::checkStaticEntries()
{
  if (!qap::IsValidHostAddress(ui_->ED_IpAddr->text()))
    return refuse(ui_->ED_IpAddr, QStringLiteral("Please input valid IP Address."), ClearField);
  if (!qap::IsValidSubnetMask(ui_->ED_SubMask->text()))
    return refuse(ui_->ED_SubMask, QStringLiteral("Please input valid Subnet Mask."), ClearField);
  if (!qap::IsValidHostAddress(ui_->ED_DefGw->text()))
    return refuse(ui_->ED_DefGw, QStringLiteral("Please input valid Gateway."));
  // Both servers are checked before anything is written, so that a bad second
  // server does not leave the first one changed on the device.
  for (QLineEdit* dns : {ui_->EDT_DNS1, ui_->EDT_DNS2})
    if (!dns->text().isEmpty() && !qap::IsValidHostAddress(dns->text()))
      return refuse(dns, QStringLiteral("Please input valid DNS."));
  return true;
}

bool TFM_LanCfg::writeDns(QxSNMPRequest2Edits& binding, QLineEdit* edit)
{
  if (!edit->text().isEmpty())
    return binding.Apply();
  // The field shows "no server" empty again whatever the write's outcome, so
  // that the next Apply does not refuse the text the page put there itself.
  edit->setText(kNoAddress);
  const auto showEmpty = qScopeGuard([edit] { edit->clear(); });
  return binding.Apply();
}

void TFM_LanCfg::applyStatic()
{
  if (!checkStaticEntries())
    return;
  // The servers go first: the address write may move the device away from
  // the address the module talks to.
  if (!writeDns(*dns1_, ui_->EDT_DNS1) || !writeDns(*dns2_, ui_->EDT_DNS2) || !address_->Apply()) {
    showStatus(qap::texts::SetError);
    return;
  }
  showStatus(qap::texts::SetSuccess);
  warn(QStringLiteral("Wait for a moment,Please connect with new IP address!."));
}

void TFM_LanCfg::applyDynamic()
{
  if (!confirm(QStringLiteral("Device will reboot and Orrery will be disconnected,continue?")))
    return;

  // The mode alone is written. The fixed-address variables are left out of
  // this write only: a later static Apply in this window must write the
  // address it checked, not the mode alone.
  QxSNMPVarList& vars = address_->Request.Vars;
  const int fixedAddress[] = {qap::IPAddressVar, qap::SubnetMaskVar, qap::DefaultGatewayVar};
  for (const int index : fixedAddress)
    vars.Item(index).Access = ACC_INVALID;
  bool written = false;
  {
    const auto restore = qScopeGuard([&vars, &fixedAddress] {
      for (const int index : fixedAddress)
        vars.Item(index).Access = ACC_READWRITE;
    });
    written = address_->Apply();
  }
  if (!written) {
    showStatus(qap::texts::SetError);
    return;
  }

  // Save and activate restarts the device; its answer is not awaited.
  ui_->CB_Reboot->setCurrentIndex(kActivateIndex);
  save_->Apply();
  showStatus(qap::texts::SetSuccess);
}
