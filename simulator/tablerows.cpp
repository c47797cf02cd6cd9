/*
 * Applies a scenario's row changes to tables in the object store and steers GET-NEXT through
 * tables whose rows are reordered. load parses both scenario maps before it deletes anything, and
 * it keeps the serving order in m_order. next finds the reordered table the walk is in or is about
 * to enter, lists that table's visible columns with columnsOf and takes each column's serving
 * order from columnRows. After the last column it hands over to the first visible object past the
 * table.
 */
#include "tablerows.h"

#include "scenario.h"

#include <QJsonArray>

#include <algorithm>
#include <set>

namespace sim {

namespace {

// joined({1,2}, {3}, {4,5}) gives {1,2,3,4,5}, which is row {4,5} in column 3 of table {1,2}.
Oid joined(const Oid &prefix, std::initializer_list<quint32> middle, const Oid &tail = {})
{
    Oid oid = prefix;
    oid.insert(oid.end(), middle);
    oid.insert(oid.end(), tail.begin(), tail.end());
    return oid;
}

// {"entry": ["instance", ...]} as parsed OIDs, or an error text.
QString parseRows(const QJsonObject &map, const QString &key, std::map<Oid, std::vector<Oid>> &rows)
{
    // Returns at the first bad entry or row, including a row that is not a string. Keys that parse
    // to the same OID share one vector.
    for (auto it = map.begin(); it != map.end(); ++it) {
        const auto entry = scenarioOid(it.key());
        if (!entry || !it.value().isArray())
            return QStringLiteral("%1: bad entry %2").arg(key, it.key());
        std::vector<Oid> &instances = rows[*entry];
        for (const QJsonValue &item : it.value().toArray()) {
            const auto instance = parseOid(item.toString());
            if (!instance)
                return QStringLiteral("%1: bad row %2 of %3").arg(key, item.toString(), it.key());
            instances.push_back(*instance);
        }
    }
    return {};
}

// The column numbers of a table, in order.
std::vector<quint32> columnsOf(const ObjectStore &store, const Oid &entry, const TableRows::Visible &visible)
{
    // The set sorts the column numbers and removes duplicates: objects E.2.1, E.2.3 and E.5.1
    // under entry E give {2, 5}.
    std::set<quint32> columns;
    const auto &objects = store.objects();
    for (auto it = objects.lower_bound(entry); it != objects.end() && startsWith(it->first, entry); ++it)
        if (it->first.size() > entry.size() && visible(it->second))
            columns.insert(it->first[entry.size()]);
    return {columns.begin(), columns.end()};
}

}  // namespace

QString TableRows::load(const QJsonObject &scenario, ObjectStore &store)
{
    std::map<Oid, std::vector<Oid>> removed;
    // A bad entry in either map returns before any removal, so the store stays as it was.
    if (QString error = parseRows(scenario.value(QStringLiteral("removeRows")).toObject(), QStringLiteral("removeRows"), removed);
        !error.isEmpty())
        return error;
    if (QString error = parseRows(scenario.value(QStringLiteral("rowOrder")).toObject(), QStringLiteral("rowOrder"), m_order);
        !error.isEmpty())
        return error;
    for (const auto &[entry, instances] : removed) {
        // Removal ignores visibility, so hidden columns lose the row too.
        for (const quint32 column : columnsOf(store, entry, [](const ObjectDef &) { return true; }))
            for (const Oid &instance : instances)
                store.removeUnder(joined(entry, {column}, instance));
    }
    return {};
}

std::vector<Oid> TableRows::columnRows(const ObjectStore &store, const Oid &column, const std::vector<Oid> &order,
                                       const Visible &visible) const
{
    std::vector<Oid> present;
    const auto &objects = store.objects();
    for (auto it = objects.upper_bound(column); it != objects.end() && startsWith(it->first, column); ++it)
        if (visible(it->second))
            present.emplace_back(it->first.begin() + qsizetype(column.size()), it->first.end());
    std::vector<Oid> rows;
    // Named rows that the column has come first, each once, in scenario order, and the rest follow
    // in store order. With present {1},{2},{3} and order {3},{9},{1},{3}, the result is
    // {3},{1},{2}.
    for (const Oid &instance : order)
        if (std::find(present.begin(), present.end(), instance) != present.end()
            && std::find(rows.begin(), rows.end(), instance) == rows.end())
            rows.push_back(instance);
    for (const Oid &instance : present)
        if (std::find(rows.begin(), rows.end(), instance) == rows.end())
            rows.push_back(instance);
    return rows;
}

std::optional<TableRows::Next> TableRows::next(const ObjectStore &store, const Oid &oid, const Visible &visible) const
{
    const auto &objects = store.objects();
    for (const auto &[entry, order] : m_order) {
        const std::vector<quint32> columns = columnsOf(store, entry, visible);
        if (columns.empty())
            continue;
        const bool inside = oid.size() > entry.size() && startsWith(oid, entry);
        if (!inside) {
            // the walk enters the table where the store's order would take it into the table
            auto it = objects.upper_bound(oid);
            while (it != objects.end() && !visible(it->second))
                ++it;
            if (it == objects.end() || !startsWith(it->first, entry))
                continue;
        }
        // Entering a table counts as standing before column 0, so the first column that has rows
        // serves its first row.
        const quint32 column = inside ? oid[entry.size()] : 0;
        const Oid rest = inside ? Oid(oid.begin() + qsizetype(entry.size()) + 1, oid.end()) : Oid{};
        for (const quint32 candidate : columns) {
            if (candidate < column)
                continue;
            const std::vector<Oid> rows = columnRows(store, joined(entry, {candidate}), order, visible);
            if (rows.empty())
                continue;
            // A later column, or an OID that names just the column, starts at that column's first
            // served row.
            if (candidate > column || rest.empty())
                return Next{joined(entry, {candidate}, rows.front())};
            auto position = std::find(rows.begin(), rows.end(), rest);
            if (position == rows.end()) {
                // an instance the column does not have: the first row after it in OID order
                position = std::find_if(rows.begin(), rows.end(), [&](const Oid &row) { return row > rest; });
                if (position != rows.end())
                    return Next{joined(entry, {candidate}, *position)};
                continue;
            }
            // Example: column 2 serves {3} then {1}. GET-NEXT of E.2.3 returns E.2.1, while
            // GET-NEXT of E.2.1 runs past the end and moves on to the next column's first row.
            if (++position != rows.end())
                return Next{joined(entry, {candidate}, *position)};
        }
        // past the table's last row: the first object after the table
        auto after = objects.lower_bound(entry);
        while (after != objects.end() && (startsWith(after->first, entry) || !visible(after->second)))
            ++after;
        // An empty oid here means the walk has reached the end of the store. Returning nothing
        // instead, as below, leaves the step to the store's order.
        return Next{after == objects.end() ? std::nullopt : std::optional<Oid>(after->first)};
    }
    return std::nullopt;
}

}  // namespace sim
