#include "netsnmpsupport.h"

#include "snmplog.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/snmpusm.h>

#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kAppType[] = "qap5100";
// net-snmp creates a certificate index folder under its persistent directory
// when it starts. Nothing is ever persisted here, so the directory is one that
// cannot exist, and no file is written.
constexpr char kNoPersistentDir[] = "/dev/null/qap5100-snmp";

// net-snmp's messages go to the module's log category, never to the terminal.
int onNetsnmpLog(int, int, void* serverArg, void*)
{
  const auto* message = static_cast<const snmp_log_message*>(serverArg);
  if (message && message->msg)
    qCDebug(lcSnmp).noquote() << "net-snmp:" << QString::fromLocal8Bit(message->msg).trimmed();
  return 0;
}

// Which protocols net-snmp offers is decided when it is built: SHA-2 needs
// OpenSSL's SHA-224/384 digests, AES-192/256 the draft key extension.
const oid* authProtocolOid(int protocol, size_t& length)
{
  length = USM_AUTH_PROTO_MD5_LEN;
  switch (protocol) {
  case AUTH_MD5: return usmHMACMD5AuthProtocol;
  case AUTH_SHA: return usmHMACSHA1AuthProtocol;
#ifdef HAVE_EVP_SHA224
  case AUTH_SHA224: return usmHMAC128SHA224AuthProtocol;
  case AUTH_SHA256: return usmHMAC192SHA256AuthProtocol;
#endif
#ifdef HAVE_EVP_SHA384
  case AUTH_SHA384: return usmHMAC256SHA384AuthProtocol;
  case AUTH_SHA512: return usmHMAC384SHA512AuthProtocol;
#endif
  default: return nullptr;
  }
}

const oid* privProtocolOid(int protocol, size_t& length)
{
  switch (protocol) {
  case PRIV_DES:
    length = USM_PRIV_PROTO_DES_LEN;
    return usmDESPrivProtocol;
#ifdef HAVE_AES
  case PRIV_AES128:
    length = USM_PRIV_PROTO_AES_LEN;
    return usmAESPrivProtocol;
#endif
#if defined(HAVE_AES) && defined(NETSNMP_DRAFT_BLUMENTHAL_AES_04)
  case PRIV_AES192:
    length = std::size(usmAES192PrivProtocol);
    return usmAES192PrivProtocol;
  case PRIV_AES256:
    length = std::size(usmAES256PrivProtocol);
    return usmAES256PrivProtocol;
#endif
  default: return nullptr;
  }
}

}  // namespace

bool AuthProtocolAvailable(int protocol)
{
  size_t length = 0;
  return authProtocolOid(protocol, length) != nullptr;
}

bool PrivProtocolAvailable(int protocol)
{
  size_t length = 0;
  return privProtocolOid(protocol, length) != nullptr;
}

bool InitNetsnmp()
{
  // Nothing of net-snmp's own configuration, MIB files or persistent state
  // is read or written, and its messages go to the log category.
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_LOAD_HOST_FILES, 1);
  netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, kNoPersistentDir);
  netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_CONFIGURATION_DIR, kNoPersistentDir);
  netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIBDIRS, "");
  snmp_disable_log();
  netsnmp_register_loghandler(NETSNMP_LOGHANDLER_CALLBACK, LOG_DEBUG);
  snmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, onNetsnmpLog, nullptr);
  // No MIB module is loaded either; net-snmp takes the module list from the
  // environment only, so it is emptied while net-snmp starts.
  const QByteArray mibs = qgetenv("MIBS");
  const bool mibsSet = qEnvironmentVariableIsSet("MIBS");
  qputenv("MIBS", QByteArray());
  init_snmp(kAppType);
  if (mibsSet)
    qputenv("MIBS", mibs);
  else
    qunsetenv("MIBS");

  // The session needs a UDP socket on a port the system chooses.
  const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (probe < 0)
    return false;
  ::close(probe);
  return true;
}


