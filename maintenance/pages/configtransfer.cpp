/*
 * Provides the base for pages that move the configuration file over the module's TFTP server. A
 * transfer needs two separate events, the server's finished signal and the device's answer to the
 * tftpcommand write; both lead to settle, which calls the page's Ended callback once both are
 * known, unless leaveTransfer has already called it with false. startTransfer first writes the
 * server address and file name synchronously, then sends the command, and a waiting dialog shows
 * progress meanwhile. A save copies the received file into the operator's path in saveEnded.
 */
#include "configtransfer.h"

#include "deviceobjects.h"
#include "mainwindowaccess.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "pagetransfer.h"
#include "pickserveraddress.h"
#include "prompter.h"
#include "request2edits.h"
#include "wait.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcCfgFile, "qap.pages.cfgfile")

const QxOptionList kTftpCommandOptions{{1, "Get"}, {2, "Put"}, {3, "Nothing"}};

const QxSNMPVarDef kTargetTable[] = {dev::remotesrvip, dev::remotefilename, {}};
// Positions in kTargetTable, as passed to qap::Only in startTransfer.
enum TargetVar { RemoteServerVar, RemoteFileVar };
const QxSNMPVarDef kCommandTable[] = {withOptions(dev::tftpcommand, &kTftpCommandOptions), {}};

// startTransfer tells a save from an update by comparing the command with this text.
const QString kPut = QStringLiteral("Put");

// The device answers the transfer command once the transfer has ended.
constexpr auto kCommandTimeout = 100s;
// The server's report of the transfer comes at the latest with the device's answer.
constexpr auto kLongestTransfer = kCommandTimeout + 10s;
// The server waits 3 s for the device and sends a block three times.
constexpr int kTftpTimeout = 300;
constexpr int kTftpSends = 3;
// remotefilename holds at most this many characters.
constexpr int kRemoteNameLength = 128;

const QString kSaveFailed = QStringLiteral("Fail to save the configuration file!");
const QString kOfferCaption = QStringLiteral("Configuration File");

// The transfer's waiting dialog.
const QString kDeviceSends = QStringLiteral("The device is sending its configuration file to this computer (TFTP).");
const QString kDeviceFetches =
    QStringLiteral("The device is fetching the configuration file from this computer (TFTP).");
const QString kFileMoved = QStringLiteral("The whole file has moved; waiting for the device to confirm the transfer.");
const QString kFileNotMoved =
    QStringLiteral("The transfer ended without the whole file; waiting for the device's answer.");
const QString kLastPackets = QStringLiteral("The device reports the transfer done; waiting for the last of the file.");
const QString kStopTransfer = QStringLiteral("&Stop the transfer");
const QString kStopSaveNote =
    QStringLiteral("Stopping refuses the device's file from now on; nothing is saved on this computer.");
const QString kStopUpdateNote =
    QStringLiteral("Stopping withdraws the file from the device; it is not asked to take anything over.");
const QString kStoppedSave = QStringLiteral("Transfer stopped: nothing was saved.");
const QString kStoppedUpdate = QStringLiteral("Transfer stopped: the device was not asked to take the file over.");
const QString kUntilAnswer = QStringLiteral(" The page is ready again once the device answers.");

QString deviceAddress()
{
  const qap::MainWindowAccess* main = qap::mainWindow();
  return main ? main->deviceAddress() : QString();
}

// The bare name after the last folder separator; false when there is none.
bool splitPath(const QString& path, QString& name)
{
  // Both separators count, since the path may be native or not: "C:\cfg/dev.cfg" gives "dev.cfg",
  // a bare "dev.cfg" gives false, and "dir/" gives an empty name.
  const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  if (separator < 0)
    return false;
  name = path.mid(separator + 1);
  return true;
}

}  // namespace

QxConfigTransferPage::QxConfigTransferPage(QWidget* parent) : QxPage(parent)
{
  // The target is written synchronously, so startTransfer knows whether it was set before it sends
  // the command; it is not read when the page opens.
  target_ = &declare(qap::table(kTargetTable).synchronous().notReadWithPage());
  command_ = &declare(qap::table(kCommandTable).timeout(kCommandTimeout).command());
}

