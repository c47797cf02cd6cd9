#include "testpeer.h"

#include <QEventLoop>
#include <QHostAddress>

namespace {

QByteArray Header(quint16 opcode, quint16 number)
{
  QByteArray bytes(4, '\0');
  bytes[0] = static_cast<char>(opcode >> 8);
  bytes[1] = static_cast<char>(opcode & 0xff);
  bytes[2] = static_cast<char>(number >> 8);
  bytes[3] = static_cast<char>(number & 0xff);
  return bytes;
}

const QHostAddress kLoopback(QHostAddress::LocalHost);
constexpr int kBlockSize = 512;

}  // namespace

namespace packet {

QByteArray Request(quint16 opcode, const QByteArray& name, const QByteArray& mode)
{
  // Only the opcode half of the header is used; the name and mode follow, each ended by a zero
  // byte.
  return Header(opcode, 0).left(2) + name + '\0' + mode + '\0';
}

QByteArray Data(quint16 block, const QByteArray& bytes)
{
  return Header(3, block) + bytes;
}

QByteArray Ack(quint16 block)
{
  return Header(4, block);
}

QByteArray Error(quint16 code)
{
  // The code is followed by an empty, zero-terminated error text.
  return Header(5, code) + '\0';
}

}  // namespace packet

quint16 Datagram::opcode() const
{
  return bytes.size() < 2 ? 0 : static_cast<quint16>((quint8(bytes[0]) << 8) | quint8(bytes[1]));
}

quint16 Datagram::number() const
{
  return bytes.size() < 4 ? 0 : static_cast<quint16>((quint8(bytes[2]) << 8) | quint8(bytes[3]));
}

RawPeer::RawPeer()
{
  socket_.bind(kLoopback, 0);
}

void RawPeer::SendTo(quint16 port, const QByteArray& bytes)
{
  socket_.writeDatagram(bytes, kLoopback, port);
}

std::optional<Datagram> RawPeer::Receive(int waitMs)
{
  if (!socket_.hasPendingDatagrams()) {
    QEventLoop loop;
    QObject::connect(&socket_, &QUdpSocket::readyRead, &loop, &QEventLoop::quit);
    // The loop quits on the first readyRead or after waitMs, whichever comes first.
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!socket_.hasPendingDatagrams())
    return std::nullopt;
  QByteArray bytes(static_cast<int>(socket_.pendingDatagramSize()), '\0');
  quint16 from = 0;
  socket_.readDatagram(bytes.data(), bytes.size(), nullptr, &from);
  return Datagram{bytes, from};
}

bool RawPeer::Quiet(int waitMs)
{
  return !Receive(waitMs).has_value();
}

TransferClient::TransferClient(quint16 serverPort, Options options)
  : serverPort_(serverPort), options_(options), random_(options.seed)
{
  socket_.bind(kLoopback, 0);
  timer_.setSingleShot(true);
  timer_.setInterval(options_.retransmitMs);
  connect(&socket_, &QUdpSocket::readyRead, this, &TransferClient::ReadPending);
  connect(&timer_, &QTimer::timeout, this, &TransferClient::OnTimeout);
}

void TransferClient::Get(const QByteArray& name)
{
  block_ = 1;
  Send(packet::Request(1, name), serverPort_);
}

void TransferClient::Put(const QByteArray& name, const QByteArray& content)
{
  putting_ = true;
  content_ = content;
  block_ = 0;
  Send(packet::Request(2, name), serverPort_);
}

bool TransferClient::Lose()
{
  const bool lose = random_.generateDouble() < options_.lossRate;
  lost_ += lose ? 1 : 0;
  return lose;
}

void TransferClient::Send(const QByteArray& bytes, quint16 toPort)
{
  // The packet is kept even when Lose() drops it, so a time-out resends what was meant to go out.
  lastPacket_ = bytes;
  lastTo_ = toPort;
  if (!Lose())
    socket_.writeDatagram(bytes, kLoopback, toPort);
  // Once the outcome is settled the timer is not restarted, so late repeats are answered without
  // further retransmits.
  if (outcome_ == Running)
    timer_.start();
}

void TransferClient::ReadPending()
{
  while (socket_.hasPendingDatagrams()) {
    QByteArray bytes(static_cast<int>(socket_.pendingDatagramSize()), '\0');
    quint16 from = 0;
    socket_.readDatagram(bytes.data(), bytes.size(), nullptr, &from);
    // Losses apply to arriving packets too, so lossRate counts in both directions.
    if (!Lose())
      OnDatagram(Datagram{bytes, from});
  }
}

void TransferClient::SendNextBlock()
{
  // Block n carries the bytes from (n-1)*512 onward; past the end, mid() gives an empty block.
  const QByteArray chunk = content_.mid((block_ - 1) * kBlockSize, kBlockSize);
  Send(packet::Data(static_cast<quint16>(block_), chunk), transferPort_);
}

void TransferClient::OnDatagram(const Datagram& datagram)
{
  if (transferPort_ == 0)
    transferPort_ = datagram.fromPort;
  if (datagram.fromPort != transferPort_)
    return;
  if (datagram.opcode() == 5) {
    outcome_ = Failed;
    timer_.stop();
    return;
  }
  retries_ = 0;
  if (!putting_ && datagram.opcode() == 3) {
    // After the last block the client stays to acknowledge repeats of it, in
    // case its final ACK was the packet that got lost.
    if (datagram.number() == block_ - 1)
      Send(packet::Ack(datagram.number()), transferPort_);
    if (datagram.number() != block_ || outcome_ != Running)
      return;
    received_ += datagram.payload();
    ++block_;
    // A payload under 512 bytes ends a get, including the empty block that follows a file whose
    // size is a multiple of 512.
    const bool last = datagram.payload().size() < kBlockSize;
    if (last) {
      outcome_ = Completed;
      timer_.stop();
    }
    Send(packet::Ack(datagram.number()), transferPort_);
    return;
  }
  if (putting_ && datagram.opcode() == 4 && datagram.number() == block_ && outcome_ == Running) {
    // block_*512 > size means the acknowledged block was the short last one: for 1024 bytes, ACK 2
    // sends an empty block 3 and ACK 3 completes. Empty content takes ACK 0, an empty block 1,
    // then ACK 1.
    const bool lastAcknowledged = block_ > 0 && (block_ - 1) * kBlockSize + kBlockSize > content_.size();
    if (lastAcknowledged) {
      outcome_ = Completed;
      timer_.stop();
      return;
    }
    ++block_;
    SendNextBlock();
  }
}

void TransferClient::OnTimeout()
{
  if (outcome_ != Running)
    return;
  if (++retries_ > options_.maxRetries) {
    // Giving up after the final block was sent is Unconfirmed, since the server may have stored
    // the file and only its ACK went missing.
    const bool finalBlockSent = putting_ && block_ > 0 && block_ * kBlockSize > content_.size();
    outcome_ = finalBlockSent ? Unconfirmed : Failed;
    return;
  }
  Send(lastPacket_, lastTo_);
}
