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
  const QWidget* current = currentWidget();
  if (!current)
    return QTabWidget::sizeHint();
  int width = 0;
  for (int i = 0; i < count(); ++i)
    width = qMax(width, widget(i)->sizeHint().width());
  const int height = current->sizeHint().expandedTo(current->minimumSizeHint()).height();
  return around(QSize(width, height));
}

QSize QxTabWidget::minimumSizeHint() const
{
  const QWidget* current = currentWidget();
  if (!current)
    return QTabWidget::minimumSizeHint();
  int width = 0;
  for (int i = 0; i < count(); ++i)
    width = qMax(width, widget(i)->minimumSizeHint().width());
  return around(QSize(width, current->minimumSizeHint().height()));
}
