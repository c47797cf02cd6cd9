#pragma once
// A tab widget as tall as its current tab. QTabWidget asks for the height of
// its tallest tab, so a page whose tabs differ (or hide groups on one band)
// would keep the height of the tab the operator is not looking at. The width
// stays that of the widest tab, so switching tabs does not move the page's
// fields sideways.

#include <QTabWidget>

class QxTabWidget : public QTabWidget {
  Q_OBJECT
public:
  explicit QxTabWidget(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

private:
  // The widest tab's width, the current tab's height, around them the bar and frame.
  QSize fitted(bool minimum) const;
  QSize around(QSize content) const;
};
