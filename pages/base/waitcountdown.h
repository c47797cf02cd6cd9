#pragma once
// The count-down of the waiting dialog, apart from the window so that its
// rules can be followed tick by tick.
//
// The dialog counts down from 50 while the device restarts. At 1 it holds
// until the device answers the main window's lamp poll again; after six ticks
// without an answer it gives up, so a device that never comes back does not
// leave the operator locked out.

#include <QString>
#include <chrono>

namespace qap {

class WaitCountdown {
public:
  static constexpr int InitialCount = 50;
  static constexpr int NotReadyLimit = 6;

  struct Tick {
    bool showCount = false;  // La_Time shows `shown`
    int shown = 0;
    bool close = false;      // the dialog should close now
  };

  // One tick of the dialog's timer; `ready` is whether the device answered.
  Tick tick(bool ready);
  // Any attempt to close: true when the close may go ahead. Once the device has
  // missed more than two ticks at count 1 the operator may close the dialog.
  bool closeQuery();
  // Whether closeQuery() would let the dialog close now.
  bool closeAllowed() const { return notReadyTicks > 2 || count <= 0; }
  // The most ticks the dialog can still stay: down to 1, then the ticks the
  // device may still stay silent there.
  int ticksLeft() const;

  int count = InitialCount;
  int notReadyTicks = 0;
};

// A wait's length as the dialog shows it: "0 s", "59 s", "1 min 05 s",
// "2 h 03 min"; whole seconds, `rounding` up or down.
enum class Rounding { Down, Up };
QString durationText(std::chrono::milliseconds duration, Rounding rounding = Rounding::Down);
// "0 bytes", "1 byte", "1536 bytes".
QString bytesText(qint64 bytes);

}  // namespace qap
