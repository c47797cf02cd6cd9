#pragma once
// Which address of this station the device sees: the administrator page
// warns before it limits management to addresses that do not include it.

#include <QString>
#include <cstdint>
#include <optional>

namespace qap {

// The local IPv4 address the system uses to send to the device (an address
// or a host name) at its port, as dotted text; nothing when the device's
// address cannot be resolved or no route leads to it. Sends nothing.
std::optional<QString> localAddressTowards(const QString& device, uint16_t port);

// Whether two dotted IPv4 texts name the same address, compared by value
// ("010.0.0.2" and "10.0.0.2" are one address; a part is plain decimal
// digits). Texts that are no such address match nothing.
bool sameIPv4Address(const QString& a, const QString& b);

}  // namespace qap
