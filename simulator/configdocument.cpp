/*
 * Writes and reads the configuration as a JSON object that holds a "format" marker and a "values"
 * object of string pairs. configurationDocument gives the indented full form.
 * sizedConfigurationDocument builds the compact form by hand, so that it can hit an exact byte
 * count. parseConfigurationDocument accepts either form, since both carry the same marker and
 * values.
 */
#include "configdocument.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sim {

namespace {
const QString formatKey = QStringLiteral("format");
const QString formatName = QStringLiteral("qap5100-configuration");
const QString valuesKey = QStringLiteral("values");
}  // namespace

QByteArray configurationDocument(const QMap<QString, QString> &values)
{
    QJsonObject objects;
    for (auto it = values.begin(); it != values.end(); ++it)
        objects.insert(it.key(), it.value());
    QJsonObject root;
    root.insert(formatKey, formatName);
    root.insert(valuesKey, objects);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray sizedConfigurationDocument(const QMap<QString, QString> &values, qsizetype bytes)
{
    if (bytes < 0)
        return configurationDocument(values);
    // The head is written out by hand to match the compact JSON opening of the root; the fixed key
    // names are plain ASCII.
    const QByteArray head = "{\"" + formatKey.toLatin1() + "\":\"" + formatName.toLatin1() + "\",\"" + valuesKey.toLatin1() + "\":{";
    const QByteArray tail = "}}";
    // A size too small even for an empty document gives that many blanks; for example, 10 bytes
    // gives ten spaces.
    if (head.size() + tail.size() > bytes)
        return QByteArray(bytes, ' ');
    QByteArray body;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // "key":"value" with JSON's escapes
        const QByteArray pair = QJsonDocument(QJsonObject{{it.key(), it.value()}}).toJson(QJsonDocument::Compact);
        const QByteArray entry = (body.isEmpty() ? QByteArray() : QByteArray(",")) + pair.mid(1, pair.size() - 2);
        // The first entry that does not fit ends the loop, so later keys are dropped even when
        // they are shorter.
        if (head.size() + body.size() + entry.size() + tail.size() > bytes)
            break;
        body += entry;
    }
    // The padding is never negative, because every entry added was checked to fit with the head
    // and tail.
    const qsizetype padding = bytes - head.size() - body.size() - tail.size();
    // The blanks sit between the two closing braces, so the result stays valid JSON. For example,
    // 80 bytes with a 60-byte head and body and the 2-byte tail gives 18 blanks.
    return head + body + '}' + QByteArray(padding, ' ') + '}';
}

std::optional<QMap<QString, QString>> parseConfigurationDocument(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject root = document.object();
    // Unparsable bytes give a document that is not an object. Such input is rejected, as is a
    // wrong format marker or a missing values object.
    if (!document.isObject() || root.value(formatKey).toString() != formatName || !root.value(valuesKey).isObject())
        return std::nullopt;
    QMap<QString, QString> values;
    const QJsonObject objects = root.value(valuesKey).toObject();
    for (auto it = objects.begin(); it != objects.end(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

}  // namespace sim
