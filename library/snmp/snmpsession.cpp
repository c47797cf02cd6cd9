/*
 * Sets up and uses the process-wide SNMP engine that every request shares. StartSession must run
 * before requests send: it opens the engine, counts this start in the boot-counter file, gives the
 * engine its local engine ID and boot count, resets the shared settings records and enables the
 * pump. The event processor only switches the engine's pump on and off. MakeTarget and ApplyScope
 * turn a request's own copies of the settings into the target and the PDU scope the engine sends
 * with.
 */
#include "snmpsession.h"

#include "bootcounter.h"
#include "errors.h"
#include "snmpengine.h"
#include "snmplog.h"
#include "snmprequest.h"

#include <QDir>
#include <algorithm>

namespace {

// A context engine ID is given as text; "0x" introduces hex digits.
QByteArray contextEngineIdBytes(const QString& text)
{
  // With the "0x" prefix, in either case, the ID is the hex bytes: "0x8000" gives 0x80 0x00. Any
  // other text gives its UTF-8 bytes.
  if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    return QByteArray::fromHex(text.mid(2).toLatin1());
  return text.toUtf8();
}

}  // namespace

void StartSession(const QString& directory)
{
  if (!QxSnmpEngine::Open())
    throw QxException::fromCode(QX_ERR_SESSION);

  if (!directory.isEmpty())
    QDir().mkpath(directory);
  const QString path = BootCounterPath(directory);
  const QByteArray engineId(kLocalEngineId);
  uint32_t boots = 0;
  if (LoadBootCounter(path, engineId, boots) < BOOTS_FILE_OPEN)
    throw QxException::fromCode(QX_ERR_BOOTS_LOAD);
  // The count stops at INT32_MAX instead of growing past it.
  if (boots < INT32_MAX)
    ++boots;
  if (SaveBootCounter(path, engineId, boots) != BOOTS_OK)
    throw QxException::fromCode(QX_ERR_BOOTS_SAVE);
  QxSnmpEngine::Instance()->SetLocalEngine(engineId, boots);

  // Reset only after the counter is saved; a request built earlier keeps its copies.
  QxSNMPDevice = QxSNMPDeviceSettings{};
  QxSNMPScope = QxSNMPScopeSettings{};
  QxSNMPSecurity = QxSNMPSecuritySettings{};
  QxSNMPDefaultTimeout = 100;

  SnmpEventProcessor.StartPump();
}

QxSnmpEventProcessor::~QxSnmpEventProcessor()
{
  StopPump();
}

void QxSnmpEventProcessor::StartPump()
{
  if (QxSnmpEngine* engine = QxSnmpEngine::Instance())
    engine->SetPumpEnabled(true);
}

void QxSnmpEventProcessor::StopPump()
{
  if (QxSnmpEngine* engine = QxSnmpEngine::Instance())
    engine->SetPumpEnabled(false);
}

bool QxSnmpEventProcessor::IsRunning() const
{
  const QxSnmpEngine* engine = QxSnmpEngine::Instance();
  return engine && engine->PumpEnabled();
}

namespace {

// The time-out of one attempt from the device's round trip: three of them
// (0.4 s while none is known yet), at least 0.4 s and at most the request's own time-out, in steps of 0.2 s
// (each distinct time-out is a session of its own in the engine).
void adaptToTheDevice(QxSnmpTarget& target, int ownTimeout)
{
  constexpr int kLeast = 40;  // hundredths of a second
  constexpr int kStep = 20;
  const QxSnmpEngine* engine = QxSnmpEngine::Instance();
  const int roundTrip = engine ? engine->RoundTripMs(target.address, target.port) : -1;
  // The round trip comes in ms and the time-out in hundredths, rounded up: 250 ms gives (750+9)/10
  // = 75, then 80 after the next line.
  int timeout = roundTrip < 0 ? kLeast : (3 * roundTrip + 9) / 10;
  timeout = (timeout + kStep - 1) / kStep * kStep;
  // min and max keep the bounds ordered: with an own time-out of 30, 80 is clamped into [30, 40]
  // and gives 40.
  target.timeout = std::clamp(timeout, std::min(kLeast, ownTimeout), std::max(ownTimeout, kLeast));
  target.retries = QxSNMPRequest::kAdaptiveRetries;
}

}  // namespace

QxSnmpTarget MakeTarget(const QxSNMPRequest& request)
{
  QxSnmpTarget target;
  if (!ResolveIPv4(request.Address, target.address))
    throw QxException::fromCode(QX_ERR_ADDRESS);
  target.port = request.Port;
  target.retries = request.Retries;
  target.timeout = request.Timeout;
  if (request.AdaptiveTimeout)
    adaptToTheDevice(target, request.Timeout);
  if (request.Version == SNMP_V3) {
    target.version = SNMP_V3;
    // Only the user-based model is sent; another value is logged and replaced.
    if (request.SecurityModel != kUserBasedSecurityModel)
      qCDebug(lcSnmp) << "security model" << request.SecurityModel << "given; SNMPv3 uses the user-based model";
    target.securityModel = kUserBasedSecurityModel;
    target.securityName = request.SecurityName.toUtf8();
    target.authProtocol = request.AuthProtocol;
    target.privProtocol = request.PrivProtocol;
    target.authPassword = request.AuthPassword.toUtf8();
    target.privPassword = request.PrivPassword.toUtf8();
  } else {
    // Any version other than SNMPv1 and SNMPv3 goes out as SNMPv2c.
    target.version = request.Version == SNMP_V1 ? SNMP_V1 : SNMP_V2C;
    target.readCommunity = request.ReadCommunity.toUtf8();
    target.writeCommunity = request.WriteCommunity.toUtf8();
  }
  return target;
}

void ApplyScope(const QxSNMPRequest& request, QxSnmpPdu& pdu)
{
  pdu.securityLevel = request.SecurityLevel;
  pdu.contextName = request.ContextName.toUtf8();
  pdu.contextEngineID = contextEngineIdBytes(request.ContextEngineID);
}
