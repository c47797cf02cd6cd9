#pragma once
// The device's 75 time zones and its zone list file, which marks the zones
// that observe daylight saving time. Toolkit-free (QtCore only).

#include "optionlist.h"

#include <QByteArray>
#include <array>

namespace qap {

constexpr int kTimeZoneCount = 75;
using DaylightZones = std::array<bool, kTimeZoneCount>;

// Values 1 to 75 in the device's order; item i of the list stands for value i + 1.
extern const QxOptionList TimeZoneOptions;

// Line i of the zone list file (counting from 0) belongs to zone item i and
// marks it when it begins with a decimal digit other than 0. Lines after the
// 75th are ignored; zones without a line stay unmarked.
DaylightZones ReadDaylightZones(const QByteArray& zoneList);

}  // namespace qap
