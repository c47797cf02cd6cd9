/*
 * Runs one private TFTP server per object and lets through only the single transfer a page has
 * announced. listen makes a private temporary folder, starts the server on it and routes every
 * server message to onMessage. expect, reached through expectFromDevice or offerToDevice, records
 * the device, file name and direction and starts the longest-wait timer. onMessage binds the first
 * matching connection's session, refuses all others and turns that session's success or failure
 * into finish, which reports through a queued finished signal. Cancelled sessions are remembered
 * until they disconnect, so their later messages are cancelled too.
 */
#include "pagetransfer.h"

#include "tftpmsg.h"
#include "tftpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace qap {

namespace {

Q_LOGGING_CATEGORY(lcTransfer, "qx.tftp.transfer")

constexpr int kMaxNameLength = 255;

// Why the port cannot be bound, in words the operator can act on. Asked only
// after the server failed; a second bind fails the same way.
QString listenAdvice(int port)
{
  QUdpSocket probe;
  if (port < 0 || port > 65535)
    return QStringLiteral("UDP port %1 is no port number; correct QAP5100_TFTP_PORT.").arg(port);
  // If the probe can bind the port now, the earlier failure leaves no lasting cause, so the advice
  // is to retry; the probe releases the port when it goes out of scope.
  if (probe.bind(QHostAddress::AnyIPv4, static_cast<quint16>(port), QAbstractSocket::DontShareAddress))
    return QStringLiteral("UDP port %1 could not be opened; try again.").arg(port);
  // The probe's socket error picks the advice: access denied for a privileged port, address in use
  // when another socket holds it, otherwise the error text itself.
  switch (probe.error()) {
  case QAbstractSocket::SocketAccessError:
    return QStringLiteral("UDP port %1 is reserved for privileged programs: give the program the capability "
                          "to bind it (setcap cap_net_bind_service=+ep), or name another port in "
                          "QAP5100_TFTP_PORT.")
        .arg(port);
  case QAbstractSocket::AddressInUseError:
    return QStringLiteral("UDP port %1 is in use by another program, such as another TFTP server or a "
                          "page of this module that is still open.")
        .arg(port);
  default:
    return QStringLiteral("UDP port %1: %2").arg(port).arg(probe.errorString());
  }
}

bool sameAddress(const QString& a, const QHostAddress& b)
{
  // ConvertV4MappedToIPv4 makes a peer reported as ::ffff:a.b.c.d equal to the device's plain
  // a.b.c.d.
  return QHostAddress(a).isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

}  // namespace

PageTransfer::PageTransfer(QObject* parent) : QObject(parent)
{
  longestWait_.setSingleShot(true);
  connect(&longestWait_, &QTimer::timeout, this, [this] {
    qCInfo(lcTransfer).noquote() << "no outcome for" << fileName_ << "within the longest wait";
    // A session already bound is told to cancel at its next message; finish then reports TimedOut
    // at once.
    cancelSession_ = session_ >= 0;
    finish(State::TimedOut);
  });
}

PageTransfer::~PageTransfer()
{
  // The server's sessions call back into this object until the server is
  // gone; nothing of it may run on a half-destroyed transfer.
  closing_ = true;
  longestWait_.stop();
  // Destroying the server while closing_ is set makes any callback during teardown return at once
  // in onMessage.
  server_.reset();
}

void PageTransfer::setTimeout(int timeout, int limit)
{
  timeout_ = timeout;
  limit_ = limit;
  // Settings given before listen are kept in timeout_ and limit_ and applied when the server is
  // made.
  if (server_)
    server_->SetTimeout(timeout, limit);
}

bool PageTransfer::makeFolder()
{
  // The folder is made once and reused by later listen calls, so filePath keeps pointing at the
  // same place.
  if (folder_ && folder_->isValid())
    return true;
  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  if (base.isEmpty() || !QDir().mkpath(base)) {
    error_ = QStringLiteral("No private data folder for received files (%1).").arg(base);
    return false;
  }
  // One folder per transfer object: modules of other devices and other
  // pages never see or replace each other's files. Made readable by this
  // user only.
  auto folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tftp-XXXXXX"));
  if (!folder->isValid()) {
    error_ = QStringLiteral("Cannot make a private folder for received files in %1: %2")
                 .arg(base, folder->errorString());
    return false;
  }
  folder_ = std::move(folder);
  return true;
}

bool PageTransfer::listen(int port)
{
  error_.clear();
  if (isListening())
    return true;
  if (!makeFolder())
    return false;
  auto server = std::make_unique<QxTFTPServer>();
  // A negative timeout_ leaves the server's own timeout in place.
  if (timeout_ >= 0)
    server->SetTimeout(timeout_, limit_);
  server->SetOnMessage([this](const QxTFTPMsg& msg, bool& cancel) { onMessage(msg, cancel); });
  try {
    // Start reports failure by throwing; the server is kept only after it succeeds, so isListening
    // stays false on failure.
    server->Start(folder_->path(), port);
  } catch (const QxTFTPError& e) {
    error_ = e.message();
    advice_ = listenAdvice(QxTFTPEffectivePort(port));
    qCWarning(lcTransfer).noquote() << "TFTP server cannot listen:" << error_ << advice_;
    return false;
  }
  server_ = std::move(server);
  return true;
}

bool PageTransfer::isListening() const
{
  return server_ && server_->IsListening();
}

quint16 PageTransfer::port() const
{
  return server_ ? server_->ListeningPort() : 0;
}

QString PageTransfer::initErrorText() const
{
  QString text = QStringLiteral("TFTP Service Init Error:") + error_;
  if (!advice_.isEmpty())
    text += QLatin1Char('\n') + advice_;
  return text;
}

QString PageTransfer::folder() const
{
  return folder_ && folder_->isValid() ? folder_->path() : QString();
}

QString PageTransfer::filePath(const QString& fileName) const
{
  return folder_ && folder_->isValid() ? folder_->filePath(fileName) : QString();
}

bool PageTransfer::isAnnounceableName(const QString& fileName)
{
  // The name becomes a file inside the private folder, so empty names, names over 255 characters
  // and the directory entries . and .. are refused.
  if (fileName.isEmpty() || fileName.size() > kMaxNameLength || fileName == QLatin1String(".")
      || fileName == QLatin1String(".."))
    return false;
  for (const QChar c : fileName) {
    // Separators would reach outside the folder; characters below 0x20 or above 0xFF are refused
    // too, so "log/a.txt" or a name with a tab fails.
    if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() > 0xFF)
      return false;
  }
  return true;
}

