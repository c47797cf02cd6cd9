/*
 * Steps the waiting dialog's count-down one timer tick at a time, deciding on each tick what to
 * show and whether to close, and formats wait lengths and byte counts as text.
 */
#include "waitcountdown.h"

#include <algorithm>

namespace qap {

WaitCountdown::Tick WaitCountdown::tick(bool ready)
{
  Tick result;
  // At count 1 a silent device only adds a missed tick: count 1, not ready shows nothing and moves
  // notReadyTicks from 0 to 1.
  if (count != 1 || ready) {
    result.showCount = true;
    result.shown = count;
    --count;
  } else {
    ++notReadyTicks;
  }
  result.close = (count <= 0 && ready) || notReadyTicks >= NotReadyLimit;
  return result;
}

bool WaitCountdown::closeQuery()
{
  if (notReadyTicks > 2)
    count = 0;
  return count <= 0;
}

int WaitCountdown::ticksLeft() const
{
  if (count <= 0)
    return 0;
  // A fresh count of 50 with no missed ticks gives 49 + 6 = 55.
  return (count - 1) + std::max(0, NotReadyLimit - notReadyTicks);
}

QString durationText(std::chrono::milliseconds duration, Rounding rounding)
{
  using namespace std::chrono;
  const milliseconds clamped = std::max(duration, milliseconds::zero());
  const qint64 seconds = rounding == Rounding::Up ? ceil<std::chrono::seconds>(clamped).count()
                                                  : floor<std::chrono::seconds>(clamped).count();
  if (seconds < 60)
    return QStringLiteral("%1 s").arg(seconds);
  if (seconds < 3600)
    return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

QString bytesText(qint64 bytes)
{
  return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace qap
