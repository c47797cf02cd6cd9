#pragma once
// The variable tables of the wireless page: the per-band settings (both
// bands in one list), WEP keys, WDS partners, the secondary SSIDs' security,
// the site survey and the RTS threshold. The RADIUS server and the
// Multi-SSID tables are those of the Multi-SSID page (multissidtables.h).

#include "band.h"
#include "snmpvar.h"

#include <QStringList>

namespace qap::wireless {

// The columns of the band table, in list order; band g's follow band a's.
enum BandColumn {
  SsidColumn,
  BroadcastColumn,
  ChannelColumn,
  ChannelListColumn,
  FrequencyColumn,
  WdsChannelListColumn,
  ModeColumn,
  AuthenticationColumn,
  EncryptionColumn,
  ValidKeyColumn,
  KeyTypeColumn,
  PassPhraseColumn,
  CipherColumn,
  GroupKeyIntervalColumn,
  Dot1xKeyTypeColumn,
  AutoScanColumn,
  BandColumnCount,
};
// The variable of a band's column in a list of both bands' columns (band a's first).
inline int bandVar(Band band, int column, int columnCount = BandColumnCount)
{
  return (instanceOf(band) - 1) * columnCount + column;
}
// Written for every method: SSID, broadcast, channel, mode, authentication,
// encryption and auto channel scan.
inline constexpr BandColumn kGeneralColumns[] = {SsidColumn,           BroadcastColumn,   ChannelColumn, ModeColumn,
                                                 AuthenticationColumn, EncryptionColumn, AutoScanColumn};

inline constexpr int kKeySlots = 4;
inline constexpr int kRemoteMacs = 8;
inline constexpr int kSecondarySsids = 7;  // MSSID indexes 2 to 8 of each band
// Variable indexes in the two-band lists (band a first).
inline int keyVar(Band band, int slot) { return (instanceOf(band) - 1) * kKeySlots + slot; }
inline int remoteMacVar(Band band, int slot) { return (instanceOf(band) - 1) * kRemoteMacs + slot; }
// Secondary SSID with MSSID index 2 to 8.
inline int secondaryVar(Band band, int mssidIndex) { return (instanceOf(band) - 1) * kSecondarySsids + mssidIndex - 2; }

// The device's empty WDS partner slot; the page shows it as an empty field.
inline const QString kNoPartner = QStringLiteral("000000000000");
inline const QString kEnable = QStringLiteral("Enable");
inline const QString kSettingError = QStringLiteral("Setting error!");
// The band in the page's messages: "IEEE802.11a", and the short "802.11a".
QString messageBandName(Band band);
QString shortMessageBandName(Band band);

// The 16 band columns (OIDs without the band instance); the device computes
// the channel lists and the frequency, which are read only.
extern const QxSNMPVarDef kBandColumns[];
// bWepKeyValue (instances keyInstances()).
extern const QxSNMPVarDef kWepKeyColumn[];
QStringList keyInstances();
// bWdsRemoteMacAddress (instances remoteMacInstances()).
extern const QxSNMPVarDef kRemoteMacColumn[];
QStringList remoteMacInstances();
// adMSSIDEncryption and adMSSIDAuth of the secondary SSIDs (instances secondaryInstances()).
extern const QxSNMPVarDef kMultiSsidEncryptionColumn[];
extern const QxSNMPVarDef kMultiSsidAuthColumn[];
QStringList secondaryInstances();
// The RADIUS port and band g's group key interval: the formats of the
// mirror edits, never read or written.
extern const QxSNMPVarDef kConstraintTable[];
// bRefresha, bRefreshg: the site survey's trigger (OID without the band instance).
extern const QxSNMPVarDef kSurveyTriggerColumn[];
// The survey result columns (OIDs without the band instance); the leading
// blanks of the names are the list's column captions.
extern const QxSNMPVarDef kSurveyColumns[];
enum SurveyColumn { SurveyIndexColumn, SurveyBssidColumn = 4, SurveySupportsWdsColumn = 8 };
// adRTSLength of the performance table (OID without the band instance).
extern const QxSNMPVarDef kRtsColumn[];
// The RTS threshold a band takes when its mode changes between access point
// and WDS: a WDS link sends every frame with RTS/CTS, an access point from
// 256 bytes on.
QString rtsThresholdAfterModeChange(bool wds);

}  // namespace qap::wireless
