/*
 * Reads the administrator limit from the object store in activate and then filters peers by IPv4
 * address in admits. Until activate has run, m_on is false and every peer is admitted.
 */
#include "adminlimit.h"

#include "scenario.h"

#include <QHostAddress>
#include <QtEndian>

namespace sim {

namespace {

// Null when the relative text gives no OID or the store holds nothing at it.
const ObjectDef *objectAt(const ObjectStore &store, const QString &relative)
{
    const auto oid = scenarioOid(relative);
    return oid ? store.storage(*oid) : nullptr;
}

}  // namespace

void AdminLimit::activate(const ObjectStore &store)
{
    const ObjectDef *status = objectAt(store, QStringLiteral("4.1.1.0"));
    m_on = status && status->current.number == 1;
    m_allowed.clear();
    for (const QString &entry : {QStringLiteral("4.1.2.1.2.1"), QStringLiteral("4.1.2.1.2.2")}) {
        const ObjectDef *address = objectAt(store, entry);
        // 0.0.0.0 marks an entry that is not in use
        if (address && address->current.bytes.size() == 4) {
            const quint32 value = qFromBigEndian<quint32>(address->current.bytes.constData());
            if (value != 0)
                m_allowed.insert(value);
        }
    }
}

bool AdminLimit::admits(const QString &peer) const
{
    if (!m_on)
        return true;
    bool ok = false;
    // An IPv6 or unparsable peer fails the conversion and is refused while the limit is on.
    const quint32 address = QHostAddress(peer).toIPv4Address(&ok);
    return ok && m_allowed.contains(address);
}

}  // namespace sim
