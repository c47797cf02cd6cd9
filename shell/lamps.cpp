/*
 * Maps each lamp to its on and blink bits in stLED and decodes an stLED text into per-lamp states.
 */
#include "lamps.h"

namespace qap {

LampBits lampBits(Lamp lamp)
{
  switch (lamp) {
  case Lamp::Power: return {0x01, 0x02};
  case Lamp::Lan: return {0x04, 0x08};
  case Lamp::Band11g: return {0x10, 0x20};
  case Lamp::Band11a: return {0x40, 0x80};
  }
  return {0, 0};
}

QString lampName(Lamp lamp)
{
  switch (lamp) {
  case Lamp::Power: return QStringLiteral("Power");
  case Lamp::Lan: return QStringLiteral("LAN");
  case Lamp::Band11g: return QStringLiteral("802.11g");
  case Lamp::Band11a: return QStringLiteral("802.11a");
  }
  return {};
}

LampState lampState(int led, Lamp lamp)
{
  const LampBits bits = lampBits(lamp);
  // For example, 0x25 sets 0x01, 0x04 and 0x20: Power on, LAN on, 802.11g blinking.
  return {(led & bits.on) != 0, (led & bits.blink) != 0};
}

int ledValue(const QString& text)
{
  bool ok = false;
  // The text is read as decimal only, so "0x25" or an empty text gives 0 and every lamp is off.
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

}  // namespace qap
