/*
 * Keeps one record for the whole process of the writes the device accepted. Repeated writes to the
 * same key are merged into one entry, and changed() is emitted after every edit of the list so
 * views can refresh.
 */
#include "pendingchanges.h"

namespace qap {

PendingChanges& PendingChanges::instance()
{
  static PendingChanges record;
  return record;
}

void PendingChanges::record(PendingChange change)
{
  if (change.secret) {
    // A secret's "before" stays empty when nothing was read; otherwise both values are masked.
    // This means a secret is never dropped as an unchanged write.
    change.before = change.before.isEmpty() ? QString() : QString::fromLatin1(Masked);
    change.after = QString::fromLatin1(Masked);
  } else if (change.before == change.after) {
    return;
  }
  for (qsizetype i = 0; i < changes_.size(); ++i) {
    PendingChange& known = changes_[i];
    if (known.key != change.key)
      continue;
    // The new value is compared with the first "before". Secrets are skipped here because two
    // masked values always compare equal.
    if (!known.secret && known.before == change.after)
      changes_.removeAt(i);  // written back to what it was
    else
      known.after = change.after;
    emit changed();
    return;
  }
  changes_.append(std::move(change));
  emit changed();
}

void PendingChanges::clear()
{
  if (changes_.isEmpty())
    return;
  changes_.clear();
  emit changed();
}

QString PendingChanges::countText(int count)
{
  if (count == 0)
    return QStringLiteral("No unsaved changes");
  if (count == 1)
    return QStringLiteral("1 unsaved change");
  return QStringLiteral("%1 unsaved changes").arg(count);
}

}  // namespace qap
