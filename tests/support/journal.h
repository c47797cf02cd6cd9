// Reading the simulator's journal in tests: which requests asked for what and
// what the writes carried.
#pragma once

#include "simulatorfixture.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qaptest {

// The device's enterprise subtree; journal texts name OIDs relative to it.
inline const QString kDevicePrefix = QStringLiteral("1.3.6.1.4.1.171.11.37.4.");

// The full OID of an OID written relative to the device's subtree ("2.2.1.0").
QString deviceOid(const QString& relative);
// The OID relative to the device's subtree, or the OID itself outside it.
QString relativeOid(const QString& oid);

QList<JournalEntry> setsOf(const QList<JournalEntry>& entries);
// The GETs that ask for `oid` (full OID).
QList<JournalEntry> getsOf(const QList<JournalEntry>& entries, const QString& oid);
// The requests among the entries, each once: a request sent again after a
// time-out carries the same request id.
QList<JournalEntry> distinctRequests(const QList<JournalEntry>& entries);
// The request's OIDs in order.
QStringList oidsOf(const JournalEntry& entry);
// "relative-oid=value" of every varbind of every SET, one text per SET with
// its varbinds separated by blanks: {"2.2.5.0=0.0.0.0", "2.2.1.0=1 2.2.2.0=10.0.0.2"}.
QStringList describeSets(const QList<JournalEntry>& entries);
// As describeSets, with every octet string (texts, MAC addresses, keys) as
// its hexadecimal digits, so that the bytes written show exactly.
QStringList describeSetsInHex(const QList<JournalEntry>& entries);
// What a write changed on the device: for every object SET in `written`
// (its last SET counts, so a value passed through on the way is fine), the
// value the device held before, as the answers in `read` show it (the last
// answer naming the object), when it differs from what was written:
// "oid: held HELD, written WRITTEN" with octet strings as hexadecimal
// digits, so every byte counts. An object that no answer named is listed as
// "oid: never read, written WRITTEN". Empty: the writes put back exactly what
// the device held.
QStringList changedByWrites(const QList<JournalEntry>& read, const QList<JournalEntry>& written);

// The PDU kinds in order: {"GET", "GETNEXT", "SET"}.
QStringList pdusOf(const QList<JournalEntry>& entries);

}  // namespace qaptest
