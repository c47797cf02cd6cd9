#include "firmware.h"

#include "backupoffer.h"
#include "errors.h"
#include "optionlist.h"
#include "hostaddress.h"
#include "pagetexts.h"
#include "prompter.h"
#include "request2edits.h"
#include "ui_firmware.h"
#include "wait.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcFirmware, "qap.pages.firmware")

const QxOptionList FirmwareUpdateOptions{{1, "firmwareupgrade"}, {2, "nothing"}};
const QxOptionList CertificateUpdateOptions{{1, "sslcertupdate"}, {2, "nothing"}};
const QxOptionList RestartOptions{{2, "Nothing"}, {1, "Reboot"}};
const QxOptionList FactoryDefaultOptions{{2, "Nothing"}, {1, "Reset"}};

const QxSNMPVarDef kFtpTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.3.2.1", "uFTPSrvIP", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.3.2.2", "uFTPUserName", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.3.2.3", "uFTPPassword", SYN_DISPLAYSTR, ACC_READWRITE},
    {},
};
const QxSNMPVarDef kVersionTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.1", "stFirmwareVersion", SYN_DISPLAYSTR, ACC_READONLY},
    {},
};
const QxSNMPVarDef kFirmwareTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.3.2.5.1", "uFirmwareImageName", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.3.2.5.2", "uFirmwareUpdate", SYN_INTEGER, ACC_READWRITE, &FirmwareUpdateOptions},
    {},
};
const QxSNMPVarDef kCertificateTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.3.2.4.1", "uSSLCertFileName", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.3.2.4.2", "uSSLKeyFileName", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.3.2.4.3", "uSSLCertUpdate", SYN_INTEGER, ACC_READWRITE, &CertificateUpdateOptions},
    {},
};
const QxSNMPVarDef kRestartTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.2.1", "Restart", SYN_INTEGER, ACC_READWRITE, &RestartOptions},
    {"1.3.6.1.4.1.171.11.37.4.4.2.2", "FactoryDefault", SYN_INTEGER, ACC_INVALID, &FactoryDefaultOptions},
    {},
};

enum FtpIndex { FtpServerVar = 0, FtpUserVar = 1, FtpPasswordVar = 2 };
enum FirmwareIndex { ImageNameVar = 0, FirmwareUpdateVar = 1 };
enum CertificateIndex { CertificateNameVar = 0, KeyNameVar = 1, CertificateUpdateVar = 2 };
constexpr int kUpdateIndex = 0;   // "firmwareupgrade", "sslcertupdate"
constexpr int kRebootIndex = 1;   // "Reboot"

constexpr auto kFirmwareTimeout = 150s;
constexpr auto kCertificateTimeout = 300s;
// Between the device's "done" and the restart it is asked for.
constexpr int kRestartDelayMs = 1000;
// The firmware waiting dialog counts long enough for any download; the outcome shortens it.
constexpr int kDownloadCount = 500;
constexpr int kRestartCount = 50;

// What the device stores of each text.
constexpr int kNameLength = 64;
constexpr int kFileLength = 255;

const QString kInvalidServer = QStringLiteral("Please input valid IP Address for FTP Server.");
const QString kFormatError = QStringLiteral("File format error! Please try again.");
const QString kEmptyFile = QStringLiteral("Empty file is not accepted!");

QString tooLong(const QString& what, int length)
{
  return QStringLiteral("The %1 is too long for the device (at most %2 characters).").arg(what).arg(length);
}

}  // namespace

TFM_Firmware::TFM_Firmware(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Firmware>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Bt_Upload, ui_->Bt_CUpload});
  for (QWidget* hidden : std::initializer_list<QWidget*>{ui_->CB_FwUpdt, ui_->CB_SslUpdt, ui_->CB_Reboot})
    hidden->hide();
  connect(ui_->Bt_Browse, &QPushButton::clicked, this, [this] { browse(ui_->Ed_UpgFile); });
  connect(ui_->Bt_CBrowse, &QPushButton::clicked, this, [this] { browse(ui_->EDT_Certificate); });
  connect(ui_->Bt_KBrowse, &QPushButton::clicked, this, [this] { browse(ui_->EDT_Key); });
  connect(ui_->Bt_Upload, &QPushButton::clicked, this, &TFM_Firmware::Bt_UploadClick);
  connect(ui_->Bt_CUpload, &QPushButton::clicked, this, &TFM_Firmware::Bt_CUploadClick);
  FormCreate();
}

