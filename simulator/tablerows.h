// Scenario changes to the rows of a table: rows the device does not have, and the order in which a
// walk meets the rows it has. A table is named by its entry OID, the prefix before the column
// number; a row by its instance, the part after the column number.
#pragma once

#include "objectstore.h"

#include <QJsonObject>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sim {

class TableRows {
public:
    // The store's objects a walk may meet.
    using Visible = std::function<bool(const ObjectDef &)>;

    // Reads "removeRows" ({"entry": ["instance", ...]}) and "rowOrder" (the same form) from a
    // scenario and removes the named rows from the store. Returns an error text, empty on success.
    QString load(const QJsonObject &scenario, ObjectStore &store);

    // Where a GET-NEXT of oid goes when it starts in, or enters, a reordered table: each column
    // serves the named rows in the order given, then the others in OID order, then the next
    // column. Nothing (the store's order holds) outside reordered tables.
    struct Next {
        std::optional<Oid> oid;   // empty: nothing follows
    };
    std::optional<Next> next(const ObjectStore &store, const Oid &oid, const Visible &visible) const;

private:
    // The rows of one column in the order a walk serves them.
    std::vector<Oid> columnRows(const ObjectStore &store, const Oid &column, const std::vector<Oid> &order,
                                const Visible &visible) const;

    std::map<Oid, std::vector<Oid>> m_order;   // entry OID -> row instances in serving order
};

}  // namespace sim
