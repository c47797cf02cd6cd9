#include "admin.h"

#include "commonoptions.h"
#include "deviceobjects.h"
#include "hostaddress.h"
#include "localaddress.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "snmpsession.h"
#include "ui_admin.h"

namespace {

const QxOptionList kTimeoutOptions{{0, "Never"},  {1, "1 Min"},   {2, "3 Mins"},
                                   {3, "5 Mins"}, {4, "10 Mins"}, {5, "15 Mins"}};

const QxSNMPVarDef kConsoleTable[] = {
    withOptions(dev::telnet, &qap::DisableEnableOptions), withOptions(dev::timeout, &kTimeoutOptions),
    withOptions(dev::ssh, &qap::DisableEnableOptions), {},
};
enum ConsoleVar { TelnetVar, TimeoutVar, SshVar };

const QxSNMPVarDef kAddressTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.1.2.1.2.1", "adminIP", SYN_IPADDRESS, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.1.2.1.2.2", "adminIP", SYN_IPADDRESS, ACC_READWRITE},
    {},
};

const QxSNMPVarDef kAccountTable[] = {dev::admUserName, dev::admPassword, {}};
enum AccountVar { UserNameVar, PasswordVar };

const QxSNMPVarDef kLimitTable[] = {withOptions(dev::limitAdminIPStatus, &qap::DisableEnableOptions), {}};

constexpr int kEnableIndex = 1;
constexpr int kUserNameLength = 40;
constexpr int kPasswordLength = 12;
constexpr int kAddressLength = 15;
constexpr int kHeadingWidth = 445;

// The device's "entry not in use"; the page shows it as an empty field.
const QString kNoAddress = QStringLiteral("0.0.0.0");

