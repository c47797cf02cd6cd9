#pragma once
// TFM_Waiting: shown while the person waits for the device. Its first use is
// the restart on the module's request (Save and Activate, firmware,
// configuration file, restart, factory reset): it counts down, then waits
// until the main window's lamp poll succeeds again; the operator cannot
// close it while it counts. The pages also show it while the device works on
// something the page waits for (a firmware download, a file transfer): the
// count then stands still and the wait ends with the device's answer.
//
// Every wait says what is happening (La_Activity), how long it has lasted
// (Ed_Elapsed), the longest it can still last (Ed_Left) and, for a file
// transfer, the bytes moved (Ed_Bytes); these update every second. Whether
// the person may stop waiting depends on what the device is doing: a wait
// that is safe to stop offers Bt_Leave (and Escape), one that is not says
// why in La_LeaveNote instead.

#include "waitcountdown.h"

#include <QDialog>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TFM_Waiting;
}

class TFM_Waiting : public QDialog {
  Q_OBJECT
public:
  // The count's tick, and the update of the times and bytes.
  static constexpr int TickMs = 1200;
  static constexpr int ProgressMs = 1000;

  // `parent` defaults to the main window, over which the dialog is centred.
  explicit TFM_Waiting(QWidget* parent = nullptr);
  ~TFM_Waiting() override;

  int count() const { return countdown_.count; }
  // Counts down from `count`, then waits for the device to answer (a
  // restart begins): the longest wait left follows the count again.
  void setCount(int count);
  // Writes the current count into La_Time.
  void showCount();
  // Shows or hides the count and the word "seconds".
  void setCountVisible(bool visible);
  // Label3, the second line ("The device is restarting.").
  void setRestartText(const QString& text);
  // Label1, before the count ("Please waiting for").
  void setWaitText(const QString& text);
  // Label2, Label3 and the count line: the restart's own lines, hidden
  // while the dialog waits for something other than a restart.
  void setRestartLinesVisible(bool visible);

  // A restart begins: the restart's lines shown, the count from `count`,
  // "Waiting for the device to restart.", no bytes, and the restart's rule
  // for stopping.
  void waitForRestart(int count = qap::WaitCountdown::InitialCount);

  // La_Activity: what is happening now.
  void setActivity(const QString& text);
  QString activity() const;
  // The device owes an answer (or a transfer its end) within `longest` from
  // now: the count stands still, the longest wait left runs down to that
  // bound, and the caller ends the wait (finish(), or setCount()).
  void waitForAnswer(std::chrono::milliseconds longest);
  // Ed_Bytes shows what `bytes` says, every second; none hides its line.
  void setBytesSource(std::function<qint64()> bytes);

  // The person may stop the wait at any time, with Bt_Leave (captioned
  // `button`) or Escape: the dialog closes, then `leave` runs (once). `note`
  // says what stopping does.
  void allowLeave(const QString& button, const QString& note, std::function<void()> leave);
  // Stopping is not safe: no button, `reason` says why. The count's own rule
  // (the close after three silent ticks at its end) still holds.
  void refuseLeave(const QString& reason);
  // The restart's rule, the default: the wait may be stopped once the device
  // answers again after it was seen silent, or once the count's own rule
  // allows the close.
  void leaveOnceDeviceIsBack();
  // Whether the person may stop the wait now.
  bool canLeave() const;

  // The caller ends the wait: what the dialog waited for is over.
  void finish();

  // Where the dialog learns whether the device answers; by default the main
  // window's status panel. Tests give their own.
  void setReadySource(std::function<bool()> ready) { ready_ = std::move(ready); }
  // The clock the times are read from, by default a monotonic one; the
  // elapsed time counts from this call. Tests give their own.
  void setClock(std::function<std::chrono::milliseconds()> now);

  // One tick of Timer1 (1200 ms), public so that tests can step the dialog.
  void Timer1Timer();
  // One update of the times, the bytes and the offer to stop (every
  // second), public so that tests can step it.
  void progressTick();

  void reject() override;
  void done(int result) override;

private:
  enum class LeaveRule { OnceDeviceIsBack, Anytime, Never };

  bool sampleReady();
  void leave();
  QString leftText(std::chrono::milliseconds now) const;
  void updateProgress();
  void updateLeave();
  void updateCountLine();
  // The window fits its lines again (and stays on the screen).
  void refit();

  std::unique_ptr<Ui::TFM_Waiting> ui_;
  QTimer Timer1;
  QTimer progressTimer_;
  qap::WaitCountdown countdown_;
  std::function<bool()> ready_;
  std::function<std::chrono::milliseconds()> now_;
  std::chrono::milliseconds started_{};

  // Counting (a restart), or waiting for an answer due by `deadline_`.
  bool counting_ = true;
  std::optional<std::chrono::milliseconds> deadline_;
  std::function<qint64()> bytes_;
  bool restartLines_ = true;
  bool countVisible_ = true;

  LeaveRule leaveRule_ = LeaveRule::OnceDeviceIsBack;
  QString leaveNote_;
  std::function<void()> onLeave_;
  bool readyNow_ = false;
  // The device was silent at some sample since the restart began.
  bool seenSilent_ = false;
};