QxConfigTransferPage::~QxConfigTransferPage() = default;

bool QxConfigTransferPage::transferReady() const
{
  return transfer_ && transfer_->isListening();
}

// The server object is made once and connected to settle; later calls only retry listen, and a
// failure is told to the person with the server's own text.
bool QxConfigTransferPage::listenForTransfers()
{
  if (transferReady())
    return true;
  if (!transfer_) {
    transfer_ = std::make_unique<qap::PageTransfer>();
    transfer_->setTimeout(kTftpTimeout, kTftpSends);
    connect(transfer_.get(), &qap::PageTransfer::finished, this, &QxConfigTransferPage::settle);
  }
  if (transfer_->listen())
    return true;
  warn(transfer_->initErrorText());
  return false;
}

bool QxConfigTransferPage::checkPathGiven(QWidget* field, const QString& path)
{
  return !path.isEmpty() || refuse(field, QStringLiteral("Empty file is not accepted."), FocusField);
}

// Refused when the path has no separator, the name cannot be announced, or the path names a
// folder; after that the name must also fit the device's 128 characters.
bool QxConfigTransferPage::checkTransferName(QWidget* field, const QString& path, QString& name)
{
  if (!splitPath(path, name) || !qap::PageTransfer::isAnnounceableName(name)
      || QFileInfo(QDir::fromNativeSeparators(path)).isDir())
    return refuse(field, QStringLiteral("The file path is error."), FocusField);
  return checkDeviceText(field, name, kRemoteNameLength,
                         QStringLiteral("The file name is too long for the device (at most %1 characters).")
                             .arg(kRemoteNameLength),
                         qap::texts::Warning);
}

bool QxConfigTransferPage::pickServerAddress(QString& address)
{
  const qap::MainWindowAccess* main = qap::mainWindow();
  return PickServerAddress(address, deviceAddress(), main ? main->subnetMask() : QString(),
                           [this](const QString& message) { warn(message); });
}

void QxConfigTransferPage::tellFailure(const QString& text)
{
  QxPrompter::Current().Message(this, QStringLiteral("ERROR"), text, QxPrompter::Buttons::Ok,
                                QxPrompter::Icon::Critical);
}

bool QxConfigTransferPage::offerToDevice(const QString& path, const QString& name)
{
  if (!listenForTransfers())
    return false;
  // A failed offer shows the server's error text in the status and starts nothing.
  if (transfer_->offerToDevice(deviceAddress(), QDir::fromNativeSeparators(path), name, kLongestTransfer))
    return true;
  showStatus(transfer_->errorMessage());
  return false;
}

bool QxConfigTransferPage::startTransfer(const QString& command, const QString& server, const QString& name,
                                         Ended ended)
{
  // Without the server address and the name the device would move some
  // other file: a failed write ends the transfer here.
  if (!write(*target_, qap::Only{RemoteServerVar, RemoteFileVar}, qap::Values{server, name})) {
    // The offer or expectation made before is withdrawn, so the server does not wait for a
    // transfer that was never asked for.
    transfer_->cancel();
    return false;
  }
  running_ = holdBusy(QStringLiteral("the device is moving its configuration file"));
  ended_ = std::move(ended);
  // commandAnswered_ stays empty until the device answers, then holds whether the write succeeded;
  // settle needs both it and ended_.
  commandAnswered_.reset();
  const bool put = command == kPut;
  stopped_ = false;
  stoppedText_ = put ? kStoppedSave : kStoppedUpdate;
  stoppedWaitingText_ = stoppedText_ + kUntilAnswer;
  // If the write fails at once, the callback runs before this returns: settle sees ended_ and a
  // false answer, calls ended_(false) and clears it, so no dialog is shown below.
  sendWrite(*command_, qap::Only{0}, qap::Values{command}, [this](const qap::Outcome& outcome) {
    if (!outcome.ok())
      qCInfo(lcCfgFile).noquote() << "tftpcommand failed:" << outcome.result.Message;
    commandAnswered_ = outcome.ok();
    // Unless the page has moved on since, the stop is complete now.
    if (stopped_ && statusText() == stoppedWaitingText_)
      showStatus(stoppedText_);
    // settle either finishes the transfer or, while the server's report is still due, only updates
    // the dialog.
    settle();
  });
  // Nothing went out: the outcome is known already.
  if (ended_)
    showTransferWait(put);
  return true;
}

