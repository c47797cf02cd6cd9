/*
 * Reads a test scenario's JSON file, changes the object store to match it and fills the Scenario's
 * behaviour fields. load applies the sections in a fixed order: removals, table rows, generated
 * client, WDS and survey tables, then set, add and counters, and after those the fields that only
 * shape behaviour. Every OID in the file goes through scenarioOid, so short forms are placed under
 * the enterprise root. The first bad entry ends loading with an error text, and any changes
 * already made to the store remain.
 */
#include "scenario.h"

#include "counters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sim {

Oid enterpriseRoot()
{
    return {1, 3, 6, 1, 4, 1, 171, 11, 37, 4};
}

std::optional<Oid> scenarioOid(const QString &text)
{
    auto oid = parseOid(text);
    if (!oid)
        return std::nullopt;
    if (startsWith(*oid, {1, 3, 6, 1}))
        return oid;
    Oid full = enterpriseRoot();
    full.insert(full.end(), oid->begin(), oid->end());
    return full;
}

namespace {

QString jsonText(const QJsonValue &value)
{
    // Numbers are truncated toward zero, so 7.9 becomes "7"; strings pass through unchanged.
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

ObjectDef rowObject(const Oid &oid, const QString &name, Syntax syntax, const QString &group,
                    const QString &text)
{
    ObjectDef def;
    def.oid = oid;
    def.name = name;
    def.syntax = syntax;
    def.access = Access::ReadOnly;
    def.kind = Kind::Rows;
    def.group = group;
    // Text that does not parse for the syntax falls back to a value built from the syntax and 0,
    // so a generated row always has a value.
    def.initial = Value::fromText(syntax, text).value_or(Value{syntax, 0, {}});
    def.current = def.initial;
    return def;
}

Oid child(const Oid &base, std::initializer_list<quint32> subs)
{
    Oid oid = base;
    oid.insert(oid.end(), subs);
    return oid;
}

QString macOf(int prefix, int number)
{
    // Both parts are padded to six hex digits and upper-cased: macOf(0x00904B, 3) gives
    // "00904B000003".
    return QStringLiteral("%1%2").arg(prefix, 6, 16, QLatin1Char('0')).arg(number, 6, 16, QLatin1Char('0')).toUpper();
}

// Associated clients 1..count, alternating between band a (band 0) and band g (band 2).
void generateClients(ObjectStore &store, int count)
{
    // The result is dereferenced without a check because the literal text always parses.
    const Oid table = *scenarioOid(QStringLiteral("6.4.2.1"));
    // Removing the table first makes the generated rows replace whatever the data file or an
    // earlier section put there; a count of zero leaves the table empty.
    store.removeUnder(table);
    for (int i = 1; i <= count; ++i) {
        const bool bandA = i % 2 == 1;
        const QString group = QStringLiteral("clients");
        const quint32 row = quint32(i);
        store.insert(rowObject(child(table, {2, row}), QStringLiteral("stClientMAC"), Syntax::MacAddress, group, macOf(0x00904B, i)));
        // For i = 3 (odd, so band 0): auth 1 + 3 % 10 = 4, RSSI 20 + 21 % 80 = 41, power-save 3 %
        // 2 = 1, and the SSID ending in "a".
        store.insert(rowObject(child(table, {3, row}), QStringLiteral("stClientBand"), Syntax::Integer, group, bandA ? QStringLiteral("0") : QStringLiteral("2")));
        store.insert(rowObject(child(table, {4, row}), QStringLiteral("stClientAuth"), Syntax::Integer, group, QString::number(1 + i % 10)));
        store.insert(rowObject(child(table, {5, row}), QStringLiteral("stClientRSSI"), Syntax::Integer, group, QString::number(20 + (i * 7) % 80)));
        store.insert(rowObject(child(table, {6, row}), QStringLiteral("stClientPSM"), Syntax::Integer, group, QString::number(i % 2)));
        store.insert(rowObject(child(table, {7, row}), QStringLiteral("stSSIDIndex"), Syntax::DisplayString, group, bandA ? QStringLiteral("QAP-5100a") : QStringLiteral("QAP-5100g")));
    }
}

// WDS partners 1..count on band g, as the WDS information table lists them.
void generateWdsPartners(ObjectStore &store, int count)
{
    const Oid table = *scenarioOid(QStringLiteral("6.7.2.1"));
    store.removeUnder(table);
    const QString group = QStringLiteral("wdsinfo");
    for (int i = 1; i <= count; ++i) {
        const quint32 row = quint32(i);
        store.insert(rowObject(child(table, {2, row}), QStringLiteral("Band"), Syntax::Integer, group, QStringLiteral("2")));
        store.insert(rowObject(child(table, {3, row}), QStringLiteral("MAC"), Syntax::MacAddress, group, macOf(0x0011A0, i)));
        // For i = 10: RSSI 30 + 110 % 70 = 70 and auth 10 % 9 = 1.
        store.insert(rowObject(child(table, {4, row}), QStringLiteral("wdsClientinfoRSSI"), Syntax::Integer, group, QString::number(30 + (i * 11) % 70)));
        store.insert(rowObject(child(table, {5, row}), QStringLiteral("wdsClientinfoAuth"), Syntax::Integer, group, QString::number(i % 9)));
        store.insert(rowObject(child(table, {6, row}), QStringLiteral("wdsClientinfoChannel"), Syntax::Integer, group, QStringLiteral("6")));
        store.insert(rowObject(child(table, {7, row}), QStringLiteral("SSID"), Syntax::DisplayString, group, QStringLiteral("QAP-5100g")));
    }
}

// Site-survey results 1..count on each band; every second site supports WDS.
void generateSurvey(ObjectStore &store, int count)
{
    const Oid table = *scenarioOid(QStringLiteral("2.1.7.2.1"));
    store.removeUnder(table);
    for (quint32 band = 1; band <= 2; ++band) {
        const QString group = QStringLiteral("survey%1").arg(band);
        for (int i = 1; i <= count; ++i) {
            const quint32 row = quint32(i);
            // Band 1 gets channels 36 to 64 in steps of 4 (i = 1 gives 40, i = 8 gives 36); band 2
            // gets 1 + i % 11, from 1 to 11.
            const QString channel = band == 1 ? QString::number(36 + 4 * (i % 8)) : QString::number(1 + i % 11);
            store.insert(rowObject(child(table, {2, band, row}), QStringLiteral(" Type"), Syntax::DisplayString, group, QStringLiteral("AP")));
            store.insert(rowObject(child(table, {3, band, row}), QStringLiteral(" Channel"), Syntax::Integer, group, channel));
            store.insert(rowObject(child(table, {4, band, row}), QStringLiteral(" Signal (%)"), Syntax::Integer, group, QString::number(10 + (i * 13) % 90)));
            // Adding band * 0x10000 keeps the two bands' BSSIDs distinct: band 2, site 5 gives
            // "00055D020005".
            store.insert(rowObject(child(table, {5, band, row}), QStringLiteral(" BSSID"), Syntax::MacAddress, group, macOf(0x00055D, int(band) * 0x10000 + i)));
            store.insert(rowObject(child(table, {6, band, row}), QStringLiteral(" Security"), Syntax::DisplayString, group, QStringLiteral("None")));
            store.insert(rowObject(child(table, {7, band, row}), QStringLiteral(" SSID"), Syntax::DisplayString, group, QStringLiteral("Site-%1").arg(i)));
            store.insert(rowObject(child(table, {8, band, row}), QStringLiteral(" Band"), Syntax::Integer, group, band == 1 ? QStringLiteral("0") : QStringLiteral("3")));
            store.insert(rowObject(child(table, {9, band, row}), QStringLiteral("bSiteSupportWDS"), Syntax::Integer, group, QString::number(i % 2)));
        }
    }
}

QString applySet(const QJsonObject &set, ObjectStore &store)
{
    // Processing stops at the first bad entry, and entries handled before it have already changed
    // the store.
    for (auto it = set.begin(); it != set.end(); ++it) {
        const auto oid = scenarioOid(it.key());
        ObjectDef *def = oid ? store.find(*oid) : nullptr;
        // Only existing objects can be set; because load runs set before add, set cannot target an
        // object that the same file adds.
        if (!def)
            return QStringLiteral("set: unknown object %1").arg(it.key());
        Syntax syntax = def->syntax;
        QString text = jsonText(it.value());
        // Besides a plain value, an entry may be {"syntax": ..., "value": ...}.
        if (it.value().isObject()) {
            // an explicit syntax lets a test make an object answer with an unexpected type
            const QJsonObject spec = it.value().toObject();
            const auto parsed = parseSyntax(spec.value(QStringLiteral("syntax")).toString());
            if (!parsed)
                return QStringLiteral("set: bad syntax for %1").arg(it.key());
            syntax = *parsed;
            text = jsonText(spec.value(QStringLiteral("value")));
        }
        const auto value = Value::fromText(syntax, text);
        if (!value)
            return QStringLiteral("set: bad value for %1").arg(it.key());
        // Clearing the alias and the computed rule makes the object answer its own fixed value.
        // Writing initial (the factory value) as well as current keeps the override when values
        // return to their factory state.
        def->aliasOf.reset();
        def->computed.clear();
        def->syntax = syntax;
        def->initial = *value;
        def->current = *value;
    }
    return {};
}

QString applyAdd(const QJsonArray &add, ObjectStore &store)
{
    for (const QJsonValue &item : add) {
        const QJsonObject spec = item.toObject();
        ObjectDef def;
        const auto oid = scenarioOid(spec.value(QStringLiteral("oid")).toString());
        const auto syntax = parseSyntax(spec.value(QStringLiteral("syntax")).toString());
        // A missing or unparsable oid or syntax fails the whole section.
        if (!oid || !syntax)
            return QStringLiteral("add: bad oid or syntax");
        const auto value = Value::fromText(*syntax, jsonText(spec.value(QStringLiteral("value"))));
        if (!value)
            return QStringLiteral("add: bad value for %1").arg(oidText(*oid));
        def.oid = *oid;
        // The name defaults to "extra", and any access text other than exactly "readwrite" makes
        // the object read-only.
        def.name = spec.value(QStringLiteral("name")).toString(QStringLiteral("extra"));
        def.syntax = *syntax;
        def.access = spec.value(QStringLiteral("access")).toString() == QLatin1String("readwrite") ? Access::ReadWrite : Access::ReadOnly;
        // The kind follows the access, and the range stays at its default, so a SET may carry any
        // value of the syntax.
        def.kind = def.access == Access::ReadWrite ? Kind::Volatile : Kind::Status;
        def.initial = *value;
        def.current = *value;
        // insert replaces an object with the same OID, so add can also redefine existing objects.
        store.insert(def);
    }
    return {};
}

// {"oid": number, ...}: an error status, or a delay, per object.
QString applyErrors(const QJsonObject &root, const QString &key, std::map<Oid, int> &errors)
{
    // A missing key gives an empty object, so the map is left unchanged.
    const QJsonObject map = root.value(key).toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const auto oid = scenarioOid(it.key());
        // toInt gives 0 for non-numbers, so zero, negative and non-numeric entries are all
        // refused. {"6.1.0": 5} maps the enterprise root followed by 6.1.0 to 5.
        if (!oid || it.value().toInt() <= 0)
            return QStringLiteral("%1: bad entry %2").arg(key, it.key());
        errors[*oid] = it.value().toInt();
    }
    return {};
}

}  // namespace

