#include "tftpsession.h"

#include "tftppath.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <cerrno>

using namespace tftp;

namespace {

Q_LOGGING_CATEGORY(lcTftp, "qx.tftp")

// TFTP error 3 is "disk full or allocation exceeded": a full disk, a quota
// or a file-size limit all mean the file cannot be stored here.
bool IsOutOfSpace(const QFileDevice& file, int savedErrno)
{
  return file.error() == QFileDevice::ResourceError || savedErrno == ENOSPC || savedErrno == EDQUOT
      || savedErrno == EFBIG;
}

}  // namespace

TFTPSession::TFTPSession(Setup setup, QObject* parent)
  : QObject(parent),
    msg_(std::move(setup.msg)),
    handler_(std::move(setup.handler)),
    root_(std::move(setup.root)),
    peer_(setup.peer),
    peerPort_(setup.peerPort),
    clock_(std::move(setup.clock))
{
  msg_.TotalBytes = 0;
  msg_.LastBlockBytes = -1;
  Report(TFTP_CONNECTED);
  if (!socket_.bind(setup.bindAddress, 0)) {
    qCWarning(lcTftp) << "cannot open a session socket:" << socket_.errorString();
    Report(TFTP_ERR_SOCKET_OPEN);
    return;
  }
  connect(&socket_, &QUdpSocket::readyRead, this, &TFTPSession::ReadPendingDatagrams);
}

TFTPSession::~TFTPSession() = default;

void TFTPSession::Report(int32_t status)
{
  msg_.Status = status;
  msg_.StatusText = QxTFTPStatusText(status);
  if (handler_)
    handler_(msg_, cancel_);
  if (status == TFTP_SUCCESS) {
    CloseFile();
    state_ = Done;
  } else if (status < 0) {
    CloseFile();
    state_ = Failed;
  } else if (status != TFTP_DISCONNECTED) {
    state_ = Active;
  }
}

void TFTPSession::CloseFile()
{
  // An uncommitted write file is discarded here: the former file stays as it was.
  readFile_.reset();
  writeFile_.reset();
  deadline_.reset();
}

bool TFTPSession::SameRequest(const QxTFTPMsg& request) const
{
  return msg_.Opcode == request.Opcode && msg_.Mode == request.Mode && msg_.PeerAddress == request.PeerAddress
      && msg_.PeerPort == request.PeerPort && msg_.FileName == request.FileName;
}

void TFTPSession::Begin(bool wellFormed)
{
  if (state_ != Active)
    return;  // the socket could not be opened; there is nobody to talk to
  if (cancel_) {
    Report(TFTP_ERR_CANCELED);
    return;
  }
  const std::optional<QString> path = wellFormed ? ResolveInsideRoot(root_, msg_.FileName) : std::nullopt;
  if (!path) {
    qCInfo(lcTftp) << "refused a request for" << msg_.FileName << "from" << msg_.PeerAddress
                   << "(outside the root, or malformed)";
    Refuse(ErrAccessViolation, IsReading() ? TFTP_ERR_FILE_NOT_FOUND : TFTP_ERR_ACCESS_VIOLATION);
    return;
  }
  if (IsReading())
    BeginRead(*path);
  else
    BeginWrite(*path);
}

void TFTPSession::BeginRead(const QString& path)
{
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) {
    Refuse(ErrFileNotFound, TFTP_ERR_FILE_NOT_FOUND);
    return;
  }
  readFile_ = std::move(file);
  currentBlock_ = 0;
  SendNextBlock();
}

void TFTPSession::BeginWrite(const QString& path)
{
  // The data go to a temporary file beside the target, which replaces the
  // target only once the last block has been written.
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    Refuse(ErrAccessViolation, TFTP_ERR_ACCESS_VIOLATION);
    return;
  }
  writeFile_ = std::move(file);
  currentBlock_ = 0;
  SendAck(0);
}

void TFTPSession::SendNextBlock()
{
  const qint64 count = readFile_->read(sendBuffer_.data() + kHeaderSize, kBlockSize);
  if (count < 0) {
    qCWarning(lcTftp) << "cannot read" << readFile_->fileName() << ":" << readFile_->errorString();
    Refuse(ErrUndefined, QxTFTPStatusOfErrorCode(ErrUndefined));
    return;
  }
  ++currentBlock_;
  msg_.LastBlockBytes = static_cast<int32_t>(count);
  msg_.TotalBytes += static_cast<int32_t>(count);
  EncodeHeader(sendBuffer_, DATA, static_cast<quint16>(currentBlock_));
  msg_.SendCount = 1;
  SendAndWait(std::span<const char>(sendBuffer_.data(), kHeaderSize + count));
}

void TFTPSession::SendAck(int block)
{
  std::array<char, kHeaderSize> ack{};
  EncodeHeader(ack, ACK, static_cast<quint16>(block));
  SendAndWait(ack);
}

void TFTPSession::SendAndWait(std::span<const char> packet)
{
  if (!SendTo(packet, peer_, peerPort_)) {
    Report(TFTP_ERR_SOCKET_IO);
    return;
  }
  deadline_ = clock_() + qint64{msg_.Timeout} * 10;
  Report(TFTP_TRANSFERRING);
}

