#pragma once
// The guard that lets only one module run per device: an exclusive lock on a
// file named after the main window's caption in the user's runtime folder.
// The operating system releases the lock when the process ends, however it
// ends, so a crashed module never blocks the next start; modules for other
// devices lock other files and run side by side.

#include <QString>

namespace qap {

class InstanceLock {
public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock named `name`. False when another process holds it or the
  // lock file cannot be created.
  bool acquire(const QString& name);
  bool held() const { return fd_ >= 0; }
  // Where the lock file for `name` lives (for messages and tests).
  static QString lockFilePath(const QString& name);

private:
  int fd_ = -1;
};

}  // namespace qap
