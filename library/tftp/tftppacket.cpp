/*
 * Reads and writes the byte layout of TFTP packets: two-byte big-endian fields and zero-terminated
 * texts. DecodeRequest uses DecodeHeader for the opcode, then pulls out the file name and the
 * mode. The encoders fill the first bytes of a caller's buffer, which must be large enough.
 */
#include "tftppacket.h"

#include <QFile>
#include <algorithm>

namespace tftp {
namespace {

quint16 ReadU16(std::span<const char> bytes, qsizetype at)
{
  // The first byte is the high byte, so 0x00 0x03 gives 3. The caller ensures that at + 1 lies
  // inside the span.
  return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]));
}

// The zero-terminated text starting at `from`; `end` receives the offset
// after its zero byte, or the datagram's size when the zero is missing.
QByteArray ReadText(std::span<const char> bytes, qsizetype from, qsizetype& end, bool& terminated)
{
  // Clamping the start to the size turns a start past the end into an empty, unterminated text
  // instead of a read out of bounds.
  const char* const first = bytes.data() + std::min<qsizetype>(from, bytes.size());
  const char* const last = bytes.data() + bytes.size();
  const char* const zero = std::find(first, last, '\0');
  terminated = zero != last;
  end = (zero - bytes.data()) + (terminated ? 1 : 0);
  return QByteArray(first, zero - first);
}

}  // namespace

std::optional<Request> DecodeRequest(std::span<const char> datagram)
{
  const auto header = DecodeHeader(datagram);
  if (!header || (header->opcode != RRQ && header->opcode != WRQ))
    return std::nullopt;
  Request request;
  request.opcode = header->opcode;
  qsizetype next = 0;
  bool nameTerminated = false;
  bool modeTerminated = false;
  // The name begins after the two-byte opcode. A name without its zero byte runs to the end, which
  // leaves the mode empty and unterminated.
  request.fileName = QFile::decodeName(ReadText(datagram, 2, next, nameTerminated));
  // next is taken as the mode's start by value and then overwritten with the mode's end, which
  // nothing reads afterwards.
  request.mode = QString::fromLatin1(ReadText(datagram, next, next, modeTerminated));
  request.terminated = nameTerminated && modeTerminated;
  return request;
}

std::optional<Header> DecodeHeader(std::span<const char> datagram)
{
  if (datagram.size() < kHeaderSize)
    return std::nullopt;
  return Header{ReadU16(datagram, 0), ReadU16(datagram, 2)};
}

void EncodeHeader(std::span<char> out, quint16 opcode, quint16 number)
{
  out[0] = static_cast<char>(opcode >> 8);
  out[1] = static_cast<char>(opcode & 0xff);
  out[2] = static_cast<char>(number >> 8);
  out[3] = static_cast<char>(number & 0xff);
}

qsizetype EncodeError(std::span<char> out, quint16 code)
{
  EncodeHeader(out, ERROR, code);
  // This zero byte terminates the empty message, so out must hold kErrorSize bytes.
  out[4] = '\0';
  return kErrorSize;
}

}  // namespace tftp
