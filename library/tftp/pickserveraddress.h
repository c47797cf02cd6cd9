#pragma once
// The local address that the device should use to reach this machine's TFTP
// server: the address of the first local IPv4 interface on the device's network.

#include <QList>
#include <QString>
#include <functional>

struct QxLocalInterface {
  QString Address;
  QString Netmask;
};

// The local IPv4 interfaces, at most ten, in the order the system reports them.
QList<QxLocalInterface> LocalIPv4Interfaces();

// The network of a dotted address: each octet ANDed with the mask's octet;
// an octet that does not parse counts as 0.
QString DottedNetwork(const QString& address, const QString& mask);

extern const char* const kPickServerAddressFailure;  // "Invalid Server IP Address or SNMP timed out!"

// Puts into `edit` the address of the first interface whose network equals the
// device's. If `edit` is then empty (callers clear it first), `showMessage`
// receives kPickServerAddressFailure and the result is false.
bool PickServerAddress(QString& edit, const QString& deviceAddress, const QString& deviceMask,
                       const QList<QxLocalInterface>& interfaces,
                       const std::function<void(const QString&)>& showMessage);
// The same over the machine's own interfaces.
bool PickServerAddress(QString& edit, const QString& deviceAddress, const QString& deviceMask,
                       const std::function<void(const QString&)>& showMessage);
