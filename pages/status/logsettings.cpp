#include "logsettings.h"

#include "deviceobjects.h"
#include "hostaddress.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "ui_logsettings.h"

namespace {

const QxOptionList kSwitchOptions{{0, "Disable"}, {1, "Enable"}};
// The mail switch counts from 1, unlike the others.
const QxOptionList kSmtpStateOptions{{1, "Disable"}, {2, "Enable"}};

const QxSNMPVarDef kLogTable[] = {
    withOptions(dev::systemLevel, &kSwitchOptions), withOptions(dev::wirelessLevel, &kSwitchOptions),
    withOptions(dev::noticeLevel, &kSwitchOptions), withOptions(dev::remoteLogState, &kSwitchOptions),
    dev::logServerIP, {},
};
enum LogVar { SystemLevelVar, WirelessLevelVar, NoticeLevelVar, RemoteLogStateVar, LogServerVar };

const QxSNMPVarDef kSmtpTable[] = {
    withOptions(dev::smtpState, &kSmtpStateOptions), dev::smtpServerIP, dev::smtpSender, dev::smtpRecipient, {},
};
enum SmtpVar { SmtpStateVar, SmtpServerVar, SmtpSenderVar, SmtpRecipientVar };

constexpr int kAddressLength = 15;
constexpr int kMailAddressLength = 64;

// The device's "no server"; the page shows it as an empty field.
const QString kNoAddress = QStringLiteral("0.0.0.0");
const QString kInvalidAddress = QStringLiteral("Please input valid IP Address.");

}  // namespace

TLogSetForm::TLogSetForm(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TLogSetForm>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar1, {ui_->Bt_Apply});
  ui_->RemoteStateComBox->hide();
  ui_->LogServerEdit->setMaxLength(kAddressLength);
  ui_->EDT_Server->setMaxLength(kAddressLength);
  ui_->EDT_Sender->setMaxLength(kMailAddressLength);
  ui_->EDT_Recipient->setMaxLength(kMailAddressLength);

  // The remote log's switch follows the server field when written.
  log_ = &declare(qap::table(kLogTable)
                      .synchronous()
                      .control(SystemLevelVar, "SysLevCeBox")
                      .control(WirelessLevelVar, "WirelessLevCeBox")
                      .control(NoticeLevelVar, "NoticeLevCeBox")
                      .edit(LogServerVar, "LogServerEdit")
                      .emptyMeans(kNoAddress));
  smtp_ = &declare(qap::table(kSmtpTable)
                       .control(SmtpStateVar, "CB_SMTPStatus")
                       .edit(SmtpServerVar, "EDT_Server")
                       .edit(SmtpSenderVar, "EDT_Sender")
                       .edit(SmtpRecipientVar, "EDT_Recipient"));

  connect(log_, &QxSNMPRequest2Controls::readFinished, this, [this](const QxSNMPError& result) {
    if (result.Code != QX_OK)
      return;
    serverAsRead_ = ui_->LogServerEdit->text();
    remoteAsRead_ = log_->Request.Vars.Item(RemoteLogStateVar).Value;
  });
  connect(ui_->CB_SMTPStatus, &QCheckBox::clicked, this, &TLogSetForm::pageRules);
  connect(ui_->Bt_Apply, &QPushButton::clicked, this, &TLogSetForm::Bt_ApplyClick);
  connect(ui_->Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TLogSetForm::~TLogSetForm() = default;

void TLogSetForm::pageRules()
{
  const bool mail = ui_->CB_SMTPStatus->isChecked();
  for (QWidget* field : {ui_->EDT_Server, ui_->EDT_Sender, ui_->EDT_Recipient})
    field->setEnabled(mail);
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
  // Every check runs before the first write, so that a refused mail entry
  // leaves the log settings unwritten too.
  if (!checkEntries())
    return;
  // A server entered switches remote logging on, an emptied one off; with
  // the server as it was, the device keeps its switch (it may hold a server
  // with remote logging off).
  const QString server = ui_->LogServerEdit->text();
  QString remote = remoteAsRead_;
  if (server != serverAsRead_)
    remote = server.isEmpty() ? QStringLiteral("Disable") : QStringLiteral("Enable");
  if (!write(*log_, qap::Only{RemoteLogStateVar, SystemLevelVar, WirelessLevelVar, NoticeLevelVar, LogServerVar},
             qap::Values{remote})) {
    showStatus(qap::texts::SetError);
    return;
  }
  // With mail disabled only the switch is written; the device keeps the
  // server, sender and recipient it has. The outcome is the mail write's
  // own, shown when the device has answered.
  const qap::Only mail = ui_->CB_SMTPStatus->isChecked() ? qap::Only{} : qap::Only{SmtpStateVar};
  sendWrite(*smtp_, mail, {}, [this](const qap::Outcome& outcome) {
    showStatus(outcome.ok() ? qap::texts::SetSuccess : qap::texts::SetError);
    sendRead(*smtp_);
  });
  read(*log_);
}
