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
class QLineEdit;
class QxSNMPRequest2Edits;
struct QxSNMPVarDef;

class TFM_LanCfg : public QxPage {
  Q_OBJECT
public:
  explicit TFM_LanCfg(QWidget* parent = nullptr);
  ~TFM_LanCfg() override;

protected:
  // The address fields are shown for a fixed address only.
  void pageRules() override;

private:
  void FormCreate();
  void CB_IPFromChange();
  void BT_LanCfgOkClick();
  void BT_LanCfgCancelClick();

  void applyStatic();
  void applyDynamic();
  // Refuses the first invalid entry with its message; true when all are valid.
  bool checkStaticEntries();
  // Writes one DNS server; an empty field is written as "0.0.0.0".
  bool writeDns(QxSNMPRequest2Edits& binding, QLineEdit* edit);
  QxSNMPRequest2Edits& addDnsBinding(const QxSNMPVarDef* table, QLineEdit* edit);

  std::unique_ptr<Ui::TFM_LanCfg> ui_;
  // Owned by the page base.
  QxSNMPRequest2Edits* address_ = nullptr;
  QxSNMPRequest2Edits* dns1_ = nullptr;
  QxSNMPRequest2Edits* dns2_ = nullptr;
  QxSNMPRequest2Edits* save_ = nullptr;
};
