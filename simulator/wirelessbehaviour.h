// The radios' rules behind the wireless objects: a band in a WDS mode carries no Multi-SSID, and
// WEP keys that the device shows masked.
#pragma once

#include "objectstore.h"
#include "scenario.h"

namespace sim {

class WirelessBehaviour {
public:
    WirelessBehaviour(ObjectStore &store, const Scenario &scenario) : m_store(store), m_scenario(scenario) {}

    // What a read shows: with masked keys, a WEP key as one asterisk per stored digit.
    Value shown(const ObjectDef &def, const Value &value) const;
    // A write of a masked key's asterisks stands for the stored key, which stays as it is.
    bool keepsStoredKey(const ObjectDef &def, const Value &value) const;
    // The device's own consequences of a committed write.
    void committed(const ObjectDef &def);

private:
    bool isMaskedKey(const ObjectDef &def) const;

    ObjectStore &m_store;
    const Scenario &m_scenario;
};

}  // namespace sim