void TFTPSession::Refuse(quint16 errorCode, int32_t status)
{
  std::array<char, kErrorSize> error{};
  EncodeError(error, errorCode);
  Report(SendTo(error, peer_, peerPort_) ? status : TFTP_ERR_SOCKET_IO);
}

void TFTPSession::FailWrite(int savedErrno)
{
  qCWarning(lcTftp) << "cannot write" << writeFile_->fileName() << ":" << writeFile_->errorString();
  const quint16 code = IsOutOfSpace(*writeFile_, savedErrno) ? ErrDiskFull : ErrUndefined;
  Refuse(code, QxTFTPStatusOfErrorCode(code));
}

bool TFTPSession::SendTo(std::span<const char> packet, const QHostAddress& to, quint16 port)
{
  const auto size = static_cast<qint64>(packet.size());
  return socket_.writeDatagram(packet.data(), size, to, port) == size;
}

void TFTPSession::ReadPendingDatagrams()
{
  // One datagram per notification, taken even when it is then ignored. The
  // socket's notifier fires again at once while more are queued; asking
  // first whether one is pending, or looking for another after it, would
  // cost two system calls per block that mostly find nothing, since the
  // peer's next packet comes only after our answer.
  QHostAddress from;
  quint16 fromPort = 0;
  const qint64 size = socket_.readDatagram(receiveBuffer_.data(), kBufferSize, &from, &fromPort);
  if (size < 0)
    return;
  HandleDatagram(std::span<const char>(receiveBuffer_.data(), static_cast<size_t>(size)), from, fromPort);
}

void TFTPSession::HandleDatagram(std::span<const char> datagram, const QHostAddress& from, quint16 fromPort)
{
  if (!HasOpenFile())
    return;
  if (from != peer_ || fromPort != peerPort_) {
    // Another transfer's packet: tell its sender, leave this transfer alone.
    std::array<char, kErrorSize> error{};
    EncodeError(error, ErrUnknownTransferId);
    SendTo(error, from, fromPort);
    return;
  }
  const std::optional<Header> header = DecodeHeader(datagram);
  if (!header)
    return;
  if (header->opcode == ERROR) {
    Report(QxTFTPStatusOfErrorCode(header->number));  // the peer has given up
    return;
  }
  if (IsReading() && header->opcode == ACK)
    OnAck(header->number);
  else if (!IsReading() && header->opcode == DATA)
    OnData(header->number, datagram.subspan(kHeaderSize));
}

void TFTPSession::OnAck(quint16 block)
{
  // Only the block just sent counts: an older ACK is the peer repeating itself
  // (answering it again would double every packet from then on), a newer one
  // acknowledges data never sent.
  if (block != currentBlock_)
    return;
  deadline_.reset();
  msg_.PeerPort = peerPort_;
  if (cancel_) {
    Report(TFTP_ERR_CANCELED);
    return;
  }
  if (msg_.LastBlockBytes < kBlockSize) {
    Report(TFTP_SUCCESS);
    return;
  }
  SendNextBlock();
}

void TFTPSession::OnData(quint16 block, std::span<const char> data)
{
  if (block == currentBlock_ && currentBlock_ > 0) {
    // The peer lost our ACK and sent the block again: acknowledge it again,
    // but its data are already in the file.
    SendAck(currentBlock_);
    return;
  }
  if (block != currentBlock_ + 1)
    return;  // a block that does not follow would leave a hole in the file
  deadline_.reset();
  msg_.PeerPort = peerPort_;
  if (cancel_) {
    Report(TFTP_ERR_CANCELED);
    return;
  }
  const auto size = static_cast<qint64>(data.size());
  const qint64 written = writeFile_->write(data.data(), size);
  if (written != size) {
    FailWrite(errno);
    return;
  }
  currentBlock_ = block;
  msg_.LastBlockBytes = static_cast<int32_t>(written);
  msg_.TotalBytes += static_cast<int32_t>(written);
  if (size >= kBlockSize) {
    SendAck(block);
    return;
  }
  // The last block: the file takes its place before the peer hears that it has.
  if (!writeFile_->commit()) {
    FailWrite(errno);
    return;
  }
  std::array<char, kHeaderSize> ack{};
  EncodeHeader(ack, ACK, block);
  Report(SendTo(ack, peer_, peerPort_) ? TFTP_SUCCESS : TFTP_ERR_SOCKET_IO);
}

void TFTPSession::RepeatRequest()
{
  // A write peer whose ACK 0 was lost can only ask again; a read session
  // repeats its DATA block by itself when the deadline passes.
  if (!IsReading() && writeFile_ && currentBlock_ == 0)
    SendAck(0);
}

bool TFTPSession::DeadlinePassed(qint64 now) const
{
  return deadline_ && now >= *deadline_;
}

bool TFTPSession::Retransmit(int limit)
{
  if (!IsReading() || msg_.SendCount >= limit)
    return false;
  ++msg_.SendCount;
  SendAndWait(std::span<const char>(sendBuffer_.data(), kHeaderSize + msg_.LastBlockBytes));
  return true;
}

void TFTPSession::TimeOut()
{
  Report(TFTP_ERR_TIMEOUT);
}

void TFTPSession::Release()
{
  socket_.close();
  Report(TFTP_DISCONNECTED);
  deleteLater();
}
