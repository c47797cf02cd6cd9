#include "logsettings.h"

#include "hostaddress.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "ui_logsettings.h"

#include <QScopeGuard>

namespace {

const QxOptionList kSwitchOptions{{0, "Disable"}, {1, "Enable"}};
// The mail switch counts from 1, unlike the others.
const QxOptionList kSmtpStateOptions{{1, "Disable"}, {2, "Enable"}};

const QxSNMPVarDef kLogTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.5.2.3", "systemLevel", SYN_INTEGER, ACC_READWRITE, &kSwitchOptions},
    {"1.3.6.1.4.1.171.11.37.4.6.5.2.4", "wirelessLevel", SYN_INTEGER, ACC_READWRITE, &kSwitchOptions},
    {"1.3.6.1.4.1.171.11.37.4.6.5.2.5", "noticeLevel", SYN_INTEGER, ACC_READWRITE, &kSwitchOptions},
    {"1.3.6.1.4.1.171.11.37.4.6.5.2.1", "remoteLogState", SYN_INTEGER, ACC_READWRITE, &kSwitchOptions},
    {"1.3.6.1.4.1.171.11.37.4.6.5.2.2", "logServerIP", SYN_IPADDRESS, ACC_READWRITE},
    {},
};
enum LogVar { SystemLevelVar, WirelessLevelVar, NoticeLevelVar, RemoteLogStateVar, LogServerVar };

const QxSNMPVarDef kSmtpTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.5.3.1", "smtpState", SYN_INTEGER, ACC_READWRITE, &kSmtpStateOptions},
    {"1.3.6.1.4.1.171.11.37.4.6.5.3.2", "smtpServerIP", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.6.5.3.3", "smtpSender", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.6.5.3.4", "smtpRecipient", SYN_DISPLAYSTR, ACC_READWRITE},
    {},
};
enum SmtpVar { SmtpStateVar, SmtpServerVar, SmtpSenderVar, SmtpRecipientVar };

constexpr int kRemoteDisableIndex = 0;
constexpr int kRemoteEnableIndex = 1;
constexpr int kAddressLength = 15;
constexpr int kMailAddressLength = 64;

const QString kNoAddress = QStringLiteral("0.0.0.0");
const QString kInvalidAddress = QStringLiteral("Please input valid IP Address.");

}  // namespace

TLogSetForm::TLogSetForm(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TLogSetForm>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar1, {ui_->Bt_Apply});
  ui_->RemoteStateComBox->hide();
  connect(ui_->CB_SMTPStatus, &QCheckBox::clicked, this, &TLogSetForm::CB_SMTPStatusClick);
  connect(ui_->Bt_Apply, &QPushButton::clicked, this, &TLogSetForm::Bt_ApplyClick);
  connect(ui_->Bt_Cancel, &QPushButton::clicked, this, &TLogSetForm::Bt_CancelClick);
  FormCreate();
}

TLogSetForm::~TLogSetForm() = default;

void TLogSetForm::FormCreate()
{
  guarded("log settings", [this] {
    log_ = &addBinding(qap::table(kLogTable).synchronous());
    log_->BindControl(SystemLevelVar, ui_->SysLevCeBox);
    log_->BindControl(WirelessLevelVar, ui_->WirelessLevCeBox);
    log_->BindControl(NoticeLevelVar, ui_->NoticeLevCeBox);
    log_->BindControl(RemoteLogStateVar, ui_->RemoteStateComBox);
    log_->BindEdit(LogServerVar, QStringLiteral("%s"), {ui_->LogServerEdit});
    log_->Refresh();

    smtp_ = &addBinding(qap::table(kSmtpTable));
    smtp_->BindControl(SmtpStateVar, ui_->CB_SMTPStatus);
    smtp_->BindEdit(SmtpServerVar, QStringLiteral("%s"), {ui_->EDT_Server});
    smtp_->BindEdit(SmtpSenderVar, QStringLiteral("%s"), {ui_->EDT_Sender});
    smtp_->BindEdit(SmtpRecipientVar, QStringLiteral("%s"), {ui_->EDT_Recipient});
    smtp_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { smtpWriteDone(result); };
    smtp_->Refresh();
  });
  setMaxLengths();
  showNoServerEmpty();
  pageRules();
}

