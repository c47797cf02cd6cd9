#include "lan.h"

#include "configlog.h"
#include "errors.h"
#include "hostaddress.h"
#include "maintables.h"
#include "mainwindowaccess.h"
#include "prompter.h"
#include "request2edits.h"
#include "subnetmask.h"
#include "ui_lan.h"

#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>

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

// Ten seconds: the device may be slow to answer while it changes its addressing.
constexpr int kLanTimeout = 1000;
// The longest dotted address.
constexpr int kAddressLength = 15;

// The device's "no server"; the page shows it as an empty field.
const QString kNoAddress = QStringLiteral("0.0.0.0");

const QString kWarning = QStringLiteral("Warning");
const QString kSetSuccess = QStringLiteral("Set Success!");
const QString kSetError = QStringLiteral("Set Error!");

QxSNMPRequest2Edits& withTimeout(QxSNMPRequest2Edits& binding)
{
  binding.Asynchronous = false;
  binding.Request.Timeout = kLanTimeout;
  return binding;
}

}  // namespace

TFM_LanCfg::TFM_LanCfg(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFM_LanCfg>())
{
  ui_->setupUi(this);
  ui_->CB_Reboot->hide();
  setFixedSize(size().expandedTo(sizeHint()));
  qap::centreOnMainWindow(this);
  connect(ui_->CB_IPFrom, &QComboBox::currentIndexChanged, this, &TFM_LanCfg::CB_IPFromChange);
  connect(ui_->BT_LanCfgOk, &QPushButton::clicked, this, &TFM_LanCfg::BT_LanCfgOkClick);
  connect(ui_->BT_LanCfgCancel, &QPushButton::clicked, this, &TFM_LanCfg::BT_LanCfgCancelClick);
  FormCreate();
}

TFM_LanCfg::~TFM_LanCfg() = default;

QLabel* TFM_LanCfg::statusPanel() const
{
  return StatusPanel(ui_->StatusBar, 0);
}

void TFM_LanCfg::showStatus(const QString& text)
{
  statusPanel()->setText(text);
}

std::unique_ptr<QxSNMPRequest2Edits> TFM_LanCfg::createDnsBinding(const QxSNMPVarDef* table, QLineEdit* edit)
{
  auto dns = std::make_unique<QxSNMPRequest2Edits>(this);
  dns->Request.Vars.Assign(QxSNMPVarList(table, SVT_SV, 0));
  withTimeout(*dns).BindEdit(0, QStringLiteral("%s"), {edit});
  return dns;
}

void TFM_LanCfg::FormCreate()
{
  try {
    address_ = std::make_unique<QxSNMPRequest2Edits>(this);
    address_->Request.Vars.Assign(QxSNMPVarList(qap::DeviceAddressTable, SVT_SV, 0));
    withTimeout(*address_).BindControl(qap::GetIPFromVar, ui_->CB_IPFrom);
    address_->BindEdit(qap::IPAddressVar, QStringLiteral("%s"), {ui_->ED_IpAddr});
    address_->BindEdit(qap::SubnetMaskVar, QStringLiteral("%s"), {ui_->ED_SubMask});
    address_->BindEdit(qap::DefaultGatewayVar, QStringLiteral("%s"), {ui_->ED_DefGw});
    address_->SetStatusTarget(statusPanel());
    address_->Refresh();

    dns1_ = createDnsBinding(kDns1Table, ui_->EDT_DNS1);
    dns1_->Refresh();
    dns2_ = createDnsBinding(kDns2Table, ui_->EDT_DNS2);
    dns2_->Refresh();

    // Only cSaveActivate is ever written through this binding.
    save_ = std::make_unique<QxSNMPRequest2Edits>(this);
    save_->Request.Vars.Assign(QxSNMPVarList(qap::SaveTable, SVT_SV, 0));
    save_->BindControl(qap::SaveActivateVar, ui_->CB_Reboot);
    save_->Request.Vars.Item(qap::SaveActivateVar).Access = ACC_READWRITE;
    save_->Request.Vars.Item(qap::DiscardChangesVar).Access = ACC_INVALID;

    CB_IPFromChange();
  } catch (const QxException& e) {
    qCWarning(lcConfigPages) << "LAN page:" << e.message();
    showStatus(e.message());
  }

  // A pick-only list takes no typed text, so only the edits need the limit.
  for (QLineEdit* edit : {ui_->ED_IpAddr, ui_->ED_SubMask, ui_->ED_DefGw, ui_->EDT_DNS1, ui_->EDT_DNS2})
    edit->setMaxLength(kAddressLength);
  for (QLineEdit* dns : {ui_->EDT_DNS1, ui_->EDT_DNS2})
    if (dns->text() == kNoAddress)
      dns->clear();
}

