#pragma once
// Frame rates of a radio from its frame counters: the growth of a counter
// between two reads over the time between them, never the totals. Counters
// are 32-bit and wrap; a restart of the device (its up time goes back)
// starts them again from zero. A failed read, a missing value or a restart
// breaks the line: the history keeps a gap there, never a made-up zero.
//
// Toolkit-free: the chart widget draws what this holds.

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>
#include <vector>

namespace qap {

// One answered read of a band's counters.
struct TrafficSample {
  qint64 atMs = 0;                      // when the answer came, on a clock that never goes back
  std::optional<quint32> transmitted;   // frames sent; none when the read gave no number
  std::optional<quint32> received;      // frames received
  std::optional<qint64> uptimeSeconds;  // the device's up time, when it could be read
};

// The rate between two reads, drawn at the later one.
struct RatePoint {
  qint64 fromMs = 0;
  qint64 atMs = 0;
  double framesPerSecond = 0;
};
// A run of rates without a gap.
using RateSegment = std::vector<RatePoint>;

// The growth of a 32-bit counter from one read to the next, across a wrap at 2^32.
constexpr quint32 counterGrowth(quint32 before, quint32 after)
{
  return after - before;
}

// The counter text of a read ("4294967295"), or none for a marker or anything else.
std::optional<quint32> counterValue(const QString& text);
// The device's up time "3 days, 04:05:06" in seconds, or none.
std::optional<qint64> uptimeSeconds(const QString& text);

class TrafficHistory {
public:
  explicit TrafficHistory(std::chrono::milliseconds span = std::chrono::minutes(10));

  void add(const TrafficSample& sample);
  // A read that failed at `atMs`: the lines break there.
  void addFailure(qint64 atMs);

  const std::vector<RateSegment>& transmit() const { return transmit_.segments; }
  const std::vector<RateSegment>& receive() const { return receive_.segments; }
  std::chrono::milliseconds span() const { return span_; }

private:
  struct Direction {
    std::optional<quint32> last;  // the counter of the last good read, the base of the next rate
    std::vector<RateSegment> segments;
    bool broken = true;           // the next rate starts a new segment
  };
  void advance(Direction& direction, std::optional<quint32> value, qint64 fromMs, qint64 atMs);
  void breakLine(Direction& direction);
  void forget(qint64 nowMs);

  std::chrono::milliseconds span_;
  Direction transmit_;
  Direction receive_;
  std::optional<qint64> lastMs_;
  std::optional<qint64> lastUptime_;
};

}  // namespace qap
