/*
 * Finds the local IPv4 address the device can reach. LocalIPv4Interfaces collects up to ten
 * address and netmask pairs. DottedNetwork masks an address octet by octet into a dotted network.
 * PickServerAddress compares each interface's network with the device's and writes the first match
 * into the caller's edit. The overload without a list runs the same comparison over the machine's
 * own interfaces.
 */
#include "pickserveraddress.h"

#include <QNetworkInterface>
#include <QStringList>

const char* const kPickServerAddressFailure = "Invalid Server IP Address or SNMP timed out!";

namespace {

constexpr int kMaxInterfaces = 10;

// A missing octet, a non-number or a value above 255 each yield 0, so "10.1" is read as 10.1.0.0.
unsigned OctetAt(const QStringList& octets, int index)
{
  if (index >= octets.size())
    return 0;
  bool ok = false;
  const unsigned value = octets.at(index).trimmed().toUInt(&ok);
  return ok && value <= 255 ? value : 0;
}

}  // namespace

QList<QxLocalInterface> LocalIPv4Interfaces()
{
  QList<QxLocalInterface> found;
  const auto interfaces = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface& interface : interfaces) {
    const auto entries = interface.addressEntries();
    for (const QNetworkAddressEntry& entry : entries) {
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
        continue;
      found.append({entry.ip().toString(), entry.netmask().toString()});
      // The cap counts IPv4 entries, not interfaces: the tenth entry ends the scan even if its
      // interface has more addresses.
      if (found.size() == kMaxInterfaces)
        return found;
    }
  }
  return found;
}

QString DottedNetwork(const QString& address, const QString& mask)
{
  const QStringList addressOctets = address.split(QLatin1Char('.'));
  const QStringList maskOctets = mask.split(QLatin1Char('.'));
  QStringList network;
  for (int i = 0; i < 4; ++i)
    network.append(QString::number(OctetAt(addressOctets, i) & OctetAt(maskOctets, i)));
  return network.join(QLatin1Char('.'));
}

bool PickServerAddress(QString& edit, const QString& deviceAddress, const QString& deviceMask,
                       const QList<QxLocalInterface>& interfaces,
                       const std::function<void(const QString&)>& showMessage)
{
  const QString deviceNetwork = DottedNetwork(deviceAddress, deviceMask);
  for (const QxLocalInterface& local : interfaces) {
    // An interface without a netmask describes no network; it would match
    // every device whose address is not yet known ("0.0.0.0").
    if (DottedNetwork(local.Netmask, local.Netmask) == QLatin1String("0.0.0.0"))
      continue;
    // The first match wins. The edit is written only on a match, so a non-empty value the caller
    // left in it also counts as success.
    if (DottedNetwork(local.Address, local.Netmask) == deviceNetwork) {
      edit = local.Address;
      break;
    }
  }
  if (!edit.isEmpty())
    return true;
  // When showMessage is empty, the false result is the only sign of failure.
  if (showMessage)
    showMessage(QString::fromLatin1(kPickServerAddressFailure));
  return false;
}

bool PickServerAddress(QString& edit, const QString& deviceAddress, const QString& deviceMask,
                       const std::function<void(const QString&)>& showMessage)
{
  return PickServerAddress(edit, deviceAddress, deviceMask, LocalIPv4Interfaces(), showMessage);
}
