#include "waitcountdown.h"

namespace qap {

WaitCountdown::Tick WaitCountdown::tick(bool ready)
{
  Tick result;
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

}  // namespace qap
