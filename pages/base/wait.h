#pragma once
// TFM_Waiting: shown while the access point restarts on the module's request
// (Save and Activate, firmware, configuration file, restart, factory reset).
// It counts down, then waits until the main window's lamp poll succeeds
// again; the operator cannot close it while it counts.

#include "waitcountdown.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

namespace Ui {
class TFM_Waiting;
}

class TFM_Waiting : public QDialog {
  Q_OBJECT
public:
  // `parent` defaults to the main window, over which the dialog is centred.
  explicit TFM_Waiting(QWidget* parent = nullptr);
  ~TFM_Waiting() override;

  int count() const { return countdown_.count; }
  void setCount(int count) { countdown_.count = count; }
  // Writes the current count into La_Time.
  void showCount();
  // Shows or hides the count and the word "seconds".
  void setCountVisible(bool visible);
  // Label3, the second line ("The device is restarting.").
  void setRestartText(const QString& text);
  // Label1, before the count ("Please waiting for").
  void setWaitText(const QString& text);

  // Where the dialog learns whether the device answers; by default the main
  // window's status panel. Tests give their own.
  void setReadySource(std::function<bool()> ready) { ready_ = std::move(ready); }

  // One tick of Timer1 (1200 ms), public so that tests can step the dialog.
  void Timer1Timer();

  void reject() override;
  void done(int result) override;

private:
  std::unique_ptr<Ui::TFM_Waiting> ui_;
  QTimer Timer1;
  qap::WaitCountdown countdown_;
  std::function<bool()> ready_;
};
