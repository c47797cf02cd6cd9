#pragma once
// Before an operation that replaces the device's settings (a firmware
// upgrade, a factory reset) the module offers to save the device's current
// configuration file first, the way the configuration file page saves it.

class QWidget;

namespace qap {

// Asks whether to save the configuration file first; on "Yes" asks where and
// saves it through the configuration file page (which shows its outcome).
// Returns whether the operation may go on: the file was saved, or the
// operator declined the offer, or the save failed and the operator chose to
// go on all the same. False when the operator cancelled the choice of a file
// or chose to stop after a failed save.
bool offerConfigurationBackup(QWidget* parent);

}  // namespace qap
