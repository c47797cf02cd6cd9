#pragma once
// TFM_Sytem, "System \ System Setting": restarts the access point, or
// restores its factory settings and restarts it, each after a confirmation,
// then waits with the waiting dialog until the device answers again (or
// until the dialog gives up, as after a factory reset that moves the device
// to its default address). Before a factory reset the page offers to save
// the device's configuration file; the restart follows the factory reset
// only once the device has accepted the reset.

#include "configtransfer.h"

#include <memory>

namespace Ui {
class TFM_Sytem;
}
class QxSNMPRequest2Edits;
struct QxSNMPError;

class TFM_Sytem : public QxConfigTransferPage {
  Q_OBJECT
public:
  explicit TFM_Sytem(QWidget* parent = nullptr);
  ~TFM_Sytem() override;

private:
  void restartClicked();
  void factoryResetClicked();

  // Sends the one command; false when nothing went out.
  bool sendCommand(QxSNMPRequest2Edits& binding, int var, const QString& value);
  void commandAnswered(const QxSNMPError& result);
  // A plain restart may be left once the device is back; a factory reset's
  // may not (the dialog says why).
  enum class Restart { Plain, FactoryReset };
  void showWaiting(const QString& caption, Restart restart);

  std::unique_ptr<Ui::TFM_Sytem> ui_;
  // Declared in the constructor, owned by the page base. Each command is a
  // binding of its own, so that both can be out at once.
  QxSNMPRequest2Edits* restart_;
  QxSNMPRequest2Edits* factoryReset_;
};
