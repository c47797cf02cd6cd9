// Draws the module's 32 x 32 program icon (qap5100.png). The main window
// draws the front panel itself (shell/frontpanelart.cpp).
//
// The icon is committed; run this only to change it:
//   cmake --build <build> --target qap5100-drawartwork
//   QT_QPA_PLATFORM=offscreen <build>/bin/qap5100-drawartwork resources/

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

namespace {

QImage drawIcon()
{
  // A small access point with two antennas and two green lamps.
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(50, 54, 60), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8, 16), QPointF(5, 3));
  p.drawLine(QPointF(24, 16), QPointF(27, 3));
  // Radio waves.
  p.setPen(QPen(QColor(40, 120, 220), 1.5));
  p.drawArc(QRectF(9, 2, 14, 14), 35 * 16, 110 * 16);
  p.drawArc(QRectF(12, 6, 8, 8), 35 * 16, 110 * 16);
  QLinearGradient body(0, 15, 0, 29);
  body.setColorAt(0.0, QColor(230, 233, 236));
  body.setColorAt(1.0, QColor(160, 166, 172));
  p.setPen(QPen(QColor(70, 74, 80), 1));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(2.5, 15.5, 27, 12), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 200, 0));
  p.drawEllipse(QRectF(17, 20, 4, 4));
  p.drawEllipse(QRectF(23, 20, 4, 4));
  return image;
}

}  // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const QDir dir(folder);
  const QString icon = dir.filePath(QStringLiteral("qap5100.png"));
  if (!drawIcon().save(icon)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(icon));
    return 1;
  }
  std::printf("wrote %s\n", qPrintable(icon));
  return 0;
}
