// The request journal: one JSON object per line for every request received, in arrival order, each
// written once its answer is known (or once it is clear that none will be sent).
#pragma once

#include <QFile>
#include <QJsonObject>

#include <deque>

namespace sim {

class Journal {
public:
    // Without a path the journal keeps nothing.
    bool open(const QString &path, QString *error);

    // Records a request as it arrives; returns its number for complete().
    quint64 arrive(const QJsonObject &request);
    // Adds the outcome fields and marks the entry complete; complete entries are written in order of
    // arrival, so an entry waits for every earlier one.
    void complete(quint64 id, const QJsonObject &outcome);
    bool isPending(quint64 id) const;
    QList<quint64> pending() const;

private:
    struct Entry {
        quint64 id;
        QJsonObject fields;
        bool complete = false;
    };
    void writeCompleted();

    QFile m_file;
    std::deque<Entry> m_entries;
    quint64 m_nextId = 1;
};

}  // namespace sim
