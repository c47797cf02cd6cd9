#include "devicetables.h"

namespace qap {
namespace {

const QxOptionList GetIPFromOptions{{1, "Static (Manual)"}, {2, "Dynamic (DHCP)"}};
const QxOptionList SaveActivateOptions{{0, "nothing"}, {1, "activate"}};
const QxOptionList DiscardChangesOptions{{0, "nothing"}, {1, "discard"}};

}  // namespace

const QxSNMPVarDef LampTable[] = {
  {"1.3.6.1.4.1.171.11.37.4.6.6", "stLED", SYN_INTEGER, ACC_READONLY},
  {},
};

const QxSNMPVarDef DeviceAddressTable[] = {
  {"1.3.6.1.4.1.171.11.37.4.2.2.1", "bGetIPFrom", SYN_INTEGER, ACC_READWRITE, &GetIPFromOptions},
  {"1.3.6.1.4.1.171.11.37.4.2.2.2", "bIPAddress", SYN_IPADDRESS, ACC_READWRITE},
  {"1.3.6.1.4.1.171.11.37.4.2.2.3", "bSubnetMask", SYN_IPADDRESS, ACC_READWRITE},
  {"1.3.6.1.4.1.171.11.37.4.2.2.4", "bDefaultGateway", SYN_IPADDRESS, ACC_READWRITE},
  {},
};

const QxSNMPVarDef SaveTable[] = {
  {"1.3.6.1.4.1.171.11.37.4.5.1", "cSaveActivate", SYN_INTEGER, ACC_READWRITE, &SaveActivateOptions},
  {"1.3.6.1.4.1.171.11.37.4.5.2", "cDiscardChanges", SYN_INTEGER, ACC_READWRITE, &DiscardChangesOptions},
  {},
};

}  // namespace qap
