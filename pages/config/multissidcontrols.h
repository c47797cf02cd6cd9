#pragma once
// Item indexes of the Multi-SSID page's lists, shared by its two files.

namespace qap::multissid::items {

// "Disable" / "Enable" lists (band states, SSID state, encryption).
inline constexpr int Disable = 0;
inline constexpr int Enable = 1;
// RadioGroup1: the bands that carry Multi-SSIDs.
inline constexpr int RadioBoth = 0;
inline constexpr int Radio11a = 1;
inline constexpr int Radio11g = 2;
// The security lists: "None", "Open System", "Shared Key", ...
inline constexpr int NoSecurity = 0;
inline constexpr int OpenSystem = 1;
inline constexpr int SharedKey = 2;
// A line edit's own maximum length: no limit.
inline constexpr int NoLengthLimit = 32767;

}  // namespace qap::multissid::items
