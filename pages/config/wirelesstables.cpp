#include "wirelesstables.h"

#include "commonoptions.h"

namespace qap::wireless {

namespace {
const QxOptionList kSurveyTriggerOptions{{1, "Refresh"}, {2, "Nothing"}};
const QxOptionList kSurveyBandOptions{{0, "a"}, {2, "b"}, {3, "g"}};
}  // namespace

const QxSNMPVarDef kBandColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.1", "bSSID", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.2", "bSSIDBroadcast", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.3", "bChannel", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.4", "bChannelList", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.5", "bRadioFrequency", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.6", "bwdsChannelList", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.7", "bopMode", SYN_INTEGER, ACC_READWRITE, &ApModeOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.8", "bSecAuthentication", SYN_INTEGER, ACC_READWRITE, &AuthenticationOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.9", "bSecEncryption", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.10", "bSecValidKey", SYN_INTEGER, ACC_READWRITE, &KeySlotOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.11", "bSecKeyType", SYN_INTEGER, ACC_READWRITE, &KeyTypeOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.12", "bSecPassPhrase", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.13", "bSecCipherType", SYN_INTEGER, ACC_READWRITE, &CipherOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.14", "bSecGroupKeyUpdateInterval", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.15", "bSecDot1xWepKeyType", SYN_INTEGER, ACC_READWRITE, &Dot1xKeyTypeOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.16", "bAutoChannelScan", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {},
};

const QxSNMPVarDef kWepKeyColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.3.1.2", "bWepKeyValue", SYN_DISPLAYSTR, ACC_READWRITE},
    {},
};

const QxSNMPVarDef kRemoteMacColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.2.1.2", "bWdsRemoteMacAddress", SYN_MACADDRESS, ACC_READWRITE},
    {},
};

const QxSNMPVarDef kMultiSsidEncryptionColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.5", "adMSSIDEncryption", SYN_INTEGER, ACC_READWRITE, &DisableEnableOptions},
    {},
};

const QxSNMPVarDef kMultiSsidAuthColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.4.3.1.4", "adMSSIDAuth", SYN_INTEGER, ACC_READWRITE, &AuthenticationOptions},
    {},
};

const QxSNMPVarDef kConstraintTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.5.0", "bSecRADIUSPort", SYN_INTEGER, ACC_INVALID},
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.14.2", "bSecGroupKeyUpdateInterval", SYN_INTEGER, ACC_INVALID},
    {},
};

const QxSNMPVarDef kSurveyTriggerColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.1.1.1", "bRefresh", SYN_INTEGER, ACC_READWRITE, &kSurveyTriggerOptions},
    {},
};

const QxSNMPVarDef kSurveyColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.1", " Index", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.2", " Type", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.3", " Channel", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.4", " Signal (%)", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.5", " BSSID", SYN_MACADDRESS, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.6", " Security", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.7", " SSID", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.8", " Band", SYN_INTEGER, ACC_READONLY, &kSurveyBandOptions},
    {"1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.9", "bSiteSupportWDS", SYN_INTEGER, ACC_READONLY},
    {},
};

const QxSNMPVarDef kRtsColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.9", "adRTSLength", SYN_INTEGER, ACC_READWRITE},
    {},
};

QString rtsThresholdAfterModeChange(bool wds)
{
  return wds ? QStringLiteral("1") : QStringLiteral("256");
}

namespace {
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
