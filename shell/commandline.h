#pragma once
// The host's command-line switches and the per-device profile file.
//
// Every argument is examined on its own, in order. An argument holding "/I"
// names the device; any other argument first re-applies the device's profile
// file (when it exists) and then applies the first switch it contains. The
// SNMPv3 switches count only once SNMPv3 is chosen, by "/v3" earlier on the
// command line or by the profile.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

namespace qap {

// The session settings that start-up decides, in the numbering of the
// session records: Version 0 SNMPv1, 1 SNMPv2c, 3 SNMPv3; SecurityLevel 1..3;
// AuthProtocol 1 none, 2 HMAC-MD5, 3 HMAC-SHA, 4..7 HMAC-SHA-224/256/384/512;
// PrivProtocol 1 none, 2 DES, 19..21 AES-128/192/256 (snmptarget.h).
struct StartupSettings {
  QString Address;
  uint16_t Port = 161;
  QString ContextEngineID;
  QString ContextName;
  uint8_t Version = 0;
  QString ReadCommunity;
  QString WriteCommunity;
  int32_t SecurityModel = 1;
  int32_t SecurityLevel = 1;
  QString SecurityName;
  QString AuthPassword;
  QString PrivPassword;
  int32_t AuthProtocol = 1;
  int32_t PrivProtocol = 1;
};

struct StartupState {
  StartupSettings settings;
  QString deviceAddressText;   // the device address as the host gave it
  QString profileVersionText;  // the profile's "Version", once a profile was read
};

// A switch or profile value that is not a valid number: start-up stops with
// this message instead of running with a half-applied configuration.
class StartupError : public std::runtime_error {
public:
  explicit StartupError(const QString& message);
  QString message() const { return message_; }

private:
  QString message_;
};

// The profile file of the device named so far: profile folder + device
// address text + ".cfg".
QString profileFileName(const QString& profileFolder, const QString& deviceAddressText);

// Applies the profile file's "Program Information" section. Throws StartupError.
void applyProfile(const QString& fileName, StartupState& state);

// Applies the arguments in order, re-reading the profile before each argument
// that does not name the device. Throws StartupError.
void applyArguments(const QStringList& arguments, const QString& profileFolder, StartupState& state);

// The settings for a log line, with the communities and pass phrases hidden.
QString describeForLog(const StartupSettings& settings);

}  // namespace qap
