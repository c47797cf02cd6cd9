#pragma once
// TFM_Admin, "Tools \ Administrator Settings": the administrator account
// (user name and password), the management stations that administration is
// limited to, and the device's console protocol with its idle time-out.
// Nothing is written unless the current password is typed as the old one.

#include "page.h"

#include <memory>

namespace Ui {
class TFM_Admin;
}
class QxSNMPRequest2Edits;

class TFM_Admin : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Admin(QWidget* parent = nullptr);
  ~TFM_Admin() override;

protected:
  // Unused addresses are shown empty; the addresses can be edited while the
  // limit is on; Apply waits for the account and the limit to be read.
  void pageRules() override;

private:
  void FormCreate();
  void CkBx_ManagerStateClick();
  void ConsoleClick();
  void OKClick();
  void CancelClick();

  void showConsole();
  // Refuses the first invalid entry with its message; true when all are valid.
  bool checkEntries();
  // With the limit on: true when this station stays listed or the operator
  // accepts losing access.
  bool limitKeepsThisStation();
  bool writeAll();
  bool writeAccount();
  bool writeAddresses();
  bool writeLimit();
  bool writeConsole();
  // Writes an asynchronous binding synchronously, for its real outcome.
  static bool applyAndWait(QxSNMPRequest2Edits& binding);
  void emptyUnusedAddresses();

  std::unique_ptr<Ui::TFM_Admin> ui_;
  // Owned by the page base.
  QxSNMPRequest2Edits* console_ = nullptr;
  QxSNMPRequest2Edits* addresses_ = nullptr;
  QxSNMPRequest2Edits* account_ = nullptr;
  QxSNMPRequest2Edits* limit_ = nullptr;
};
