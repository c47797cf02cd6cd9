#include "lan.h"

#include "deviceobjects.h"
#include "devicetables.h"
#include "hostaddress.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "subnetmask.h"
#include "ui_lan.h"

using namespace std::chrono_literals;

namespace {

const QxSNMPVarDef kDns1Table[] = {dev::bDNSServer1, {}};
const QxSNMPVarDef kDns2Table[] = {dev::bDNSServer2, {}};

constexpr int kStaticIndex = 0;
constexpr int kDhcpIndex = 1;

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
  hideControls({ui_->CB_Reboot});
  // A pick-only list takes no typed text, so only the edits need the limit.
  for (QLineEdit* edit : {ui_->ED_IpAddr, ui_->ED_SubMask, ui_->ED_DefGw, ui_->EDT_DNS1, ui_->EDT_DNS2})
    edit->setMaxLength(kAddressLength);

  address_ = &declare(qap::table(qap::DeviceAddressTable)
                          .synchronous()
                          .timeout(kLanTimeout)
                          .statusTarget(statusPanel())
                          .control(qap::GetIPFromVar, "CB_IPFrom")
                          .edit(qap::IPAddressVar, "ED_IpAddr")
                          .edit(qap::SubnetMaskVar, "ED_SubMask")
                          .edit(qap::DefaultGatewayVar, "ED_DefGw"));
  dns1_ = &declare(qap::table(kDns1Table).synchronous().edit(0, "EDT_DNS1").emptyMeans(kNoAddress));
  dns2_ = &declare(qap::table(kDns2Table).synchronous().edit(0, "EDT_DNS2").emptyMeans(kNoAddress));
  save_ = &declare(qap::table(qap::SaveTable).command());

  connect(ui_->CB_IPFrom, &QComboBox::activated, this, &TFM_LanCfg::pageRules);
  connect(ui_->BT_LanCfgOk, &QPushButton::clicked, this, &TFM_LanCfg::BT_LanCfgOkClick);
  connect(ui_->BT_LanCfgCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFM_LanCfg::~TFM_LanCfg() = default;

void TFM_LanCfg::pageRules()
{
  const bool fixedAddress = ui_->CB_IPFrom->currentIndex() != kDhcpIndex;
  for (QWidget* control : std::initializer_list<QWidget*>{
           ui_->LA_IPAddress, ui_->ED_IpAddr, ui_->LA_SubnetMask, ui_->ED_SubMask, ui_->LA_DefGW, ui_->ED_DefGw,
           ui_->LA_DNS1, ui_->EDT_DNS1, ui_->LA_DNS2, ui_->EDT_DNS2})
    control->setVisible(fixedAddress);
}

void TFM_LanCfg::BT_LanCfgOkClick()
{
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

void TFM_LanCfg::applyStatic()
{
  if (!checkStaticEntries())
    return;
  // The servers go first: the address write may move the device away from
  // the address the module talks to.
  if (!write(*dns1_) || !write(*dns2_) || !write(*address_)) {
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
  // The mode alone; a later static Apply in this window writes the address it checked.
  if (!write(*address_, qap::Only{qap::GetIPFromVar})) {
    showStatus(qap::texts::SetError);
    return;
  }
  // Save and activate restarts the device; its answer is not awaited.
  sendWrite(*save_, qap::Only{qap::SaveActivateVar}, qap::Values{QStringLiteral("activate")});
  showStatus(qap::texts::SetSuccess);
}
