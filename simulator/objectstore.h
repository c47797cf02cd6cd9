// The device's objects: their definitions from the data file and their current values.
#pragma once

#include "value.h"

#include <QMap>
#include <QString>

#include <map>
#include <optional>

namespace sim {

enum class Access { ReadOnly, ReadWrite };
// config objects are saved and restored; volatile ones keep their value until a restart; actions are
// commands that read back their idle value; status objects are the device's own state; rows belong to
// a table that a collection trigger fills.
enum class Kind { Config, Volatile, Action, Status, Rows };

// The values a SET may carry. An empty rule accepts every value of the syntax.
struct Range {
    enum class Type { Any, Span, Choices, Length, HexLength, TextChoices, HostAddress, NetMask };
    Type type = Type::Any;
    qint64 low = 0;
    qint64 high = 0;
    QList<qint64> choices;
    QStringList texts;

    static std::optional<Range> parse(const QString &text);
};

struct ObjectDef {
    Oid oid;
    QString name;
    Syntax syntax = Syntax::Integer;
    Access access = Access::ReadOnly;
    Kind kind = Kind::Status;
    QString group;                // for Kind::Rows: the collection that fills the row
    Range range;
    std::optional<Oid> aliasOf;   // shares the value of another object
    QString computed;             // "$name:args" values computed by the device at each read
    Value initial;                // the factory value
    Value current;
};

class ObjectStore {
public:
    // Loads the tab-separated data file. $listenaddress and $listenmask in defaults take the given
    // values. Returns an error text, empty on success.
    QString load(const QString &path, const QString &listenAddress, const QString &listenMask);

    const std::map<Oid, ObjectDef> &objects() const { return m_objects; }
    std::map<Oid, ObjectDef> &objects() { return m_objects; }
    const ObjectDef *find(const Oid &oid) const;
    ObjectDef *find(const Oid &oid);
    // The object that holds the value of oid: itself or the target of its alias.
    ObjectDef *storage(const Oid &oid);
    const ObjectDef *storage(const Oid &oid) const;

    // Checks a value that a SET carries; returns an SNMP error status (0 when accepted).
    int check(const ObjectDef &def, const Value &value) const;

    // Configuration snapshots: the values of every config object, by OID text.
    QMap<QString, QString> configuration() const;
    QMap<QString, QString> factoryConfiguration() const;
    // Applies a snapshot; unknown OIDs and malformed values are skipped and counted.
    int applyConfiguration(const QMap<QString, QString> &values);
    void resetVolatile();
    void resetActions();

    // Adds or replaces an object (scenarios); removes every object under a prefix.
    void insert(ObjectDef def) { m_objects[def.oid] = std::move(def); }
    int removeUnder(const Oid &prefix);

private:
    std::map<Oid, ObjectDef> m_objects;
};

}  // namespace sim
