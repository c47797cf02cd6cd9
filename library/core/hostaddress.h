#pragma once
// The IPv4 host address check that the pages use to validate the addresses
// an operator types (device address, gateway, DNS, RADIUS, log and FTP servers).

#include <QString>
#include <QStringView>

namespace qap {

// Accepts a dotted IPv4 address of a unicast host: exactly four parts, the
// first 1..223 but not 127 (no loopback, multicast or reserved network), the
// second and third 0..255, the last 1..254 (neither the network nor the
// broadcast address). A part must be plain decimal digits.
bool IsValidHostAddress(const QString& text);

// One part of a dotted address: its value when it is 1 to 9 plain decimal
// digits, else -1 (which every range check refuses).
int DottedPartValue(QStringView part);

}  // namespace qap
