/*
 * Runs the waiting dialog's two timers. Timer1 ticks the restart countdown every 1200 ms and
 * closes the dialog when the countdown says so; progressTimer_ refreshes the elapsed time, the
 * time left, the bytes and the offer to stop every second. Both timers sample the ready source,
 * and one not-ready sample sets seenSilent_, which the restart rule needs before an answering
 * device lets the person leave. The dialog is either counting or waiting for an answer due by
 * deadline_; setCount and waitForAnswer switch between these. Each text change goes through refit,
 * and done stops both timers and enables the main window again.
 */
#include "wait.h"

#include "mainwindowaccess.h"
#include "pagelog.h"
#include "ui_wait.h"

#include <algorithm>

using namespace std::chrono;

namespace {

// Wide enough for the activity and the note to wrap into a few lines.
constexpr int kDialogWidth = 380;

const QString kRestarting = QStringLiteral("Waiting for the device to restart.");
const QString kStopWaiting = QStringLiteral("&Stop waiting");
const QString kDeviceBack = QStringLiteral("The device answers again: you can stop waiting.");
const QString kNotBackYet =
    QStringLiteral("The device has not answered since its restart began; you can stop waiting, but it may not be "
                   "back yet.");
const QString kWaitForDevice = QStringLiteral("You can stop waiting once the device answers again after its restart.");
const QString kAnyMoment = QStringLiteral("any moment now");

// Falls back to the main window's widget, or to no parent when there is no main window.
QWidget* defaultParent(QWidget* parent)
{
  if (parent)
    return parent;
  qap::MainWindowAccess* const main = qap::mainWindow();
  return main ? main->widget() : nullptr;
}

// Milliseconds since the steady clock's epoch; only differences are used, so the epoch itself does
// not matter.
milliseconds steadyNow()
{
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
}

}  // namespace

TFM_Waiting::TFM_Waiting(QWidget* parent)
    : QDialog(defaultParent(parent)),
      ui_(std::make_unique<Ui::TFM_Waiting>()),
      ready_(&qap::deviceReady),
      now_(&steadyNow),
      started_(steadyNow())
{
  ui_->setupUi(this);
  // The whole module waits with the operator: no menu, no page and no close
  // of the main window while the device restarts.
  setWindowModality(Qt::ApplicationModal);
  // The times read like the labels around them, and can be reached from the
  // keyboard and read out field by field.
  for (QLineEdit* field : {ui_->Ed_Elapsed, ui_->Ed_Left, ui_->Ed_Bytes}) {
    QPalette plain = field->palette();
    plain.setColor(QPalette::Base, plain.color(QPalette::Window));
    field->setPalette(plain);
  }
  // The bytes line stays hidden until setBytesSource gives a source.
  ui_->ProgressLayout->setRowVisible(ui_->Ed_Bytes, false);
  ui_->La_Activity->setText(kRestarting);
  setAccessibleDescription(kRestarting);
  connect(ui_->Bt_Leave, &QPushButton::clicked, this, &TFM_Waiting::leave);

  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(TickMs);
  connect(&Timer1, &QTimer::timeout, this, &TFM_Waiting::Timer1Timer);
  progressTimer_.setInterval(ProgressMs);
  connect(&progressTimer_, &QTimer::timeout, this, &TFM_Waiting::progressTick);
  // Fills the times and the offer to stop, then sizes and centres the window; the timers start
  // only after that.
  updateProgress();
  refit();
  qap::centreOnMainWindow(this);
  Timer1.start();
  progressTimer_.start();
}

TFM_Waiting::~TFM_Waiting() = default;

// ---- the restart's lines ------------------------------------------------------------

void TFM_Waiting::setCount(int count)
{
  countdown_.count = count;
  counting_ = true;
  // Without a deadline, leftText follows the countdown again and no longer a former answer's
  // bound.
  deadline_.reset();
  // The restart begins now: only a silence from here on tells that it happened.
  seenSilent_ = false;
  updateProgress();
}

void TFM_Waiting::showCount()
{
  ui_->La_Time->setText(QString::number(countdown_.count));
}

