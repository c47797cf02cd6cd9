#pragma once
// Debian's snmpd on 127.0.0.1 at a free unprivileged port, with a private
// configuration and persistent folder, serving a small test subtree:
//
//   .99.1.0  INTEGER, writable          .99.3.0  OCTET STRING "QAP-5100"
//   .99.6.0  Counter32 77                .99.7.0  TimeTicks 4523
//   .99.8.0  OID 1.3.6.1.2
//   .99.2.1.{2,3}.{1,2,3}                a table indexed by an integer:
//            name "one".."three", value 10, 20, 30
//   .99.5.1.2.<n>.<len>.<text>           a table with two keys:
//            (1,"AB") "x", (2,"C") "y"
//
// The communities and SNMPv3 users see only that subtree, so that a walk of
// the last column ends with the end of the view (v1 noSuchName, v2c
// endOfMibView).

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

inline const QString kTestRoot = QStringLiteral("1.3.6.1.4.1.171.11.37.4.99");
inline QString testOid(const char* suffix)
{
  return kTestRoot + QLatin1Char('.') + QLatin1String(suffix);
}

// SNMPv3 users of the fixture.
inline constexpr char kMd5User[] = "md5des";
inline constexpr char kMd5Auth[] = "md5password";
inline constexpr char kDesPriv[] = "despassword";
inline constexpr char kShaUser[] = "shaaes";
inline constexpr char kShaAuth[] = "shapassword";
inline constexpr char kAesPriv[] = "aespassword";

class SnmpdFixture {
public:
  SnmpdFixture() = default;
  ~SnmpdFixture();
  SnmpdFixture(const SnmpdFixture&) = delete;
  SnmpdFixture& operator=(const SnmpdFixture&) = delete;

  // Starts snmpd and waits (bounded) until it serves; false with error() set.
  bool start();
  void stop();
  uint16_t port() const { return port_; }
  QString error() const { return error_; }

private:
  bool startOnce();

  QTemporaryDir dir_;
  QProcess process_;
  uint16_t port_ = 0;
  QString error_;
};

// A free UDP port on 127.0.0.1 (nothing listens there once this returns).
uint16_t FreeUdpPort();
