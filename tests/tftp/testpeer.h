#pragma once
// Test peers for the TFTP server on 127.0.0.1: one that sends hand-made
// packets and waits (with a bound) for answers, and an event-driven client
// that runs whole transfers and may lose a share of packets each way.

#include <QByteArray>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>
#include <optional>

namespace packet {
QByteArray Request(quint16 opcode, const QByteArray& name, const QByteArray& mode = "octet");
QByteArray Data(quint16 block, const QByteArray& bytes);
QByteArray Ack(quint16 block);
QByteArray Error(quint16 code);
}  // namespace packet

struct Datagram {
  QByteArray bytes;
  quint16 fromPort = 0;

  quint16 opcode() const;
  quint16 number() const;  // block number or error code
  QByteArray payload() const { return bytes.mid(4); }
};

class RawPeer {
public:
  RawPeer();
  quint16 port() const { return socket_.localPort(); }
  void SendTo(quint16 port, const QByteArray& bytes);
  // The next datagram; nothing if none arrives within `waitMs`. The event loop
  // runs meanwhile, so a server in this thread keeps working.
  std::optional<Datagram> Receive(int waitMs = 5000);
  // True if no datagram arrives within a short while (for "no answer" checks;
  // a slow machine can only make such a check pass, never fail).
  bool Quiet(int waitMs = 150);

private:
  QUdpSocket socket_;
};

class TransferClient : public QObject {
  Q_OBJECT

public:
  enum Outcome { Running, Completed, Unconfirmed, Failed };
  struct Options {
    double lossRate = 0.0;  // share of packets lost, each direction
    quint32 seed = 1;
    int retransmitMs = 50;
    int maxRetries = 50;    // consecutive time-outs before giving up
  };

  TransferClient(quint16 serverPort, Options options);
  void Get(const QByteArray& name);
  void Put(const QByteArray& name, const QByteArray& content);

  Outcome outcome() const { return outcome_; }
  const QByteArray& received() const { return received_; }
  int lost() const { return lost_; }

private:
  void Send(const QByteArray& bytes, quint16 toPort);
  void SendNextBlock();
  bool Lose();
  void ReadPending();
  void OnDatagram(const Datagram& datagram);
  void OnTimeout();

  quint16 serverPort_;
  Options options_;
  QRandomGenerator random_;
  QUdpSocket socket_;
  QTimer timer_;
  bool putting_ = false;
  quint16 transferPort_ = 0;  // the session's port, learnt from its first packet
  QByteArray lastPacket_;
  quint16 lastTo_ = 0;
  int block_ = 0;             // get: next expected block; put: block awaiting its ACK
  QByteArray content_;
  QByteArray received_;
  int retries_ = 0;
  int lost_ = 0;
  Outcome outcome_ = Running;
};
