#pragma once
// How a page's binding is set up, declared in one record per binding:
//
//   address_ = &addBinding({.table = qap::DeviceAddressTable, .asynchronous = false, .timeout = 10s});
//
// Time-outs are durations (`using namespace std::chrono_literals;`), never
// bare numbers: the request counts in hundredths of a second, and the
// conversion happens here only.

#include "band.h"
#include "snmpvar.h"
#include "statustarget.h"

#include <QStringList>
#include <chrono>
#include <optional>

namespace qap {

// An SNMP time-out in the request's unit, hundredths of a second.
constexpr int snmpTimeout(std::chrono::milliseconds duration)
{
  return static_cast<int>(duration.count() / 10);
}

struct BindingSettings {
  // The variable table and how its list is read.
  const QxSNMPVarDef* table = nullptr;
  uint8_t itemType = SVT_SV;
  int keyCount = 0;
  // Per-band objects: the band's instance is appended to every OID.
  std::optional<Band> band;
  // Other instances, appended to every OID once each in order (see instanceList).
  QStringList instances;
  // Synchronous where the page needs the outcome before it goes on.
  bool asynchronous = true;
  // Zero: the session's default.
  std::chrono::milliseconds timeout{0};
  int retries = 1;
  // A command (restart, factory reset, save, discard, transfer and
  // collection triggers, firmware update): sent once and never repeated, so
  // a lost answer cannot run it twice.
  bool command = false;
  // Where the binding shows its own status lines; none by default, the page
  // shows its outcome texts itself.
  QxStatusTarget statusTarget;
  // The list's name in status lines.
  QString name;
  // Whether a failed read of this binding keeps the page from writing (see
  // QxPage::ReadFailure). Off for bindings whose reads are incidental to the
  // page's values, such as a site survey.
  bool guardsApply = true;
};

}  // namespace qap
