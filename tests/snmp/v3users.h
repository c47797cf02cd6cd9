#pragma once
// SNMPv3 users for every pair of authentication and privacy protocol, the
// same on both test agents (snmpd and the device simulator). Every user has
// its own pass phrases, so a key derived for one user never fits another.

#include "snmptarget.h"

#include <QString>
#include <vector>

struct V3ProtocolName {
  int number;           // the session's numbering
  const char* sim;      // as the simulator's --v3-user names it
  const char* snmpd;    // as snmpd's createUser names it
};

inline const std::vector<V3ProtocolName> kAuthProtocols{
    {AUTH_MD5, "md5", "MD5"},
    {AUTH_SHA, "sha", "SHA"},
    {AUTH_SHA224, "sha224", "SHA-224"},
    {AUTH_SHA256, "sha256", "SHA-256"},
    {AUTH_SHA384, "sha384", "SHA-384"},
    {AUTH_SHA512, "sha512", "SHA-512"},
};

inline const std::vector<V3ProtocolName> kPrivProtocols{
    {PRIV_NONE, "none", ""},
    {PRIV_DES, "des", "DES"},
    {PRIV_AES128, "aes128", "AES"},
    {PRIV_AES192, "aes192", "AES192"},
    {PRIV_AES256, "aes256", "AES256"},
};

struct V3TestUser {
  QString name;
  int auth;
  int priv;
  QString authPassword;
  QString privPassword;
  QString simulatorSpec;  // NAME:AUTH:AUTHPASS:PRIV:PRIVPASS
  QString snmpdLines;     // createUser and access lines
};

inline std::vector<V3TestUser> AllV3Users(const QString& view)
{
  std::vector<V3TestUser> users;
  for (const V3ProtocolName& a : kAuthProtocols) {
    for (const V3ProtocolName& p : kPrivProtocols) {
      V3TestUser u;
      u.name = QStringLiteral("%1_%2").arg(QLatin1String(a.sim), QLatin1String(p.sim));
      u.auth = a.number;
      u.priv = p.number;
      u.authPassword = QStringLiteral("auth-%1-phrase").arg(u.name);
      u.privPassword = p.number == PRIV_NONE ? QString() : QStringLiteral("priv-%1-phrase").arg(u.name);
      u.simulatorSpec = QStringLiteral("%1:%2:%3:%4:%5")
                            .arg(u.name, QLatin1String(a.sim), u.authPassword, QLatin1String(p.sim),
                                p.number == PRIV_NONE ? QStringLiteral("-") : u.privPassword);
      u.snmpdLines = QStringLiteral("createUser %1 %2 \"%3\"").arg(u.name, QLatin1String(a.snmpd), u.authPassword);
      if (p.number != PRIV_NONE)
        u.snmpdLines += QStringLiteral(" %1 \"%2\"").arg(QLatin1String(p.snmpd), u.privPassword);
      u.snmpdLines += QStringLiteral("\nrwuser %1 %2 .%3\n")
                          .arg(u.name, p.number == PRIV_NONE ? QStringLiteral("auth") : QStringLiteral("priv"), view);
      users.push_back(u);
    }
  }
  return users;
}
