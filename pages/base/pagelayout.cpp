#include "pagelayout.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>

namespace qap {

namespace {

constexpr char BodyName[] = "PageBody";

// A scroll area as large as what it holds: the page's size is decided by its
// fields, and the area only scrolls once the window is cut to the screen.
class PageScrollArea : public QScrollArea {
public:
  using QScrollArea::QScrollArea;

  QSize sizeHint() const override
  {
    const QMargins frame = contentsMargins();
    QSize hint = widget() ? widget()->sizeHint() : QSize(0, 0);
    return hint.grownBy(frame);
  }

  QSize minimumSizeHint() const override
  {
    // As wide as the fields need, so that only the height scrolls; a few
    // lines high at least.
    const QSize fields = widget() ? widget()->minimumSizeHint() : QSize(0, 0);
    const int lines = fontMetrics().height() * 4;
    return QSize(fields.width() + verticalScrollBar()->sizeHint().width(), qMin(fields.height(), lines));
  }
};

// A row of buttons: a layout that holds buttons and nothing else that shows.
bool isButtonRow(QLayout* layout)
{
  bool anyButton = false;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* widget = item->widget()) {
      if (!qobject_cast<QAbstractButton*>(widget))
        return false;
      anyButton = true;
    } else if (QLayout* inner = item->layout()) {
      if (!isButtonRow(inner))
        return false;
      anyButton = true;
    }
  }
  return anyButton;
}

// Stays below the scroll area: the status bar, a row of buttons, a widget the
// page keeps hidden, or the space between them.
bool staysBelow(QLayoutItem* item)
{
  if (QWidget* widget = item->widget())
    return qobject_cast<QStatusBar*>(widget) || qobject_cast<QAbstractButton*>(widget) || widget->isHidden();
  if (QLayout* layout = item->layout())
    return isButtonRow(layout);
  return item->spacerItem() != nullptr;
}

}  // namespace

void scrollPageBody(QWidget* page)
{
  auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout());
  if (!pageLayout || page->findChild<QScrollArea*>(QLatin1String(BodyName)))
    return;
  int bodyEnd = pageLayout->count();
  while (bodyEnd > 0 && staysBelow(pageLayout->itemAt(bodyEnd - 1)))
    --bodyEnd;
  if (bodyEnd == 0)
    return;

  auto* area = new PageScrollArea(page);
  area->setObjectName(QLatin1String(BodyName));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setFocusPolicy(Qt::NoFocus);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->viewport()->setAutoFillBackground(false);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("PageFields"));
  body->setAutoFillBackground(false);
  auto* bodyLayout = new QBoxLayout(pageLayout->direction(), body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(pageLayout->spacing());
  area->setWidget(body);

  for (int i = 0; i < bodyEnd; ++i) {
    const int stretch = pageLayout->stretch(0);
    QLayoutItem* item = pageLayout->takeAt(0);
    if (QWidget* widget = item->widget()) {
      bodyLayout->addWidget(widget, stretch, item->alignment());
      delete item;
    } else if (QLayout* layout = item->layout()) {
      layout->setParent(nullptr);
      bodyLayout->addLayout(layout, stretch);
    } else {
      bodyLayout->addItem(item);
    }
  }
  pageLayout->insertWidget(0, area, 1);
}

void onTabChange(QWidget* page, const std::function<void()>& changed)
{
  for (QTabWidget* tabs : page->findChildren<QTabWidget*>())
    QObject::connect(tabs, &QTabWidget::currentChanged, page, changed);
}

void invalidateLayouts(QWidget* page)
{
  for (QLayout* layout : page->findChildren<QLayout*>())
    layout->invalidate();
  for (QWidget* widget : page->findChildren<QWidget*>())
    widget->updateGeometry();
}

QSize fitToScreen(const QWidget* page, QSize wanted)
{
  const QScreen* screen = page->screen() ? page->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return wanted;
  // The window's frame: known once it is shown, else a title bar's height.
  QSize frame = page->frameGeometry().size() - page->geometry().size();
  if (frame.isEmpty())
    frame = QSize(0, page->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  const QSize room = screen->availableGeometry().size() - frame;
  if (wanted.height() > room.height()) {
    wanted.setHeight(room.height());
    wanted.rwidth() += page->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  }
  return wanted.boundedTo(room);
}

}  // namespace qap
