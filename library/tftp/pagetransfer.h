#pragma once
// The pages' side of one file transfer with the device. A page that lets the
// device deliver a file (configuration, log, time-zone list) or fetch one
// (configuration) opens one PageTransfer when it opens:
//
//   qap::PageTransfer transfer;                  // a member of the page
//   if (!transfer.listen()) {                    // port 69 or QAP5100_TFTP_PORT
//     warn(transfer.initErrorText());            // "TFTP Service Init Error:..."
//     close the page; the module keeps running
//   }
//   transfer.expectFromDevice(device, "LogFile.RD", 50s);
//   ... write the server address, the file name and the command to the device ...
//   on finished(): Complete -> read transfer.filePath("LogFile.RD")
//
// The module's TFTP server behind it takes requests only from the device's
// address and only for the one file the page announced, in the announced
// direction; everything else is refused without an answer. Files live in a
// private folder of this user's data (never beside the program), made for
// this transfer object and removed with it; a delivered file is written
// under a temporary name and takes its own name only after its last block.
// The outcome is the server's report of that very transfer: complete, or
// failed with the server's status; the longest wait only bounds how long
// the page waits for it.

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>

class QTemporaryDir;
class QxTFTPServer;
struct QxTFTPMsg;

namespace qap {

class PageTransfer : public QObject {
  Q_OBJECT

public:
  enum class State {
    Idle,      // nothing expected
    Waiting,   // a transfer is expected or running
    Complete,  // the server reported the expected transfer complete
    Failed,    // the server reported it failed (status() says how)
    TimedOut,  // the longest wait passed first
  };
  Q_ENUM(State)

  // The well-known TFTP port; QAP5100_TFTP_PORT moves it (see QxTFTPEffectivePort).
  static constexpr int WellKnownPort = 69;

  explicit PageTransfer(QObject* parent = nullptr);
  // Stops the server (running sessions get a short while to finish) and
  // removes the private folder with everything in it.
  ~PageTransfer() override;

  // The server's wait for the peer (units of 10 ms) and its sends of one
  // block, as QxTFTPServer::SetTimeout; call before listen().
  void setTimeout(int timeout, int limit);

  // Makes the private folder and opens the server's port. False when either
  // fails; errorMessage() and initErrorText() then say why.
  bool listen(int port = WellKnownPort);
  bool isListening() const;
  // The port the server listens on; 0 when it does not.
  quint16 port() const;

  // Why the last operation failed: for listen(), the server's own text
  // ("(QxTFTP) Fail to open socket!...") or why the folder could not be made.
  QString errorMessage() const { return error_; }
  // What the pages show when the server cannot be opened:
  // "TFTP Service Init Error:" followed directly by errorMessage(), and on a
  // line of its own what the operator can do about it.
  QString initErrorText() const;

  // The private folder, and the path of a file in it.
  QString folder() const;
  QString filePath(const QString& fileName) const;

  // Whether the device can be told this name: a plain file name (no folder,
  // not "." or ".."), at most 255 characters of one byte each.
  static bool isAnnounceableName(const QString& fileName);

  // The device at `deviceAddress` is to write `fileName` to the server
  // within `longestWait`. A file of that name from an earlier transfer is
  // removed first, so that it can never pass for the new one. False (and
  // nothing expected) for a name that cannot be announced, a device address
  // that is no IPv4 address, a server that does not listen, or an old file
  // that cannot be removed.
  bool expectFromDevice(const QString& deviceAddress, const QString& fileName,
                        std::chrono::milliseconds longestWait);
  // The device at `deviceAddress` is to read `fileName` within
  // `longestWait`; the server offers a copy of `sourcePath` taken now, so the
  // device reads the file as it was when the operator sent it. False as
  // above, or when the source cannot be copied.
  bool offerToDevice(const QString& deviceAddress, const QString& sourcePath, const QString& fileName,
                     std::chrono::milliseconds longestWait);
  // Withdraws the expectation: later requests are refused, a transfer of it
  // that is still running is cancelled at its next packet. The state becomes
  // Idle unless an outcome is already known.
  void cancel();

  State state() const { return state_; }
  bool isWaiting() const { return state_ == State::Waiting; }
  // Whether the device has begun the expected transfer (the server accepted
  // its request). A device that reports its transfer done while this is
  // still false has moved the file somewhere else.
  bool hasStarted() const { return started_; }
  // The server's last status of the expected transfer (3 complete, negative
  // failed; 0 before any) and its fixed text.
  int status() const { return status_; }
  QString statusText() const;
  // Data bytes moved by the expected transfer so far.
  qint64 bytes() const { return bytes_; }
  // Requests refused since the last expectation (wrong peer, name or direction).
  int refusedRequests() const { return refused_; }

signals:
  // The expected transfer ended: Complete, Failed or TimedOut.
  void finished(qap::PageTransfer::State state);

private:
  enum class Opcode { Read = 1, Write = 2 };
  bool expect(Opcode opcode, const QString& deviceAddress, const QString& fileName,
              std::chrono::milliseconds longestWait);
  void onMessage(const QxTFTPMsg& msg, bool& cancel);
  bool isExpected(const QxTFTPMsg& msg) const;
  void finish(State state);
  bool makeFolder();

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<QxTFTPServer> server_;
  QTimer longestWait_;
  QString error_;
  QString advice_;
  int timeout_ = -1;
  int limit_ = -1;

  // The expectation: who, which file, which way.
  QString device_;
  QString fileName_;
  Opcode opcode_ = Opcode::Write;
  // Sessions are told apart by their running number; -1 before the first
  // session of the expectation was accepted.
  int session_ = -1;
  bool started_ = false;
  bool cancelSession_ = false;
  // Sessions of withdrawn expectations, cancelled at their next packet.
  QSet<int> cancelled_;

  State state_ = State::Idle;
  int status_ = 0;
  qint64 bytes_ = 0;
  int refused_ = 0;
  bool closing_ = false;
};

}  // namespace qap
