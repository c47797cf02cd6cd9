#include "system.h"

#include "backupoffer.h"
#include "errors.h"
#include "optionlist.h"
#include "request2edits.h"
#include "statustarget.h"
#include "ui_system.h"
#include "wait.h"

#include <QTime>

namespace {

const QxOptionList kRestartOptions{{2, "Nothing"}, {1, "Reboot"}};
const QxOptionList kFactoryDefaultOptions{{2, "Nothing"}, {1, "Reset"}};

const QxSNMPVarDef kRestartTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.2.1", "Restart", SYN_INTEGER, ACC_READWRITE, &kRestartOptions},
    {"1.3.6.1.4.1.171.11.37.4.4.2.2", "FactoryDefault", SYN_INTEGER, ACC_READWRITE, &kFactoryDefaultOptions},
    {},
};
constexpr int kRestartVar = 0;
constexpr int kFactoryDefaultVar = 1;
// "Reboot" and "Reset": the commands' items in their lists.
constexpr int kCommandIndex = 1;

const QString kConfirm = QStringLiteral("Device will reboot, continue?");
const QString kRebooting = QStringLiteral("System is rebooting, please waiting.....");
const QString kResetRebooting = QStringLiteral("System is rebooting, please waiting.....!");
// The address the device takes with its factory settings.
const QString kDefaultAddress = QStringLiteral("The system IP will be 192.168.0.50 !");

}  // namespace

TFM_Sytem::TFM_Sytem(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Sytem>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Button1, ui_->Button2});
  // The commands write fixed values, never what the read brought.
  setReadFailure(ReadFailure::KeepApply);
  ui_->CB_Restart->hide();
  ui_->CB_Restore->hide();
  connect(ui_->Button1, &QPushButton::clicked, this, &TFM_Sytem::Button1Click);
  connect(ui_->Button2, &QPushButton::clicked, this, &TFM_Sytem::Button2Click);
  FormCreate();
}

TFM_Sytem::~TFM_Sytem() = default;

void TFM_Sytem::FormCreate()
{
  guarded("system page", [this] {
    // Both are commands: sent once, so that a lost answer never restarts twice.
    restart_ = &addBinding(qap::table(kRestartTable).command().statusTarget(statusPanel()));
    restart_->BindControl(kRestartVar, ui_->CB_Restart);
    restart_->BindControl(kFactoryDefaultVar, ui_->CB_Restore);
    restart_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { commandDone(result); };
    restart_->Refresh();
  });
}

bool TFM_Sytem::sendCommand(int command)
{
  QxSNMPVarList& vars = restart_->Request.Vars;
  vars.Item(kRestartVar).Access = command == kRestartVar ? ACC_READWRITE : ACC_INVALID;
  vars.Item(kFactoryDefaultVar).Access = command == kFactoryDefaultVar ? ACC_READWRITE : ACC_INVALID;
  bool sent = false;
  guarded("system page, command", [this, &sent] {
    restart_->Apply();
    sent = restart_->Busy;
  });
  return sent;
}

void TFM_Sytem::commandDone(const QxSNMPError& result)
{
  // The device answers before it restarts; a failure is shown once the
  // waiting dialog has closed.
  if (result.Code != QX_OK)
    showStatus(FormatStatusLine(1, result.Message, restart_->Request.Vars.Name, QTime::currentTime()));
}

void TFM_Sytem::showWaiting(const QString& caption, const QString& restartText)
{
  TFM_Waiting waiting;
  waiting.setWindowTitle(caption);
  if (!restartText.isEmpty())
    waiting.setRestartText(restartText);
  waiting.exec();
}

void TFM_Sytem::Button1Click()
{
  if (!restart_)
    return;
  ui_->CB_Restart->setCurrentIndex(kCommandIndex);
  if (!confirm(kConfirm))
    return;
  if (sendCommand(kRestartVar))
    showWaiting(kRebooting);
}

void TFM_Sytem::Button2Click()
{
  if (!restart_)
    return;
  ui_->CB_Restart->setCurrentIndex(kCommandIndex);
  ui_->CB_Restore->setCurrentIndex(kCommandIndex);
  if (!confirm(kConfirm))
    return;
  // The defaults replace the device's settings: the operator may keep a copy first.
  if (!qap::offerConfigurationBackup(this))
    return;
  // The defaults take effect with the restart that follows at once; the
  // device does not restart on the factory reset alone.
  if (sendCommand(kFactoryDefaultVar) && sendCommand(kRestartVar))
    showWaiting(kResetRebooting, kDefaultAddress);
}