void TFM_LanCfg::CB_IPFromChange()
{
  const bool fixedAddress = ui_->CB_IPFrom->currentIndex() != kDhcpIndex;
  for (QWidget* control : std::initializer_list<QWidget*>{
           ui_->LA_IPAddress, ui_->ED_IpAddr, ui_->LA_SubnetMask, ui_->ED_SubMask, ui_->LA_DefGW, ui_->ED_DefGw,
           ui_->LA_DNS1, ui_->EDT_DNS1, ui_->LA_DNS2, ui_->EDT_DNS2})
    control->setVisible(fixedAddress);
}

void TFM_LanCfg::BT_LanCfgOkClick()
{
  // Without its bindings (an error while the window was built) the page cannot write.
  if (!address_ || !dns1_ || !dns2_ || !save_)
    return;
  try {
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
  } catch (const QxException& e) {
    qCWarning(lcConfigPages) << "LAN page, apply:" << e.message();
    showStatus(e.message());
  }
}

void TFM_LanCfg::BT_LanCfgCancelClick()
{
  reject();
}

bool TFM_LanCfg::refuseEntry(QLineEdit* edit, const QString& message, bool focus)
{
  QxPrompter::Current().Message(this, kWarning, message, QxPrompter::Buttons::Ok, QxPrompter::Icon::Warning);
  edit->clear();
  if (focus)
    edit->setFocus();
  return false;
}

bool TFM_LanCfg::checkStaticEntries()
{
  if (!qap::IsValidHostAddress(ui_->ED_IpAddr->text()))
    return refuseEntry(ui_->ED_IpAddr, QStringLiteral("Please input valid IP Address."), false);
  if (!qap::IsValidSubnetMask(ui_->ED_SubMask->text()))
    return refuseEntry(ui_->ED_SubMask, QStringLiteral("Please input valid Subnet Mask."), false);
  if (!qap::IsValidHostAddress(ui_->ED_DefGw->text()))
    return refuseEntry(ui_->ED_DefGw, QStringLiteral("Please input valid Gateway."), true);
  // Both servers are checked before anything is written, so that a bad second
  // server does not leave the first one changed on the device.
  for (QLineEdit* dns : {ui_->EDT_DNS1, ui_->EDT_DNS2})
    if (!dns->text().isEmpty() && !qap::IsValidHostAddress(dns->text()))
      return refuseEntry(dns, QStringLiteral("Please input valid DNS."), true);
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
    showStatus(kSetError);
    return;
  }
  showStatus(kSetSuccess);
  QxPrompter::Current().Message(this, kWarning, QStringLiteral("Wait for a moment,Please connect with new IP address!."),
                                QxPrompter::Buttons::Ok, QxPrompter::Icon::Warning);
}

void TFM_LanCfg::applyDynamic()
{
  const QxPrompter::Button answer = QxPrompter::Current().Message(
      this, kWarning, QStringLiteral("Device will reboot and Orrery will be disconnected,continue?"),
      QxPrompter::Buttons::OkCancel, QxPrompter::Icon::Warning);
  if (answer != QxPrompter::Button::Ok)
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
    showStatus(kSetError);
    return;
  }

  // Save and activate restarts the device; its answer is not awaited.
  ui_->CB_Reboot->setCurrentIndex(kActivateIndex);
  save_->Apply();
  showStatus(kSetSuccess);
}

void TFM_LanCfg::done(int result)
{
  address_.reset();
  dns1_.reset();
  dns2_.reset();
  save_.reset();
  QDialog::done(result);
}
