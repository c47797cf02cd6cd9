/*
 * Sizes a tab widget from the widest tab's width and the current tab's height, wrapped in the tab
 * bar and the style's frame. Each change of the current tab calls updateGeometry, so the layouts
 * ask for the new height.
 */
#include "tabwidget.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

QxTabWidget::QxTabWidget(QWidget* parent) : QTabWidget(parent)
{
  connect(this, &QTabWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize QxTabWidget::around(QSize content) const
{
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  option.state = QStyle::State_None;
  QSize bar(0, 0);
  // The bar takes room unless it hides itself with one tab or none. With scroll buttons its size
  // is capped at 200, so many tabs do not widen the page.
  if (!tabBarAutoHide() || count() > 1) {
    bar = tabBar()->sizeHint();
    if (usesScrollButtons())
      bar = bar.boundedTo(QSize(200, 200));
  }
  const QSize inner(qMax(content.width(), bar.width()), content.height() + bar.height());
  return style()->sizeFromContents(QStyle::CT_TabWidget, &option, inner, this);
}

QSize QxTabWidget::sizeHint() const
{
  return fitted(false);
}

QSize QxTabWidget::minimumSizeHint() const
{
  return fitted(true);
}

QSize QxTabWidget::fitted(bool minimum) const
{
  const QWidget* current = currentWidget();
  if (!current)
    return minimum ? QTabWidget::minimumSizeHint() : QTabWidget::sizeHint();
  const auto hint = [minimum](const QWidget* tab) {
    return minimum ? tab->minimumSizeHint() : tab->sizeHint().expandedTo(tab->minimumSizeHint());
  };
  int width = 0;
  for (int i = 0; i < count(); ++i)
    width = qMax(width, hint(widget(i)).width());
  return around(QSize(width, hint(current).height()));
}
