#include "system.h"

#include "deviceobjects.h"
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
    withOptions(dev::Restart, &kRestartOptions), withOptions(dev::FactoryDefault, &kFactoryDefaultOptions), {},
};
enum CommandVar { RestartVar, FactoryDefaultVar };

const QString kReboot = QStringLiteral("Reboot");

const QString kConfirm = QStringLiteral("Device will reboot, continue?");
// The reset was refused or its answer never came: nothing follows it.
const QString kResetNotAccepted =
    QStringLiteral("The device did not accept the factory reset, so it was not restarted and keeps its settings: %1");

}  // namespace

TFM_Sytem::TFM_Sytem(QWidget* parent) : QxConfigTransferPage(parent), ui_(std::make_unique<Ui::TFM_Sytem>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Button1, ui_->Button2});
  // The commands write fixed values, never what the read brought.
  setReadFailure(ReadFailure::KeepApply);
  ui_->CB_Restart->hide();
  ui_->CB_Restore->hide();

  // Commands: sent once, so that a lost answer never restarts twice. The
  // lists show the device's idle values.
  restart_ = &declare(qap::table(kRestartTable)
                          .command()
                          .savesConfiguration()
                          .readWithPage()
                          .statusTarget(statusPanel())
                          .control(RestartVar, "CB_Restart")
                          .control(FactoryDefaultVar, "CB_Restore"));
  factoryReset_ = &declare(qap::table(kRestartTable).command().savesConfiguration().statusTarget(statusPanel()));

  connect(ui_->Button1, &QPushButton::clicked, this, &TFM_Sytem::restartClicked);
  connect(ui_->Button2, &QPushButton::clicked, this, &TFM_Sytem::factoryResetClicked);
}

TFM_Sytem::~TFM_Sytem() = default;

bool TFM_Sytem::sendCommand(QxSNMPRequest2Edits& binding, int var, const QString& value)
{
  // A request that cannot go out says so at once.
  auto sent = std::make_shared<bool>(true);
  sendWrite(binding, qap::Only{var}, qap::Values{value}, [this, sent](const qap::Outcome& outcome) {
    *sent = outcome.sent;
    if (outcome.sent)
      commandAnswered(outcome.result);
  });
  return *sent;
}

void TFM_Sytem::commandAnswered(const QxSNMPError& result)
{
  // The device answers before it restarts; a failure is shown once the
  // waiting dialog has closed.
  if (result.Code != QX_OK)
    showStatus(FormatStatusLine(1, result.Message, restart_->Request.Vars.Name, QTime::currentTime()));
}

void TFM_Sytem::showWaiting(const QString& caption, Restart restart)
{
  TFM_Waiting waiting;
  waiting.setWindowTitle(caption);
  if (restart == Restart::FactoryReset) {
    // The address the device takes with its factory settings.
    waiting.setRestartText(QStringLiteral("The system IP will be 192.168.0.50 !"));
    waiting.setActivity(
        QStringLiteral("The device is restoring its factory settings and restarting at its default address."));
    waiting.refuseLeave(QStringLiteral(
        "This wait cannot be stopped: the device is writing its factory settings, and a request sent to it meanwhile "
        "could interrupt that. The wait ends once the device answers again, or once it has stayed silent too long."));
  }
  waiting.exec();
}

void TFM_Sytem::restartClicked()
{
  if (!confirm(kConfirm))
    return;
  if (sendCommand(*restart_, RestartVar, kReboot))
    showWaiting(QStringLiteral("System is rebooting, please waiting....."), Restart::Plain);
}

void TFM_Sytem::factoryResetClicked()
{
  if (!confirm(kConfirm))
    return;
  // The defaults replace the device's settings: the operator may keep a copy first.
  if (!offerConfigurationBackup())
    return;
  // The defaults take effect with the restart that follows; the device does
  // not restart on the factory reset alone. The restart, and the default
  // address announced with it, follow only once the device has accepted the
  // reset: a refused reset leaves a device that keeps its settings and its
  // address.
  if (!write(*factoryReset_, qap::Only{FactoryDefaultVar}, qap::Values{QStringLiteral("Reset")})) {
    showStatus(kResetNotAccepted.arg(factoryReset_->Request.LastError.Message));
    return;
  }
  if (sendCommand(*restart_, RestartVar, kReboot))
    showWaiting(QStringLiteral("System is rebooting, please waiting.....!"), Restart::FactoryReset);
}
