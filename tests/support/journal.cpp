/*
 * Filters and formats the simulator's journal entries: SETs only, GETs naming one OID, the first
 * entry per request id, and SET varbinds as relative "oid=value" texts. changedByWrites compares
 * what successful reads answered with the last value each SET carried, octet strings as
 * hexadecimal digits, so that bytes a plain value text would hide still count.
 */
#include "journal.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace qaptest {

QString deviceOid(const QString& relative)
{
    return kDevicePrefix + relative;
}

QString relativeOid(const QString& oid)
{
    return oid.startsWith(kDevicePrefix) ? oid.mid(kDevicePrefix.size()) : oid;
}

QList<JournalEntry> setsOf(const QList<JournalEntry>& entries)
{
    QList<JournalEntry> sets;
    for (const JournalEntry& e : entries)
        if (e.pdu == QLatin1String("SET"))
            sets << e;
    return sets;
}

QList<JournalEntry> getsOf(const QList<JournalEntry>& entries, const QString& oid)
{
    QList<JournalEntry> gets;
    for (const JournalEntry& e : entries)
        if (e.pdu == QLatin1String("GET")
            && std::any_of(e.varbinds.begin(), e.varbinds.end(), [&](const auto& vb) { return vb.oid == oid; }))
            gets << e;
    return gets;
}

QList<JournalEntry> distinctRequests(const QList<JournalEntry>& entries)
{
    QList<JournalEntry> requests;
    // Keeps the first entry of each request id in journal order; entries repeating that id are
    // dropped.
    QSet<qint64> seen;
    for (const JournalEntry& e : entries)
        if (!seen.contains(e.requestId)) {
            seen.insert(e.requestId);
            requests << e;
        }
    return requests;
}

QStringList oidsOf(const JournalEntry& entry)
{
    QStringList oids;
    for (const auto& vb : entry.varbinds)
        oids << vb.oid;
    return oids;
}

QStringList describeSets(const QList<JournalEntry>& entries)
{
    QStringList result;
    for (const JournalEntry& set : setsOf(entries)) {
        QStringList varbinds;
        for (const auto& vb : set.varbinds)
            varbinds << relativeOid(vb.oid) + QLatin1Char('=') + vb.value;
        result << varbinds.join(QLatin1Char(' '));
    }
    return result;
}

QStringList describeSetsInHex(const QList<JournalEntry>& entries)
{
    QStringList result;
    for (const JournalEntry& set : setsOf(entries)) {
        QStringList varbinds;
        for (const auto& vb : set.varbinds)
            varbinds << relativeOid(vb.oid) + QLatin1Char('=')
                            + (vb.type == QLatin1String("OCTET STRING") ? vb.hex : vb.value);
        result << varbinds.join(QLatin1Char(' '));
    }
    return result;
}

namespace {

QString bytesOf(const JournalVarbind& vb)
{
    return vb.type == QLatin1String("OCTET STRING") ? vb.hex : vb.value;
}

}  // namespace

QStringList changedByWrites(const QList<JournalEntry>& read, const QList<JournalEntry>& written)
{
    QMap<QString, QString> held;
    // Answers of every successful non-SET request; a later answer for an OID overwrites an earlier
    // one, so the last read counts. SET replies are skipped, so only reads say what the device
    // held.
    for (const JournalEntry& entry : read)
        if (entry.pdu != QLatin1String("SET") && entry.errorStatus == 0)
            for (const JournalVarbind& vb : entry.answer)
                held.insert(vb.oid, bytesOf(vb));
    QMap<QString, QString> last;
    QStringList order;
    for (const JournalEntry& set : setsOf(written)) {
        for (const JournalVarbind& vb : set.varbinds) {
            // order keeps each OID at its first SET while last keeps its latest value: SETs A=1,
            // B=2, A=3 give the order A, B with A at 3.
            if (!last.contains(vb.oid))
                order << vb.oid;
            last.insert(vb.oid, bytesOf(vb));
        }
    }
    QStringList changed;
    for (const QString& oid : order) {
        const QString name = relativeOid(oid);
        // An OID with no answer is always listed; one whose held value equals the last written
        // value is not.
        if (!held.contains(oid))
            changed << name + QStringLiteral(": never read, written ") + last.value(oid);
        else if (held.value(oid) != last.value(oid))
            changed << name + QStringLiteral(": held ") + held.value(oid) + QStringLiteral(", written ") + last.value(oid);
    }
    return changed;
}

QStringList pdusOf(const QList<JournalEntry>& entries)
{
    QStringList pdus;
    for (const JournalEntry& e : entries)
        pdus << e.pdu;
    return pdus;
}

}  // namespace qaptest
