// Every page of the menu on a 1366 x 768 laptop screen. At 100 % the page and
// its buttons fit in the 700 pixels left below the desktop's panels; at 200 %
// (built with PAGE_SCALE=2) the page is no taller than the screen and every
// control it shows can be reached, by scrolling the page's body where needed.
// The main window's front panel and lamps are drawn at the screen's scale.
#include "lampshape.h"
#include "mainform.h"
#include "page.h"
#include "pagelibraries.h"
#include "transferpagefixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#ifndef PAGE_SCALE
#define PAGE_SCALE 1
#endif

using namespace qaptest;

namespace {

// The height at 100 % left to a window on the laptop screen.
constexpr int LaptopPageHeight = 700;

// The controls of the page a person can see (not those the page hides).
QList<QWidget*> shownControls(QWidget& page)
{
  QList<QWidget*> shown;
  for (QWidget* widget : page.findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                         qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
    // A button inside a button or a field (a field's show/hide action) is part of that control.
    const QWidget* owner = widget->parentWidget();
    if (control && widget->isVisibleTo(&page) && !qobject_cast<const QAbstractButton*>(owner) &&
        !qobject_cast<const QLineEdit*>(owner))
      shown.append(widget);
  }
  return shown;
}

// Scrolls the least that brings all of the rectangle into view.
void scrollTo(QScrollBar* bar, int start, int length, int page)
{
  if (start + length > bar->value() + page)
    bar->setValue(start + length - page);
  if (start < bar->value())
    bar->setValue(start);
}

// Brings the widget into view the way a person scrolls to it, then says
// whether all of it lies inside the page's window.
bool reachable(QWidget& page, QWidget* widget)
{
  QRect visible = page.rect();
  for (QWidget* up = widget->parentWidget(); up && up != &page; up = up->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(up);
    if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
      continue;
    const QRect inBody(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
    const QSize view = area->viewport()->size();
    scrollTo(area->verticalScrollBar(), inBody.y(), inBody.height(), view.height());
    scrollTo(area->horizontalScrollBar(), inBody.x(), inBody.width(), view.width());
    visible &= QRect(area->viewport()->mapTo(&page, QPoint(0, 0)), view);
  }
  QCoreApplication::processEvents();
  const QRect inPage(widget->mapTo(&page, QPoint(0, 0)), widget->size());
  return visible.contains(inPage);
}

// The blocks of ratio x ratio pixels whose pixels are not all alike: none in
// a picture drawn at 100 % and enlarged, many in one drawn at its scale.
int detailedBlocks(const QImage& image, int ratio)
{
  int detailed = 0;
  for (int y = 0; y + ratio <= image.height(); y += ratio)
    for (int x = 0; x + ratio <= image.width(); x += ratio) {
      const QRgb first = image.pixel(x, y);
      bool alike = true;
      for (int dy = 0; dy < ratio && alike; ++dy)
        for (int dx = 0; dx < ratio && alike; ++dx)
          alike = image.pixel(x + dx, y + dy) == first;
      detailed += alike ? 0 : 1;
    }
  return detailed;
}

}  // namespace

class TestPageSizes : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void pageFits_data();
  void pageFits();
  void frontPanelIsSharp();

private:
  TransferPageFixture fx_;
};

void TestPageSizes::initTestCase()
{
  // The pages that receive files from the device find their server's port.
  QVERIFY2(fx_.startWithTransfers({}), qPrintable(fx_.error()));
  const QScreen* screen = QGuiApplication::primaryScreen();
  QCOMPARE(screen->devicePixelRatio(), qreal(PAGE_SCALE));
  QCOMPARE(screen->geometry().height() * PAGE_SCALE, 768);
}

void TestPageSizes::pageFits_data()
{
  QTest::addColumn<int>("entry");
  QTest::addColumn<QStringList>("steps");
  const qap::PageEntries pages = qap::pageLibraries();
  QVERIFY(pages.size() >= 20);
  for (int i = 0; i < int(pages.size()); ++i)
    QTest::newRow(pages[i].caption) << i << QStringList();
  // The tallest layouts: the bridge's groups shown on one band, the other tab.
  QTest::newRow("Wireless, WDS with AP") << -1 << QStringList{"choose:ED_APModeComboBox=WDS with AP"};
  QTest::newRow("Wireless, 802.11g tab") << -1 << QStringList{"key:PC_Wirless=Ctrl+PageDown"};
  // A bridge takes open or shared-key authentication only: the key group.
  QTest::newRow("Wireless, 802.1x, then WDS with AP")
      << -1 << QStringList{"choose:Ed_SecAuthaTemp=802.1x", "choose:ED_APModeComboBox=WDS with AP"};
  QTest::newRow("Wireless, WPA-Enterprise, then WDS with AP")
      << -1 << QStringList{"choose:Ed_SecAuthaTemp=WPA-Enterprise", "choose:ED_APModeComboBox=WDS with AP"};
}

