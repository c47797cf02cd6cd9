/*
 * Holds the simulated objects loaded from a tab-separated table and applies their SET rules.
 * load() parses each line into an ObjectDef, resolving $listenaddress and $listenmask defaults,
 * aliases (@OID) and computed objects ($name), and rejects duplicates and aliases of unknown
 * objects. storage() follows an alias to the object holding the value, and check() tests a SET
 * value against that object's syntax and the alias's or target's range. The configuration calls
 * copy plain Config objects to and from OID-keyed text maps; the reset and remove calls rewrite or
 * erase objects in place.
 */
#include "objectstore.h"

#include <algorithm>

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace sim {

namespace {
// SNMP error statuses used by the checks.
constexpr int wrongType = 7;
constexpr int wrongLength = 8;
constexpr int wrongValue = 10;
constexpr int notWritable = 17;

// Parses "low..high", e.g. "-5..20"; three parts such as "1..2..3", a non-number, or low above
// high all fail.
bool parseSpan(const QString &text, qint64 &low, qint64 &high)
{
    const QStringList parts = text.split(QStringLiteral(".."));
    if (parts.size() != 2)
        return false;
    bool okLow = false;
    bool okHigh = false;
    low = parts[0].toLongLong(&okLow);
    high = parts[1].toLongLong(&okHigh);
    return okLow && okHigh && low <= high;
}

// Refuses all-zero and all-ones values and a first byte of 0 or of 224 and above.
bool isHostAddress(const QByteArray &bytes)
{
    const quint8 first = quint8(bytes[0]);
    const bool allZero = bytes == QByteArray(4, '\0');
    const bool allOnes = bytes == QByteArray(4, '\xff');
    return !allZero && !allOnes && first >= 1 && first <= 223;
}

bool isNetMask(const QByteArray &bytes)
{
    const quint32 mask = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
        | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
    const quint32 inverted = ~mask;
    // contiguous ones from the top: the inverted mask is all ones below some bit
    return mask != 0 && mask != 0xffffffffu && (inverted & (inverted + 1)) == 0;
}

// A rows kind needs a group name after "rows:"; the name goes into group, which the other kinds
// leave untouched.
std::optional<Kind> parseKind(const QString &text, QString &group)
{
    if (text == QLatin1String("config"))
        return Kind::Config;
    if (text == QLatin1String("volatile"))
        return Kind::Volatile;
    if (text == QLatin1String("action"))
        return Kind::Action;
    if (text == QLatin1String("status"))
        return Kind::Status;
    if (text.startsWith(QLatin1String("rows:")) && text.size() > 5) {
        group = text.mid(5);
        return Kind::Rows;
    }
    return std::nullopt;
}
}  // namespace

// Maps the range column to a rule. Empty is Any, and "host" and "mask" check addresses. "hex:"
// with commas lists the allowed hex lengths, while "hex:" or "len:" with a span bounds a length.
// "low..high" bounds a number. Any other comma list is a set of numbers, or a set of texts once
// one item is not a number.
std::optional<Range> Range::parse(const QString &text)
{
    Range range;
    if (text.isEmpty())
        return range;
    if (text == QLatin1String("host")) {
        range.type = Type::HostAddress;
        return range;
    }
    if (text == QLatin1String("mask")) {
        range.type = Type::NetMask;
        return range;
    }
    if (text.startsWith(QLatin1String("hex:")) && text.contains(QLatin1Char(','))) {
        // the lengths a hex text may have, e.g. a WEP key: none, or one per key size
        range.type = Type::HexLength;
        // e.g. "hex:10,26" gives choices {10, 26}, low 10 and high 26; any item that is not a
        // number fails the whole column.
        for (const QString &length : text.mid(4).split(QLatin1Char(','))) {
            bool ok = false;
            range.choices << length.toLongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        range.low = *std::min_element(range.choices.cbegin(), range.choices.cend());
        range.high = *std::max_element(range.choices.cbegin(), range.choices.cend());
        return range;
    }
    if (text.startsWith(QLatin1String("len:")) || text.startsWith(QLatin1String("hex:"))) {
        range.type = text.startsWith(QLatin1String("len:")) ? Type::Length : Type::HexLength;
        if (!parseSpan(text.mid(4), range.low, range.high))
            return std::nullopt;
        return range;
    }
    if (text.contains(QStringLiteral(".."))) {
        range.type = Type::Span;
        if (!parseSpan(text, range.low, range.high))
            return std::nullopt;
        return range;
    }
    // "1,2,4" gives Choices and "open,shared" gives TextChoices; the texts are kept either way,
    // the numbers only when all of them parse.
    range.texts = text.split(QLatin1Char(','));
    range.type = Type::Choices;
    for (const QString &choice : std::as_const(range.texts)) {
        bool ok = false;
        range.choices << choice.toLongLong(&ok);
        if (!ok) {
            range.type = Type::TextChoices;
            range.choices.clear();
            break;
        }
    }
    return range;
}

QString ObjectStore::load(const QString &path, const QString &listenAddress, const QString &listenMask)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("cannot read %1").arg(path);
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Seven fields in order: OID, name, syntax, access, kind, default value and range.
        // Reported line numbers also count blank and comment lines.
        const QStringList fields = line.split(QLatin1Char('\t'));
        const auto fail = [&](const QString &what) {
            return QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(what);
        };
        if (fields.size() != 7)
            return fail(QStringLiteral("expected 7 fields"));
        ObjectDef def;
        const auto oid = parseOid(fields[0]);
        const auto syntax = parseSyntax(fields[2]);
        const auto kind = parseKind(fields[4], def.group);
        const auto range = Range::parse(fields[6]);
        if (!oid || !syntax || !kind || !range)
            return fail(QStringLiteral("bad OID, syntax, kind or range"));
        if (fields[3] != QLatin1String("readonly") && fields[3] != QLatin1String("readwrite"))
            return fail(QStringLiteral("bad access"));
        def.oid = *oid;
        def.name = fields[1];
        def.syntax = *syntax;
        def.access = fields[3] == QLatin1String("readwrite") ? Access::ReadWrite : Access::ReadOnly;
        def.kind = *kind;
        def.range = *range;
        QString initial = fields[5];
        if (initial == QLatin1String("$listenaddress"))
            initial = listenAddress;
        else if (initial == QLatin1String("$listenmask"))
            initial = listenMask;
        if (initial.startsWith(QLatin1Char('@'))) {
            def.aliasOf = parseOid(initial.mid(1));
            if (!def.aliasOf)
                return fail(QStringLiteral("bad alias"));
        } else if (initial.startsWith(QLatin1Char('$'))) {
            // For $name, the rest of the text names the computed value; the object keeps no stored
            // default, only its syntax.
            def.computed = initial.mid(1);
            def.initial.syntax = def.syntax;
        } else {
            const auto value = Value::fromText(def.syntax, initial);
            if (!value)
                return fail(QStringLiteral("bad default value"));
            def.initial = *value;
        }
        def.current = def.initial;
        if (m_objects.count(def.oid))
            return fail(QStringLiteral("duplicate OID"));
        m_objects[def.oid] = def;
    }
    // Aliases are checked only after all lines are read, so an alias may name an object on a later
    // line.
    for (const auto &[oid, def] : m_objects)
        if (def.aliasOf && !find(*def.aliasOf))
            return QStringLiteral("%1: alias of an unknown object").arg(oidText(oid));
    return {};
}

