// The device's configuration file: the state file of --state and the file that the device sends and
// receives by TFTP share one JSON form.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace sim {

QByteArray configurationDocument(const QMap<QString, QString> &values);
// Nothing when the bytes are not a configuration file of this device.
std::optional<QMap<QString, QString>> parseConfigurationDocument(const QByteArray &bytes);

}  // namespace sim
