#pragma once
// TFM_Sytem, "System \ System Setting": restarts the access point, or
// restores its factory settings and restarts it, each after a confirmation,
// then waits with the waiting dialog until the device answers again (or
// until the dialog gives up, as after a factory reset that moves the device
// to its default address).

#include "page.h"

#include <memory>

namespace Ui {
class TFM_Sytem;
}
class QxSNMPRequest2Edits;
struct QxSNMPError;

class TFM_Sytem : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Sytem(QWidget* parent = nullptr);
  ~TFM_Sytem() override;

private:
  void FormCreate();
  void Button1Click();
  void Button2Click();

  // Writes the one command switched in; false when nothing was sent.
  bool sendCommand(int command);
  void commandDone(const QxSNMPError& result);
  void showWaiting(const QString& caption, const QString& restartText = {});

  std::unique_ptr<Ui::TFM_Sytem> ui_;
  // Owned by the page base.
  QxSNMPRequest2Edits* restart_ = nullptr;
};
