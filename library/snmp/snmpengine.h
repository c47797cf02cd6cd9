#pragma once
// The SNMP engine: the one process-wide session through which every request
// is sent, and the event delivery that runs completions on the Qt event loop.
// It is an adapter onto net-snmp; no net-snmp type appears here.
//
// Delivery: each socket the engine uses is watched by a QSocketNotifier and
// net-snmp's next retransmission or time-out by a single-shot timer, so an
// answer is handled as soon as it arrives and an idle engine wakes nothing.
// Completions never run inside net-snmp: answers are collected there and each
// is delivered by its own queued call, so a completion that opens a modal
// dialog (a nested event loop) does not hold up the others.

#include "snmptarget.h"

#include <QObject>
#include <functional>
#include <memory>

class QxSnmpEngine : public QObject {
public:
  using Completion = std::function<void(const QxSnmpAnswer&)>;

  // Initialises net-snmp (quietly: it reads no configuration, prints nothing
  // and writes no file) and creates the engine; false when no UDP socket can
  // be opened. Later calls return the first outcome.
  static bool Open();
  // The engine, or null before a successful Open.
  static QxSnmpEngine* Instance();

  ~QxSnmpEngine() override;

  // The local SNMPv3 engine identity (ID text and boot count).
  void SetLocalEngine(const QByteArray& engineId, uint32_t boots);

  // Sends without waiting. Returns 0 when the request is under way: the
  // completion then runs exactly once, later, from the event loop. Any other
  // value is an immediate failure (engine numbering) and the completion never runs.
  int SendAsync(const QxSnmpTarget& target, const QxSnmpPdu& pdu, Completion completion);

  // Sends and waits for the answer or the time-out. In a program with a user
  // interface the wait runs the event loop without user input (QxSyncWait):
  // other requests' answers are delivered meanwhile, except to the object
  // that waits. Without one, the engine waits on its sockets and answers of
  // asynchronous requests that arrive meanwhile are kept for their completions.
  QxSnmpAnswer SendSync(const QxSnmpTarget& target, const QxSnmpPdu& pdu);

  // The smoothed round trip of the answers from an agent ("address", port),
  // in milliseconds; answers to requests sent again do not count. -1 before
  // the first answer.
  int RoundTripMs(const QString& address, uint16_t port) const;

  // Runs `fn` later from the event loop, in order with answer deliveries.
  void Post(std::function<void()> fn);

  // With the pump stopped, answers wait in their sockets (synchronous requests still work).
  void SetPumpEnabled(bool enabled);
  bool PumpEnabled() const;

  // Number of net-snmp sessions currently open (one per distinct target).
  int OpenSessionCount() const;

  struct Impl;

private:
  QxSnmpEngine();

  std::unique_ptr<Impl> d;
};