TFM_Firmware::~TFM_Firmware() = default;

void TFM_Firmware::FormCreate()
{
  guarded("firmware page", [this] {
    ftp_ = &addBinding(qap::table(kFtpTable));
    ftp_->BindEdit(FtpServerVar, QStringLiteral("%s"), {ui_->Ed_FtpSrv});
    ftp_->BindEdit(FtpUserVar, QStringLiteral("%s"), {ui_->Ed_UserName});
    ftp_->BindEdit(FtpPasswordVar, QStringLiteral("%s"), {ui_->Ed_Password});
    ftp_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { ftpWritten(result); };
    ftp_->Refresh();

    // The version is shown for information; without it the page can still update.
    version_ = &addBinding(qap::table(kVersionTable).outsideApply());
    version_->BindEdit(0, QStringLiteral("%s"), {ui_->Ed_FwVersion});
    version_->Refresh();

    firmware_ = &addBinding(qap::table(kFirmwareTable).timeout(kFirmwareTimeout).command().statusTarget(statusPanel()));
    firmware_->BindEdit(ImageNameVar, QStringLiteral("%s"), {ui_->Ed_UpgFile});
    firmware_->BindControl(FirmwareUpdateVar, ui_->CB_FwUpdt);
    firmware_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { firmwareDone(result); };

    certificate_ = &addBinding(qap::table(kCertificateTable).timeout(kCertificateTimeout).command());
    certificate_->BindEdit(CertificateNameVar, QStringLiteral("%s"), {ui_->EDT_Certificate});
    certificate_->BindEdit(KeyNameVar, QStringLiteral("%s"), {ui_->EDT_Key});
    certificate_->BindControl(CertificateUpdateVar, ui_->CB_SslUpdt);
    certificate_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { certificateDone(result); };

    restart_ = &addBinding(qap::table(kRestartTable).command());
    restart_->BindControl(0, ui_->CB_Reboot);
  });
}

bool TFM_Firmware::closeQuery()
{
  // The device is fetching files and will restart; the page stays to see it through.
  return update_ == Update::None;
}

void TFM_Firmware::browse(QLineEdit* field)
{
  const QString picked =
      QxPrompter::Current().OpenFileName(this, QStringLiteral("Open"), QString(), QStringLiteral("All files (*)"));
  if (!picked.isEmpty())
    field->setText(QDir::toNativeSeparators(picked));
}

bool TFM_Firmware::checkFtpServer()
{
  if (!qap::IsValidHostAddress(ui_->Ed_FtpSrv->text()))
    return refuse(ui_->Ed_FtpSrv, kInvalidServer, ClearField);
  return true;
}

bool TFM_Firmware::checkFtpTexts()
{
  return checkDeviceText(ui_->Ed_UserName, ui_->Ed_UserName->text(), kNameLength,
                         tooLong(QStringLiteral("user name"), kNameLength), qap::texts::Warning)
      && checkDeviceText(ui_->Ed_Password, ui_->Ed_Password->text(), kNameLength,
                         tooLong(QStringLiteral("password"), kNameLength), qap::texts::Warning);
}

