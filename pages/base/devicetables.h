#pragma once
// The device objects the main window reads and writes. The LAN page reads
// the same address table and restarts the device through the save table.

#include "optionlist.h"
#include "snmpvar.h"

namespace qap {

// stLED: two bits per front-panel lamp (on, blinking).
extern const QxSNMPVarDef LampTable[];
// The device's own address settings; the main window keeps address and mask.
extern const QxSNMPVarDef DeviceAddressTable[];
// Save and Activate, Discard Changes (the LAN page's restart uses it too).
extern const QxSNMPVarDef SaveTable[];

enum SaveTableIndex { SaveActivateVar = 0, DiscardChangesVar = 1 };
enum AddressTableIndex { GetIPFromVar = 0, IPAddressVar = 1, SubnetMaskVar = 2, DefaultGatewayVar = 3 };

}  // namespace qap
