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

std::optional<QMap<QString, QString>> parseConfigurationDocument(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(formatKey).toString() != formatName || !root.value(valuesKey).isObject())
        return std::nullopt;
    QMap<QString, QString> values;
    const QJsonObject objects = root.value(valuesKey).toObject();
    for (auto it = objects.begin(); it != objects.end(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

}  // namespace sim
