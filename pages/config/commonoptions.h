#pragma once
// Option lists that several configuration pages share.

#include "optionlist.h"

namespace qap {

// 0 "Disable", 1 "Enable": a feature switched off or on.
extern const QxOptionList DisableEnableOptions;

// The security settings of an SSID (the wireless and Multi-SSID pages).
extern const QxOptionList AuthenticationOptions;  // 1 "Open System" ... 10 "802.1x"
extern const QxOptionList KeySlotOptions;         // 1 "First" ... 4 "Fourth"
extern const QxOptionList CipherOptions;          // 1 "Auto", 2 "AES", 3 "TKIP", 4 "WEP"
extern const QxOptionList KeyTypeOptions;         // 1 "ASCII", 2 "HEX"
extern const QxOptionList Dot1xKeyTypeOptions;    // 0 "Static", 1 "Dynamic"
// A radio's operating mode: 1 "Access Point", 2 "WDS with AP", 3 "WDS".
extern const QxOptionList ApModeOptions;

}  // namespace qap
