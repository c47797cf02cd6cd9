#include "keypick.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTreeWidget>

namespace qap {

namespace {

class KeyPick : public QObject {
public:
  KeyPick(QTreeWidget* view, std::function<void(QTreeWidgetItem*)> pick)
      : QObject(view), view_(view), pick_(std::move(pick))
  {
    view->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != view_ || event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
      return false;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space)
      return false;
    QTreeWidgetItem* row = view_->currentItem();
    if (!row)
      return false;
    // The current row is the one picked, selected as a click would select it.
    if (!row->isSelected())
      view_->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    pick_(row);
    return true;
  }

private:
  QTreeWidget* view_;
  std::function<void(QTreeWidgetItem*)> pick_;
};

class ReturnRuns : public QObject {
public:
  ReturnRuns(QWidget* field, std::function<void()> run) : QObject(field), field_(field), run_(std::move(run))
  {
    field->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != field_ || event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
      return false;
    run_();
    return true;
  }

private:
  QWidget* field_;
  std::function<void()> run_;
};

}  // namespace

void runOnReturn(QWidget* field, std::function<void()> run)
{
  new ReturnRuns(field, std::move(run));
}

void pickWithKeys(QTreeWidget* view, std::function<void(QTreeWidgetItem*)> pick)
{
  new KeyPick(view, std::move(pick));
}

}  // namespace qap
