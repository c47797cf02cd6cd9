#include "multissidtables.h"

#include "commonoptions.h"

#include <utility>

using namespace qap;

const QxSNMPVarDef MultiSsidTable[] = {
    // The first index is the band's interface: no object of its own.
    {" ", "ifIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.1", "adMSSIDIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.2", "adMSSIDIdvState", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.3", "adMSSIDSSID", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.4", "adMSSIDAuth", SYN_INTEGER, ACC_READWRITE, &AuthenticationOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.5", "adMSSIDEncryption", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.6", "adMSSIDKeyIndex", SYN_INTEGER, ACC_READWRITE, &KeySlotOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.7", "adMSSIDKey", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.8", "adVlanTagID", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.9", "adMSSIDCipherType", SYN_INTEGER, ACC_READWRITE, &CipherOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.10", "adMSSIDPassPhrase", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.11", "adMSSIDKeyType", SYN_INTEGER, ACC_READWRITE, &KeyTypeOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.12", "adMSSIDSuppress", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {},
};

const QxSNMPVarDef MultiSsidStateColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.4.2.1.1", "adMSSIDState", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {},
};

const QxSNMPVarDef VlanStateTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.4.1.1.1.1", "adVlanState", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {},
};

const QxSNMPVarDef ApModeColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.7", "bopMode", SYN_INTEGER, ACC_READWRITE, &ApModeOptions},
    {},
};

const QxSNMPVarDef GroupKeyColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.14", "bSecGroupKeyUpdateInterval", SYN_INTEGER, ACC_READWRITE},
    {},
};

const QxSNMPVarDef WepKeyTypeColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.15", "bSecDot1xWepKeyType", SYN_INTEGER, ACC_READWRITE, &Dot1xKeyTypeOptions},
    {},
};

const QxSNMPVarDef RadiusTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.4", "bSecRADIUSServer", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.2.1.5", "bSecRADIUSPort", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.2.1.6", "bSecRADIUSSecret", SYN_DISPLAYSTR, ACC_READWRITE},
    {},
};

std::optional<qap::multissid::RowStore> MultiSsidTableBinding::takeRows()
{
  return std::exchange(read_, std::nullopt);
}

void MultiSsidTableBinding::showRow(const qap::multissid::Row& row)
{
  for (int column = 0; column < Request.Vars.Count() && column < row.values.size(); ++column)
    Request.Vars.Item(column).Value = row.values[column];
  FillControls(-1);
}

void MultiSsidTableBinding::BeforeRead()
{
  walking_.clear();
  QxSNMPRequest2Edits::BeforeRead();
}

void MultiSsidTableBinding::AcceptResult()
{
  QStringList values;
  for (int i = 0; i < Request.Vars.Count(); ++i)
    values << Request.Vars.Item(i).Value;
  walking_.add(values);
}

void MultiSsidTableBinding::AfterRead()
{
  // Runs once an asynchronous walk has read its last row; a walk that fails
  // ends without it. The page reads the table asynchronously only.
  read_ = std::exchange(walking_, {});
  QxSNMPRequest2Edits::AfterRead();
}
