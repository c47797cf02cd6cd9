// Watches the waiting dialog while a page test runs: notes each second line
// it shows ("The device is restarting.", "Waiting for reboot..."), and once
// it shows `closeOn` (any text when empty) lets it close, as a device that
// answers again would. A dialog that shows no second line (a wait for a
// transfer or an answer) is left alone: its own outcome ends it.
#pragma once

#include "wait.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace qaptest {

class WaitingWatcher {
public:
  explicit WaitingWatcher(QString closeOn = {}) : closeOn_(std::move(closeOn))
  {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* waiting = qobject_cast<TFM_Waiting*>(QApplication::activeModalWidget());
      if (!waiting)
        return;
      const QLabel* line = waiting->findChild<QLabel*>(QStringLiteral("Label3"));
      if (line->isHidden())
        return;
      const QString text = line->text();
      if (shown.isEmpty() || shown.last() != text)
        shown << text;
      if (closeOn_.isEmpty() || text == closeOn_) {
        waiting->setReadySource([] { return true; });
        waiting->setCount(1);
        waiting->Timer1Timer();
      }
    });
    timer_.start(50);
  }
  QStringList shown;

private:
  QString closeOn_;
  QTimer timer_;
};

}  // namespace qaptest