void QxConfigTransferPage::showTransferWait(bool put)
{
  auto* waiting = new TFM_Waiting(this);
  waiting->setRestartLinesVisible(false);
  waiting->setActivity(put ? kDeviceSends : kDeviceFetches);
  waiting->waitForAnswer(kLongestTransfer);
  // The byte count is read from the server each time the dialog asks, and is 0 once the server
  // object is gone.
  waiting->setBytesSource([this] { return transfer_ ? transfer_->bytes() : 0; });
  waiting->allowLeave(kStopTransfer, put ? kStopSaveNote : kStopUpdateNote, [this] { leaveTransfer(); });
  waiting_ = waiting;
  waiting->show();
}

// Picks the dialog's text from what is known: before the answer, whether the server completed or
// stopped waiting; after a successful answer, whether the last packets are still due.
void QxConfigTransferPage::noteTransferProgress()
{
  if (!waiting_ || !transfer_)
    return;
  if (commandAnswered_) {
    if (*commandAnswered_ && transfer_->isWaiting())
      waiting_->setActivity(kLastPackets);
    return;
  }
  if (transfer_->state() == qap::PageTransfer::State::Complete)
    waiting_->setActivity(kFileMoved);
  else if (!transfer_->isWaiting())
    waiting_->setActivity(kFileNotMoved);
}

void QxConfigTransferPage::leaveTransfer()
{
  // Only a pending transfer can be stopped; after settle or an earlier stop ended_ is empty.
  if (!ended_)
    return;
  qCInfo(lcCfgFile) << "the person stopped waiting for the transfer";
  stopped_ = true;
  if (transfer_ && transfer_->isWaiting())
    transfer_->cancel();
  // The dialog has closed itself.
  if (waiting_)
    waiting_->deleteLater();
  waiting_ = nullptr;
  running_.release();
  // The device's answer keeps the page busy until it comes.
  showStatus(commandAnswered_ ? stoppedText_ : stoppedWaitingText_);
  // ended_ is cleared before the call, so the device's later answer reaches settle with no ended_
  // and only refreshes progress, which finds no dialog.
  std::exchange(ended_, nullptr)(false);
}

TFM_Waiting* QxConfigTransferPage::takeTransferWait()
{
  return std::exchange(handedOver_, nullptr);
}

void QxConfigTransferPage::closeTransferWait()
{
  if (TFM_Waiting* waiting = takeTransferWait()) {
    waiting->finish();
    waiting->deleteLater();
  }
}

void QxConfigTransferPage::settle()
{
  if (!ended_ || !commandAnswered_) {
    noteTransferProgress();
    return;
  }
  // The device has answered; the server's report of the last packet is due
  // at the same moment (its own time-outs and the longest wait bound it). A
  // transfer that never began will not end here: the file went elsewhere.
  if (*commandAnswered_ && transfer_->isWaiting() && transfer_->hasStarted()) {
    noteTransferProgress();
    return;
  }
  // transferred needs both a successful answer and a complete server transfer; a successful answer
  // with a transfer that never started gives false.
  const bool transferred = *commandAnswered_ && transfer_->state() == qap::PageTransfer::State::Complete;
  if (*commandAnswered_ && !transferred)
    qCInfo(lcCfgFile).noquote() << "the device answered, but the transfer ended" << transfer_->state()
                                << transfer_->statusText();
  commandAnswered_.reset();
  // A server still waiting here (failed answer, or a transfer that never began) is cancelled, so
  // it takes no file later.
  if (transfer_->isWaiting())
    transfer_->cancel();
  running_.release();
  // The dialog is parked in handedOver_ for the callback to take; whatever the callback leaves
  // there is closed just after.
  handedOver_ = std::exchange(waiting_, nullptr);
  std::exchange(ended_, nullptr)(transferred);
  closeTransferWait();
}

