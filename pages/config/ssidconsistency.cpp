/*
 * Turns the Multi-SSID table's option texts and the primary SSID's security, as it is about to be
 * written, into the warnings and the secondary SSIDs that lose security. The SecondarySsid tests
 * match texts by substring, so any state text that contains "Enable" counts as switched on.
 * checkConsistency walks the secondaries once to find lost RADIUS servers, a taken slot 1 and a
 * shared static key. For WPA methods only, it walks them again for slots 2 and 3 and for the group
 * key interval.
 */
#include "ssidconsistency.h"

namespace qap::security {

namespace {
bool contains(const QString& text, const char* part)
{
  return text.contains(QLatin1String(part));
}

bool usesWepText(const QString& authentication)
{
  const auto method = authenticationFromText(authentication);
  return method && isWep(*method);
}
}  // namespace

bool SecondarySsid::activeWithEncryption() const
{
  return contains(state, "Enable") && contains(encryption, "Enable");
}

bool SecondarySsid::holdsSharedKeys() const
{
  // Unlike activeWithEncryption, any encryption text without "Disable", an empty one included,
  // counts as encrypted here, and an authentication text that matches no method counts as not WEP.
  return contains(state, "Enable") && !contains(encryption, "Disable") && !usesWepText(authentication);
}

bool wpaHoldsKeySlots(const std::vector<SecondarySsid>& secondaries)
{
  for (const SecondarySsid& ssid : secondaries)
    if (ssid.holdsSharedKeys())
      return true;
  return false;
}

ConsistencyOutcome checkConsistency(const PrimarySecurity& primary, const std::vector<SecondarySsid>& secondaries)
{
  ConsistencyOutcome outcome;
  const Authentication method = primary.method;
  const bool dot1x = method == Authentication::Dot1x;
  // Static keys in the band's slots: a WEP method, or 802.1x with static keys.
  const bool staticWep = isWep(method) || (dot1x && !primary.dynamicKeys);

  for (const SecondarySsid& ssid : secondaries) {
    if (!ssid.activeWithEncryption())
      continue;
    // A substring test, looser than usesWepText, which needs a method's exact text.
    const bool wepSecondary = contains(ssid.authentication, "Open") || contains(ssid.authentication, "Shared");
    // Without RADIUS on the primary SSID, an Enterprise secondary has no server.
    if (primary.methodChanged && !isEnterprise(method) && !dot1x
        && (contains(ssid.authentication, "EAP") || contains(ssid.authentication, "Enterprise"))) {
      outcome.loseSecurity.push_back(ssid.mssidIndex);
      outcome.enterpriseSecondaryLost = true;
    }
    // Dynamic 802.1x keys take slot 1.
    if (primary.methodChanged && dot1x && primary.dynamicKeys && wepSecondary && contains(ssid.keySlot, "First")) {
      outcome.loseSecurity.push_back(ssid.mssidIndex);
      outcome.firstSlotTaken = true;
    }
    // Only a warning: a WEP secondary on the very slot of the primary's static key keeps its
    // security. The slot texts are compared exactly.
    if (staticWep && primary.encryption && wepSecondary && ssid.keySlot == primary.validKey)
      outcome.keyInUse = true;
  }

  if (isWpa(method)) {
    for (const SecondarySsid& ssid : secondaries) {
      // Any slot text other than exactly "First" or "Fourth", an empty one included, counts as
      // slot 2 or 3.
      if (ssid.activeWithEncryption() && usesWepText(ssid.authentication) && ssid.keySlot != QLatin1String("First")
          && ssid.keySlot != QLatin1String("Fourth")) {
        outcome.wpaSlotsTaken = true;
        break;
      }
    }
    // The group key warning is raised only when no slot warning was, and then by any active,
    // encrypted, non-WEP secondary.
    if (!outcome.wpaSlotsTaken && primary.groupKeyChanged) {
      for (const SecondarySsid& ssid : secondaries)
        if (ssid.activeWithEncryption() && !usesWepText(ssid.authentication))
          outcome.groupKeyShared = true;
    }
  }
  return outcome;
}

}  // namespace qap::security
