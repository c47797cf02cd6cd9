#pragma once
// How a page's binding is set up, declared in one expression per binding:
//
//   address_ = &addBinding(qap::table(qap::DeviceAddressTable).synchronous().timeout(10s));
//   survey_ = &addBinding<New_req2Edit>(qap::table(kSurveyColumns).rows(MVT_UMV, 1).band(band).timeout(5s));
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

class QxPage;

namespace qap {

// An SNMP time-out in the request's unit, hundredths of a second.
constexpr int snmpTimeout(std::chrono::milliseconds duration)
{
  return static_cast<int>(duration.count() / 10);
}

class BindingSettings {
public:
  explicit BindingSettings(const QxSNMPVarDef* table) : table_(table) {}

  // The list's item type and key count (a single-instance list of scalars by default).
  BindingSettings& rows(uint8_t itemType, int keyCount = 0)
  {
    itemType_ = itemType;
    keyCount_ = keyCount;
    return *this;
  }
  // Per-band objects: the band's instance is appended to every OID.
  BindingSettings& band(Band band)
  {
    band_ = band;
    return *this;
  }
  // Other instances, appended to every OID once each in order (see instanceList).
  BindingSettings& instances(const QStringList& instances)
  {
    instances_ = instances;
    return *this;
  }
  // Where the page needs the outcome before it goes on; asynchronous otherwise.
  BindingSettings& synchronous()
  {
    asynchronous_ = false;
    return *this;
  }
  // The session's default otherwise.
  BindingSettings& timeout(std::chrono::milliseconds duration)
  {
    timeout_ = duration;
    return *this;
  }
  BindingSettings& retries(int retries)
  {
    retries_ = retries;
    return *this;
  }
  // A command (restart, factory reset, save, discard, transfer and
  // collection triggers, firmware update): sent once and never repeated, so
  // a lost answer cannot run it twice.
  BindingSettings& command()
  {
    command_ = true;
    return *this;
  }
  // Where the binding shows its own status lines; none by default, the page
  // shows its outcome texts itself.
  BindingSettings& statusTarget(const QxStatusTarget& target)
  {
    statusTarget_ = target;
    return *this;
  }
  // The list's name in status lines.
  BindingSettings& name(const QString& name)
  {
    name_ = name;
    return *this;
  }
  // A binding whose reads are incidental to the page's values (a site
  // survey, a mirror of another page's table): its failed reads do not keep
  // the page from writing.
  BindingSettings& outsideApply()
  {
    guardsApply_ = false;
    return *this;
  }

private:
  friend class ::QxPage;

  const QxSNMPVarDef* table_;
  uint8_t itemType_ = SVT_SV;
  int keyCount_ = 0;
  std::optional<Band> band_;
  QStringList instances_;
  bool asynchronous_ = true;
  std::chrono::milliseconds timeout_{0};
  int retries_ = 1;
  bool command_ = false;
  QxStatusTarget statusTarget_;
  QString name_;
  bool guardsApply_ = true;
};

// The settings of a binding over `table`, to be refined by the calls above.
inline BindingSettings table(const QxSNMPVarDef* table)
{
  return BindingSettings(table);
}

}  // namespace qap
