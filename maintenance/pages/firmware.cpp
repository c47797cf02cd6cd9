/*
 * Drives the page's two device updates: each click checks the fields, then startUpdate writes the
 * FTP server, user and password and, only once that write succeeded, the file names with the
 * update command. The firmware update first offers a configuration backup and shows a modal
 * waiting dialog kept on the stack. The certificate update shows a dialog on the heap that deletes
 * itself once finished. Both keep their dialog in waiting_ and hold update_ until the outcome is
 * handled. A firmware success asks for the restart once restartDelay_ fires, a certificate success
 * asks at once, and a failure releases update_ and warns.
 */
#include "firmware.h"

#include "deviceobjects.h"
#include "hostaddress.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "prompter.h"
#include "request2edits.h"
#include "ui_firmware.h"
#include "wait.h"

#include <QDir>
#include <QLoggingCategory>

using namespace std::chrono_literals;

namespace {

// Failures of the FTP write and of the updates are logged here, each with the device's message.
Q_LOGGING_CATEGORY(lcFirmware, "qap.pages.firmware")

// The file dialogs offer the files the device takes: firmware images
// (".tfp") and DER-encoded certificates and keys (".der").
const QString kFirmwareFiles = QStringLiteral("Firmware images (*.tfp);;All files (*)");
const QString kCertificateFiles = QStringLiteral("Certificates and keys (*.der);;All files (*)");

// Each list pairs a number with a text; the updates write the texts "firmwareupgrade" and
// "sslcertupdate", which these lists pair with 1.
const QxOptionList kFirmwareUpdateOptions{{1, "firmwareupgrade"}, {2, "nothing"}};
const QxOptionList kCertificateUpdateOptions{{1, "sslcertupdate"}, {2, "nothing"}};
// The restart lists put "Nothing" first; restartDevice writes "Reboot", which is paired with 1.
const QxOptionList kRestartOptions{{2, "Nothing"}, {1, "Reboot"}};
const QxOptionList kFactoryDefaultOptions{{2, "Nothing"}, {1, "Reset"}};

// Each table ends in an empty entry, and the positions of its variables are the values of the
// enums below.
const QxSNMPVarDef kFtpTable[] = {dev::uFTPSrvIP, dev::uFTPUserName, dev::uFTPPassword, {}};
const QxSNMPVarDef kVersionTable[] = {dev::stFirmwareVersion, {}};
const QxSNMPVarDef kFirmwareTable[] = {
    dev::uFirmwareImageName, withOptions(dev::uFirmwareUpdate, &kFirmwareUpdateOptions), {},
};
const QxSNMPVarDef kCertificateTable[] = {
    dev::uSSLCertFileName, dev::uSSLKeyFileName, withOptions(dev::uSSLCertUpdate, &kCertificateUpdateOptions),
    {},
};
// The factory default variable is declared with ACC_INVALID access; this page writes only the
// restart variable at position 0.
const QxSNMPVarDef kRestartTable[] = {
    withOptions(dev::Restart, &kRestartOptions),
    withAccess(withOptions(dev::FactoryDefault, &kFactoryDefaultOptions), ACC_INVALID), {},
};

// These are positions in the tables above: KeyNameVar 1 is dev::uSSLKeyFileName and
// CertificateUpdateVar 2 is dev::uSSLCertUpdate.
enum FtpVar { FtpServerVar, FtpUserVar, FtpPasswordVar };
enum FirmwareVar { ImageNameVar, FirmwareUpdateVar };
enum CertificateVar { CertificateNameVar, KeyNameVar, CertificateUpdateVar };
constexpr int kRestartVar = 0;

// Each time-out is used twice: as the table's request time-out, and as the dialog's wait for the
// answer, which startUpdate starts again once the FTP settings are written.
constexpr auto kFirmwareTimeout = 150s;
constexpr auto kCertificateTimeout = 300s;
// Between the device's "done" and the restart it is asked for.
constexpr int kRestartDelayMs = 1000;
// Handed to the waiting dialog's restart wait after either update succeeded.
constexpr int kRestartCount = 50;

// What the device stores of each text.
constexpr int kNameLength = 64;
// This is checked against the whole path text, so a 256-character path is refused even when its
// bare name is short.
constexpr int kFileLength = 255;

const QString kFormatError = QStringLiteral("File format error! Please try again.");
const QString kEmptyFile = QStringLiteral("Empty file is not accepted!");

// What the waiting dialog says while the device works on an update.
const QString kFetchingFirmware =
    QStringLiteral("The device is fetching the firmware from the FTP server and writing it to its memory.");
const QString kFlashing = QStringLiteral(
    "This wait cannot be stopped: the device is writing the new firmware, and a restart or a request sent to it "
    "meanwhile could leave it unable to start. The wait ends with the device's answer.");
const QString kFirmwareTaken = QStringLiteral("The device has the new firmware; it is asked to restart in a moment.");
const QString kAboutToRestart =
    QStringLiteral("This wait cannot be stopped until the device has been asked to restart with its new firmware.");
const QString kFirmwareNotTaken = QStringLiteral("The device did not take the firmware.");
const QString kFetchingCertificate = QStringLiteral(
    "The device is fetching the SSL certificate and its key from the FTP server and installing them.");
const QString kInstalling = QStringLiteral(
    "This wait cannot be stopped: the device is installing the certificate, and a restart or a request sent to it "
    "meanwhile could leave it without a working one. The wait ends with the device's answer.");

// Example: tooLong("user name", 64) gives "The user name is too long for the device (at most 64
// characters)."
QString tooLong(const QString& what, int length)
{
  return QStringLiteral("The %1 is too long for the device (at most %2 characters).").arg(what).arg(length);
}

}  // namespace