QString PageTransfer::statusText() const
{
  return status_ == 0 ? QString() : QxTFTPStatusText(status_);
}

bool PageTransfer::expectFromDevice(const QString& deviceAddress, const QString& fileName,
                                    std::chrono::milliseconds longestWait)
{
  // A file coming from the device reaches the server as a write request, hence Opcode::Write.
  if (!expect(Opcode::Write, deviceAddress, fileName, longestWait))
    return false;
  const QString path = filePath(fileName);
  // The expectation is already set here, so a failed removal must cancel it and return to Idle
  // rather than leave a transfer waiting.
  if (QFileInfo::exists(path) && !QFile::remove(path)) {
    error_ = QStringLiteral("Cannot remove the earlier %1.").arg(QDir::toNativeSeparators(path));
    cancel();
    state_ = State::Idle;
    return false;
  }
  return true;
}

bool PageTransfer::offerToDevice(const QString& deviceAddress, const QString& sourcePath, const QString& fileName,
                                 std::chrono::milliseconds longestWait)
{
  // The copy is made before anything is expected, so that no request can
  // find a half-copied file.
  cancel();
  if (!isAnnounceableName(fileName) || !isListening()) {
    error_ = isListening() ? QStringLiteral("The file name cannot be announced to the device.")
                           : QStringLiteral("The TFTP server does not listen.");
    return false;
  }
  const QFileInfo source(sourcePath);
  if (!source.isFile() || !source.isReadable()) {
    error_ = QStringLiteral("Cannot read %1.").arg(QDir::toNativeSeparators(sourcePath));
    return false;
  }
  const QString copy = filePath(fileName);
  // An existing copy is removed first because QFile::copy does not overwrite a file.
  if ((QFileInfo::exists(copy) && !QFile::remove(copy)) || !QFile::copy(sourcePath, copy)) {
    error_ = QStringLiteral("Cannot copy %1 for the device.").arg(QDir::toNativeSeparators(sourcePath));
    return false;
  }
  // A device fetching the file sends a read request, so the announced direction is Opcode::Read.
  return expect(Opcode::Read, deviceAddress, fileName, longestWait);
}