QString Scenario::load(const QString &path, ObjectStore &store)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read scenario %1").arg(path);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A file that is not a JSON object fails here, with the parser's error text.
    if (!document.isObject())
        return QStringLiteral("scenario %1: %2").arg(path, parseError.errorString());
    const QJsonObject root = document.object();

    silent = root.value(QStringLiteral("silent")).toBool(false);
    // Removals run first so that later sections such as generate and add can refill a subtree they
    // cleared.
    for (const QJsonValue &prefix : root.value(QStringLiteral("remove")).toArray()) {
        const auto oid = scenarioOid(prefix.toString());
        if (!oid)
            return QStringLiteral("remove: bad OID %1").arg(prefix.toString());
        store.removeUnder(*oid);
    }
    // Each early return leaves the store with the changes of the sections before it.
    if (QString error = tableRows.load(root, store); !error.isEmpty())
        return error;
    const QJsonObject generate = root.value(QStringLiteral("generate")).toObject();
    if (generate.contains(QStringLiteral("clients")))
        generateClients(store, generate.value(QStringLiteral("clients")).toInt());
    if (generate.contains(QStringLiteral("wdsPartners")))
        generateWdsPartners(store, generate.value(QStringLiteral("wdsPartners")).toInt());
    if (generate.contains(QStringLiteral("surveySites")))
        generateSurvey(store, generate.value(QStringLiteral("surveySites")).toInt());
    // set runs after generation, so it can override generated rows.
    if (QString error = applySet(root.value(QStringLiteral("set")).toObject(), store); !error.isEmpty())
        return error;
    if (QString error = applyAdd(root.value(QStringLiteral("add")).toArray(), store); !error.isEmpty())
        return error;
    if (QString error = applyCounters(root.value(QStringLiteral("counters")).toObject(), store); !error.isEmpty())
        return error;
    if (QString error = clientSchedule.load(root.value(QStringLiteral("clientCollections"))); !error.isEmpty())
        return error;
    for (const QJsonValue &item : root.value(QStringLiteral("repeatAfter")).toArray()) {
        const auto oid = scenarioOid(item.toString());
        if (!oid)
            return QStringLiteral("repeatAfter: bad OID %1").arg(item.toString());
        repeatAfter.insert(*oid);
    }
    if (QString error = applyErrors(root, QStringLiteral("errors"), errors); !error.isEmpty())
        return error;
    if (QString error = applyErrors(root, QStringLiteral("writeErrors"), writeErrors); !error.isEmpty())
        return error;
    if (QString error = applyErrors(root, QStringLiteral("answerDelays"), answerDelays); !error.isEmpty())
        return error;
    resetMovesAddress = root.value(QStringLiteral("resetMovesAddress")).toBool(false);
    for (const QJsonValue &group : root.value(QStringLiteral("collected")).toArray())
        collected.insert(group.toString());
    const QJsonObject ftp = root.value(QStringLiteral("ftp")).toObject();
    // A missing key keeps the current default, so a scenario only names what it changes.
    ftpDelayMs = ftp.value(QStringLiteral("delayMs")).toInt(ftpDelayMs);
    ftpResult = ftp.value(QStringLiteral("result")).toString();
    // An empty result means no forced outcome; any other text must be one of the three listed.
    if (!ftpResult.isEmpty() && ftpResult != QLatin1String("success") && ftpResult != QLatin1String("outdated")
        && ftpResult != QLatin1String("unreachable"))
        return QStringLiteral("ftp: unknown result %1").arg(ftpResult);
    const QJsonObject tftp = root.value(QStringLiteral("tftp")).toObject();
    tftpTimeoutMs = tftp.value(QStringLiteral("timeoutMs")).toInt(tftpTimeoutMs);
    tftpAttempts = tftp.value(QStringLiteral("attempts")).toInt(tftpAttempts);
    tftpDeliver = tftp.value(QStringLiteral("deliver")).toBool(tftpDeliver);
    tftpStartDelayMs = tftp.value(QStringLiteral("startDelayMs")).toInt(tftpStartDelayMs);
    maskedKeys = root.value(QStringLiteral("maskedKeys")).toBool(false);
    const QJsonValue configBytes = root.value(QStringLiteral("configFile")).toObject().value(QStringLiteral("bytes"));
    if (!configBytes.isUndefined()) {
        // The value must be a JSON number from 0 to 16 MiB inclusive; a fraction is truncated by
        // the cast below, and an absent key keeps -1.
        if (!configBytes.isDouble() || configBytes.toDouble() < 0 || configBytes.toDouble() > 16 * 1024 * 1024)
            return QStringLiteral("configFile: bytes must be 0 to 16777216");
        configFileBytes = qsizetype(configBytes.toDouble());
    }
    // The log section is read last, and its error text, empty on success, becomes load's result.
    return log.load(root.value(QStringLiteral("log")));
}

}  // namespace sim