// The command lists stay hidden because each command this page sends writes a fixed text.
TFM_Firmware::TFM_Firmware(QWidget* parent) : QxConfigTransferPage(parent), ui_(std::make_unique<Ui::TFM_Firmware>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Bt_Upload, ui_->Bt_CUpload});
  hideControls({ui_->CB_FwUpdt, ui_->CB_SslUpdt, ui_->CB_Reboot});

  ftp_ = &declare(qap::table(kFtpTable)
                      .edit(FtpServerVar, "Ed_FtpSrv")
                      .edit(FtpUserVar, "Ed_UserName")
                      .edit(FtpPasswordVar, "Ed_Password"));
  // The version is shown for information; without it the page can still update.
  version_ = &declare(qap::table(kVersionTable).outsideApply().edit(0, "Ed_FwVersion"));
  // Only the firmware table reports to the status panel; both update tables carry their own
  // time-out.
  firmware_ = &declare(qap::table(kFirmwareTable).timeout(kFirmwareTimeout).command().statusTarget(statusPanel()));
  certificate_ = &declare(qap::table(kCertificateTable).timeout(kCertificateTimeout).command());
  restart_ = &declare(qap::table(kRestartTable).command());

  // Single shot, so each successful firmware update leads to one restart request.
  restartDelay_.setSingleShot(true);
  restartDelay_.setInterval(kRestartDelayMs);
  connect(&restartDelay_, &QTimer::timeout, this, &TFM_Firmware::restartAfterFirmware);
  // All three browse buttons share browse, and the certificate and key fields get the ".der"
  // filter.
  connect(ui_->Bt_Browse, &QPushButton::clicked, this, [this] { browse(ui_->Ed_UpgFile, kFirmwareFiles); });
  connect(ui_->Bt_CBrowse, &QPushButton::clicked, this, [this] { browse(ui_->EDT_Certificate, kCertificateFiles); });
  connect(ui_->Bt_KBrowse, &QPushButton::clicked, this, [this] { browse(ui_->EDT_Key, kCertificateFiles); });
  connect(ui_->Bt_Upload, &QPushButton::clicked, this, &TFM_Firmware::Bt_UploadClick);
  connect(ui_->Bt_CUpload, &QPushButton::clicked, this, &TFM_Firmware::Bt_CUploadClick);
}

TFM_Firmware::~TFM_Firmware() = default;

// A cancelled dialog gives an empty name and leaves the field as it was; a picked path is shown
// with the platform's separators.
void TFM_Firmware::browse(QLineEdit* field, const QString& filter)
{
  const QString picked = QxPrompter::Current().OpenFileName(this, QStringLiteral("Open"), QString(), filter);
  if (!picked.isEmpty())
    field->setText(QDir::toNativeSeparators(picked));
}

// A refused address is cleared from the field, while the other refusals on this page only focus
// their field.
bool TFM_Firmware::checkFtpServer()
{
  if (!qap::IsValidHostAddress(ui_->Ed_FtpSrv->text()))
    return refuse(ui_->Ed_FtpSrv, QStringLiteral("Please input valid IP Address for FTP Server."), ClearField);
  return true;
}

// Stops at the first refusal, so with a user name that is too long the password is not checked.
bool TFM_Firmware::checkFtpTexts()
{
  return checkDeviceText(ui_->Ed_UserName, ui_->Ed_UserName->text(), kNameLength,
                         tooLong(QStringLiteral("user name"), kNameLength), qap::texts::Warning)
      && checkDeviceText(ui_->Ed_Password, ui_->Ed_Password->text(), kNameLength,
                         tooLong(QStringLiteral("password"), kNameLength), qap::texts::Warning);
}

