#pragma once
// "Configuration \ Pending Changes": the values this module changed on the
// device that the device has not saved yet, one row each (page, setting,
// value before, value after), kept up to date while it is open.

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace qap {
class PendingChanges;
}

class TPendingChangesForm : public QDialog {
  Q_OBJECT
public:
  static constexpr char Caption[] = "Configuration \\ Pending Changes";

  TPendingChangesForm(const qap::PendingChanges& changes, QWidget* parent);

  // The rows as "page|setting|before|after".
  QStringList rowTexts() const;

private:
  void fill();

  const qap::PendingChanges& changes_;
  QTreeWidget* list_ = nullptr;
  QLabel* summary_ = nullptr;
};
