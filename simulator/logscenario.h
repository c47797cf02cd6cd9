// The device's log as a test's scenario sets it: the lines it starts with, and the size of the
// log file it delivers, so that odd lines and files at TFTP block boundaries can be driven
// through the device's own transfer.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace sim {

struct LogScenario {
    std::optional<QStringList> lines;   // the log as the device starts, in place of its own start-up entries
    std::optional<int> bytes;           // the size of every log file the device delivers

    // Reads the scenario's "log" object (absent: nothing changes). Returns an error text.
    QString load(const QJsonValue &value);

    // The log file the device delivers for its current log: each line followed by a line end;
    // with `bytes`, numbered 64-byte lines in place of the log's own, the last one cut short.
    QByteArray file(const QStringList &log) const;
};

}  // namespace sim
