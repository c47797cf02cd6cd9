#pragma once
// The module's own record of what it changed on the device and the device
// has not yet saved: every value a page wrote and the device accepted, with
// the value the page had read before. Save and Activate and Discard Changes
// empty it; the main window shows it and asks about it before the module
// closes.
//
// Only accepted writes are recorded (the writer reports them from the
// write's answer). A secret is never held in clear: its values are kept as
// asterisks from the start.

#include <QList>
#include <QObject>
#include <QString>

namespace qap {

struct PendingChange {
  QString page;     // the page's caption
  QString setting;  // the field's label, or the variable's name
  QString before;   // the value the page had read; empty when it read none
  QString after;    // the value written
  bool secret = false;
  QString key;      // what identifies the setting (the page and the OID)
};

class PendingChanges : public QObject {
  Q_OBJECT

public:
  // What a secret value shows as, whatever its length.
  static constexpr char Masked[] = "********";

  // The module's record (one device a module).
  static PendingChanges& instance();

  // Adds an accepted write. A setting written again keeps its first "before"
  // and takes the new "after", and leaves the list when written back to its
  // first "before"; a value written unchanged over the value read is no
  // change and is left out. Secrets are masked here (and always listed).
  void record(PendingChange change);
  // The device saved or discarded its changes.
  void clear();

  const QList<PendingChange>& changes() const { return changes_; }
  int count() const { return static_cast<int>(changes_.size()); }

  // "No unsaved changes", "1 unsaved change", "3 unsaved changes".
  static QString countText(int count);

signals:
  void changed();

private:
  QList<PendingChange> changes_;
};

}  // namespace qap
