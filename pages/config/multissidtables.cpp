/*
 * Binds the Multi-SSID page to its device objects: the definition arrays list the table's columns
 * and the per-band and shared settings, each ended by an empty record, and MultiSsidTableBinding
 * collects the table's rows during a walk. BeforeRead empties the walk's store, AcceptResult adds
 * one row per result from the request's variables, and AfterRead moves the finished store into
 * read_, where takeRows hands it out once.
 */
#include "multissidtables.h"

#include "commonoptions.h"
#include "deviceobjects.h"

#include <utility>

using namespace qap;

// Entries follow qap::multissid::Column, so record c of the request is column c of a Row.
const QxSNMPVarDef MultiSsidTable[] = {
    // The first index is the band's interface: no object of its own.
    {" ", "ifIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.1", "adMSSIDIndex", SYN_INTEGER, ACC_NOTACCESS},
    withOptions(dev::adMSSIDIdvState, &DisableEnableOptions), dev::adMSSIDSSID,
    withOptions(dev::adMSSIDAuth, &AuthenticationOptions),
    withOptions(dev::adMSSIDEncryption, &DisableEnableOptions),
    withOptions(dev::adMSSIDKeyIndex, &KeySlotOptions), dev::adMSSIDKey, dev::adVlanTagID,
    withOptions(dev::adMSSIDCipherType, &CipherOptions), dev::adMSSIDPassPhrase,
    withOptions(dev::adMSSIDKeyType, &KeyTypeOptions), withOptions(dev::adMSSIDSuppress, &DisableEnableOptions),
    {},
};

const QxSNMPVarDef MultiSsidStateColumn[] = {withOptions(dev::adMSSIDState, &DisableEnableOptions), {}};

const QxSNMPVarDef VlanStateTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.4.1.1.1.1", "adVlanState", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {},
};

const QxSNMPVarDef ApModeColumn[] = {withOptions(dev::bopMode, &ApModeOptions), {}};

const QxSNMPVarDef GroupKeyColumn[] = {dev::bSecGroupKeyUpdateInterval, {}};

const QxSNMPVarDef WepKeyTypeColumn[] = {withOptions(dev::bSecDot1xWepKeyType, &Dot1xKeyTypeOptions), {}};

const QxSNMPVarDef RadiusTable[] = {dev::bSecRADIUSServer, dev::bSecRADIUSPort, dev::bSecRADIUSSecret, {}};

std::optional<qap::multissid::RowStore> MultiSsidTableBinding::takeRows()
{
  // Leaves read_ empty, so a second call before another walk ends returns nullopt.
  return std::exchange(read_, std::nullopt);
}

void MultiSsidTableBinding::showRow(const qap::multissid::Row& row)
{
  // Stops at the shorter of the request's variables and the row's texts; variables past the end of
  // a short row keep their previous values.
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
