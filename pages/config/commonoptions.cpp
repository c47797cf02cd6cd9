/*
 * Defines the shared option lists, each pairing a numeric device value with the text a combo box
 * shows.
 */
#include "commonoptions.h"

namespace qap {

const QxOptionList DisableEnableOptions{{0, "Disable"}, {1, "Enable"}};

// Values here start at 1, unlike DisableEnableOptions and Dot1xKeyTypeOptions, which start at 0.
const QxOptionList AuthenticationOptions{
    {1, "Open System"},   {2, "Shared Key"},          {3, "Open System / Shared Key"},
    {4, "WPA-Enterprise"}, {5, "WPA-Personal"},        {6, "WPA2-Enterprise"},
    {7, "WPA2-Personal"},  {8, "WPA-Auto-Enterprise"}, {9, "WPA-Auto-Personal"},
    {10, "802.1x"}};
const QxOptionList KeySlotOptions{{1, "First"}, {2, "Second"}, {3, "Third"}, {4, "Fourth"}};
const QxOptionList CipherOptions{{1, "Auto"}, {2, "AES"}, {3, "TKIP"}, {4, "WEP"}};
const QxOptionList KeyTypeOptions{{1, "ASCII"}, {2, "HEX"}};
const QxOptionList Dot1xKeyTypeOptions{{0, "Static"}, {1, "Dynamic"}};
const QxOptionList ApModeOptions{{1, "Access Point"}, {2, "WDS with AP"}, {3, "WDS"}};

}  // namespace qap