void TFM_Waiting::setCountVisible(bool visible)
{
  countVisible_ = visible;
  updateCountLine();
}

void TFM_Waiting::setRestartText(const QString& text)
{
  ui_->Label3->setText(text);
}

void TFM_Waiting::setWaitText(const QString& text)
{
  ui_->Label1->setText(text);
}

void TFM_Waiting::setRestartLinesVisible(bool visible)
{
  restartLines_ = visible;
  updateCountLine();
}

void TFM_Waiting::updateCountLine()
{
  ui_->Label2->setVisible(restartLines_);
  ui_->Label3->setVisible(restartLines_);
  ui_->Label1->setVisible(restartLines_);
  ui_->La_Time->setVisible(restartLines_ && countVisible_);
  ui_->seconds->setVisible(restartLines_ && countVisible_);
  refit();
}

// ---- what the wait is -----------------------------------------------------------------

void TFM_Waiting::waitForRestart(int count)
{
  // setCount comes last, so its updateProgress shows the new leave rule with seenSilent_ already
  // cleared.
  setBytesSource({});
  setActivity(kRestarting);
  leaveOnceDeviceIsBack();
  setRestartLinesVisible(true);
  setCount(count);
}

void TFM_Waiting::setActivity(const QString& text)
{
  ui_->La_Activity->setText(text);
  // Read out with the window's title when it opens.
  setAccessibleDescription(text);
  refit();
}

QString TFM_Waiting::activity() const
{
  return ui_->La_Activity->text();
}

void TFM_Waiting::waitForAnswer(milliseconds longest)
{
  counting_ = false;
  // The deadline is absolute on the dialog's clock: with now at 5000 ms and longest at 30000 ms,
  // deadline_ is 35000 ms, and Ed_Left runs down from 30000 ms.
  deadline_ = now_() + longest;
  updateProgress();
}

void TFM_Waiting::setBytesSource(std::function<qint64()> bytes)
{
  bytes_ = std::move(bytes);
  // An empty function hides the row.
  ui_->ProgressLayout->setRowVisible(ui_->Ed_Bytes, bool(bytes_));
  updateProgress();
  refit();
}

void TFM_Waiting::setClock(std::function<milliseconds()> now)
{
  now_ = std::move(now);
  started_ = now_();
  updateProgress();
}

// ---- stopping the wait ----------------------------------------------------------------

void TFM_Waiting::allowLeave(const QString& button, const QString& note, std::function<void()> leave)
{
  leaveRule_ = LeaveRule::Anytime;
  ui_->Bt_Leave->setText(button);
  leaveNote_ = note;
  onLeave_ = std::move(leave);
  updateLeave();
}

void TFM_Waiting::refuseLeave(const QString& reason)
{
  leaveRule_ = LeaveRule::Never;
  leaveNote_ = reason;
  onLeave_ = nullptr;
  updateLeave();
}

void TFM_Waiting::leaveOnceDeviceIsBack()
{
  leaveRule_ = LeaveRule::OnceDeviceIsBack;
  ui_->Bt_Leave->setText(kStopWaiting);
  leaveNote_.clear();
  onLeave_ = nullptr;
  updateLeave();
}

bool TFM_Waiting::canLeave() const
{
  switch (leaveRule_) {
  case LeaveRule::Anytime:
    return true;
  case LeaveRule::Never:
    return false;
  case LeaveRule::OnceDeviceIsBack:
    // Only while counting: the device must have been seen silent and answer now, or the countdown
    // must allow the close. During waitForAnswer this rule never lets the person leave.
    return counting_ && ((seenSilent_ && readyNow_) || countdown_.closeAllowed());
  }
  return false;
}

void TFM_Waiting::leave()
{
  if (!canLeave())
    return;
  qCDebug(lcPageBase).noquote() << "waiting dialog left:" << activity();
  // onLeave_ is emptied before it runs, so the callback runs at most once.
  const std::function<void()> onLeave = std::exchange(onLeave_, nullptr);
  countdown_.count = 0;
  // The base reject is called, not the override, which would call leave again.
  QDialog::reject();
  if (onLeave)
    onLeave();
}

