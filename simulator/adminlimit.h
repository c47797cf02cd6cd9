// The administrator limit: with limitAdminIPStatus on in the configuration the device runs, it
// answers SNMP only from the listed management addresses (adminIP). Like the device, the simulator
// takes the limit from the configuration it starts with (its state file, a Save and Activate or a
// restart), not from a write: until then the written values wait in the running configuration.
#pragma once

#include "objectstore.h"

#include <QSet>
#include <QString>

namespace sim {

class AdminLimit {
public:
    // Takes the limit and its addresses from the store's current values.
    void activate(const ObjectStore &store);
    // Whether a request from this IPv4 address is answered.
    bool admits(const QString &peer) const;

private:
    bool m_on = false;
    QSet<quint32> m_allowed;
};

}  // namespace sim
