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
  // The console protocol read, shown by its radio buttons.
  void afterReads() override;
  // The addresses can be edited while the limit is on; the time-out while a
  // console protocol is chosen.
  void pageRules() override;

private:
  void OKClick();

  // Refuses the first invalid entry with its message; true when all are valid.
  bool checkEntries();
  // With the limit on: true when this station stays listed or the operator
  // accepts losing access.
  bool limitKeepsThisStation();
  bool writeAll();
  bool writeAccount();
  bool writeConsole();

  std::unique_ptr<Ui::TFM_Admin> ui_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* console_;
  QxSNMPRequest2Edits* addresses_;
  QxSNMPRequest2Edits* account_;
  QxSNMPRequest2Edits* limit_;
};
