#include "configfile.h"

#include "errors.h"
#include "optionlist.h"
#include "mainwindowaccess.h"
#include "pagetexts.h"
#include "pickserveraddress.h"
#include "prompter.h"
#include "request2edits.h"
#include "ui_configfile.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QScopeGuard>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcCfgFile, "qap.pages.cfgfile")

const QxOptionList TftpCommandOptions{{1, "Get"}, {2, "Put"}, {3, "Nothing"}};
const QxOptionList UpgradeCommandOptions{
    {1, "Firmwareupdate"}, {2, "Configsave"}, {3, "Reboot"}, {4, "Factoryreset"}, {5, "Nothing"}};

const QxSNMPVarDef kTargetTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.3.1.1", "remotesrvip", SYN_IPADDRESS, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.3.1.2", "remotefilename", SYN_DISPLAYSTR, ACC_READWRITE},
    {},
};
const QxSNMPVarDef kCommandTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.3.1.3", "tftpcommand", SYN_INTEGER, ACC_READWRITE, &TftpCommandOptions},
    {},
};
const QxSNMPVarDef kUpgradeTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.3.1.4", "upgradesettingcommand", SYN_INTEGER, ACC_READWRITE, &UpgradeCommandOptions},
    {},
};

enum TargetIndex { RemoteServerVar = 0, RemoteFileVar = 1 };
constexpr int kGetIndex = 0;
constexpr int kPutIndex = 1;
constexpr int kConfigSaveIndex = 1;

// The device answers the transfer command once the transfer has ended.
constexpr auto kCommandTimeout = 100s;
constexpr auto kUpgradeTimeout = 300s;
// The server's report of the transfer comes at the latest with the device's answer.
constexpr auto kLongestTransfer = kCommandTimeout + 10s;
// The server waits 3 s for the device and sends a block three times.
constexpr int kTftpTimeout = 300;
constexpr int kTftpSends = 3;
// remotefilename holds at most this many characters.
constexpr int kRemoteNameLength = 128;

const QString kEmptyFile = QStringLiteral("Empty file is not accepted.");
const QString kPathError = QStringLiteral("The file path is error.");
const QString kUpdateFailed = QStringLiteral("The configuration file updated fail!");
const QString kSaveFailed = QStringLiteral("Fail to save the configuration file!");
const QString kSaved = QStringLiteral("The configuration file saved successfully!");
const QString kErrorCaption = QStringLiteral("ERROR");

QString nameTooLong()
{
  return QStringLiteral("The file name is too long for the device (at most %1 characters).").arg(kRemoteNameLength);
}

}  // namespace

TFM_CfgFile::TFM_CfgFile(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_CfgFile>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Bt_OK, ui_->Bt_Upload});
  for (QWidget* hidden : std::initializer_list<QWidget*>{ui_->La_TftpSrv, ui_->Ed_TfpSrv, ui_->CB_TfpCom, ui_->CB_UpgCom})
    hidden->hide();
  connect(ui_->Bt_Browse, &QPushButton::clicked, this, &TFM_CfgFile::Bt_BrowseClick);
  connect(ui_->Bt_SavBrw, &QPushButton::clicked, this, &TFM_CfgFile::Bt_SavBrwClick);
  connect(ui_->Bt_OK, &QPushButton::clicked, this, &TFM_CfgFile::Bt_OKClick);
  connect(ui_->Bt_Upload, &QPushButton::clicked, this, &TFM_CfgFile::Bt_UploadClick);
  connect(&transfer_, &qap::PageTransfer::finished, this, &TFM_CfgFile::settle);
  FormCreate();
}

TFM_CfgFile::~TFM_CfgFile() = default;

void TFM_CfgFile::FormCreate()
{
  guarded("configuration file page", [this] {
    target_ = &addBinding(qap::table(kTargetTable).synchronous());
    target_->BindEdit(RemoteServerVar, QStringLiteral("%s"), {ui_->Ed_TfpSrv});
    target_->BindEdit(RemoteFileVar, QStringLiteral("%s"), {ui_->Ed_UpgFile});
    upgrade_ = &addBinding(qap::table(kUpgradeTable).synchronous().timeout(kUpgradeTimeout).command());
    upgrade_->BindControl(0, ui_->CB_UpgCom);
    command_ = &addBinding(qap::table(kCommandTable).timeout(kCommandTimeout).command().statusTarget(statusPanel()));
    command_->BindControl(0, ui_->CB_TfpCom);
    command_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { commandDone(result); };
  });

  ui_->Ed_SaveFile->setReadOnly(true);
  QPalette faded = ui_->Ed_SaveFile->palette();
  faded.setColor(QPalette::Base, faded.color(QPalette::Button));
  ui_->Ed_SaveFile->setPalette(faded);

  transfer_.setTimeout(kTftpTimeout, kTftpSends);
  if (!transfer_.listen()) {
    // The page cannot work without its server; the module goes on.
    warn(transfer_.initErrorText());
    setApplyEnabled(false);
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  }
  ui_->La_TftpSrv->setEnabled(false);
}

