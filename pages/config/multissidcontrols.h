#pragma once
// Item indexes of the Multi-SSID page's lists, shared by its two files.

#include "band.h"

namespace qap::multissid::items {

// "Disable" / "Enable" lists (band states, SSID state, encryption).
inline constexpr int Disable = 0;
inline constexpr int Enable = 1;
// RadioGroup1: the bands that carry Multi-SSIDs, "Both" then each band in order.
inline constexpr int RadioBoth = 0;
inline int radioIndex(Band band)
{
  return RadioBoth + instanceOf(band);
}
// BandComboBox, and the lists of a variable of both bands, hold band a first.
inline int bandIndex(Band band)
{
  return instanceOf(band) - 1;
}
// The security lists: "None", "Open System", "Shared Key", ...
inline constexpr int NoSecurity = 0;
inline constexpr int OpenSystem = 1;
inline constexpr int SharedKey = 2;
// The AP mode lists: "Access Point", "WDS with AP", "WDS".
inline constexpr int AccessPoint = 0;
// A line edit's own maximum length: no limit.
inline constexpr int NoLengthLimit = 32767;

}  // namespace qap::multissid::items
