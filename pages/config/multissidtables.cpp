#include "multissidtables.h"

#include "optionlist.h"

#include <utility>

namespace {

const QxOptionList kEnableOptions{{0, "Disable"}, {1, "Enable"}};
const QxOptionList kAuthenticationOptions{
    {1, "Open System"},   {2, "Shared Key"},          {3, "Open System / Shared Key"},
    {4, "WPA-Enterprise"}, {5, "WPA-Personal"},        {6, "WPA2-Enterprise"},
    {7, "WPA2-Personal"},  {8, "WPA-Auto-Enterprise"}, {9, "WPA-Auto-Personal"},
    {10, "802.1x"}};
const QxOptionList kKeySlotOptions{{1, "First"}, {2, "Second"}, {3, "Third"}, {4, "Fourth"}};
const QxOptionList kCipherOptions{{1, "Auto"}, {2, "AES"}, {3, "TKIP"}, {4, "WEP"}};
const QxOptionList kKeyTypeOptions{{1, "ASCII"}, {2, "HEX"}};
const QxOptionList kApModeOptions{{1, "Access Point"}, {2, "WDS with AP"}, {3, "WDS"}};
const QxOptionList kWepKeyTypeOptions{{0, "Static"}, {1, "Dynamic"}};

}  // namespace

const QxSNMPVarDef MultiSsidTable[] = {
    // The first index is the band's interface: no object of its own.
    {" ", "ifIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.1", "adMSSIDIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.2", "adMSSIDIdvState", SYN_INTEGER, ACC_READWRITE, &kEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.3", "adMSSIDSSID", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.4", "adMSSIDAuth", SYN_INTEGER, ACC_READWRITE, &kAuthenticationOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.5", "adMSSIDEncryption", SYN_INTEGER, ACC_READWRITE, &kEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.6", "adMSSIDKeyIndex", SYN_INTEGER, ACC_READWRITE, &kKeySlotOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.7", "adMSSIDKey", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.8", "adVlanTagID", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.9", "adMSSIDCipherType", SYN_INTEGER, ACC_READWRITE, &kCipherOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.10", "adMSSIDPassPhrase", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.11", "adMSSIDKeyType", SYN_INTEGER, ACC_READWRITE, &kKeyTypeOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.12", "adMSSIDSuppress", SYN_INTEGER, ACC_READWRITE, &kEnableOptions},
    {},
};

const QxSNMPVarDef MultiSsidStateColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.4.2.1.1", "adMSSIDState", SYN_INTEGER, ACC_READWRITE, &kEnableOptions},
    {},
};

const QxSNMPVarDef VlanStateTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.4.1.1.1.1", "adVlanState", SYN_INTEGER, ACC_READWRITE, &kEnableOptions},
    {},
};

const QxSNMPVarDef ApModeColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.7", "bopMode", SYN_INTEGER, ACC_READWRITE, &kApModeOptions},
    {},
};

const QxSNMPVarDef GroupKeyColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.14", "bSecGroupKeyUpdateInterval", SYN_INTEGER, ACC_READWRITE},
    {},
};

const QxSNMPVarDef WepKeyTypeColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.15", "bSecDot1xWepKeyType", SYN_INTEGER, ACC_READWRITE, &kWepKeyTypeOptions},
    {},
};

const QxSNMPVarDef RadiusTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.4", "bSecRADIUSServer", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.2.1.5", "bSecRADIUSPort", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.2.1.6", "bSecRADIUSSecret", SYN_DISPLAYSTR, ACC_READWRITE},
    {},
};

qap::multissid::RowStore MultiSsidTableBinding::takeRows()
{
  return std::exchange(read_, {});
}

void MultiSsidTableBinding::BeforeRead()
{
  read_.clear();
  QxSNMPRequest2Edits::BeforeRead();
}

void MultiSsidTableBinding::AcceptResult()
{
  QStringList values;
  for (int i = 0; i < Request.Vars.Count(); ++i)
    values << Request.Vars.Item(i).Value;
  read_.add(values);
}