void TFM_Firmware::Bt_UploadClick()
{
  if (!ftp_ || !firmware_ || !restart_ || update_ != Update::None)
    return;
  if (!checkFtpServer())
    return;
  const QString image = ui_->Ed_UpgFile->text();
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
  // A new firmware may not keep the device's settings: the operator may keep a copy first.
  if (!qap::offerConfigurationBackup(this))
    return;

  showStatus(QStringLiteral("Load firmware, please wait...!"));
  ui_->CB_FwUpdt->setCurrentIndex(kUpdateIndex);
  update_ = Update::Firmware;
  setApplyEnabled(false);
  TFM_Waiting waiting(this);
  waiting.setRestartText(QStringLiteral("Updating firmware file...!"));
  waiting.setWaitText(QStringLiteral("Please wait ...."));
  waiting.setCountVisible(false);
  waiting.setCount(kDownloadCount);
  waiting_ = &waiting;
  if (!guarded("firmware page, FTP settings", [this] { ftp_->Apply(); }) || !ftp_->Busy)
    firmwareFailed();
  if (update_ != Update::None || waiting.count() > 1)
    waiting.exec();
  waiting_ = nullptr;
  if (update_ == Update::None)
    setApplyEnabled(true);
}

void TFM_Firmware::Bt_CUploadClick()
{
  if (!ftp_ || !certificate_ || !restart_ || update_ != Update::None)
    return;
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
  ui_->CB_SslUpdt->setCurrentIndex(kUpdateIndex);
  update_ = Update::Certificate;
  setApplyEnabled(false);
  if (!guarded("firmware page, FTP settings", [this] { ftp_->Apply(); }) || !ftp_->Busy)
    certificateFailed();
}

void TFM_Firmware::ftpWritten(const QxSNMPError& result)
{
  const Update update = update_;
  if (update == Update::None)
    return;
  if (result.Code != QX_OK) {
    // The device would fetch from a server it was never told about.
    qCInfo(lcFirmware).noquote() << "FTP settings not written:" << result.Message;
    update == Update::Firmware ? firmwareFailed() : certificateFailed();
    return;
  }
  QxSNMPRequest2Edits* binding = update == Update::Firmware ? firmware_ : certificate_;
  if (!guarded("firmware page, update", [binding] { binding->Apply(); }) || !binding->Busy)
    update == Update::Firmware ? firmwareFailed() : certificateFailed();
}

void TFM_Firmware::firmwareFailed()
{
  update_ = Update::None;
  showStatus(QStringLiteral("Update firmware fail!  Please check FTP server and file name."));
  warn(QStringLiteral("Write file fail!Please try again!"));
  // The waiting dialog closes at its next checks.
  if (waiting_)
    waiting_->setCount(1);
}

void TFM_Firmware::certificateFailed()
{
  update_ = Update::None;
  showStatus(QStringLiteral("Update SSL certificate fail!  Please check FTP server and file name."));
  warn(QStringLiteral("Write file fail!Please restart AP and try again!"));
  setApplyEnabled(true);
}

void TFM_Firmware::restartDevice()
{
  ui_->CB_Reboot->setCurrentIndex(kRebootIndex);
  guarded("firmware page, restart", [this] { restart_->Apply(); });
}

void TFM_Firmware::firmwareDone(const QxSNMPError& result)
{
  if (update_ != Update::Firmware)
    return;
  if (result.Code != QX_OK) {
    qCInfo(lcFirmware).noquote() << "firmware update failed:" << result.Message;
    firmwareFailed();
    return;
  }
  showStatus(QStringLiteral("Update firmware success!"));
  QTimer::singleShot(kRestartDelayMs, this, [this] {
    restartDevice();
    update_ = Update::None;
    if (!waiting_)
      return;
    waiting_->setCount(kRestartCount);
    waiting_->showCount();
    waiting_->setRestartText(QStringLiteral("The device is restarting..."));
    waiting_->setWaitText(QStringLiteral("Please waiting for "));
    waiting_->setCountVisible(true);
  });
}

void TFM_Firmware::certificateDone(const QxSNMPError& result)
{
  if (update_ != Update::Certificate)
    return;
  if (result.Code != QX_OK) {
    qCInfo(lcFirmware).noquote() << "certificate update failed:" << result.Message;
    certificateFailed();
    return;
  }
  showStatus(QStringLiteral("Update SSL certificate success!"));
  restartDevice();
  update_ = Update::None;
  TFM_Waiting waiting(this);
  waiting.exec();
  setApplyEnabled(true);
}
