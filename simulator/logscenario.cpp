/*
 * Reads a scenario's log settings and builds the log file the device delivers. The file is made
 * either from the log's own lines or from numbered filler lines cut to an exact size.
 */
#include "logscenario.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sim {

namespace {
constexpr int fillerLineBytes = 64;
// Far beyond what TFTP's 16-bit block numbers can carry (65535 blocks of 512 bytes).
constexpr int largestFile = 64 * 1024 * 1024;

// "Jan 01 00:00:00\t[NOTICE]Filler line 000001" padded with dots to 63 bytes and a line end.
QByteArray fillerLine(int number)
{
    // The fixed text comes to 43 bytes, so 20 dots follow before the line end.
    QByteArray line = "Jan 01 00:00:00\t[NOTICE]Filler line " + QByteArray::number(number).rightJustified(6, '0') + ' ';
    line = line.leftJustified(fillerLineBytes - 1, '.');
    return line + '\n';
}
}  // namespace

QString LogScenario::load(const QJsonValue &value)
{
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        return QStringLiteral("log: an object with lines and/or bytes expected");
    const QJsonObject log = value.toObject();
    if (log.contains(QStringLiteral("lines"))) {
        const QJsonValue items = log.value(QStringLiteral("lines"));
        if (!items.isArray())
            return QStringLiteral("log: lines must be an array of texts");
        QStringList texts;
        for (const QJsonValue &item : items.toArray()) {
            if (!item.isString())
                return QStringLiteral("log: lines must be an array of texts");
            texts << item.toString();
        }
        lines = texts;
    }
    if (log.contains(QStringLiteral("bytes"))) {
        // A value that is not an integer reads as -1 and is refused.
        const int size = log.value(QStringLiteral("bytes")).toInt(-1);
        if (size < 0 || size > largestFile)
            return QStringLiteral("log: bytes must be 0 to %1").arg(largestFile);
        bytes = size;
    }
    return {};
}

QByteArray LogScenario::file(const QStringList &log) const
{
    QByteArray content;
    // bytes is tested for presence, so a size of 0 gives an empty file rather than the log's
    // lines. E.g. 100 bytes: two filler lines make 128, cut to 100, and the second ends mid-line
    // without a line end.
    if (bytes) {
        content.reserve(*bytes + fillerLineBytes);
        for (int number = 1; content.size() < *bytes; ++number)
            content += fillerLine(number);
        content.truncate(*bytes);
        return content;
    }
    for (const QString &line : log)
        content += line.toLatin1() + '\n';
    return content;
}

}  // namespace sim