qap::Values TFM_Firmware::ftpEntries() const
{
  return {ui_->Ed_FtpSrv->text(), ui_->Ed_UserName->text(), ui_->Ed_Password->text()};
}

// The checks run in order and the first refusal ends the click: FTP address, image path, ".tfp" in
// it, user name, password, path length. The backup is offered only after all of them pass.
void TFM_Firmware::Bt_UploadClick()
{
  if (!checkFtpServer())
    return;
  const QString image = ui_->Ed_UpgFile->text();
  // A path ending in a separator names a folder, so "C:\fw\" is refused just like an empty field.
  if (image.isEmpty() || image.endsWith(u'\\') || image.endsWith(u'/')) {
    refuse(ui_->Ed_UpgFile, QStringLiteral("Please put in the firmware file & path."), FocusField);
    return;
  }
  if (!image.contains(QLatin1String(".tfp"))) {
    refuse(ui_->Ed_UpgFile, kFormatError, FocusField);
    return;
  }
  if (!checkFtpTexts()
      || !checkDeviceText(ui_->Ed_UpgFile, image, kFileLength, tooLong(QStringLiteral("file name"), kFileLength),
                          qap::texts::Warning))
    return;
  // What was checked is what is written, whatever the fields show once the backup is done.
  const qap::Values ftp = ftpEntries();
  // A new firmware may not keep the device's settings: the operator may keep a copy first.
  if (!offerConfigurationBackup())
    return;

  showStatus(QStringLiteral("Load firmware, please wait...!"));
  // Held until restartAfterFirmware or firmwareFailed releases it.
  update_ = holdBusy(QStringLiteral("the device is fetching a new firmware"));
  // The dialog is on the stack and lives only for this call; waiting_ lets the answer handlers
  // reach it while exec runs.
  TFM_Waiting waiting(this);
  waiting.setRestartText(QStringLiteral("Updating firmware file...!"));
  waiting.setWaitText(QStringLiteral("Please wait ...."));
  waiting.setCountVisible(false);
  // The count stands still: the device's answer ends the download.
  waiting.setActivity(kFetchingFirmware);
  waiting.waitForAnswer(kFirmwareTimeout);
  waiting.refuseLeave(kFlashing);
  waiting_ = &waiting;
  startUpdate(ftp, *firmware_, kFirmwareTimeout, qap::Only{ImageNameVar, FirmwareUpdateVar},
              qap::Values{image, QStringLiteral("firmwareupgrade")},
              [this](const qap::Outcome& outcome) { firmwareAnswered(outcome); });
  // exec is skipped when a failure arrived during startUpdate: firmwareFailed has then released
  // update_ and set the count to 1, so neither test holds.
  if (update_.active() || waiting.count() > 1)
    waiting.exec();
  // Cleared before the dialog leaves scope, so a later callback finds no dialog.
  waiting_ = nullptr;
}

// Each field is checked in turn (empty, ".der", length), and the first refusal ends the click;
// unlike the firmware update, no backup is offered.
void TFM_Firmware::Bt_CUploadClick()
{
  if (!checkFtpServer())
    return;
  for (QLineEdit* field : {ui_->EDT_Certificate, ui_->EDT_Key}) {
    if (field->text().isEmpty()) {
      refuse(field, kEmptyFile, FocusField);
      return;
    }
    if (!field->text().contains(QLatin1String(".der"))) {
      refuse(field, kFormatError, FocusField);
      return;
    }
    if (!checkDeviceText(field, field->text(), kFileLength, tooLong(QStringLiteral("file name"), kFileLength),
                         qap::texts::Warning))
      return;
  }
  if (!checkFtpTexts())
    return;

  showStatus(QStringLiteral("Load file, please wait...!"));
  update_ = holdBusy(QStringLiteral("the device is fetching a certificate"));
  // The dialog is on the heap and shown without exec, so the click returns while the device works;
  // it deletes itself once finished.
  auto* waiting = new TFM_Waiting(this);
  connect(waiting, &QDialog::finished, waiting, &QObject::deleteLater);
  waiting->setRestartLinesVisible(false);
  waiting->setActivity(kFetchingCertificate);
  waiting->waitForAnswer(kCertificateTimeout);
  waiting->refuseLeave(kInstalling);
  // waiting_ is a QPointer, so it reads null once the dialog has been deleted.
  waiting_ = waiting;
  waiting->show();
  startUpdate(ftpEntries(), *certificate_, kCertificateTimeout,
              qap::Only{CertificateNameVar, KeyNameVar, CertificateUpdateVar},
              qap::Values{ui_->EDT_Certificate->text(), ui_->EDT_Key->text(), QStringLiteral("sslcertupdate")},
              [this](const qap::Outcome& outcome) { certificateAnswered(outcome); });
}