bool PageTransfer::expect(Opcode opcode, const QString& deviceAddress, const QString& fileName,
                          std::chrono::milliseconds longestWait)
{
  cancel();
  error_.clear();
  const QHostAddress device(deviceAddress);
  if (!isListening()) {
    error_ = QStringLiteral("The TFTP server does not listen.");
    return false;
  }
  if (device.protocol() != QAbstractSocket::IPv4Protocol) {
    error_ = QStringLiteral("The device's address %1 is not known.").arg(deviceAddress);
    return false;
  }
  if (!isAnnounceableName(fileName)) {
    error_ = QStringLiteral("The file name cannot be announced to the device.");
    return false;
  }
  device_ = device.toString();
  fileName_ = fileName;
  opcode_ = opcode;
  // session_ stays -1 until a matching TFTP_CONNECTED arrives; isExpected accepts only while it is
  // negative, so just one session binds.
  session_ = -1;
  started_ = false;
  cancelSession_ = false;
  state_ = State::Waiting;
  status_ = 0;
  bytes_ = 0;
  refused_ = 0;
  longestWait_.start(longestWait);
  return true;
}

void PageTransfer::cancel()
{
  longestWait_.stop();
  // The session number is remembered so onMessage keeps cancelling its messages until it reports
  // TFTP_DISCONNECTED.
  if (session_ >= 0)
    cancelled_.insert(session_);
  session_ = -1;
  cancelSession_ = false;
  // A finished state (Complete, Failed, TimedOut) stays as it is; only a waiting transfer returns
  // to Idle.
  if (state_ == State::Waiting)
    state_ = State::Idle;
}

bool PageTransfer::isExpected(const QxTFTPMsg& msg) const
{
  // State, direction, file name and peer address must all match; the right file from another host
  // is refused.
  return state_ == State::Waiting && session_ < 0 && msg.Opcode == static_cast<int32_t>(opcode_)
      && msg.FileName == fileName_ && sameAddress(msg.PeerAddress, QHostAddress(device_));
}

void PageTransfer::onMessage(const QxTFTPMsg& msg, bool& cancel)
{
  if (closing_)
    return;
  if (msg.Status == TFTP_CONNECTED) {
    if (isExpected(msg)) {
      session_ = msg.SessionNumber;
      started_ = true;
      return;
    }
    // Not the transfer this page announced: the session ends before it opens
    // a file, and the peer hears nothing.
    ++refused_;
    cancel = true;
    qCInfo(lcTransfer).noquote() << "refused" << (msg.Opcode == static_cast<int32_t>(Opcode::Read) ? "read" : "write")
                                 << "request for" << msg.FileName << "from" << msg.PeerAddress;
    return;
  }
  // A session cancelled earlier is told to stop at each message; its entry is dropped on
  // disconnect so the set does not grow.
  if (cancelled_.contains(msg.SessionNumber)) {
    cancel = true;
    if (msg.Status == TFTP_DISCONNECTED)
      cancelled_.remove(msg.SessionNumber);
    return;
  }
  if (msg.SessionNumber != session_ || session_ < 0)
    return;
  if (cancelSession_)
    cancel = true;
  bytes_ = msg.TotalBytes;
  // A disconnect unbinds the session without changing the state; the outcome comes only from
  // TFTP_SUCCESS, a negative status or the longest wait.
  if (msg.Status == TFTP_DISCONNECTED) {
    session_ = -1;
    return;
  }
  // Only the first outcome counts; later messages of the session update bytes_ only.
  if (state_ != State::Waiting)
    return;
  if (msg.Status == TFTP_SUCCESS) {
    status_ = msg.Status;
    finish(State::Complete);
  } else if (msg.Status < 0) {
    status_ = msg.Status;
    qCInfo(lcTransfer).noquote() << "transfer of" << fileName_ << "failed:" << msg.StatusText;
    finish(State::Failed);
  }
}

void PageTransfer::finish(State state)
{
  longestWait_.stop();
  state_ = state;
  // Told on the event loop: a page that closes on the news must not pull the
  // server away from under the session that reported it.
  QMetaObject::invokeMethod(
      this, [this, state] { emit finished(state); }, Qt::QueuedConnection);
}

}  // namespace qap
