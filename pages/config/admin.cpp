#include "admin.h"

#include "commonoptions.h"
#include "hostaddress.h"
#include "localaddress.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "snmpsession.h"
#include "ui_admin.h"

#include <QScopeGuard>

namespace {

const QxOptionList kTimeoutOptions{{0, "Never"},  {1, "1 Min"},   {2, "3 Mins"},
                                   {3, "5 Mins"}, {4, "10 Mins"}, {5, "15 Mins"}};

const QxSNMPVarDef kConsoleTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.1.5.1", "telnet", SYN_INTEGER, ACC_READWRITE, &qap::DisableEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.4.1.5.3", "timeout", SYN_INTEGER, ACC_READWRITE, &kTimeoutOptions},
    {"1.3.6.1.4.1.171.11.37.4.4.1.5.2", "ssh", SYN_INTEGER, ACC_READWRITE, &qap::DisableEnableOptions},
    {},
};
enum ConsoleVar { TelnetVar, TimeoutVar, SshVar };

const QxSNMPVarDef kAddressTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.1.2.1.2.1", "adminIP", SYN_IPADDRESS, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.1.2.1.2.2", "adminIP", SYN_IPADDRESS, ACC_READWRITE},
    {},
};

const QxSNMPVarDef kAccountTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.1.3", "admUserName", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.1.4", "admPassword", SYN_DISPLAYSTR, ACC_READWRITE},
    {},
};
enum AccountVar { UserNameVar, PasswordVar };

const QxSNMPVarDef kLimitTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.1.1", "limitAdminIPStatus", SYN_INTEGER, ACC_READWRITE, &qap::DisableEnableOptions},
    {},
};

constexpr int kDisableIndex = 0;
constexpr int kEnableIndex = 1;
constexpr int kUserNameLength = 40;
constexpr int kPasswordLength = 12;
constexpr int kAddressLength = 15;
constexpr int kHeadingWidth = 445;

// The device's "entry not in use"; the page shows it as an empty field.
const QString kNoAddress = QStringLiteral("0.0.0.0");

QString lockOutMessage(const std::optional<QString>& local)
{
  const QString limit =
      QStringLiteral("After Save and Activate only the Limit Administrator IP addresses can manage the device. ");
  if (!local)
    return limit + QStringLiteral("The address of this station could not be found, so this station may lose access. "
                                  "Continue?");
  return limit + QStringLiteral("This station reaches the device from %1, which is not one of them: "
                                "it will lose access. Continue?")
                     .arg(*local);
}

}  // namespace

TFM_Admin::TFM_Admin(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Admin>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->OK});
  ui_->LB_AdminSet->setMinimumWidth(kHeadingWidth);
  connect(ui_->CkBx_ManagerState, &QCheckBox::clicked, this, &TFM_Admin::CkBx_ManagerStateClick);
  for (QRadioButton* button : {ui_->RB_None, ui_->RB_Telnet, ui_->RB_SHH})
    connect(button, &QRadioButton::clicked, this, &TFM_Admin::ConsoleClick);
  connect(ui_->OK, &QPushButton::clicked, this, &TFM_Admin::OKClick);
  connect(ui_->Cancel, &QPushButton::clicked, this, &TFM_Admin::CancelClick);
  FormCreate();
}

TFM_Admin::~TFM_Admin() = default;

