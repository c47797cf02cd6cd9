#pragma once
// A page's binding declared as data, in one expression: the table, its rows
// and instances, how it is read, and the controls that show its variables,
// found on the page by their object names.
//
//   address_ = &declare(qap::table(qap::DeviceAddressTable).synchronous().timeout(10s)
//                           .control(qap::GetIPFromVar, "CB_IPFrom")
//                           .edit(qap::IPAddressVar, "ED_IpAddr"));
//   dns_ = &declare(qap::table(kDnsTable).edit(0, "EDT_DNS1").emptyMeans("0.0.0.0"));
//   band_ = &declare(qap::table(kBandColumns).bothBands().edit(SsidColumn, {"Ed_SSIDa", "Ed_SSIDg"}));
//
// The page base creates the binding and binds the controls before any of the
// page's own code runs; a control that is not on the page or a format that
// cannot be used is a fault of the declaration, reported when the page is
// built. Time-outs are durations (`using namespace std::chrono_literals;`),
// never bare numbers: the request counts in hundredths of a second, and the
// conversion happens here only.

#include "band.h"
#include "snmpvar.h"
#include "statustarget.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QxOptionList;
class QxPage;

namespace qap {

// An SNMP time-out in the request's unit, hundredths of a second.
constexpr int snmpTimeout(std::chrono::milliseconds duration)
{
  return static_cast<int>(duration.count() / 10);
}

// One control of a declared binding.
struct ControlDeclaration {
  enum class Kind { Control, Edit, List };

  ControlDeclaration(Kind kind, int var, const char* name, const char* bandGName = nullptr,
                     const QString& format = {})
    : kind(kind), var(var), name(name), bandGName(bandGName), format(format)
  {
  }

  Kind kind = Kind::Control;
  int var = 0;            // the variable's index; with bothBands(), the column of band a
  const char* name = nullptr;
  const char* bandGName = nullptr;  // with bothBands(): band g's control of the same column
  QString format;         // of an edit: "%s", "%h", "%u{n1x65535}" ...
  QString emptyMeans;     // of an edit: the value shown as an empty field
  bool enableOnSelect = true;  // of a list view
};

class BindingSettings {
  using Kind = ControlDeclaration::Kind;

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
  BindingSettings& band(Band band) { return set(band_, band); }
  // The columns of band a, then the same columns of band g, in one list of
  // single values. Controls are then declared per column, one per band.
  BindingSettings& bothBands()
  {
    itemType_ = MVT_SV;
    instances_ = {QString::number(instanceOf(Band::A)), QString::number(instanceOf(Band::G))};
    bothBands_ = true;
    return *this;
  }
  // Other instances, appended to every OID once each in order (see instanceList).
  BindingSettings& instances(const QStringList& instances) { return set(instances_, instances); }
  // Where the page needs the outcome before it goes on; asynchronous otherwise.
  BindingSettings& synchronous() { return set(asynchronous_, false); }
  // The session's default otherwise.
  BindingSettings& timeout(std::chrono::milliseconds duration) { return set(timeout_, duration); }
  // A command (restart, factory reset, save, discard, transfer and
  // collection triggers, firmware update): sent once and never repeated, so
  // a lost answer cannot run it twice. Not read with the page.
  BindingSettings& command()
  {
    command_ = true;
    readWithPage_ = false;
    return *this;
  }
  // A command after which the device has no unsaved changes (a restart that
  // saves the running configuration, factory defaults): once the device
  // accepts it, the module's record of unsaved changes is emptied. Save and
  // Discard Changes (SaveTable) count as such without it.
  BindingSettings& savesConfiguration() { return set(savesConfiguration_, true); }
  // Read with the page (readPage()) although it is a command.
  BindingSettings& readWithPage() { return set(readWithPage_, true); }
  // Never read with the page: read or written only where the page says.
  BindingSettings& notReadWithPage() { return set(readWithPage_, false); }
  // A table list is read again after each of its writes, unless the page
  // reads it itself.
  BindingSettings& noRereadAfterWrite() { return set(rereadAfterWrite_, false); }
  // Where the binding shows its own status lines; none by default, the page
  // shows its outcome texts itself.
  BindingSettings& statusTarget(const QxStatusTarget& target) { return set(statusTarget_, target); }
  // The list's name in status lines.
  BindingSettings& name(const QString& name) { return set(name_, name); }
  // A binding whose reads are incidental to the page's values (a site
  // survey, a mirror of another page's table): its failed reads do not keep
  // the page from writing.
  BindingSettings& outsideApply() { return set(guardsApply_, false); }

  // ---- controls ----------------------------------------------------------------
  // A label, check box, combo box (pick-only) or radio group showing the whole value.
  BindingSettings& control(int var, const char* name) { return add({Kind::Control, var, name}); }
  // With bothBands(): the column's control on each band's tab.
  BindingSettings& control(int column, const PerBand<const char*>& names)
  {
    return add({Kind::Control, column, names.a, names.g});
  }
  // An edit under a format ("%s" the text as it is).
  BindingSettings& edit(int var, const char* name, const QString& format = QStringLiteral("%s"))
  {
    return add({Kind::Edit, var, name, nullptr, format});
  }
  BindingSettings& edit(int column, const PerBand<const char*>& names, const QString& format = QStringLiteral("%s"))
  {
    return add({Kind::Edit, column, names.a, names.g, format});
  }
  // The last edit declared shows the device's `value` for "none" as an empty
  // field, and an empty field is written as `value` (0.0.0.0 for no address).
  BindingSettings& emptyMeans(const QString& value)
  {
    if (!controls_.empty())
      controls_.back().emptyMeans = value;
    return *this;
  }
  // The list view that shows a table row by row.
  BindingSettings& list(const char* name, bool enableOnSelect = true)
  {
    ControlDeclaration list(Kind::List, 0, name);
    list.enableOnSelect = enableOnSelect;
    return add(list);
  }

private:
  friend class ::QxPage;

  template <class T>
  BindingSettings& set(T& field, const std::type_identity_t<T>& value)
  {
    field = value;
    return *this;
  }
  BindingSettings& add(ControlDeclaration control)
  {
    controls_.push_back(std::move(control));
    return *this;
  }

  const QxSNMPVarDef* table_;
  uint8_t itemType_ = SVT_SV;
  int keyCount_ = 0;
  std::optional<Band> band_;
  QStringList instances_;
  bool bothBands_ = false;
  bool asynchronous_ = true;
  std::chrono::milliseconds timeout_{0};
  bool command_ = false;
  bool savesConfiguration_ = false;
  bool readWithPage_ = true;
  bool rereadAfterWrite_ = true;
  QxStatusTarget statusTarget_;
  QString name_;
  bool guardsApply_ = true;
  std::vector<ControlDeclaration> controls_;
};

// The settings of a binding over `table`, to be refined by the calls above.
inline BindingSettings table(const QxSNMPVarDef* table)
{
  return BindingSettings(table);
}

// The number of records of a table (up to its all-zero end).
int columnCount(const QxSNMPVarDef* table);

}  // namespace qap
