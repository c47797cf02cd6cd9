/*
 * Defines the wireless page's variable tables, each ending with an empty entry, and builds the
 * instance suffixes that pair a column with both bands. The band table's columns get their option
 * lists through withOptions. The key, WDS partner and secondary SSID columns take their instances
 * from pairs(), which lists every band's slots in turn.
 */
#include "wirelesstables.h"

#include "commonoptions.h"
#include "deviceobjects.h"

namespace qap::wireless {

namespace {
const QxOptionList kSurveyTriggerOptions{{1, "Refresh"}, {2, "Nothing"}};
const QxOptionList kSurveyBandOptions{{0, "a"}, {2, "b"}, {3, "g"}};
}  // namespace

// The order must follow BandColumn, because bandVar and the column enums find a variable by its
// position in this list.
const QxSNMPVarDef kBandColumns[] = {
    dev::bSSID, withOptions(dev::bSSIDBroadcast, &DisableEnableOptions), dev::bChannel, dev::bChannelList,
    dev::bRadioFrequency, dev::bwdsChannelList, withOptions(dev::bopMode, &ApModeOptions),
    withOptions(dev::bSecAuthentication, &AuthenticationOptions),
    withOptions(dev::bSecEncryption, &DisableEnableOptions), withOptions(dev::bSecValidKey, &KeySlotOptions),
    withOptions(dev::bSecKeyType, &KeyTypeOptions), dev::bSecPassPhrase,
    withOptions(dev::bSecCipherType, &CipherOptions), dev::bSecGroupKeyUpdateInterval,
    withOptions(dev::bSecDot1xWepKeyType, &Dot1xKeyTypeOptions),
    withOptions(dev::bAutoChannelScan, &DisableEnableOptions), {},
};

const QxSNMPVarDef kWepKeyColumn[] = {dev::bWepKeyValue, {}};

const QxSNMPVarDef kRemoteMacColumn[] = {dev::bWdsRemoteMacAddress, {}};

const QxSNMPVarDef kMultiSsidEncryptionColumn[] = {
    withOptions(dev::adMSSIDEncryption, &DisableEnableOptions), {},
};

const QxSNMPVarDef kMultiSsidAuthColumn[] = {withOptions(dev::adMSSIDAuth, &AuthenticationOptions), {}};

const QxSNMPVarDef kConstraintTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.5.0", "bSecRADIUSPort", SYN_INTEGER, ACC_INVALID},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.14.2", "bSecGroupKeyUpdateInterval", SYN_INTEGER, ACC_INVALID},
    {},
};

const QxSNMPVarDef kSurveyTriggerColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.1.1.1", "bRefresh", SYN_INTEGER, ACC_READWRITE, &kSurveyTriggerOptions},
    {},
};

// The index entry is at position 0, SurveyIndexColumn, and is not accessible. The BSSID and WDS
// support columns must stay at positions 4 and 8 to match SurveyColumn.
const QxSNMPVarDef kSurveyColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.1", " Index", SYN_INTEGER, ACC_NOTACCESS},
    dev::surveyType, dev::surveyChannel, dev::surveySignal, dev::surveyBSSID, dev::surveySecurity,
    dev::surveySSID, withOptions(dev::surveyBand, &kSurveyBandOptions), dev::bSiteSupportWDS, {},
};

const QxSNMPVarDef kRtsColumn[] = {dev::adRTSLength, {}};

QString rtsThresholdAfterModeChange(bool wds)
{
  return wds ? QStringLiteral("1") : QStringLiteral("256");
}

namespace {
// For each band in the order of Bands, appends "<band instance>.<i>" for i from first to first +
// perBand - 1. For example, secondaryInstances gives suffixes 2 to 8 for each band: 14 strings,
// with one band's run before the other's.
QStringList pairs(int perBand, int first)
{
  QStringList instances;
  for (const Band band : Bands)
    for (int i = first; i < first + perBand; ++i)
      instances << QStringLiteral("%1.%2").arg(instanceOf(band)).arg(i);
  return instances;
}
}  // namespace

QString messageBandName(Band band)
{
  return QStringLiteral("IEEE802.") + bandShortName(band);
}

QString shortMessageBandName(Band band)
{
  return QStringLiteral("802.") + bandShortName(band);
}

QStringList keyInstances()
{
  return pairs(kKeySlots, 1);
}

QStringList remoteMacInstances()
{
  return pairs(kRemoteMacs, 1);
}

QStringList secondaryInstances()
{
  return pairs(kSecondarySsids, 2);
}

}  // namespace qap::wireless
