#pragma once
// TFM_LanCfg, "Basic \ LAN": how the access point gets its own address, a
// fixed address with mask, gateway and two DNS servers, or DHCP. Switching to
// DHCP restarts the device after a confirmation; a new fixed address is
// written without a restart.

#include <QDialog>
#include <memory>

namespace Ui {
class TFM_LanCfg;
}
class QLabel;
class QLineEdit;
class QxSNMPRequest2Edits;
struct QxSNMPVarDef;

class TFM_LanCfg : public QDialog {
  Q_OBJECT
public:
  explicit TFM_LanCfg(QWidget* parent = nullptr);
  ~TFM_LanCfg() override;

  // Releases the bindings as the window closes.
  void done(int result) override;

private:
  void FormCreate();
  void CB_IPFromChange();
  void BT_LanCfgOkClick();
  void BT_LanCfgCancelClick();

  void applyStatic();
  void applyDynamic();
  // Refuses the first invalid entry with its message; true when all are valid.
  bool checkStaticEntries();
  bool refuseEntry(QLineEdit* edit, const QString& message, bool focus);
  // Writes one DNS server; an empty field is written as "0.0.0.0".
  bool writeDns(QxSNMPRequest2Edits& binding, QLineEdit* edit);
  std::unique_ptr<QxSNMPRequest2Edits> createDnsBinding(const QxSNMPVarDef* table, QLineEdit* edit);
  void showStatus(const QString& text);
  QLabel* statusPanel() const;

  std::unique_ptr<Ui::TFM_LanCfg> ui_;
  std::unique_ptr<QxSNMPRequest2Edits> address_;
  std::unique_ptr<QxSNMPRequest2Edits> dns1_;
  std::unique_ptr<QxSNMPRequest2Edits> dns2_;
  std::unique_ptr<QxSNMPRequest2Edits> save_;
};
