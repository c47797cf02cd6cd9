#pragma once
// What the request engine hands to the SNMP engine adapter and gets back:
// one target (where and how), one PDU (what) and one answer. Result codes
// use the engine numbering that MapResult (errors.h) turns into the module's
// codes.

#include "varbind.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Version numbering of the settings records.
enum QxSnmpVersion : int { SNMP_V1 = 0, SNMP_V2C = 1, SNMP_V3 = 3 };
// Security levels put into every PDU.
enum QxSecurityLevel : int { SECLEVEL_NOAUTH = 1, SECLEVEL_AUTH = 2, SECLEVEL_PRIV = 3 };
// Authentication and privacy protocol numbering of the settings records.
// The numbers after HMAC-SHA and DES extend the original set without
// changing it: hosts that know only 1..3 and 1..2 see the same behaviour.
enum QxAuthProtocol : int {
  AUTH_NONE = 1,
  AUTH_MD5 = 2,
  AUTH_SHA = 3,  // HMAC-SHA-1
  // The SHA-2 family of RFC 7860 (usmHMAC128SHA224AuthProtocol and on).
  AUTH_SHA224 = 4,
  AUTH_SHA256 = 5,
  AUTH_SHA384 = 6,
  AUTH_SHA512 = 7,
};
enum QxPrivProtocol : int {
  PRIV_NONE = 1,
  PRIV_DES = 2,
  // AES in CFB mode; 192 and 256 bits with the key extension of the
  // "Blumenthal" draft, which the AES-128 key needs no extension for.
  PRIV_AES128 = 19,
  PRIV_AES192 = 20,
  PRIV_AES256 = 21,
};
// Whether this build's SNMP engine offers the protocol; a request with one it
// does not offer fails with ENGINE_USM_UNSUPPORTED_AUTH or _PRIV before
// anything is sent.
bool AuthProtocolAvailable(int protocol);
bool PrivProtocolAvailable(int protocol);
// The user-based security model; the only one SNMPv3 targets use.
inline constexpr int kUserBasedSecurityModel = 3;

// Engine results that are not an error status (1..19) of an answer.
enum QxEngineResult : int {
  ENGINE_OK = 0,
  ENGINE_FAILED = -1,
  ENGINE_TIMEOUT = -5,
  ENGINE_CLOSING = -8,
  ENGINE_INVALID_PDU = -11,
  ENGINE_INVALID_TARGET = -12,
  ENGINE_INVALID_OID = -17,
  ENGINE_TRANSPORT_FAILED = -22,
  // SNMPv3 message processing
  ENGINE_V3_UNSUPPORTED_SECMODEL = -1402,
  ENGINE_V3_INVALID_MESSAGE = -1405,
  ENGINE_V3_UNKNOWN_PDU_HANDLERS = -1415,
  ENGINE_V3_UNAVAILABLE_CONTEXT = -1416,
  ENGINE_V3_UNKNOWN_CONTEXT = -1417,
  // SNMPv3 user-based security
  ENGINE_USM_ERROR = 1401,
  ENGINE_USM_UNSUPPORTED_SECLEVEL = 1403,
  ENGINE_USM_UNKNOWN_USER = 1404,
  ENGINE_USM_ENCRYPTION_ERROR = 1405,
  ENGINE_USM_DECRYPTION_ERROR = 1406,
  ENGINE_USM_AUTHENTICATION_ERROR = 1407,
  ENGINE_USM_WRONG_DIGEST = 1408,
  ENGINE_USM_PARSE_ERROR = 1409,
  ENGINE_USM_UNKNOWN_ENGINEID = 1410,
  ENGINE_USM_NOT_IN_TIME_WINDOW = 1411,
  ENGINE_USM_UNSUPPORTED_AUTH = 1412,
  ENGINE_USM_UNSUPPORTED_PRIV = 1413,
  // Anything the mapping does not know (MapResult gives -528).
  ENGINE_UNMAPPED = 99999,
};

struct QxSnmpTarget {
  QString address;  // resolved IPv4 address, dotted
  uint16_t port = 161;
  int version = SNMP_V1;
  int retries = 1;
  int timeout = 100;  // hundredths of a second
  QByteArray readCommunity;
  QByteArray writeCommunity;
  // SNMPv3
  int securityModel = kUserBasedSecurityModel;
  QByteArray securityName;
  int authProtocol = AUTH_NONE;
  int privProtocol = PRIV_NONE;
  QByteArray authPassword;
  QByteArray privPassword;
};

enum class QxPduCommand { Get, GetNext, Set, GetBulk };

struct QxSnmpPdu {
  QxPduCommand command = QxPduCommand::Get;
  std::vector<QxVarbind> varbinds;  // OID and, for a SET, the value
  // GETBULK: how many successors of each varbind the answer may hold (no
  // non-repeaters). The agent sends fewer where its message would be too big.
  int maxRepetitions = 0;
  int securityLevel = SECLEVEL_NOAUTH;
  QByteArray contextName;
  QByteArray contextEngineID;
};

struct QxSnmpAnswer {
  int status = ENGINE_OK;  // engine numbering, see QxEngineResult; 1..19 an error status
  int errorIndex = 0;
  // The answer's varbinds; the request's (without values) when none came back.
  std::vector<QxVarbind> varbinds;
  QString agentAddress;
  uint16_t agentPort = 0;
};

const char* PduCommandName(QxPduCommand command);

// Resolves an IPv4 address or a host name to dotted IPv4 text. A text made of
// digits and dots is taken only as an address (never looked up), and a text
// that cannot be a host name is refused without a lookup.
bool ResolveIPv4(const QString& text, QString& address);
