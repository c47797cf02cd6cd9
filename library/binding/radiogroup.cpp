/*
 * Builds one radio button per item in a group box and registers each in a QButtonGroup under its
 * item index, then lays the buttons out in a grid by columns. Because the button id is the item
 * index, checking, reading and layout all look buttons up by index.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

QxRadioGroup::QxRadioGroup(QWidget* parent) : QxRadioGroup(QString(), parent) {}

QxRadioGroup::QxRadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this))
{
  connect(buttons_, &QButtonGroup::idClicked, this, &QxRadioGroup::itemClicked);
}

void QxRadioGroup::setItems(const QStringList& items)
{
  for (QAbstractButton* button : buttons_->buttons()) {
    buttons_->removeButton(button);
    delete button;
  }
  items_ = items;
  // Ids equal list positions, and itemIndex, currentText and layOut rely on that.
  for (int i = 0; i < count(); ++i)
    buttons_->addButton(new QRadioButton(items_[i], this), i);
  layOut();
}

int QxRadioGroup::itemIndex() const
{
  return buttons_->checkedId();
}

void QxRadioGroup::setItemIndex(int index)
{
  if (QAbstractButton* button = buttons_->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group never lets its last checked button go.
  buttons_->setExclusive(false);
  for (QAbstractButton* button : buttons_->buttons())
    button->setChecked(false);
  buttons_->setExclusive(true);
}

QString QxRadioGroup::currentText() const
{
  const int index = itemIndex();
  return index >= 0 ? items_[index] : QString();
}

void QxRadioGroup::setColumns(int columns)
{
  // Fewer than one column counts as one, which also keeps layOut from dividing by zero.
  columns_ = qMax(1, columns);
  layOut();
}

void QxRadioGroup::layOut()
{
  // Items fill the columns top to bottom, as many rows as the count needs.
  const int rows = (count() + columns_ - 1) / columns_;
  // Example: 5 items in 2 columns give 3 rows, so item 3 goes to row 0, column 1.
  for (int i = 0; i < count(); ++i)
    grid_->addWidget(buttons_->button(i), rows ? i % rows : 0, rows ? i / rows : 0);
}