// A console protocol switched off or on.
const QString kOff = QStringLiteral("Disable");
QString switchText(bool on)
{
  return on ? QStringLiteral("Enable") : kOff;
}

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
  // The field holds every name the device can hold: a name read is never cut.
  ui_->Ed_Usr->setMaxLength(kUserNameLength);
  for (QLineEdit* edit : {ui_->Ed_OPwd, ui_->Ed_NPwd, ui_->Ed_CNP})
    edit->setMaxLength(kPasswordLength);
  for (QLineEdit* edit : {ui_->Ed_IP1, ui_->Ed_IP2})
    edit->setMaxLength(kAddressLength);

  // The hidden protocol lists hold the protocols read; the radio buttons show them.
  console_ = &declare(qap::table(kConsoleTable)
                          .synchronous()
                          .control(TelnetVar, "CB_Telnet")
                          .control(TimeoutVar, "CB_Timeout")
                          .control(SshVar, "CB_SHH"));
  addresses_ = &declare(qap::table(kAddressTable)
                            .rows(MVT_SV)
                            .synchronous()
                            .edit(0, "Ed_IP1")
                            .emptyMeans(kNoAddress)
                            .edit(1, "Ed_IP2")
                            .emptyMeans(kNoAddress));
  // The old password is compared with the one read into the hidden Ed_Pwd.
  account_ = &declare(
      qap::table(kAccountTable).statusTarget(statusPanel()).edit(UserNameVar, "Ed_Usr").edit(PasswordVar, "Ed_Pwd"));
  account_->Request.Vars.Item(PasswordVar).Secret = true;
  limit_ = &declare(qap::table(kLimitTable).control(0, "CkBx_ManagerState"));

  connect(ui_->CkBx_ManagerState, &QCheckBox::clicked, this, &TFM_Admin::pageRules);
  for (QRadioButton* button : {ui_->RB_None, ui_->RB_Telnet, ui_->RB_SHH})
    connect(button, &QRadioButton::clicked, this, &TFM_Admin::pageRules);
  connect(ui_->OK, &QPushButton::clicked, this, &TFM_Admin::OKClick);
  connect(ui_->Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFM_Admin::~TFM_Admin() = default;

void TFM_Admin::afterReads()
{
  if (ui_->CB_Telnet->currentIndex() == kEnableIndex)
    ui_->RB_Telnet->setChecked(true);
  else if (ui_->CB_SHH->currentIndex() == kEnableIndex)
    ui_->RB_SHH->setChecked(true);
  else
    ui_->RB_None->setChecked(true);
}

void TFM_Admin::pageRules()
{
  const bool limited = ui_->CkBx_ManagerState->isChecked();
  ui_->Ed_IP1->setEnabled(limited);
  ui_->Ed_IP2->setEnabled(limited);
  ui_->CB_Timeout->setEnabled(!ui_->RB_None->isChecked());
}

bool TFM_Admin::checkEntries()
{
  if (ui_->CkBx_ManagerState->isChecked()) {
    if (ui_->Ed_IP1->text().isEmpty() && ui_->Ed_IP2->text().isEmpty())
      return refuse(ui_->Ed_IP1, QStringLiteral("You at least must input one IP address!"), FocusField);
    for (QLineEdit* address : {ui_->Ed_IP1, ui_->Ed_IP2}) {
      // A typed "not in use" is refused and shown as the device's is: empty.
      if (!address->text().isEmpty() && !qap::IsValidHostAddress(address->text()))
        return refuse(address, QStringLiteral("Invalid IP address!"),
                      address->text() == kNoAddress ? ClearField | FocusField : FocusField);
    }
  }
  if (ui_->Ed_OPwd->text() != ui_->Ed_Pwd->text())
    return refuse(ui_->Ed_OPwd, QStringLiteral("Old password is wrong!Please input again"), FocusField);
  // The device refuses an account without a name.
  if (ui_->Ed_Usr->text().isEmpty())
    return refuse(ui_->Ed_Usr, QStringLiteral("Please input a user name!"), FocusField);
  if (ui_->Ed_Usr->text().size() > kUserNameLength)
    return refuse(ui_->Ed_Usr, QStringLiteral("Please limit user name to 40 characters!"));
  if (ui_->Ed_NPwd->text().size() > kPasswordLength)
    return refuse(ui_->Ed_NPwd, QStringLiteral("Please limit password to 12 characters!"));
  // The device stores one byte a character.
  if (!checkDeviceText(ui_->Ed_Usr, ui_->Ed_Usr->text(), -1, {}, qap::texts::Warning)
      || !checkDeviceText(ui_->Ed_NPwd, ui_->Ed_NPwd->text(), -1, {}, qap::texts::Warning))
    return false;
  if (ui_->Ed_CNP->text() != ui_->Ed_NPwd->text())
    return refuse(ui_->Ed_CNP, QStringLiteral("The Password is not match!Please enter again!"), FocusField);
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
  if (!checkEntries())
    return;
  if (ui_->CkBx_ManagerState->isChecked() && !limitKeepsThisStation())
    return;
  if (!writeAll()) {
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
// the console as it was. Every write waits for its answer.
bool TFM_Admin::writeAll()
{
  if (!writeAccount())
    return false;
  if (ui_->CkBx_ManagerState->isChecked() && !write(*addresses_))
    return false;
  return write(*limit_) && writeConsole();
}

bool TFM_Admin::writeAccount()
{
  // The current password stays when no new one is typed; a blank would
  // leave the device without a password.
  const QString password = ui_->Ed_NPwd->text().isEmpty() ? ui_->Ed_Pwd->text() : ui_->Ed_NPwd->text();
  if (!write(*account_, qap::Only{PasswordVar, UserNameVar}, qap::Values{password}))
    return false;
  // The password to type as the old one from now on.
  ui_->Ed_Pwd->setText(password);
  return true;
}

bool TFM_Admin::writeConsole()
{
  const qap::Only protocols{TelnetVar, SshVar, TimeoutVar};
  const qap::Values bothOff{kOff, kOff};
  // Both protocols off; the time-out has no meaning then.
  if (ui_->RB_None->isChecked())
    return write(*console_, qap::Only{TelnetVar, SshVar}, bothOff);
  // A protocol is switched in two writes: both off, then the chosen one on.
  return write(*console_, protocols, bothOff)
      && write(*console_, protocols, qap::Values{switchText(ui_->RB_Telnet->isChecked()),
                                                 switchText(ui_->RB_SHH->isChecked())});
}