const ObjectDef *ObjectStore::find(const Oid &oid) const
{
    const auto it = m_objects.find(oid);
    return it == m_objects.end() ? nullptr : &it->second;
}

ObjectDef *ObjectStore::find(const Oid &oid)
{
    const auto it = m_objects.find(oid);
    return it == m_objects.end() ? nullptr : &it->second;
}

ObjectDef *ObjectStore::storage(const Oid &oid)
{
    ObjectDef *def = find(oid);
    // aliases point at plain objects; following one step is enough, and a bounded walk guards
    // against scenario-made cycles
    for (int hops = 0; def && def->aliasOf && hops < 4; ++hops)
        def = find(*def->aliasOf);
    // A def that is still an alias after four hops yields nullptr, which check() answers with
    // notWritable.
    return def && def->aliasOf ? nullptr : def;
}

const ObjectDef *ObjectStore::storage(const Oid &oid) const
{
    // The const form reuses the mutable walk, which itself changes nothing.
    return const_cast<ObjectStore *>(this)->storage(oid);
}

int ObjectStore::check(const ObjectDef &def, const Value &value) const
{
    // The tests run in order and the first failure decides: access, a reachable target, wire
    // class, the fixed address lengths, then the range.
    if (def.access != Access::ReadWrite)
        return notWritable;
    const ObjectDef *target = storage(def.oid);
    if (!target)
        return notWritable;
    const Syntax syntax = target->syntax;
    if (wireClass(value.syntax) != wireClass(syntax))
        return wrongType;
    if (syntax == Syntax::MacAddress && value.bytes.size() != 6)
        return wrongLength;
    if (syntax == Syntax::IpAddress && value.bytes.size() != 4)
        return wrongLength;
    // an alias may narrow the rule of its target; without one the target's rule holds
    const Range &range = def.range.type != Range::Type::Any ? def.range : target->range;
    switch (range.type) {
    case Range::Type::Any:
        return 0;
    case Range::Type::Span:
        return value.number >= range.low && value.number <= range.high ? 0 : wrongValue;
    case Range::Type::Choices:
        return range.choices.contains(value.number) ? 0 : wrongValue;
    case Range::Type::Length:
        return value.bytes.size() >= range.low && value.bytes.size() <= range.high ? 0 : wrongLength;
    case Range::Type::HexLength: {
        // e.g. with "hex:10,26", the 10-character "0123456789" passes, 12 hex characters fail the
        // choices with wrongLength, and "01234567zz" fails the pattern with wrongValue.
        if (value.bytes.size() < range.low || value.bytes.size() > range.high)
            return wrongLength;
        if (!range.choices.isEmpty() && !range.choices.contains(value.bytes.size()))
            return wrongLength;
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
        return hex.match(QString::fromLatin1(value.bytes)).hasMatch() ? 0 : wrongValue;
    }
    case Range::Type::TextChoices:
        return range.texts.contains(QString::fromLatin1(value.bytes)) ? 0 : wrongValue;
    case Range::Type::HostAddress:
        return isHostAddress(value.bytes) ? 0 : wrongValue;
    case Range::Type::NetMask:
        return isNetMask(value.bytes) ? 0 : wrongValue;
    }
    return wrongValue;
}