bool QxConfigTransferPage::saveConfiguration(const QString& path, QWidget* field, const Ended& saved)
{
  // Every early return calls saved(false), so a caller waiting on the callback always hears back;
  // true only means the transfer has started.
  const auto stopped = [&saved] {
    if (saved)
      saved(false);
    return false;
  };
  QString server;
  QString name;
  if (!listenForTransfers() || !checkPathGiven(field, path) || !pickServerAddress(server)
      || !checkTransferName(field, path, name))
    return stopped();
  // The server is told to accept this name from the device's address.
  if (!transfer_->expectFromDevice(deviceAddress(), name, kLongestTransfer)) {
    showStatus(transfer_->errorMessage());
    tellFailure(kSaveFailed);
    return stopped();
  }
  const QString target = QDir::fromNativeSeparators(path);
  // target and name are captured by value because the callback runs after this method has
  // returned.
  if (!startTransfer(kPut, server, name, [this, target, name, saved](bool transferred) {
        saveEnded(target, name, transferred, saved);
      })) {
    tellFailure(kSaveFailed);
    return stopped();
  }
  return true;
}

void QxConfigTransferPage::saveEnded(const QString& path, const QString& name, bool transferred, const Ended& saved)
{
  // The dialog handed over by settle is closed before any message box appears.
  closeTransferWait();
  const auto failed = [&] {
    tellFailure(kSaveFailed);
    if (saved)
      saved(false);
  };
  // The person stopped it: the status says so, no box.
  if (stopped_) {
    if (saved)
      saved(false);
    return;
  }
  if (!transferred)
    return failed();
  // The received file replaces the operator's file only as a whole.
  QFile received(transfer_->filePath(name));
  QSaveFile file(path);
  if (!received.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly)
      || file.write(received.readAll()) != received.size() || !file.commit()) {
    // The save file's error comes first; if it has none, the failure lay in reading the received
    // file.
    const QString reason = file.errorString().isEmpty() ? received.errorString() : file.errorString();
    qCWarning(lcCfgFile).noquote() << "cannot write" << path << ":" << reason;
    showStatus(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
    return failed();
  }
  QxPrompter::Current().Message(this, QStringLiteral("OK"),
                                QStringLiteral("The configuration file saved successfully!"), QxPrompter::Buttons::Ok,
                                QxPrompter::Icon::Information);
  if (saved)
    saved(true);
}

bool QxConfigTransferPage::offerConfigurationBackup()
{
  QxPrompter& prompter = QxPrompter::Current();
  if (prompter.Message(this, kOfferCaption,
                       QStringLiteral("Save the device's current configuration file before you go on?"),
                       QxPrompter::Buttons::YesNo, QxPrompter::Icon::Question)
      != QxPrompter::Button::Yes)
    return true;
  const QString path = prompter.SaveFileName(this, QStringLiteral("Save Configuration File"), QString(),
                                             QStringLiteral("All files (*)"));
  if (path.isEmpty())
    return false;

  // The server serves this backup only, unless the page keeps one anyway.
  const bool keepServer = transferReady();
  bool saved = false;
  bool ended = false;
  QEventLoop waitForSave;
  saveConfiguration(path, nullptr, [&](bool ok) {
    saved = ok;
    ended = true;
    waitForSave.quit();
  });
  // An early failure calls the callback before saveConfiguration returns, and quit() before exec()
  // would not stop the loop, so exec() runs only while the outcome is still due.
  if (!ended)
    waitForSave.exec();
  if (!keepServer)
    transfer_.reset();

  if (saved)
    return true;
  return prompter.Message(this, kOfferCaption,
                          QStringLiteral("The configuration file was not saved. Go on all the same?"),
                          QxPrompter::Buttons::YesNo, QxPrompter::Icon::Warning)
      == QxPrompter::Button::Yes;
}
