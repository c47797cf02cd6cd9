#pragma once
// The pace of a monitoring page's polls. The page's timer ticks at its own
// interval all the time; while the device answers every tick polls, and once
// a request has timed out only one tick in `slowEvery()` does: at most one
// try in ten seconds, and never more than every second tick. The first
// answer brings the normal pace back at the next tick.

#include "pagetexts.h"

#include <QString>

#include <algorithm>

class QxPollPace {
public:
  // The least time between two tries while the device is silent.
  static constexpr int kSilentMinMs = 10000;

  explicit constexpr QxPollPace(int tickMs)
      : tickMs_(tickMs), slowEvery_(std::max(2, (kSilentMinMs + tickMs - 1) / std::max(1, tickMs)))
  {
  }

  // Called on every tick: whether this one polls.
  bool due(bool silent)
  {
    if (!silent) {
      skipped_ = 0;
      return true;
    }
    if (++skipped_ < slowEvery_)
      return false;
    skipped_ = 0;
    return true;
  }

  int slowEvery() const { return slowEvery_; }
  // What the page says while the device is silent.
  QString silentText() const { return qap::texts::deviceSilentRetrying(tickMs_ * slowEvery_ / 1000); }

private:
  int tickMs_;
  int slowEvery_;
  int skipped_ = 0;
};