QMap<QString, QString> ObjectStore::configuration() const
{
    QMap<QString, QString> values;
    // Only plain stored Config objects count, since aliases and computed objects hold no value of
    // their own; keys are OID texts and values are the current values as text.
    for (const auto &[oid, def] : m_objects)
        if (def.kind == Kind::Config && !def.aliasOf && def.computed.isEmpty())
            values.insert(oidText(oid), def.current.text());
    return values;
}

// The same objects as configuration(), with their defaults in place of their current values.
QMap<QString, QString> ObjectStore::factoryConfiguration() const
{
    QMap<QString, QString> values;
    for (const auto &[oid, def] : m_objects)
        if (def.kind == Kind::Config && !def.aliasOf && def.computed.isEmpty())
            values.insert(oidText(oid), def.initial.text());
    return values;
}

// Writes each entry whose key parses and names a non-alias Config object, if the text fits that
// object's syntax. Every other entry is counted as skipped while the rest are still applied.
int ObjectStore::applyConfiguration(const QMap<QString, QString> &values)
{
    int skipped = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const auto oid = parseOid(it.key());
        ObjectDef *def = oid ? find(*oid) : nullptr;
        const auto value = def && def->kind == Kind::Config && !def->aliasOf
            ? Value::fromText(def->syntax, it.value())
            : std::nullopt;
        if (!value) {
            ++skipped;
            continue;
        }
        def->current = *value;
    }
    return skipped;
}

void ObjectStore::resetVolatile()
{
    for (auto &[oid, def] : m_objects)
        if (def.kind == Kind::Volatile)
            def.current = def.initial;
}

void ObjectStore::resetActions()
{
    for (auto &[oid, def] : m_objects)
        if (def.kind == Kind::Action)
            def.current = def.initial;
}

int ObjectStore::removeUnder(const Oid &prefix)
{
    int removed = 0;
    // lower_bound finds the first OID not below the prefix, and the loop stops at the first that
    // does not start with it. So only the objects sorting together from the prefix on, the prefix
    // itself included, are removed.
    for (auto it = m_objects.lower_bound(prefix); it != m_objects.end() && startsWith(it->first, prefix);) {
        it = m_objects.erase(it);
        ++removed;
    }
    return removed;
}

}  // namespace sim
