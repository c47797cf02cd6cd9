#include "wirelessbehaviour.h"

namespace sim {

namespace {
// bopMode: 1 access point, 2 WDS with AP, 3 WDS.
constexpr qint64 accessPointMode = 1;
// The row instance of a per-band object (1 band a, 2 band g) is its last sub-identifier.
const Oid opModeColumn{1, 3, 6, 1, 4, 1, 171, 11, 37, 4, 2, 1, 1, 1, 7};
const Oid multiSsidState{1, 3, 6, 1, 4, 1, 171, 11, 37, 4, 3, 4, 2, 1, 1};

bool onlyAsterisks(const QByteArray &bytes)
{
    return !bytes.isEmpty() && bytes.count('*') == bytes.size();
}
}  // namespace

bool WirelessBehaviour::isMaskedKey(const ObjectDef &def) const
{
    return m_scenario.maskedKeys
        && (def.name == QLatin1String("bWepKeyValue") || def.name == QLatin1String("adMSSIDKey"));
}

Value WirelessBehaviour::shown(const ObjectDef &def, const Value &value) const
{
    if (!isMaskedKey(def))
        return value;
    Value masked = value;
    masked.bytes.fill('*');
    return masked;
}

bool WirelessBehaviour::keepsStoredKey(const ObjectDef &def, const Value &value) const
{
    return isMaskedKey(def) && value.syntax == def.syntax && onlyAsterisks(value.bytes);
}

void WirelessBehaviour::committed(const ObjectDef &def)
{
    // A WDS bridge serves its partners on the band's one SSID: the band's Multi-SSID goes off.
    if (def.oid.size() != opModeColumn.size() + 1 || !startsWith(def.oid, opModeColumn)
        || def.current.number == accessPointMode)
        return;
    Oid state = multiSsidState;
    state.push_back(def.oid.back());
    if (ObjectDef *target = m_store.storage(state))
        target->current.number = 0;
}

}  // namespace sim