void TestPageSizes::pageFits()
{
  QFETCH(int, entry);
  QFETCH(QStringList, steps);
  const qap::PageEntries pages = qap::pageLibraries();
  const qap::PageEntry* row = nullptr;
  for (const qap::PageEntry& candidate : pages)
    if (entry >= 0 ? &candidate == &pages[entry] : QLatin1String(candidate.action) == QLatin1String("bWireless1"))
      row = &candidate;
  QVERIFY(row);
  std::unique_ptr<QDialog> dialog = row->create(nullptr);
  auto* page = qobject_cast<QxPage*>(dialog.get());
  QVERIFY(page);
  page->show();
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(perform(*page, steps), QString());
  QVERIFY(waitUntilSettled(*page));
  QCoreApplication::processEvents();

  const QRect available = page->screen()->availableGeometry();
  if (PAGE_SCALE == 1) {
    QVERIFY2(page->height() <= LaptopPageHeight,
             qPrintable(QStringLiteral("%1 is %2 pixels tall").arg(page->objectName()).arg(page->height())));
    QVERIFY2(page->sizeHint().height() <= LaptopPageHeight,
             qPrintable(QStringLiteral("%1 asks for %2 pixels").arg(page->objectName()).arg(page->sizeHint().height())));
  } else {
    QVERIFY2(page->height() <= available.height(),
             qPrintable(QStringLiteral("%1 is %2 of %3 pixels tall").arg(page->objectName())
                            .arg(page->height()).arg(available.height())));
  }
  QVERIFY(page->width() <= available.width());
  // Every control is whole (not squeezed below its least height) and can be
  // reached, Apply and the other buttons included.
  const QList<QWidget*> controls = shownControls(*page);
  for (QWidget* control : controls) {
    QVERIFY2(control->height() >= control->minimumSizeHint().height(),
             qPrintable(QStringLiteral("%1 is squeezed to %2 pixels").arg(control->objectName()).arg(control->height())));
    QVERIFY2(reachable(*page, control), qPrintable(control->objectName() + " cannot be reached"));
  }
  // The steps' edits are thrown away.
  if (page->hasUnappliedEdits())
    fx_.prompter.queueAnswers({QxPrompter::Button::Ok});
  page->close();
  QTRY_VERIFY(page->isHidden());
}

void TestPageSizes::frontPanelIsSharp()
{
  TMainForm form;
  form.show();
  const auto* picture = form.findChild<QLabel*>(QStringLiteral("Image1"));
  QVERIFY(picture);
  const QPixmap panel = picture->pixmap();
  QCOMPARE(panel.devicePixelRatio(), qreal(PAGE_SCALE));
  QCOMPARE(panel.size(), QSize(390, 94) * PAGE_SCALE);
  if (PAGE_SCALE > 1)
    QVERIFY2(detailedBlocks(panel.toImage(), PAGE_SCALE) > 1000,
             qPrintable(QString::number(detailedBlocks(panel.toImage(), PAGE_SCALE))));

  const QList<QxLampShape*> lamps = form.findChildren<QxLampShape*>();
  QCOMPARE(lamps.size(), 4);
  for (QxLampShape* lamp : lamps) {
    for (const QColor& color : {QxLampShape::OnColor, QxLampShape::OffColor}) {
      lamp->setColor(color);
      const QImage shown = lamp->grab().toImage();
      QCOMPARE(shown.size(), lamp->size() * PAGE_SCALE);
      // The circle's edge is drawn at the screen's pixels, not enlarged.
      if (PAGE_SCALE > 1)
        QVERIFY2(detailedBlocks(shown, PAGE_SCALE) >= lamp->width(),
                 qPrintable(lamp->stateText() + ": " + QString::number(detailedBlocks(shown, PAGE_SCALE))));
    }
  }
}

int main(int argc, char** argv)
{
  // A 1366 x 768 screen of 96 dpi, scaled as the desktop says.
  QTemporaryDir folder;
  const QString config = folder.filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly))
    return 2;
  file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
  qputenv("QT_SCALE_FACTOR", QByteArray::number(PAGE_SCALE));
  QApplication app(argc, argv);
  TestPageSizes test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_pagesizes.moc"
