#pragma once
// The process-wide SNMP session, the settings records every request copies,
// the SNMPv3 boot counter and the event pump.

#include "snmptarget.h"

#include <QString>
#include <cstdint>

// Where the device is.
struct QxSNMPDeviceSettings {
  QString Address = QStringLiteral("127.0.0.1");  // IPv4 address or DNS name
  uint16_t Port = 161;
};

// SNMPv3 scope put into every PDU.
struct QxSNMPScopeSettings {
  QString ContextEngineID;  // raw text, or hex after "0x"
  QString ContextName;
};

struct QxSNMPSecuritySettings {
  uint8_t Version = SNMP_V1;  // 0 SNMPv1, 1 SNMPv2c, 3 SNMPv3
  QString ReadCommunity = QStringLiteral("gauzet");
  QString WriteCommunity = QStringLiteral("mordant");
  int32_t SecurityModel = 1;
  int32_t SecurityLevel = SECLEVEL_NOAUTH;  // 1 none, 2 authentication, 3 authentication and privacy
  QString SecurityName;
  QString AuthPassword;
  QString PrivPassword;
  int32_t AuthProtocol = AUTH_NONE;  // QxAuthProtocol: 1 none, 2 HMAC-MD5, 3 HMAC-SHA, 4..7 SHA-2
  int32_t PrivProtocol = PRIV_NONE;  // QxPrivProtocol: 1 none, 2 DES, 19..21 AES-128/192/256
};

inline QxSNMPDeviceSettings QxSNMPDevice;
inline QxSNMPScopeSettings QxSNMPScope;
inline QxSNMPSecuritySettings QxSNMPSecurity;
// Each request's initial time-out, hundredths of a second.
inline int32_t QxSNMPDefaultTimeout = 100;

// Opens the session, counts this start in the boot-counter file of
// `directory` (the current directory when empty), sets every default and
// starts the event pump. Throws QxException -506, -507 or -508.
void StartSession(const QString& directory);

// Delivers the answers of asynchronous requests on the event loop's thread.
class QxSnmpEventProcessor {
public:
  QxSnmpEventProcessor() = default;
  ~QxSnmpEventProcessor();
  QxSnmpEventProcessor(const QxSnmpEventProcessor&) = delete;
  QxSnmpEventProcessor& operator=(const QxSnmpEventProcessor&) = delete;

  void StartPump();
  void StopPump();
  bool IsRunning() const;
};

inline QxSnmpEventProcessor SnmpEventProcessor;

class QxSNMPRequest;

// The target of one request from its copies of the settings; throws -509 for
// an address that is neither an IPv4 address nor a name that resolves.
QxSnmpTarget MakeTarget(const QxSNMPRequest& request);
// Security level, context name and context engine ID of the request, into a PDU.
void ApplyScope(const QxSNMPRequest& request, QxSnmpPdu& pdu);
