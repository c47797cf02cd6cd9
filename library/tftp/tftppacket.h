#pragma once
// Encoding and decoding of TFTP packets. Every decoder checks the length
// before it reads; encoders write into a caller's fixed buffer.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>

namespace tftp {

enum Opcode : quint16 { RRQ = 1, WRQ = 2, DATA = 3, ACK = 4, ERROR = 5 };

// TFTP error codes sent in ERROR packets.
enum ErrorCode : quint16 {
  ErrUndefined = 0,
  ErrFileNotFound = 1,
  ErrAccessViolation = 2,
  ErrDiskFull = 3,
  ErrIllegalOperation = 4,
  ErrUnknownTransferId = 5,
};

constexpr qsizetype kHeaderSize = 4;     // opcode and block number (or error code)
constexpr qsizetype kBlockSize = 512;    // data bytes of a full DATA block
constexpr qsizetype kBufferSize = 2048;  // largest datagram received or sent
constexpr qsizetype kErrorSize = 5;      // opcode, code, empty message

// A read or write request. `terminated` is false when the file name or the
// mode runs to the end of the datagram without its zero byte; such a request
// must be refused, as its name is not what the peer meant.
struct Request {
  quint16 opcode = 0;
  QString fileName;
  QString mode;
  bool terminated = false;
};

// Decodes RRQ and WRQ; nothing for a datagram shorter than the header or
// with another opcode.
std::optional<Request> DecodeRequest(std::span<const char> datagram);

// The first four bytes of DATA, ACK and ERROR: opcode and the block number
// or error code. Nothing for a datagram shorter than that.
struct Header {
  quint16 opcode = 0;
  quint16 number = 0;
};
std::optional<Header> DecodeHeader(std::span<const char> datagram);

// Writes opcode and number into the first four bytes of `out` (at least kHeaderSize).
void EncodeHeader(std::span<char> out, quint16 opcode, quint16 number);
// Writes an ERROR packet with an empty message; returns its size.
qsizetype EncodeError(std::span<char> out, quint16 code);

}  // namespace tftp