bool TFM_CfgFile::closeQuery()
{
  // The device may still be moving the file; the page keeps its server open
  // until the outcome is known.
  return sequence_ == Sequence::None;
}

void TFM_CfgFile::tell(const QString& caption, const QString& text)
{
  QxPrompter::Current().Message(this, caption, text, QxPrompter::Buttons::Ok,
                                caption == kErrorCaption ? QxPrompter::Icon::Critical
                                                         : QxPrompter::Icon::Information);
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

bool TFM_CfgFile::pickServerAddress()
{
  ui_->Ed_TfpSrv->clear();
  QString address;
  const qap::MainWindowAccess* main = qap::mainWindow();
  const bool found = PickServerAddress(address, main ? main->deviceAddress() : QString(),
                                       main ? main->subnetMask() : QString(),
                                       [this](const QString& message) { warn(message); });
  ui_->Ed_TfpSrv->setText(address);
  return found;
}

bool TFM_CfgFile::splitPath(const QString& path, QString& name)
{
  const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  if (separator < 0)
    return false;
  name = path.mid(separator + 1);
  return true;
}

bool TFM_CfgFile::writeTarget(const QString& name)
{
  const QString shown = ui_->Ed_UpgFile->text();
  const auto restore = qScopeGuard([this, shown] { ui_->Ed_UpgFile->setText(shown); });
  ui_->Ed_UpgFile->setText(name);
  return target_->Apply();
}

void TFM_CfgFile::Bt_OKClick()
{
  if (!target_ || !command_ || !upgrade_ || sequence_ != Sequence::None)
    return;
  const QString path = ui_->Ed_UpgFile->text();
  if (path.isEmpty()) {
    refuse(ui_->Ed_UpgFile, kEmptyFile, FocusField);
    return;
  }
  if (!QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
    refuse(ui_->Ed_UpgFile, QStringLiteral("File format error! Please try again!"), FocusField);
    return;
  }
  if (!pickServerAddress())
    return;
  QString name;
  if (!splitPath(path, name) || !qap::PageTransfer::isAnnounceableName(name)) {
    refuse(ui_->Ed_UpgFile, kPathError, FocusField);
    return;
  }
  if (!checkDeviceText(ui_->Ed_UpgFile, name, kRemoteNameLength, nameTooLong(), qap::texts::Warning))
    return;

  guarded("configuration file page, update", [&] {
    const qap::MainWindowAccess* main = qap::mainWindow();
    if (!transfer_.offerToDevice(main ? main->deviceAddress() : QString(),
                                 QDir::fromNativeSeparators(path), name, kLongestTransfer)) {
      showStatus(transfer_.errorMessage());
      tell(kErrorCaption, kUpdateFailed);
      return;
    }
    // Without the server address and the name the device would fetch some
    // other file: a failed write ends the update here.
    if (!writeTarget(name)) {
      transfer_.cancel();
      tell(kErrorCaption, kUpdateFailed);
      return;
    }
    startCommand(Sequence::Update, kGetIndex);
  });
}

void TFM_CfgFile::Bt_UploadClick()
{
  if (!target_ || !command_ || sequence_ != Sequence::None)
    return;
  // A backup that does not get as far as the device's transfer has failed.
  const auto backupEnds = qScopeGuard([this] {
    if (sequence_ == Sequence::None)
      endBackup(false);
  });
  const QString path = ui_->Ed_SaveFile->text();
  if (path.isEmpty()) {
    refuse(ui_->Ed_SaveFile, kEmptyFile, FocusField);
    return;
  }
  if (!pickServerAddress())
    return;
  QString name;
  if (!splitPath(path, name) || !qap::PageTransfer::isAnnounceableName(name)
      || QFileInfo(QDir::fromNativeSeparators(path)).isDir()) {
    refuse(ui_->Ed_SaveFile, kPathError, FocusField);
    return;
  }
  if (!checkDeviceText(ui_->Ed_SaveFile, name, kRemoteNameLength, nameTooLong(), qap::texts::Warning))
    return;

  guarded("configuration file page, save", [&] {
    const qap::MainWindowAccess* main = qap::mainWindow();
    if (!transfer_.expectFromDevice(main ? main->deviceAddress() : QString(), name, kLongestTransfer)) {
      showStatus(transfer_.errorMessage());
      tell(kErrorCaption, kSaveFailed);
      return;
    }
    if (!writeTarget(name)) {
      transfer_.cancel();
      tell(kErrorCaption, kSaveFailed);
      return;
    }
    ui_->La_TftpSrv->setEnabled(true);
    saveTarget_ = QDir::fromNativeSeparators(path);
    saveName_ = name;
    startCommand(Sequence::Save, kPutIndex);
    ui_->Ed_UpgFile->clear();
    ui_->Ed_SaveFile->clear();
  });
}

void TFM_CfgFile::startCommand(Sequence sequence, int commandIndex)
{
  ui_->CB_TfpCom->setCurrentIndex(commandIndex);
  sequence_ = sequence;
  commandAnswered_.reset();
  setApplyEnabled(false);
  if (!command_->Apply()) {
    commandAnswered_ = false;
    settle();
    return;
  }
  // A disabled request (the device stopped answering in this opening) sends nothing.
  if (sequence_ == sequence && !command_->Busy && !commandAnswered_) {
    commandAnswered_ = false;
    settle();
  }
}

void TFM_CfgFile::commandDone(const QxSNMPError& result)
{
  if (result.Code != QX_OK)
    qCInfo(lcCfgFile).noquote() << "tftpcommand failed:" << result.Message;
  commandAnswered_ = result.Code == QX_OK;
  settle();
}

void TFM_CfgFile::settle()
{
  if (sequence_ == Sequence::None || !commandAnswered_)
    return;
  // The device has answered; the server's report of the last packet is due
  // at the same moment (its own time-outs and the longest wait bound it). A
  // transfer that never began will not end here: the file went elsewhere.
  if (*commandAnswered_ && transfer_.isWaiting() && transfer_.hasStarted())
    return;
  const bool transferred = *commandAnswered_ && transfer_.state() == qap::PageTransfer::State::Complete;
  if (*commandAnswered_ && !transferred)
    qCInfo(lcCfgFile).noquote() << "the device answered, but the transfer ended" << transfer_.state()
                                << transfer_.statusText();
  const Sequence sequence = std::exchange(sequence_, Sequence::None);
  commandAnswered_.reset();
  if (transfer_.isWaiting())
    transfer_.cancel();
  setApplyEnabled(true);
  if (sequence == Sequence::Update)
    finishUpdate(transferred);
  else
    finishSave(transferred);
}

void TFM_CfgFile::finishUpdate(bool transferred)
{
  if (!transferred) {
    tell(kErrorCaption, kUpdateFailed);
    return;
  }
  ui_->CB_UpgCom->setCurrentIndex(kConfigSaveIndex);
  bool taken = false;
  guarded("configuration file page, configsave", [&] { taken = upgrade_->Apply(); });
  if (!taken) {
    tell(kErrorCaption, kUpdateFailed);
    return;
  }
  TFM_Waiting waiting;
  waiting.setRestartText(QStringLiteral("Waiting for reboot..."));
  waiting.exec();
}

void TFM_CfgFile::finishSave(bool transferred)
{
  const QString target = std::exchange(saveTarget_, QString());
  const QString name = std::exchange(saveName_, QString());
  if (!transferred) {
    tell(kErrorCaption, kSaveFailed);
    endBackup(false);
    return;
  }
  // The received file replaces the operator's file only as a whole.
  QFile received(transfer_.filePath(name));
  QSaveFile saved(target);
  if (!received.open(QIODevice::ReadOnly) || !saved.open(QIODevice::WriteOnly)
      || saved.write(received.readAll()) != received.size() || !saved.commit()) {
    const QString reason = saved.errorString().isEmpty() ? received.errorString() : saved.errorString();
    qCWarning(lcCfgFile).noquote() << "cannot write" << target << ":" << reason;
    showStatus(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), reason));
    tell(kErrorCaption, kSaveFailed);
    endBackup(false);
    return;
  }
  tell(QStringLiteral("OK"), kSaved);
  endBackup(true);
}

void TFM_CfgFile::startBackup(const QString& path)
{
  backup_ = true;
  ui_->Ed_SaveFile->setText(QDir::toNativeSeparators(path));
  Bt_UploadClick();
}

void TFM_CfgFile::endBackup(bool saved)
{
  if (!std::exchange(backup_, false))
    return;
  QMetaObject::invokeMethod(
      this, [this, saved] { done(saved ? QDialog::Accepted : QDialog::Rejected); }, Qt::QueuedConnection);
}
