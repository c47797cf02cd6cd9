/*
 * Turns frame-counter reads into rate segments. add compares each sample with the previous one: a
 * later time with no restart gives a rate point from the counter growth, and anything else breaks
 * both lines and keeps only the new counters as the next base. addFailure breaks the lines and
 * forgets the last time, so the next sample can only set a base. forget then drops points older
 * than the span, and when the running segment empties it forces the next rate into a new one.
 */
#include "trafficrates.h"

#include <QRegularExpression>

#include <algorithm>

namespace qap {

std::optional<quint32> counterValue(const QString& text)
{
  bool ok = false;
  // Any text that toUInt rejects, such as a marker or an empty value, gives none rather than zero.
  const uint value = text.trimmed().toUInt(&ok);
  return ok ? std::optional<quint32>(value) : std::nullopt;
}

std::optional<qint64> uptimeSeconds(const QString& text)
{
  static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)\\s*days?,\\s*(\\d+):(\\d{1,2}):(\\d{1,2})\\s*$"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch())
    return std::nullopt;
  const auto part = [&](int i) { return match.captured(i).toLongLong(); };
  // For example, "3 days, 04:05:06" gives ((3*24+4)*60+5)*60+6, which is 273906 seconds.
  return ((part(1) * 24 + part(2)) * 60 + part(3)) * 60 + part(4);
}

TrafficHistory::TrafficHistory(std::chrono::milliseconds span) : span_(span) {}

void TrafficHistory::add(const TrafficSample& sample)
{
  // Counters start again from zero when the device restarts: what they held
  // before is no base for a rate.
  const bool restarted = lastUptime_ && sample.uptimeSeconds && *sample.uptimeSeconds < *lastUptime_;
  // A rate needs an earlier answered read at a strictly earlier time, and no restart in between.
  const bool usable = lastMs_ && sample.atMs > *lastMs_ && !restarted;
  if (!usable) {
    breakLine(transmit_);
    breakLine(receive_);
  }
  // When the read is not usable, from and at are equal, so advance stores the counters as a base
  // and adds no point.
  const qint64 fromMs = usable ? *lastMs_ : sample.atMs;
  advance(transmit_, sample.transmitted, fromMs, sample.atMs);
  advance(receive_, sample.received, fromMs, sample.atMs);
  lastMs_ = sample.atMs;
  if (sample.uptimeSeconds)
    lastUptime_ = sample.uptimeSeconds;
  forget(sample.atMs);
}

void TrafficHistory::addFailure(qint64 atMs)
{
  breakLine(transmit_);
  breakLine(receive_);
  // With no last time, the next add cannot be usable and only sets a new base.
  lastMs_.reset();
  forget(atMs);
}

void TrafficHistory::advance(Direction& direction, std::optional<quint32> value, qint64 fromMs, qint64 atMs)
{
  if (!value) {
    breakLine(direction);
    return;
  }
  if (direction.last && atMs > fromMs) {
    // Counter growth is taken modulo 2^32. For example, 1000 and then 1300 frames read 3000 ms
    // apart give 300 * 1000 / 3000, which is 100 frames/s. A counter going from 4294967290 to 5
    // grows by 11.
    const double rate = counterGrowth(*direction.last, *value) * 1000.0 / double(atMs - fromMs);
    if (direction.broken)
      direction.segments.emplace_back();
    direction.segments.back().push_back({fromMs, atMs, rate});
    direction.broken = false;
  }
  direction.last = value;
}

void TrafficHistory::breakLine(Direction& direction)
{
  direction.last.reset();
  direction.broken = true;
}

void TrafficHistory::forget(qint64 nowMs)
{
  // For example, with a 600000 ms span at time 700000, points whose time is before 100000 are
  // dropped from the front of each segment.
  const qint64 oldest = nowMs - span_.count();
  for (Direction* direction : {&transmit_, &receive_}) {
    std::vector<RateSegment>& segments = direction->segments;
    for (RateSegment& segment : segments)
      segment.erase(segment.begin(), std::find_if(segment.begin(), segment.end(),
                                                  [oldest](const RatePoint& p) { return p.atMs >= oldest; }));
    // Points leave from the front: when the running line has none left, the
    // next rate starts a new one.
    if (!segments.empty() && segments.back().empty())
      direction->broken = true;
    segments.erase(std::remove_if(segments.begin(), segments.end(), [](const RateSegment& s) { return s.empty(); }),
                   segments.end());
  }
}

}  // namespace qap