// net-snmp's SNMPERR_* codes in the engine numbering.
int MapNetsnmpError(int error)
{
  switch (error) {
  case SNMPERR_SUCCESS: return ENGINE_OK;
  case SNMPERR_TIMEOUT: return ENGINE_TIMEOUT;
  case SNMPERR_UNKNOWN_USER_NAME:
  case SNMPERR_USM_UNKNOWNSECURITYNAME: return ENGINE_USM_UNKNOWN_USER;
  case SNMPERR_AUTHENTICATION_FAILURE:
  case SNMPERR_USM_AUTHENTICATIONFAILURE: return ENGINE_USM_WRONG_DIGEST;
  case SNMPERR_NOT_IN_TIME_WINDOW:
  case SNMPERR_USM_NOTINTIMEWINDOW: return ENGINE_USM_NOT_IN_TIME_WINDOW;
  case SNMPERR_DECRYPTION_ERR:
  case SNMPERR_USM_DECRYPTIONERROR: return ENGINE_USM_DECRYPTION_ERROR;
  case SNMPERR_UNKNOWN_ENG_ID:
  case SNMPERR_USM_UNKNOWNENGINEID: return ENGINE_USM_UNKNOWN_ENGINEID;
  case SNMPERR_UNSUPPORTED_SEC_LEVEL:
  case SNMPERR_USM_UNSUPPORTEDSECURITYLEVEL: return ENGINE_USM_UNSUPPORTED_SECLEVEL;
  case SNMPERR_USM_ENCRYPTIONERROR: return ENGINE_USM_ENCRYPTION_ERROR;
  case SNMPERR_USM_PARSEERROR: return ENGINE_USM_PARSE_ERROR;
  case SNMPERR_USM_GENERICERROR: return ENGINE_USM_ERROR;
  case SNMPERR_UNKNOWN_SEC_MODEL: return ENGINE_V3_UNSUPPORTED_SECMODEL;
  case SNMPERR_INVALID_MSG: return ENGINE_V3_INVALID_MESSAGE;
  case SNMPERR_UNKNOWN_PDU: return ENGINE_V3_UNKNOWN_PDU_HANDLERS;
  case SNMPERR_BAD_CONTEXT: return ENGINE_V3_UNKNOWN_CONTEXT;
  case SNMPERR_BAD_SENDTO:
  case SNMPERR_BAD_RECVFROM:
  case SNMPERR_NO_SOCKET: return ENGINE_TRANSPORT_FAILED;
  case SNMPERR_BAD_ADDRESS: return ENGINE_INVALID_TARGET;
  default: return ENGINE_UNMAPPED;
  }
}


int SetUserSecurity(snmp_session& s, const QxSnmpTarget& t, int level)
{
  s.version = SNMP_VERSION_3;
  s.securityModel = SNMP_SEC_MODEL_USM;
  s.securityName = const_cast<char*>(t.securityName.constData());
  s.securityNameLen = static_cast<size_t>(t.securityName.size());
  s.securityLevel = level == SECLEVEL_PRIV ? SNMP_SEC_LEVEL_AUTHPRIV
      : level == SECLEVEL_AUTH            ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                          : SNMP_SEC_LEVEL_NOAUTH;
  if (level < SECLEVEL_AUTH)
    return ENGINE_OK;

  size_t authLength = 0;
  const oid* auth = authProtocolOid(t.authProtocol, authLength);
  if (!auth)
    return t.authProtocol == AUTH_NONE ? ENGINE_USM_UNSUPPORTED_SECLEVEL : ENGINE_USM_UNSUPPORTED_AUTH;
  s.securityAuthProto = const_cast<oid*>(auth);
  s.securityAuthProtoLen = authLength;
  s.securityAuthKeyLen = USM_AUTH_KU_LEN;
  if (generate_Ku(auth, static_cast<u_int>(authLength), reinterpret_cast<const u_char*>(t.authPassword.constData()),
          static_cast<size_t>(t.authPassword.size()), s.securityAuthKey, &s.securityAuthKeyLen)
      != SNMPERR_SUCCESS)
    return ENGINE_USM_AUTHENTICATION_ERROR;
  if (level < SECLEVEL_PRIV)
    return ENGINE_OK;

  size_t privLength = 0;
  const oid* priv = privProtocolOid(t.privProtocol, privLength);
  if (!priv)
    return t.privProtocol == PRIV_NONE ? ENGINE_USM_UNSUPPORTED_SECLEVEL : ENGINE_USM_UNSUPPORTED_PRIV;
  s.securityPrivProto = const_cast<oid*>(priv);
  s.securityPrivProtoLen = privLength;
  s.securityPrivKeyLen = USM_PRIV_KU_LEN;
  // net-snmp derives the privacy key with the authentication hash.
  if (generate_Ku(auth, static_cast<u_int>(authLength), reinterpret_cast<const u_char*>(t.privPassword.constData()),
          static_cast<size_t>(t.privPassword.size()), s.securityPrivKey, &s.securityPrivKeyLen)
      != SNMPERR_SUCCESS)
    return ENGINE_USM_ENCRYPTION_ERROR;
  return ENGINE_OK;
}

void ForgetUser(const QByteArray& engineId, const QByteArray& name)
{
  const QByteArray zname = name + '\0';
  usmUser* user = usm_get_user(reinterpret_cast<const u_char*>(engineId.constData()),
      static_cast<size_t>(engineId.size()), zname.constData());
  if (user) {
    usm_remove_user(user);
    usm_free_user(user);
  }
}

void CreateUserOf(snmp_session& session)
{
  // net-snmp creates a session's user only once unless told otherwise.
  session.flags &= ~SNMP_FLAGS_USER_CREATED;
  usm_create_user_from_session(&session);
}

void SetLocalEngineIdentity(const QByteArray& engineId, uint32_t boots)
{
  setup_engineID(nullptr, engineId.constData());
  // net-snmp takes the boot count only through its "engineBoots" setting,
  // which counts the start it is read in (the stored value plus one).
  QByteArray stored = QByteArray::number(std::min<uint32_t>(boots, INT32_MAX) - (boots > 0 ? 1 : 0));
  engineBoots_conf("engineBoots", stored.data());
}
