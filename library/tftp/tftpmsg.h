#pragma once
// The record that travels with every event of the TFTP server, the status
// codes with their fixed texts, the event handler type and the error that
// construction and Start raise.

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

// Status codes reported through the event handler. Codes -1101 to -1108 stand
// for the TFTP error codes 0 to 7 (status = -1101 - TFTP error code).
enum QxTFTPStatus : int32_t {
  TFTP_DISCONNECTED = 0,
  TFTP_CONNECTED = 1,
  TFTP_TRANSFERRING = 2,
  TFTP_SUCCESS = 3,
  TFTP_ERR_UNDEFINED = -1101,
  TFTP_ERR_FILE_NOT_FOUND = -1102,
  TFTP_ERR_ACCESS_VIOLATION = -1103,
  TFTP_ERR_DISK_FULL = -1104,
  TFTP_ERR_BAD_OPERATION = -1105,
  TFTP_ERR_UNKNOWN_PORT = -1106,
  TFTP_ERR_FILE_EXISTS = -1107,
  TFTP_ERR_NO_SUCH_USER = -1108,
  TFTP_ERR_SOCKET_OPEN = -1109,
  TFTP_ERR_SOCKET_IO = -1110,
  TFTP_ERR_NOT_READY = -1111,
  TFTP_ERR_BAD_PACKET = -1112,
  TFTP_ERR_TIMEOUT = -1113,
  TFTP_ERR_CANCELED = -1114,
};

// The fixed text of a status code; the empty text for a code without one.
QString QxTFTPStatusText(int32_t code);

// The status that stands for a TFTP error code; codes the protocol does not
// define (above 7) count as the undefined error 0.
int32_t QxTFTPStatusOfErrorCode(int errorCode);

struct QxTFTPMsg {
  int32_t Status = TFTP_ERR_NOT_READY;
  QString StatusText = QxTFTPStatusText(TFTP_ERR_NOT_READY);
  int32_t Opcode = 1;       // 1 read request, 2 write request
  QString Mode = QStringLiteral("octet");
  QString PeerAddress = QStringLiteral("0.0.0.0");
  QString LocalAddress;
  int32_t Port = 69;        // listening UDP port
  QString Spare;
  QString FileName;
  int32_t TotalBytes = 0;
  int32_t LastBlockBytes = -1;
  int32_t PeerPort = 0;
  int32_t SessionNumber = -1;
  int32_t Reserved = 0;
  int32_t Timeout = 1000;   // wait for the peer's next packet, units of 10 ms
  int32_t SendCount = 0;
};

// The event handler: the session's record and the session's cancel flag,
// which the handler may set to stop the transfer at the session's next event.
using QxTFTPHandler = std::function<void(const QxTFTPMsg& msg, bool& cancel)>;

// Raised when the server cannot be constructed or started; the code is -1109.
class QxTFTPError : public std::exception {
public:
  explicit QxTFTPError(int32_t code);

  int32_t code() const { return code_; }
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

private:
  int32_t code_;
  QString message_;
  QByteArray utf8_;
};
