#pragma once
// TFM_LanCfg, "Basic \ LAN": how the access point gets its own address, a
// fixed address with mask, gateway and two DNS servers, or DHCP. Switching to
// DHCP restarts the device after a confirmation; a new fixed address is
// written without a restart.

#include "page.h"

#include <memory>

namespace Ui {
class TFM_LanCfg;
}
class QxSNMPRequest2Edits;

class TFM_LanCfg : public QxPage {
  Q_OBJECT
public:
  explicit TFM_LanCfg(QWidget* parent = nullptr);
  ~TFM_LanCfg() override;

protected:
  // The address fields are shown for a fixed address only.
  void pageRules() override;

private:
  void BT_LanCfgOkClick();
  void applyStatic();
  void applyDynamic();
  // Refuses the first invalid entry with its message; true when all are valid.
  bool checkStaticEntries();

  std::unique_ptr<Ui::TFM_LanCfg> ui_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* address_;
  QxSNMPRequest2Edits* dns1_;
  QxSNMPRequest2Edits* dns2_;
  QxSNMPRequest2Edits* save_;
};
