/*
 * Keeps received requests in arrival order and writes each finished one as a compact JSON line,
 * holding any entry back until all earlier ones are complete.
 */
#include "journal.h"

#include <QJsonDocument>

namespace sim {

bool Journal::open(const QString &path, QString *error)
{
    if (path.isEmpty())
        return true;
    m_file.setFileName(path);
    // Truncate starts each run with an empty journal.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = m_file.errorString();
        return false;
    }
    return true;
}

quint64 Journal::arrive(const QJsonObject &request)
{
    // Ids start at 1 and only grow, so an id stays unique after its entry has been written and
    // dropped.
    const quint64 id = m_nextId++;
    m_entries.push_back({id, request, false});
    return id;
}

void Journal::complete(quint64 id, const QJsonObject &outcome)
{
    for (Entry &entry : m_entries) {
        if (entry.id != id)
            continue;
        for (auto it = outcome.begin(); it != outcome.end(); ++it)
            entry.fields.insert(it.key(), it.value());
        entry.complete = true;
        break;
    }
    writeCompleted();
}

bool Journal::isPending(quint64 id) const
{
    for (const Entry &entry : m_entries)
        if (entry.id == id)
            return !entry.complete;
    // Written and unknown ids alike count as not pending.
    return false;
}

QList<quint64> Journal::pending() const
{
    QList<quint64> ids;
    for (const Entry &entry : m_entries)
        if (!entry.complete)
            ids << entry.id;
    return ids;
}

void Journal::writeCompleted()
{
    // Only the complete prefix leaves: with entries 1, 2 and 3 pending, completing 2 writes
    // nothing, and completing 1 afterwards writes 1 and 2.
    while (!m_entries.empty() && m_entries.front().complete) {
        if (m_file.isOpen()) {
            // one write per line on an unbuffered file: a reader never sees half a line
            m_file.write(QJsonDocument(m_entries.front().fields).toJson(QJsonDocument::Compact) + '\n');
        }
        m_entries.pop_front();
    }
}

}  // namespace sim
