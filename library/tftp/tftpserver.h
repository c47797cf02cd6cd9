#pragma once
// The module's TFTP server (server side of RFC 1350, octet transfers in
// 512-byte blocks). A page creates one, points it at a folder with Start and
// lets the device fetch or deliver files; each transfer runs in a TFTPSession.
// Everything runs on the thread of the Qt event loop: socket readiness comes
// as QUdpSocket signals and a 20 ms timer drives retransmissions, time-outs
// and the release of finished sessions.

#include "tftpmsg.h"
#include "tftpsession.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <array>
#include <memory>
#include <span>
#include <vector>

class QEventLoop;

// The well-known TFTP port, or the port that the environment variable
// QAP5100_TFTP_PORT names instead (for tests and for demos without privilege).
// Any other requested port is used as it is.
int QxTFTPEffectivePort(int requested);

class QxTFTPServer : public QObject {
  Q_OBJECT

public:
  explicit QxTFTPServer(QObject* owner = nullptr);
  ~QxTFTPServer() override;

  // `timeout` in units of 10 ms applies to sessions created afterwards; the
  // transmission limit applies at once to every session.
  void SetTimeout(int timeout, int limit);
  // The handler that every session created afterwards calls.
  void SetOnMessage(QxTFTPHandler handler);
  // Stores the root directory and the port; opens the listening socket unless
  // it is already open. Raises QxTFTPError(-1109) if the socket cannot be opened.
  void Start(const QString& rootDir, int port);
  // Closes the listening socket and lets running sessions finish for at most
  // 10 s while the event loop keeps running.
  void Stop();

  // The address the listening socket and the sessions bind to; all local IPv4
  // addresses by default. Takes effect at the next Start that opens the socket.
  void SetListenAddress(const QHostAddress& address) { listenAddress_ = address; }
  // The clock of deadlines (milliseconds, monotonic); tests replace it.
  void SetClock(QxTFTPClock clock) { clock_ = std::move(clock); }

  bool IsListening() const { return listener_ != nullptr; }
  // The port the listening socket is bound to; 0 when it is not open.
  quint16 ListeningPort() const { return listener_ ? listener_->localPort() : 0; }
  const QString& RootDir() const { return root_; }
  const QxTFTPMsg& Template() const { return template_; }
  int SessionCount() const { return static_cast<int>(sessions_.size()); }
  TFTPSession* SessionAt(int index) const { return sessions_.at(static_cast<size_t>(index)); }

  // One datagram that arrived on the listening socket (the socket's signal
  // calls this; so do tests and the fuzzer).
  void HandleRequest(std::span<const char> datagram, const QHostAddress& from, quint16 fromPort);
  // One pass of the 20 ms timer: releases at most one finished session, and
  // retransmits or times out sessions whose deadline has passed.
  void Sweep();

private:
  void ReadPendingRequests();
  void ReleaseSession(std::vector<TFTPSession*>::iterator at);

  QxTFTPMsg template_;
  int limit_ = 3;
  QxTFTPHandler handler_;
  QString root_;
  QHostAddress listenAddress_{QHostAddress::AnyIPv4};
  QxTFTPClock clock_;
  std::unique_ptr<QUdpSocket> listener_;
  // Live sessions in order of creation; each is a child of the server and
  // deletes itself later when released.
  std::vector<TFTPSession*> sessions_;
  QTimer sweepTimer_;
  QEventLoop* drainLoop_ = nullptr;  // the wait of Stop, while it runs
  std::array<char, tftp::kBufferSize> receiveBuffer_{};
};
