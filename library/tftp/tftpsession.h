#pragma once
// One transfer of the TFTP server: a read (the peer fetches a file) or a
// write (the peer delivers a file), on a UDP socket of its own.

#include "tftpmsg.h"
#include "tftppacket.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QFile;
class QSaveFile;

// Milliseconds of a monotonic clock; the server's sessions read time through it.
using QxTFTPClock = std::function<qint64()>;

class TFTPSession : public QObject {
  Q_OBJECT

public:
  enum State { Failed = 0, Active = 1, Done = 2 };

  struct Setup {
    QxTFTPMsg msg;  // the server's template for this request
    QxTFTPHandler handler;
    QString root;   // normalised root directory
    QHostAddress peer;
    quint16 peerPort = 0;
    QHostAddress bindAddress;
    QxTFTPClock clock;
  };

  // Reports status 1, then opens the session's socket (-1109 if that fails).
  TFTPSession(Setup setup, QObject* parent);
  ~TFTPSession() override;

  // Opens the file and sends the first packet. `wellFormed` is false for a
  // request whose name or mode lacked its zero byte; it is refused.
  void Begin(bool wellFormed);
  // One datagram that arrived on the session's socket.
  void HandleDatagram(std::span<const char> datagram, const QHostAddress& from, quint16 fromPort);
  // The peer sent its request again: it has not seen our answer.
  void RepeatRequest();

  // For the server's sweep.
  bool DeadlinePassed(qint64 now) const;
  // Sends the last DATA block again; false when the session may not retransmit
  // (a write session, or the transmission limit has been reached).
  bool Retransmit(int limit);
  void TimeOut();
  // Closes the socket and reports status 0.
  void Release();

  State state() const { return state_; }
  const QxTFTPMsg& Msg() const { return msg_; }
  bool SameRequest(const QxTFTPMsg& request) const;

private:
  void ReadPendingDatagrams();
  void Report(int32_t status);
  bool IsReading() const { return msg_.Opcode == tftp::RRQ; }
  bool HasOpenFile() const { return readFile_ || writeFile_; }
  void CloseFile();

  void BeginRead(const QString& path);
  void BeginWrite(const QString& path);
  void OnAck(quint16 block);
  void OnData(quint16 block, std::span<const char> data);
  void SendNextBlock();
  void SendAck(int block);
  // Sends the packet, then waits for the peer's answer (status 2), or fails with -1110.
  void SendAndWait(std::span<const char> packet);
  // Tells the peer the transfer ends with a TFTP error, and reports `status`.
  void Refuse(quint16 errorCode, int32_t status);
  void FailWrite(int savedErrno);
  bool SendTo(std::span<const char> packet, const QHostAddress& to, quint16 port);

  QxTFTPMsg msg_;
  QxTFTPHandler handler_;
  QString root_;
  QHostAddress peer_;
  quint16 peerPort_ = 0;
  QxTFTPClock clock_;
  State state_ = Active;
  std::optional<qint64> deadline_;
  bool cancel_ = false;
  QUdpSocket socket_;
  std::unique_ptr<QFile> readFile_;
  std::unique_ptr<QSaveFile> writeFile_;
  // The block last sent (read) or acknowledged (write); the wire carries its
  // low 16 bits, so a transfer past block 65535 is never accepted and times out.
  int currentBlock_ = 0;
  std::array<char, tftp::kBufferSize> sendBuffer_{};
  std::array<char, tftp::kBufferSize> receiveBuffer_{};
};