void TFM_Firmware::startUpdate(const qap::Values& ftp, QxSNMPRequest2Edits& update,
                               std::chrono::milliseconds timeout, const qap::Only& vars, const qap::Values& values,
                               Done done)
{
  sendWrite(*ftp_, qap::Only{FtpServerVar, FtpUserVar, FtpPasswordVar}, ftp,
            [this, &update, timeout, vars, values, done](const qap::Outcome& outcome) {
              if (!outcome.ok()) {
                // The device would fetch from a server it was never told about.
                qCInfo(lcFirmware).noquote() << "FTP settings not written:" << outcome.result.Message;
                // done gets the FTP write's failure, so the update's handler reports it as a
                // failed update.
                done(outcome);
                return;
              }
              // The update's own time-out runs from now.
              if (waiting_)
                waiting_->waitForAnswer(timeout);
              sendWrite(update, vars, values, done);
            });
}

void TFM_Firmware::firmwareFailed(const QString& why)
{
  qCInfo(lcFirmware).noquote() << "firmware update failed:" << why;
  // Released before the messages, so the page is no longer busy with this update.
  update_.release();
  showStatus(QStringLiteral("Update firmware fail!  Please check FTP server and file name."));
  warn(QStringLiteral("Write file fail!Please try again!"));
  // The waiting dialog closes at its next checks.
  if (waiting_) {
    waiting_->setActivity(kFirmwareNotTaken);
    waiting_->leaveOnceDeviceIsBack();
    waiting_->setCount(1);
  }
}

void TFM_Firmware::certificateFailed(const QString& why)
{
  qCInfo(lcFirmware).noquote() << "certificate update failed:" << why;
  // Here the dialog is ended before the warning; on the firmware path, the modal dialog is left to
  // close itself.
  if (waiting_)
    waiting_->finish();
  update_.release();
  showStatus(QStringLiteral("Update SSL certificate fail!  Please check FTP server and file name."));
  warn(QStringLiteral("Write file fail!Please restart AP and try again!"));
}

void TFM_Firmware::restartDevice()
{
  // Only the restart variable is written, with "Reboot", and with no callback, so its answer is
  // not awaited.
  sendWrite(*restart_, qap::Only{kRestartVar}, qap::Values{QStringLiteral("Reboot")});
}

// Success keeps update_ held through the delay, until restartAfterFirmware has sent the restart.
void TFM_Firmware::firmwareAnswered(const qap::Outcome& outcome)
{
  if (!outcome.ok())
    return firmwareFailed(outcome.result.Message);
  showStatus(QStringLiteral("Update firmware success!"));
  if (waiting_) {
    waiting_->setActivity(kFirmwareTaken);
    // The dialog's wait matches restartDelay_'s interval of kRestartDelayMs.
    waiting_->waitForAnswer(std::chrono::milliseconds(kRestartDelayMs));
    waiting_->refuseLeave(kAboutToRestart);
  }
  restartDelay_.start();
}

void TFM_Firmware::restartAfterFirmware()
{
  // The restart request is sent before update_ is released.
  restartDevice();
  update_.release();
  if (!waiting_)
    return;
  // From here the same dialog waits for the device to come back, with its count shown.
  waiting_->waitForRestart(kRestartCount);
  waiting_->showCount();
  waiting_->setRestartText(QStringLiteral("The device is restarting..."));
  waiting_->setWaitText(QStringLiteral("Please waiting for "));
  waiting_->setCountVisible(true);
}

// Unlike the firmware update, the restart follows the answer at once, with no delay.
void TFM_Firmware::certificateAnswered(const qap::Outcome& outcome)
{
  if (!outcome.ok())
    return certificateFailed(outcome.result.Message);
  showStatus(QStringLiteral("Update SSL certificate success!"));
  restartDevice();
  // With no dialog there is nothing to wait on, so the page is freed at once.
  if (!waiting_) {
    update_.release();
    return;
  }
  // The same dialog waits for the restart, with the restart's own lines; the
  // buttons come back once it has closed.
  waiting_->waitForRestart(kRestartCount);
  connect(waiting_, &QDialog::finished, this, [this] { update_.release(); });
}
