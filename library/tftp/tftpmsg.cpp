/*
 * Maps QxTFTP status codes to their fixed texts and TFTP protocol error codes to statuses. It also
 * builds the exception that carries one of these codes with its text in both QString and UTF-8
 * form.
 */
#include "tftpmsg.h"

#include <array>

namespace {

// One table for all codes: 3, 2, 1, 0, then -1101 down to -1114.
constexpr std::array<const char*, 18> kStatusTexts = {
  "(QxTFTP) Success to transfer file.",
  "(QxTFTP) File is transferring...",
  "(QxTFTP) A TFTP session is connected...",
  "(QxTFTP) A TFTP session is disconnected...",
  "(QxTFTP) Undefined error:",
  "(QxTFTP) File not found!",
  "(QxTFTP) Access violation!",
  "(QxTFTP) Disk full!",
  "(QxTFTP) Bad operation!",
  "(QxTFTP) Unknown port!",
  "(QxTFTP) File already exist!",
  "(QxTFTP) No such user!",
  "(QxTFTP) Fail to open socket!Please check if the network is ready.",
  "(QxTFTP) Fail to send or receive socket packet!",
  "(QxTFTP) Socket is not ready!",
  "(QxTFTP) Bad packet!",
  "(QxTFTP) Timeout!",
  "(QxTFTP) Transfer has been canceled.",
};

}  // namespace

QString QxTFTPStatusText(int32_t code)
{
  // Built once: every packet of a transfer reports a status with its text.
  static const std::array<QString, kStatusTexts.size()> texts = [] {
    std::array<QString, kStatusTexts.size()> built;
    for (size_t i = 0; i < kStatusTexts.size(); ++i)
      built[i] = QString::fromLatin1(kStatusTexts[i]);
    return built;
  }();
  // Codes 3 down to 0 map to indexes 0 to 3, and -1101 down to -1114 map to 4 to 17. For example,
  // -1109 gives -1097 + 1109 = 12. Widening to 64 bits keeps extreme int32 codes from overflowing,
  // and any index off the table gives the empty text.
  const int64_t index = code >= 0 ? 3 - int64_t{code} : -1097 - int64_t{code};
  if (index < 0 || index >= int64_t{texts.size()})
    return {};
  return texts[static_cast<size_t>(index)];
}

int32_t QxTFTPStatusOfErrorCode(int errorCode)
{
  // Error code 3 becomes -1101 - 3 = -1104. Anything outside 0 to 7, negatives included, becomes
  // -1101.
  if (errorCode < 0 || errorCode > 7)
    errorCode = 0;
  return TFTP_ERR_UNDEFINED - errorCode;
}

// utf8_ is built from message_, which relies on message_ being declared before it. what() returns
// a pointer into utf8_, so that pointer lives as long as the exception.
QxTFTPError::QxTFTPError(int32_t code)
  : code_(code), message_(QxTFTPStatusText(code)), utf8_(message_.toUtf8())
{
}
