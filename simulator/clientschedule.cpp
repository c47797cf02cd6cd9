#include "clientschedule.h"

#include "scenario.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sim {

namespace {

const QString clientGroup = QStringLiteral("clients");

void insertCell(ObjectStore &store, quint32 column, quint32 row, const QString &name, Syntax syntax, const QString &text)
{
    ObjectDef def;
    def.oid = *scenarioOid(QStringLiteral("6.4.2.1.%1.%2").arg(column).arg(row));
    def.name = name;
    def.syntax = syntax;
    def.access = Access::ReadOnly;
    def.kind = Kind::Rows;
    def.group = clientGroup;
    // If the text does not parse for the syntax, the cell is still inserted, with a zero value of
    // that syntax and no bytes.
    def.initial = Value::fromText(syntax, text).value_or(Value{syntax, 0, {}});
    // The current value starts equal to the initial one, so the row reads its scenario value.
    def.current = def.initial;
    store.insert(def);
}

std::optional<ClientSchedule::Client> clientOf(const QJsonObject &spec, QString *error)
{
    ClientSchedule::Client client;
    client.mac = spec.value(QStringLiteral("mac")).toString();
    // A MAC counts only if it parses as a MacAddress value. The message goes out through error,
    // and load returns it.
    if (!Value::fromText(Syntax::MacAddress, client.mac)) {
        *error = QStringLiteral("clientCollections: bad MAC %1").arg(client.mac);
        return std::nullopt;
    }
    // Each number keeps the Client default (band 0, auth 1, rssi 50, psm 0) when its key is absent
    // or not an integer.
    client.band = spec.value(QStringLiteral("band")).toInteger(client.band);
    client.auth = spec.value(QStringLiteral("auth")).toInteger(client.auth);
    client.rssi = spec.value(QStringLiteral("rssi")).toInteger(client.rssi);
    client.psm = spec.value(QStringLiteral("psm")).toInteger(client.psm);
    client.ssid = spec.value(QStringLiteral("ssid")).toString();
    return client;
}

}  // namespace

QString ClientSchedule::load(const QJsonValue &collections)
{
    // An absent key is not an error; the schedule just stays empty.
    if (collections.isUndefined())
        return {};
    if (!collections.isArray())
        return QStringLiteral("clientCollections: a list of tables expected");
    for (const QJsonValue &tableValue : collections.toArray()) {
        Table table;
        // A table value that is not an array yields an empty table, because toArray then gives an
        // empty array.
        for (const QJsonValue &row : tableValue.toArray()) {
            // A null keeps its place as an empty slot, so the rows after it keep their row
            // numbers.
            if (row.isNull()) {
                table << std::nullopt;
                continue;
            }
            QString error;
            const auto client = clientOf(row.toObject(), &error);
            // The first bad client ends the load with its message.
            if (!client)
                return error;
            table << client;
        }
        m_tables << table;
    }
    return {};
}

void ClientSchedule::collect(ObjectStore &store)
{
    if (m_tables.isEmpty())
        return;
    // m_next can equal the table count after the last table has been used. The clamp then repeats
    // the last table: with two tables, the calls use 0, 1, 1, 1 and so on.
    const Table &table = m_tables.at(qMin(m_next, int(m_tables.size()) - 1));
    // The cursor stops at the table count, so it never grows without bound.
    m_next = qMin(m_next + 1, int(m_tables.size()));
    // The whole subtree is cleared first, so the extra rows of a longer previous table do not
    // linger.
    store.removeUnder(*scenarioOid(QStringLiteral("6.4.2.1")));
    const Client empty{QStringLiteral("000000000000"), 0, 0, 0, 0, {}};
    for (int i = 0; i < table.size(); ++i) {
        const Client &client = table.at(i).value_or(empty);
        // Row numbers start at 1.
        const quint32 row = quint32(i + 1);
        insertCell(store, 2, row, QStringLiteral("stClientMAC"), Syntax::MacAddress, client.mac);
        insertCell(store, 3, row, QStringLiteral("stClientBand"), Syntax::Integer, QString::number(client.band));
        insertCell(store, 4, row, QStringLiteral("stClientAuth"), Syntax::Integer, QString::number(client.auth));
        insertCell(store, 5, row, QStringLiteral("stClientRSSI"), Syntax::Integer, QString::number(client.rssi));
        insertCell(store, 6, row, QStringLiteral("stClientPSM"), Syntax::Integer, QString::number(client.psm));
        insertCell(store, 7, row, QStringLiteral("stSSIDIndex"), Syntax::DisplayString, client.ssid);
    }
}

}  // namespace sim
