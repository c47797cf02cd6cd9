/*
 * Computes Counter32 values from a "counter:START:PERSECOND:PERREAD" spec, and installs such specs
 * from the scenario. applyCounters checks each entry and writes its spec into the object's
 * computed field. Device later calls counterValue at read time, with the milliseconds since boot
 * and the count of earlier reads.
 */
#include "counters.h"

#include "scenario.h"

namespace sim {

namespace {
constexpr quint64 counterModulus = quint64(1) << 32;

quint64 argumentAt(const QString &computed, int index)
{
    // A missing or non-numeric field reads as 0, so a spec with only three fields has no per-read
    // growth.
    return computed.section(QLatin1Char(':'), index, index).toULongLong();
}
}  // namespace

quint32 counterValue(const QString &computed, qint64 msSinceBoot, quint64 readsSinceBoot)
{
    const quint64 start = argumentAt(computed, 1);
    const quint64 perSecond = argumentAt(computed, 2);
    const quint64 perRead = argumentAt(computed, 3);
    // Multiplying before dividing by 1000 keeps fractions of a second: 1500 per second over 2500
    // ms gives 3750. A negative elapsed time counts as zero.
    const quint64 grown = perSecond * quint64(qMax<qint64>(msSinceBoot, 0)) / 1000 + perRead * readsSinceBoot;
    // The value wraps at 2^32: a start of 4294967000 plus 1500 gives 1204.
    return quint32((start + grown) % counterModulus);
}

QString applyCounters(const QJsonObject &counters, ObjectStore &store)
{
    for (auto it = counters.begin(); it != counters.end(); ++it) {
        const auto oid = scenarioOid(it.key());
        ObjectDef *def = oid ? store.find(*oid) : nullptr;
        if (!def || def->syntax != Syntax::Counter)
            return QStringLiteral("counters: %1 is no counter").arg(it.key());
        const QJsonObject spec = it.value().toObject();
        // A missing start defaults to -1, so it fails the range check. Missing growth rates
        // default to 0.
        const double start = spec.value(QStringLiteral("start")).toDouble(-1);
        const double perSecond = spec.value(QStringLiteral("perSecond")).toDouble(0);
        const double perRead = spec.value(QStringLiteral("perRead")).toDouble(0);
        if (start < 0 || start >= double(counterModulus) || perSecond < 0 || perRead < 0)
            return QStringLiteral("counters: bad start or growth for %1").arg(it.key());
        // Clearing aliasOf makes Device::valueOf compute the counter from this object's own spec.
        def->aliasOf.reset();
        // Fractional values from the JSON are truncated to whole numbers.
        def->computed = QStringLiteral("counter:%1:%2:%3")
                            .arg(quint64(start))
                            .arg(quint64(perSecond))
                            .arg(quint64(perRead));
    }
    return {};
}

}  // namespace sim
