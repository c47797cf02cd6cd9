/*
 * Builds the configuration file page on top of the transfer base. An update checks the chosen
 * local file, the server address and the bare name, asks for confirmation, offers the file to the
 * device and starts a "Get". When the base reports the end of the transfer, finishUpdate writes
 * "Configsave" and keeps the waiting dialog up until the device restarts. A save hands the chosen
 * path to the base's saveConfiguration, which does the rest.
 */
#include "configfile.h"

#include "deviceobjects.h"
#include "optionlist.h"
#include "prompter.h"
#include "request2edits.h"
#include "ui_configfile.h"
#include "wait.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

const QxOptionList kUpgradeCommandOptions{
    {1, "Firmwareupdate"}, {2, "Configsave"}, {3, "Reboot"}, {4, "Factoryreset"}, {5, "Nothing"}};
// The empty entry ends the table; finishUpdate writes the command by its name from the list above.
const QxSNMPVarDef kUpgradeTable[] = {withOptions(dev::upgradesettingcommand, &kUpgradeCommandOptions), {}};

// The device takes the fetched file over before it answers.
constexpr auto kUpgradeTimeout = 300s;

const QString kUpdateFailed = QStringLiteral("The configuration file updated fail!");
const QString kConfirmUpdate = QStringLiteral(
    "The device will replace its settings with those of this file and restart. Continue?");

}  // namespace

TFM_CfgFile::TFM_CfgFile(QWidget* parent) : QxConfigTransferPage(parent), ui_(std::make_unique<Ui::TFM_CfgFile>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Bt_OK, ui_->Bt_Upload});
  hideControls({ui_->La_TftpSrv, ui_->Ed_TfpSrv, ui_->CB_TfpCom, ui_->CB_UpgCom});
  ui_->La_TftpSrv->setEnabled(false);
  // The file to save is picked with "Browse" only.
  ui_->Ed_SaveFile->setReadOnly(true);
  QPalette faded = ui_->Ed_SaveFile->palette();
  faded.setColor(QPalette::Base, faded.color(QPalette::Button));
  ui_->Ed_SaveFile->setPalette(faded);

  // upgrade_ points at a declaration the base owns; its 300 s timeout covers the device's takeover
  // of the file.
  upgrade_ = &declare(qap::table(kUpgradeTable).timeout(kUpgradeTimeout).command());

  connect(ui_->Bt_Browse, &QPushButton::clicked, this, &TFM_CfgFile::Bt_BrowseClick);
  connect(ui_->Bt_SavBrw, &QPushButton::clicked, this, &TFM_CfgFile::Bt_SavBrwClick);
  connect(ui_->Bt_OK, &QPushButton::clicked, this, &TFM_CfgFile::Bt_OKClick);
  connect(ui_->Bt_Upload, &QPushButton::clicked, this, &TFM_CfgFile::Bt_UploadClick);
}

TFM_CfgFile::~TFM_CfgFile() = default;

void TFM_CfgFile::opening()
{
  // The module goes on without the page.
  if (!listenForTransfers())
    reject();
}

void TFM_CfgFile::Bt_BrowseClick()
{
  const QString picked = QxPrompter::Current().OpenFileName(this, QStringLiteral("Open"), QString(),
                                                            QStringLiteral("All files (*)"));
  if (picked.isEmpty())
    return;
  ui_->Ed_SaveFile->clear();
  ui_->Ed_UpgFile->setText(QDir::toNativeSeparators(picked));
}

void TFM_CfgFile::Bt_SavBrwClick()
{
  const QString picked = QxPrompter::Current().SaveFileName(this, QStringLiteral("Save As"), QString(),
                                                            QStringLiteral("All files (*)"));
  if (!picked.isEmpty())
    ui_->Ed_SaveFile->setText(QDir::toNativeSeparators(picked));
}

void TFM_CfgFile::Bt_OKClick()
{
  const QString path = ui_->Ed_UpgFile->text();
  if (!checkPathGiven(ui_->Ed_UpgFile, path))
    return;
  // A missing path or a folder is refused here, before any server or device step.
  if (!QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
    refuse(ui_->Ed_UpgFile, QStringLiteral("File format error! Please try again!"), FocusField);
    return;
  }
  QString server;
  QString name;
  // checkTransferName fills name with the part after the last separator, e.g. "C:\cfg\dev.cfg"
  // gives "dev.cfg", the name the device is told to fetch.
  if (!pickServerAddress(server) || !checkTransferName(ui_->Ed_UpgFile, path, name))
    return;
  // The device's settings are replaced: nothing goes out unless the person agrees.
  if (!confirm(kConfirmUpdate))
    return;
  // offerToDevice shows its own message when it fails; either failing step ends in the same error
  // box, and no transfer is left running.
  if (!offerToDevice(path, name)
      || !startTransfer(QStringLiteral("Get"), server, name, [this](bool transferred) { finishUpdate(transferred); }))
    tellFailure(kUpdateFailed);
}

void TFM_CfgFile::finishUpdate(bool transferred)
{
  // The person stopped the transfer: the status says so, and the device is
  // not asked to take over a file it may have only in part.
  if (transferStopped())
    return;
  if (!transferred) {
    closeTransferWait();
    tellFailure(kUpdateFailed);
    return;
  }
  // The same dialog goes on: the device takes the file over, then restarts.
  QPointer<TFM_Waiting> waiting = takeTransferWait();
  // No dialog was handed over (none was shown, or it is already gone): a fresh one takes its
  // place.
  if (!waiting) {
    waiting = new TFM_Waiting(this);
    waiting->setRestartLinesVisible(false);
    waiting->show();
  }
  connect(waiting, &QDialog::finished, waiting, &QObject::deleteLater);
  waiting->setBytesSource({});
  waiting->setActivity(QStringLiteral("The device is taking the configuration file over; it restarts once it is done."));
  waiting->waitForAnswer(kUpgradeTimeout);
  waiting->refuseLeave(QStringLiteral("This wait cannot be stopped: the device is writing the new settings, and a "
                                      "request sent to it meanwhile could leave it with only part of them."));
  // The callback may run after the dialog has gone, so the QPointer is tested before each use.
  sendWrite(*upgrade_, qap::Only{0}, qap::Values{QStringLiteral("Configsave")},
            [this, waiting](const qap::Outcome& outcome) {
              if (!outcome.ok()) {
                if (waiting)
                  waiting->finish();
                tellFailure(kUpdateFailed);
                return;
              }
              if (!waiting)
                return;
              waiting->waitForRestart();
              waiting->setRestartText(QStringLiteral("Waiting for reboot..."));
            });
}

void TFM_CfgFile::Bt_UploadClick()
{
  // true means only that the transfer has started; the file is written, or the failure reported,
  // later by the base's saveEnded.
  if (!saveConfiguration(ui_->Ed_SaveFile->text(), ui_->Ed_SaveFile))
    return;
  ui_->La_TftpSrv->setEnabled(true);
  ui_->Ed_UpgFile->clear();
  ui_->Ed_SaveFile->clear();
}
