// Clients that join and leave: the scenario's "clientCollections" lists the client table of each
// collection in turn, so that two reads of the module see different rows.
#pragma once

#include "objectstore.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace sim {

class ClientSchedule {
public:
    struct Client {
        QString mac;
        qint64 band = 0;   // 0 a, 1 b, 2 g
        qint64 auth = 1;
        qint64 rssi = 50;
        qint64 psm = 0;
        QString ssid;
    };
    // One collection: its table rows in order; an empty optional is an empty slot (a row whose MAC
    // reads 000000000000).
    using Table = QList<std::optional<Client>>;

    // "clientCollections": [[{"mac": "00904B000001", "band": 0, "auth": 5, "rssi": 60, "psm": 0,
    // "ssid": "QAP-5100a"}, null, ...], [...]]. Returns an error text, empty on success.
    QString load(const QJsonValue &collections);
    bool isEmpty() const { return m_tables.isEmpty(); }

    // A collection (stGetClient = 1, for one band or both in one request) replaces the client table
    // with the next table of the list; once the list is used up the last one stays.
    void collect(ObjectStore &store);

private:
    QList<Table> m_tables;
    int m_next = 0;
};

}  // namespace sim