void TFM_Admin::FormCreate()
{
  // The old password is compared with the one read: nothing may be written
  // before the account (and the limit) have been read.
  setApplyEnabled(false);
  guarded("administrator page", [this] {
    console_ = &addBinding(qap::table(kConsoleTable).synchronous());
    console_->BindControl(TelnetVar, ui_->CB_Telnet);
    console_->BindControl(TimeoutVar, ui_->CB_Timeout);
    console_->BindControl(SshVar, ui_->CB_SHH);
    console_->Refresh();

    addresses_ = &addBinding(qap::table(kAddressTable).rows(MVT_SV).synchronous());
    addresses_->BindEdit(0, QStringLiteral("%s"), {ui_->Ed_IP1});
    addresses_->BindEdit(1, QStringLiteral("%s"), {ui_->Ed_IP2});
    addresses_->Refresh();

    account_ = &addBinding(qap::table(kAccountTable).statusTarget(statusPanel()));
    account_->Request.Vars.Item(PasswordVar).Secret = true;
    account_->BindEdit(UserNameVar, QStringLiteral("%s"), {ui_->Ed_Usr});
    account_->BindEdit(PasswordVar, QStringLiteral("%s"), {ui_->Ed_Pwd});
    account_->Refresh();

    limit_ = &addBinding(qap::table(kLimitTable));
    limit_->BindControl(0, ui_->CkBx_ManagerState);
    limit_->Refresh();
  });
  for (QLineEdit* edit : {ui_->Ed_Usr, ui_->Ed_OPwd, ui_->Ed_NPwd, ui_->Ed_CNP})
    edit->setMaxLength(kPasswordLength);
  for (QLineEdit* edit : {ui_->Ed_IP1, ui_->Ed_IP2})
    edit->setMaxLength(kAddressLength);
  showConsole();
  pageRules();
}

void TFM_Admin::showConsole()
{
  if (ui_->CB_Telnet->currentIndex() == kEnableIndex)
    ui_->RB_Telnet->setChecked(true);
  else if (ui_->CB_SHH->currentIndex() == kEnableIndex)
    ui_->RB_SHH->setChecked(true);
  else
    ui_->RB_None->setChecked(true);
  ui_->CB_Timeout->setEnabled(!ui_->RB_None->isChecked());
}

void TFM_Admin::emptyUnusedAddresses()
{
  for (QLineEdit* edit : {ui_->Ed_IP1, ui_->Ed_IP2})
    if (edit->text() == kNoAddress)
      edit->clear();
}

void TFM_Admin::pageRules()
{
  emptyUnusedAddresses();
  CkBx_ManagerStateClick();
  const bool read = account_ && limit_ && !account_->Busy && !limit_->Busy;
  setApplyEnabled(read);
}

void TFM_Admin::CkBx_ManagerStateClick()
{
  const bool limited = ui_->CkBx_ManagerState->isChecked();
  ui_->Ed_IP1->setEnabled(limited);
  ui_->Ed_IP2->setEnabled(limited);
}

void TFM_Admin::ConsoleClick()
{
  const bool telnet = ui_->RB_Telnet->isChecked();
  const bool ssh = ui_->RB_SHH->isChecked();
  ui_->CB_Telnet->setCurrentIndex(telnet ? kEnableIndex : kDisableIndex);
  ui_->CB_SHH->setCurrentIndex(ssh ? kEnableIndex : kDisableIndex);
  ui_->CB_Timeout->setEnabled(telnet || ssh);
}

void TFM_Admin::CancelClick()
{
  reject();
}

bool TFM_Admin::checkEntries()
{
  const auto refuseEntry = [this](QLineEdit* field, const QString& message, int actions) {
    refuse(field, message, actions);
    emptyUnusedAddresses();
    return false;
  };
  if (ui_->CkBx_ManagerState->isChecked()) {
    if (ui_->Ed_IP1->text().isEmpty() && ui_->Ed_IP2->text().isEmpty())
      return refuse(ui_->Ed_IP1, QStringLiteral("You at least must input one IP address!"), FocusField);
    for (QLineEdit* address : {ui_->Ed_IP1, ui_->Ed_IP2})
      if (!address->text().isEmpty() && !qap::IsValidHostAddress(address->text()))
        return refuseEntry(address, QStringLiteral("Invalid IP address!"), FocusField);
  }
  if (ui_->Ed_OPwd->text() != ui_->Ed_Pwd->text())
    return refuseEntry(ui_->Ed_OPwd, QStringLiteral("Old password is wrong!Please input again"), FocusField);
  if (ui_->Ed_Usr->text().size() > kUserNameLength)
    return refuseEntry(ui_->Ed_Usr, QStringLiteral("Please limit user name to 40 characters!"),
                       ClearField | FocusField);
  if (ui_->Ed_NPwd->text().size() > kPasswordLength)
    return refuseEntry(ui_->Ed_NPwd, QStringLiteral("Please limit password to 12 characters!"),
                       ClearField | FocusField);
  // The device stores one byte a character.
  if (!checkDeviceText(ui_->Ed_Usr, ui_->Ed_Usr->text(), -1, {}, qap::texts::Warning)
      || !checkDeviceText(ui_->Ed_NPwd, ui_->Ed_NPwd->text(), -1, {}, qap::texts::Warning))
    return false;
  if (ui_->Ed_CNP->text() != ui_->Ed_NPwd->text())
    return refuseEntry(ui_->Ed_CNP, QStringLiteral("The Password is not match!Please enter again!"), FocusField);
  return true;
}

