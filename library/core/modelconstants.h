#pragma once
// Constants of the module shared by the shell and the pages.

namespace qap {

// Program title, design caption of the main window and first words of the
// About box title. Pages compare its characters 5 to 8 (the model number).
inline constexpr char ModelName[] = "QAP-5100";

// Value name under which the host registers the module's help path.
inline constexpr char DeviceObjectId[] = "1.3.6.1.4.1.171.10.37.25";

// Shown when a module for the same device is already running.
inline constexpr char InstanceMessage[] = "Another QAP5100 module is running!";

// Shown when the module is started without switches.
inline constexpr char HostOnlyMessage[] = "This module is only used in the Orrery or HP-Openview.";

// Band tab captions and the outcome texts of the per-band pages.
inline constexpr char Band11aCaption[] = "IEEE 802.11a";
inline constexpr char Band11gCaption[] = "IEEE 802.11g";
inline constexpr char Band11aSettingError[] = "IEEE802.11a Setting Error!";
inline constexpr char Band11aSettingSuccess[] = "IEEE802.11a Setting Success!";
inline constexpr char Band11gSettingError[] = "IEEE802.11g Setting Error!";
inline constexpr char Band11gSettingSuccess[] = "IEEE802.11g Setting Success!";

// Status panel 0 of the main window after a successful lamp poll; the
// waiting dialog judges the device ready by exactly this text.
inline constexpr char ReadyText[] = "Ready. ";

}  // namespace qap
