// The device's configuration file: the state file of --state and the file that the device sends and
// receives by TFTP share one JSON form.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace sim {

QByteArray configurationDocument(const QMap<QString, QString> &values);
// The configuration file in exactly `bytes` bytes (a scenario's choice, for transfers at block
// boundaries): compact, with as many values as fit, in key order, and blanks before the closing
// brace. Fewer bytes than an empty document are blanks, which no device takes for a configuration.
// A negative size is the whole document as configurationDocument writes it.
QByteArray sizedConfigurationDocument(const QMap<QString, QString> &values, qsizetype bytes);
// Nothing when the bytes are not a configuration file of this device.
std::optional<QMap<QString, QString>> parseConfigurationDocument(const QByteArray &bytes);

}  // namespace sim
