#pragma once
// What a change of a band's primary SSID security means for the band's
// secondary SSIDs (Multi-SSID), which share its four key slots, its RADIUS
// server and its group key update interval: which secondary SSIDs lose
// their security, and which warnings are due. Toolkit-free.

#include "securityrules.h"

#include <QString>
#include <vector>

namespace qap::security {

// A secondary SSID as the Multi-SSID table shows it: option texts.
struct SecondarySsid {
  int mssidIndex = 0;  // 2 to 8
  QString state;       // "Enable" / "Disable"
  QString ssid;
  QString authentication;
  QString encryption;
  QString keySlot;     // "First" ... "Fourth"

  // Switched on and encrypted.
  bool activeWithEncryption() const;
  // Switched on, encrypted, and not on a WEP method: it holds WPA group keys
  // in slots 2 and 3 (or 802.1x keys).
  bool holdsSharedKeys() const;
};

// The primary SSID's security as it is about to be written.
struct PrimarySecurity {
  Authentication method = Authentication::OpenSystem;
  bool encryption = false;
  bool dynamicKeys = false;  // 802.1x with dynamic keys
  QString validKey;          // "First" ... "Fourth"
  bool groupKeyChanged = false;  // the interval differs from the one read
  // The method or the 802.1x key kind differs from the one read. Only such a
  // change takes a secondary SSID's server or key slot: while the primary
  // stays as read, the device's arrangement stays too.
  bool methodChanged = true;
};

struct ConsistencyOutcome {
  // MSSID indexes of the secondary SSIDs to be written without security
  // (encryption "Disable", authentication "Open System").
  std::vector<int> loseSecurity;
  bool enterpriseSecondaryLost = false;  // warning A
  bool firstSlotTaken = false;           // warning B
  bool keyInUse = false;                 // warning C
  bool groupKeyShared = false;           // warning D
  bool wpaSlotsTaken = false;            // warning E
};

ConsistencyOutcome checkConsistency(const PrimarySecurity& primary, const std::vector<SecondarySsid>& secondaries);

// Whether the band's primary SSID may use slots 2 and 3: not while a
// secondary SSID holds WPA keys there.
bool wpaHoldsKeySlots(const std::vector<SecondarySsid>& secondaries);

}  // namespace qap::security
