/*
 * Defines the lamp, device-address and save tables. Option lists are attached to the
 * address-source variable and to both save-command variables.
 */
#include "devicetables.h"

#include "deviceobjects.h"

namespace qap {
namespace {

const QxOptionList GetIPFromOptions{{1, "Static (Manual)"}, {2, "Dynamic (DHCP)"}};
const QxOptionList SaveActivateOptions{{0, "nothing"}, {1, "activate"}};
const QxOptionList DiscardChangesOptions{{0, "nothing"}, {1, "discard"}};

}  // namespace

// Each table ends with an empty record, where columnCount stops counting.
const QxSNMPVarDef LampTable[] = {dev::stLED, {}};

const QxSNMPVarDef DeviceAddressTable[] = {
    withOptions(dev::bGetIPFrom, &GetIPFromOptions), dev::bIPAddress, dev::bSubnetMask, dev::bDefaultGateway,
    {},
};

const QxSNMPVarDef SaveTable[] = {
    withOptions(dev::cSaveActivate, &SaveActivateOptions),
    withOptions(dev::cDiscardChanges, &DiscardChangesOptions), {},
};

}  // namespace qap