void TFM_Waiting::finish()
{
  countdown_.count = 0;
  done(QDialog::Accepted);
}

// ---- ticks ----------------------------------------------------------------------------

bool TFM_Waiting::sampleReady()
{
  // A missing ready source counts as not ready, and so it also marks the device as seen silent.
  readyNow_ = ready_ && ready_();
  if (!readyNow_)
    seenSilent_ = true;
  return readyNow_;
}

void TFM_Waiting::Timer1Timer()
{
  const bool ready = sampleReady();
  if (counting_) {
    const qap::WaitCountdown::Tick tick = countdown_.tick(ready);
    if (tick.showCount)
      ui_->La_Time->setText(QString::number(tick.shown));
    qCDebug(lcPageBase) << "waiting dialog tick: count" << countdown_.count << "not-ready ticks"
                        << countdown_.notReadyTicks;
    if (tick.close) {
      // The count's own end, not the person's: nothing of a leave runs.
      QDialog::reject();
      return;
    }
  }
  updateProgress();
}

void TFM_Waiting::progressTick()
{
  sampleReady();
  updateProgress();
}

QString TFM_Waiting::leftText(milliseconds now) const
{
  // While counting, the time left is the ticks left times 1200 ms, rounded up: 5 ticks give 6000
  // ms.
  if (counting_)
    return qap::durationText(countdown_.ticksLeft() * milliseconds(TickMs), qap::Rounding::Up);
  if (!deadline_)
    return {};
  const milliseconds left = *deadline_ - now;
  // Once the deadline has passed, the field says "any moment now" instead of showing a negative
  // time.
  return left > milliseconds::zero() ? qap::durationText(left, qap::Rounding::Up) : kAnyMoment;
}

void TFM_Waiting::updateProgress()
{
  const milliseconds now = now_();
  ui_->Ed_Elapsed->setText(qap::durationText(now - started_));
  ui_->Ed_Left->setText(leftText(now));
  if (bytes_)
    ui_->Ed_Bytes->setText(qap::bytesText(bytes_()));
  updateLeave();
}

void TFM_Waiting::updateLeave()
{
  QString note = leaveNote_;
  if (leaveRule_ == LeaveRule::OnceDeviceIsBack) {
    // Under the restart rule the note follows the state: still waiting, back after a silence, or
    // allowed by the countdown while the device has not answered.
    if (!canLeave())
      note = kWaitForDevice;
    else
      note = seenSilent_ && readyNow_ ? kDeviceBack : kNotBackYet;
  }
  ui_->Bt_Leave->setVisible(leaveRule_ != LeaveRule::Never);
  ui_->Bt_Leave->setEnabled(canLeave());
  ui_->Bt_Leave->setAccessibleDescription(note);
  // Refits only when the note's text changes, since this runs every second.
  if (ui_->La_LeaveNote->text() != note) {
    ui_->La_LeaveNote->setText(note);
    refit();
  }
}

void TFM_Waiting::refit()
{
  // Activating first lets the minimum size and the height-for-width reflect the lines just
  // changed; the width is at least 380, and wrapping labels get their height for that width.
  layout()->activate();
  const int width = std::max(kDialogWidth, layout()->minimumSize().width());
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
  setFixedSize(width, height);
  // Only a shown window is kept on the screen; the constructor centres the window instead.
  if (isVisible())
    qap::keepOnScreen(this);
}

// ---- closing --------------------------------------------------------------------------

void TFM_Waiting::reject()
{
  // Escape and the window's close button both end up here.
  if (canLeave()) {
    leave();
    return;
  }
  // Otherwise the close goes through only while counting and only if the countdown's closeQuery
  // agrees; a wait for an answer that may not be left ignores Escape and the close button.
  if (counting_ && countdown_.closeQuery())
    QDialog::reject();
}

void TFM_Waiting::done(int result)
{
  // Both timers stop before the close, so no tick runs on a closed dialog; the main window is
  // enabled again after each end, accepted or rejected.
  Timer1.stop();
  progressTimer_.stop();
  QDialog::done(result);
  if (qap::MainWindowAccess* const main = qap::mainWindow())
    main->setMainWindowEnabled(true);
}
