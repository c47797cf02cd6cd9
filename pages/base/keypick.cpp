#include "keypick.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTreeWidget>

namespace qap {

namespace {

// Runs `run` for a press of one of the keys (without modifiers) on the
// widget; the key goes no further when `run` took it.
class KeyRuns : public QObject {
public:
  KeyRuns(QWidget* widget, QList<int> keys, std::function<bool()> run)
      : QObject(widget), widget_(widget), keys_(std::move(keys)), run_(std::move(run))
  {
    widget->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != widget_ || event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) || !keys_.contains(key->key()))
      return false;
    return run_();
  }

private:
  QWidget* widget_;
  QList<int> keys_;
  std::function<bool()> run_;
};

}  // namespace

void pickWithKeys(QTreeWidget* view, std::function<void(QTreeWidgetItem*)> pick)
{
  new KeyRuns(view, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}, [view, pick = std::move(pick)] {
    QTreeWidgetItem* row = view->currentItem();
    if (!row)
      return false;
    // The current row is the one picked, selected as a click would select it.
    if (!row->isSelected())
      view->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    pick(row);
    return true;
  });
}

void runOnReturn(QWidget* field, std::function<void()> run)
{
  new KeyRuns(field, {Qt::Key_Return, Qt::Key_Enter}, [run = std::move(run)] {
    run();
    return true;
  });
}

}  // namespace qap