void TLogSetForm::setMaxLengths()
{
  ui_->LogServerEdit->setMaxLength(kAddressLength);
  ui_->EDT_Server->setMaxLength(kAddressLength);
  ui_->EDT_Sender->setMaxLength(kMailAddressLength);
  ui_->EDT_Recipient->setMaxLength(kMailAddressLength);
}

void TLogSetForm::showNoServerEmpty()
{
  if (ui_->LogServerEdit->text() == kNoAddress)
    ui_->LogServerEdit->clear();
}

void TLogSetForm::pageRules()
{
  const bool mail = ui_->CB_SMTPStatus->isChecked();
  for (QWidget* field : {ui_->EDT_Server, ui_->EDT_Sender, ui_->EDT_Recipient})
    field->setEnabled(mail);
}

void TLogSetForm::CB_SMTPStatusClick()
{
  pageRules();
}

void TLogSetForm::Bt_CancelClick()
{
  reject();
}

bool TLogSetForm::checkEntries()
{
  const QString server = ui_->LogServerEdit->text();
  if (!server.isEmpty() && !qap::IsValidHostAddress(server))
    return refuse(ui_->LogServerEdit, kInvalidAddress, ClearField);
  if (!ui_->CB_SMTPStatus->isChecked())
    return true;
  // A host name is refused: the device takes a dotted address only.
  if (!qap::IsValidHostAddress(ui_->EDT_Server->text()))
    return refuse(ui_->EDT_Server, kInvalidAddress);
  if (ui_->EDT_Sender->text().isEmpty())
    return refuse(ui_->EDT_Sender, QStringLiteral("You must input SMTP Sender!"));
  if (ui_->EDT_Recipient->text().isEmpty())
    return refuse(ui_->EDT_Recipient, QStringLiteral("You must input SMTP Recipient!"));
  return true;
}

void TLogSetForm::Bt_ApplyClick()
{
  // Without its bindings (an error while the window was built) the page cannot write.
  if (!log_ || !smtp_)
    return;
  // Every check runs before the first write, so that a refused mail entry
  // leaves the log settings unwritten too.
  if (!checkEntries())
    return;

  guarded("log settings, apply", [this] {
    const bool remote = !ui_->LogServerEdit->text().isEmpty();
    ui_->RemoteStateComBox->setCurrentIndex(remote ? kRemoteEnableIndex : kRemoteDisableIndex);
    bool logWritten = false;
    {
      // No server is written as the device's "no server" and shown empty again.
      if (!remote)
        ui_->LogServerEdit->setText(kNoAddress);
      const auto showEmpty = qScopeGuard([this] { showNoServerEmpty(); });
      logWritten = log_->Apply();
    }
    if (!logWritten) {
      showStatus(qap::texts::SetError);
      return;
    }

    // With mail disabled only the switch is written; the device keeps the
    // server, sender and recipient it has.
    QxSNMPVarList& vars = smtp_->Request.Vars;
    const bool mail = ui_->CB_SMTPStatus->isChecked();
    const int details[] = {SmtpServerVar, SmtpSenderVar, SmtpRecipientVar};
    {
      const auto restore = qScopeGuard([&vars, &details] {
        for (const int index : details)
          vars.Item(index).Access = ACC_READWRITE;
      });
      if (!mail)
        for (const int index : details)
          vars.Item(index).Access = ACC_INVALID;
      // The outcome is shown when the device has answered (smtpWriteDone).
      setApplyEnabled(false);
      guarded("log settings, mail write", [this] { smtp_->Apply(); });
      // Nothing went out, so no answer will come.
      if (!smtp_->Busy)
        setApplyEnabled(true);
    }

    log_->Refresh();
    showNoServerEmpty();
  });
  setMaxLengths();
  pageRules();
}

void TLogSetForm::smtpWriteDone(const QxSNMPError& result)
{
  showStatus(result.Code == QX_OK ? qap::texts::SetSuccess : qap::texts::SetError);
  setApplyEnabled(true);
  guarded("log settings, mail read", [this] { smtp_->Refresh(); });
}
