#pragma once
// The four front-panel lamps and how the device's stLED value drives them.

#include <QString>
#include <array>

namespace qap {

enum class Lamp { Power, Lan, Band11g, Band11a };
inline constexpr std::array<Lamp, 4> AllLamps = {Lamp::Power, Lamp::Lan, Lamp::Band11g, Lamp::Band11a};

struct LampBits {
  int on;
  int blink;
};
// stLED carries one on bit and one blink bit per lamp.
LampBits lampBits(Lamp lamp);
// The lamp's name for people ("Power", "LAN", "802.11g", "802.11a").
QString lampName(Lamp lamp);

struct LampState {
  bool on = false;
  bool blink = false;
};
// The lamp's state in an stLED value.
LampState lampState(int led, Lamp lamp);
// The integer in stLED's value text; a text that is not a number counts as 0.
int ledValue(const QString& text);

}  // namespace qap
