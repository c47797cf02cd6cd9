#pragma once
// The device objects of the Multi-SSID page: the Multi-SSID table with its
// per-band state and VLAN state, and the band settings it depends on (AP
// mode, group key interval, 802.1x WEP key type, the RADIUS server). Per-band
// objects are declared as columns; the bindings add the bands' instances.

#include "multissidrows.h"
#include "request2edits.h"
#include "snmpvar.h"

#include <optional>

// The Multi-SSID table (item type MVT_UMV, key count 2): records in the
// order of qap::multissid::Column.
extern const QxSNMPVarDef MultiSsidTable[];
inline constexpr int kMultiSsidKeyCount = 2;
// adMSSIDState, per band.
extern const QxSNMPVarDef MultiSsidStateColumn[];
// adVlanState.
extern const QxSNMPVarDef VlanStateTable[];
// bopMode, bSecGroupKeyUpdateInterval, bSecDot1xWepKeyType: per band.
extern const QxSNMPVarDef ApModeColumn[];
extern const QxSNMPVarDef GroupKeyColumn[];
extern const QxSNMPVarDef WepKeyTypeColumn[];
// bSecRADIUSServer, bSecRADIUSPort, bSecRADIUSSecret (item type SVT_SV).
extern const QxSNMPVarDef RadiusTable[];
enum RadiusRecord { RadiusServerVar = 0, RadiusPortVar = 1, RadiusSecretVar = 2 };

// The binding of the Multi-SSID table. The rows of a walk are collected as
// they arrive and handed to the page once the walk has ended well, so that
// the page's rows are never those of a walk half done or broken off.
class MultiSsidTableBinding : public QxSNMPRequest2Edits {
public:
  using QxSNMPRequest2Edits::QxSNMPRequest2Edits;

  // The rows of the last walk that ended well, once: none when no walk has
  // ended well since the last time they were taken.
  std::optional<qap::multissid::RowStore> takeRows();
  // Shows a row read in the bound controls; a write then addresses its instance.
  void showRow(const qap::multissid::Row& row);

protected:
  void BeforeRead() override;
  void AcceptResult() override;
  void AfterRead() override;

private:
  qap::multissid::RowStore walking_;
  std::optional<qap::multissid::RowStore> read_;
};
