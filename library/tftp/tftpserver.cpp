/*
 * Runs the listening side of the TFTP server. Start binds one UDP socket. Each datagram on it is
 * decoded as a request, then either passed to the live session it repeats or handed to a new
 * TFTPSession built from a copy of the shared message template. A 20 ms timer sweeps sessions for
 * retransmission, time-out and release. Stop closes the listener and runs a local event loop until
 * the sessions are gone or 10 s pass.
 */
#include "tftpserver.h"

#include "tftppath.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostInfo>

using namespace tftp;

namespace {

constexpr int kSweepMs = 20;
constexpr int kDrainMs = 10000;
constexpr int kWellKnownPort = 69;

qint64 MonotonicMs()
{
  // The timer starts on first use; deadlines depend only on differences between its readings.
  static const QElapsedTimer started = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return started.elapsed();
}

// The first IPv4 address of the local host name. The lookup may block, so it
// is made once per process.
QString LocalHostAddress()
{
  static const QString address = [] {
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& candidate : info.addresses()) {
      if (candidate.protocol() == QAbstractSocket::IPv4Protocol)
        return candidate.toString();
    }
    return QStringLiteral("127.0.0.1");
  }();
  return address;
}

}  // namespace

int QxTFTPEffectivePort(int requested)
{
  // Only a request for 69 consults the variable. With QAP5100_TFTP_PORT=6969, a request for 69
  // binds 6969 and a request for 1069 binds 1069. An unparsable or out-of-range value leaves 69.
  if (requested != kWellKnownPort)
    return requested;
  bool ok = false;
  const int port = qEnvironmentVariable("QAP5100_TFTP_PORT").toInt(&ok);
  return ok && port >= 0 && port <= 65535 ? port : requested;
}

QxTFTPServer::QxTFTPServer(QObject* owner)
  : QObject(owner), clock_(&MonotonicMs)
{
  template_.LocalAddress = LocalHostAddress();
  sweepTimer_.setInterval(kSweepMs);
  connect(&sweepTimer_, &QTimer::timeout, this, &QxTFTPServer::Sweep);
}

QxTFTPServer::~QxTFTPServer()
{
  Stop();
}

void QxTFTPServer::SetTimeout(int timeout, int limit)
{
  template_.Timeout = timeout;
  limit_ = limit;
}

void QxTFTPServer::SetOnMessage(QxTFTPHandler handler)
{
  handler_ = std::move(handler);
}

void QxTFTPServer::Start(const QString& rootDir, int port)
{
  root_ = NormaliseRoot(rootDir);
  const int effective = QxTFTPEffectivePort(port);
  template_.Port = effective;
  if (listener_)
    return;
  // The port is bound exclusively. Sharing it (address reuse) would let a
  // second server on this machine bind the same port unnoticed, and the
  // device's requests would go to whichever of them the system picks.
  auto socket = std::make_unique<QUdpSocket>();
  if (effective < 0 || effective > 65535
      || !socket->bind(listenAddress_, static_cast<quint16>(effective), QAbstractSocket::DontShareAddress))
    throw QxTFTPError(TFTP_ERR_SOCKET_OPEN);
  // A requested port of 0 lets the system pick one; the template then carries the port actually
  // bound.
  template_.Port = socket->localPort();
  connect(socket.get(), &QUdpSocket::readyRead, this, &QxTFTPServer::ReadPendingRequests);
  listener_ = std::move(socket);
  sweepTimer_.start();
}

void QxTFTPServer::Stop()
{
  listener_.reset();
  // The wait runs only when sessions remain, the sweep timer that releases them is running, and no
  // wait is already in progress.
  if (!sessions_.empty() && sweepTimer_.isActive() && !drainLoop_) {
    QEventLoop loop;
    drainLoop_ = &loop;
    // ReleaseSession quits the loop as soon as the last session goes; otherwise this timer ends it
    // after 10 s.
    QTimer::singleShot(kDrainMs, &loop, &QEventLoop::quit);
    loop.exec();
    drainLoop_ = nullptr;
  }
  sweepTimer_.stop();
}

void QxTFTPServer::ReadPendingRequests()
{
  while (listener_ && listener_->hasPendingDatagrams()) {
    QHostAddress from;
    quint16 fromPort = 0;
    // A datagram longer than the 2048-byte buffer is read truncated to that size.
    const qint64 size = listener_->readDatagram(receiveBuffer_.data(), kBufferSize, &from, &fromPort);
    if (size < 0)
      break;
    HandleRequest(std::span<const char>(receiveBuffer_.data(), static_cast<size_t>(size)), from, fromPort);
  }
}

void QxTFTPServer::HandleRequest(std::span<const char> datagram, const QHostAddress& from, quint16 fromPort)
{
  if (static_cast<qsizetype>(datagram.size()) < kHeaderSize)
    return;
  // The status is set before decoding, so a datagram that is not a request still leaves the
  // template marked connected.
  template_.Status = TFTP_CONNECTED;
  template_.StatusText = QxTFTPStatusText(TFTP_CONNECTED);
  const std::optional<Request> request = DecodeRequest(datagram);
  if (!request)
    return;
  template_.Opcode = request->opcode;
  template_.FileName = request->fileName;
  template_.Mode = request->mode;
  template_.PeerAddress = from.toString();
  template_.PeerPort = fromPort;
  // A request matching a live session in opcode, mode, peer address, peer port and file name is a
  // repetition, not a new transfer.
  for (TFTPSession* session : sessions_) {
    if (session->SameRequest(template_)) {
      session->RepeatRequest();
      return;
    }
  }
  template_.SendCount = 0;
  // Numbers rise with each new session, starting at 0 from the template's initial -1.
  ++template_.SessionNumber;
  TFTPSession::Setup setup{template_, handler_, root_, from, fromPort, listenAddress_, clock_};
  auto* session = new TFTPSession(std::move(setup), this);  // owned by the server as its child
  sessions_.push_back(session);
  session->Begin(request->terminated);
}

void QxTFTPServer::Sweep()
{
  const qint64 now = clock_();
  // Returning after a release avoids using the iterator that erase invalidated; any other finished
  // session waits for the next tick, 20 ms later.
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    TFTPSession* session = *it;
    if (session->state() != TFTPSession::Active) {
      ReleaseSession(it);
      return;
    }
    // Retransmit refuses for write sessions and once the send limit is reached; either way the
    // session times out.
    if (session->DeadlinePassed(now) && !session->Retransmit(limit_)) {
      session->TimeOut();
      ReleaseSession(it);
      return;
    }
  }
}

void QxTFTPServer::ReleaseSession(std::vector<TFTPSession*>::iterator at)
{
  TFTPSession* session = *at;
  sessions_.erase(at);
  // Release reports the session disconnected and schedules its deletion with deleteLater, so the
  // object is not deleted within this call.
  session->Release();
  if (drainLoop_ && sessions_.empty())
    drainLoop_->quit();
}
