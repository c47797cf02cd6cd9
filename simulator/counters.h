// The device's frame counters: Counter32 values that grow while the device runs, start again at
// each restart and wrap at 2^32.
#pragma once

#include "objectstore.h"

#include <QJsonObject>
#include <QString>

namespace sim {

// The value of a counter object computed as "counter:START:PERSECOND[:PERREAD]" ($counter in
// objects.tsv): START at boot, PERSECOND more every second since, and PERREAD more at every read
// (so that a test knows how far a counter moves between two reads).
quint32 counterValue(const QString &computed, qint64 msSinceBoot, quint64 readsSinceBoot);

// The scenario's "counters": {"6.2.1.1.7.1": {"start": 4294967000, "perSecond": 1500, "perRead": 0}}
// turns each object into such a counter. Returns an error text, empty on success.
QString applyCounters(const QJsonObject &counters, ObjectStore &store);

}  // namespace sim
