#pragma once
// A group box of radio buttons chosen by index, the radio group the bindings
// fill from an option list.
//
// In Qt Designer place a QGroupBox and promote it to QxRadioGroup (header
// "radiogroup.h"); the items can be given as the dynamic string-list
// property "items" and the starting choice as "itemIndex", or set in code.
// setItemIndex() from code emits no signal; itemClicked() reports only the
// person's clicks, so page handlers connected to it never run on a fill.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class QxRadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList items READ items WRITE setItems)
  Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
  Q_PROPERTY(int columns READ columns WRITE setColumns)

public:
  explicit QxRadioGroup(QWidget* parent = nullptr);
  explicit QxRadioGroup(const QString& title, QWidget* parent = nullptr);

  QStringList items() const { return items_; }
  // Replaces the buttons; no item is chosen afterwards.
  void setItems(const QStringList& items);
  int count() const { return static_cast<int>(items_.size()); }

  // -1 when no item is chosen.
  int itemIndex() const;
  // An index out of range chooses nothing.
  void setItemIndex(int index);
  QString currentText() const;

  int columns() const { return columns_; }
  void setColumns(int columns);

signals:
  void itemClicked(int index);

private:
  void layOut();

  QStringList items_;
  int columns_ = 1;
  QButtonGroup* buttons_;
  QGridLayout* grid_;
};