bool TFM_Admin::limitKeepsThisStation()
{
  const std::optional<QString> local = qap::localAddressTowards(QxSNMPDevice.Address, QxSNMPDevice.Port);
  if (local && (qap::sameIPv4Address(*local, ui_->Ed_IP1->text()) || qap::sameIPv4Address(*local, ui_->Ed_IP2->text())))
    return true;
  return confirm(lockOutMessage(local));
}

void TFM_Admin::OKClick()
{
  if (!console_ || !addresses_ || !account_ || !limit_)
    return;
  if (!checkEntries())
    return;
  if (ui_->CkBx_ManagerState->isChecked() && !limitKeepsThisStation())
    return;
  bool written = false;
  if (!guarded("administrator page, apply", [this, &written] { written = writeAll(); }))
    return;
  if (!written) {
    showStatus(qap::texts::SettingError);
    return;
  }
  showStatus(qap::texts::SettingSuccess);
  for (QLineEdit* password : {ui_->Ed_OPwd, ui_->Ed_NPwd, ui_->Ed_CNP})
    password->clear();
}

// Each write only if the ones before succeeded. The addresses go before the
// limit, so that the device never holds an active limit with stale
// addresses; the console last, so that a refused account or limit leaves
// the console as it was.
bool TFM_Admin::writeAll()
{
  if (!writeAccount())
    return false;
  if (ui_->CkBx_ManagerState->isChecked() && !writeAddresses())
    return false;
  return writeLimit() && writeConsole();
}

bool TFM_Admin::applyAndWait(QxSNMPRequest2Edits& binding)
{
  binding.Asynchronous = false;
  const auto restore = qScopeGuard([&binding] { binding.Asynchronous = true; });
  return binding.Apply();
}

bool TFM_Admin::writeAccount()
{
  // The current password stays when no new one is typed; a blank would
  // leave the device without a password.
  const QString current = ui_->Ed_Pwd->text();
  if (!ui_->Ed_NPwd->text().isEmpty())
    ui_->Ed_Pwd->setText(ui_->Ed_NPwd->text());
  if (applyAndWait(*account_))
    return true;
  // The old password is still the one to type.
  ui_->Ed_Pwd->setText(current);
  return false;
}

bool TFM_Admin::writeAddresses()
{
  // An empty address is written as the device's "not in use" and shown
  // empty again whatever the outcome.
  for (QLineEdit* edit : {ui_->Ed_IP1, ui_->Ed_IP2})
    if (edit->text().isEmpty())
      edit->setText(kNoAddress);
  const auto showEmpty = qScopeGuard([this] { emptyUnusedAddresses(); });
  return addresses_->Apply();
}

bool TFM_Admin::writeLimit()
{
  return applyAndWait(*limit_);
}

bool TFM_Admin::writeConsole()
{
  QxSNMPVarList& vars = console_->Request.Vars;
  vars.Item(TelnetVar).Access = ACC_READWRITE;
  vars.Item(SshVar).Access = ACC_READWRITE;
  if (ui_->RB_None->isChecked()) {
    // Both protocols off; the time-out has no meaning then.
    vars.Item(TimeoutVar).Access = ACC_INVALID;
    return console_->Apply();
  }
  vars.Item(TimeoutVar).Access = ACC_READWRITE;
  // A protocol is switched in two writes: both off, then the chosen one on.
  bool bothOff = false;
  {
    const auto chosenAgain = qScopeGuard([this] { ConsoleClick(); });
    ui_->CB_Telnet->setCurrentIndex(kDisableIndex);
    ui_->CB_SHH->setCurrentIndex(kDisableIndex);
    bothOff = console_->Apply();
  }
  return bothOff && console_->Apply();
}
