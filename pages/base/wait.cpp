#include "wait.h"

#include "mainwindowaccess.h"
#include "pagelog.h"
#include "ui_wait.h"

namespace {
QWidget* defaultParent(QWidget* parent)
{
  if (parent)
    return parent;
  qap::MainWindowAccess* const main = qap::mainWindow();
  return main ? main->widget() : nullptr;
}
}  // namespace

TFM_Waiting::TFM_Waiting(QWidget* parent)
    : QDialog(defaultParent(parent)),
      ui_(std::make_unique<Ui::TFM_Waiting>()),
      ready_(&qap::deviceReady)
{
  ui_->setupUi(this);
  // The whole module waits with the operator: no menu, no page and no close
  // of the main window while the device restarts.
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(size().expandedTo(sizeHint()));
  qap::centreOnMainWindow(this);
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(1200);
  connect(&Timer1, &QTimer::timeout, this, &TFM_Waiting::Timer1Timer);
  Timer1.start();
}

TFM_Waiting::~TFM_Waiting() = default;

void TFM_Waiting::showCount()
{
  ui_->La_Time->setText(QString::number(countdown_.count));
}

void TFM_Waiting::setCountVisible(bool visible)
{
  ui_->La_Time->setVisible(visible);
  ui_->seconds->setVisible(visible);
}

void TFM_Waiting::setRestartText(const QString& text)
{
  ui_->Label3->setText(text);
}

void TFM_Waiting::setWaitText(const QString& text)
{
  ui_->Label1->setText(text);
}

void TFM_Waiting::Timer1Timer()
{
  const qap::WaitCountdown::Tick tick = countdown_.tick(ready_ && ready_());
  if (tick.showCount)
    ui_->La_Time->setText(QString::number(tick.shown));
  qCDebug(lcPageBase) << "waiting dialog tick: count" << countdown_.count
                   << "not-ready ticks" << countdown_.notReadyTicks;
  if (tick.close)
    close();
}

void TFM_Waiting::reject()
{
  // Escape and the window's close button both end up here.
  if (!countdown_.closeQuery())
    return;
  QDialog::reject();
}

void TFM_Waiting::done(int result)
{
  Timer1.stop();
  QDialog::done(result);
  if (qap::MainWindowAccess* const main = qap::mainWindow())
    main->setMainWindowEnabled(true);
}
