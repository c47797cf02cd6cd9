// Draws the module's artwork: the 390 x 94 front panel of the access point
// (frontpanel.png) and the 32 x 32 program icon (qap5100.png).
//
// The pictures are committed; run this only to change them:
//   cmake --build <build> --target qap5100-drawartwork
//   QT_QPA_PLATFORM=offscreen <build>/bin/qap5100-drawartwork resources/
//
// The lamp sockets sit where the main window draws its lamps: 9 x 9 circles
// whose top-left corners are (183, 53), (209, 53), (236, 53) and (262, 53)
// in the window, and the picture itself starts at x = 1.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

constexpr int PanelWidth = 390;
constexpr int PanelHeight = 94;
constexpr int PictureLeft = 1;  // the picture's x position in the window

struct Socket {
  int windowX;
  const char* caption;
};
constexpr Socket Sockets[] = {{183, "11g"}, {209, "11a"}, {236, "LAN"}, {262, "PWR"}};
constexpr int LampY = 53;
constexpr int LampSize = 9;

void drawHousing(QPainter& p)
{
  // Body: a warm light-grey moulding lit from above.
  QLinearGradient body(0, 0, 0, PanelHeight);
  body.setColorAt(0.0, QColor(236, 238, 240));
  body.setColorAt(0.55, QColor(214, 218, 222));
  body.setColorAt(1.0, QColor(168, 174, 180));
  QPainterPath outline;
  outline.addRoundedRect(QRectF(2.5, 8.5, PanelWidth - 5, PanelHeight - 14), 14, 14);
  p.fillPath(outline, body);
  p.setPen(QPen(QColor(120, 126, 132), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);

  // Highlight along the top edge.
  p.setPen(QPen(QColor(255, 255, 255, 170), 1));
  p.drawLine(QPointF(16, 10.5), QPointF(PanelWidth - 16, 10.5));

  // Dark face plate carrying the lamps and the model name.
  QLinearGradient plate(0, 38, 0, 84);
  plate.setColorAt(0.0, QColor(58, 64, 74));
  plate.setColorAt(1.0, QColor(30, 34, 40));
  QPainterPath face;
  face.addRoundedRect(QRectF(12.5, 38.5, PanelWidth - 25, 44), 8, 8);
  p.fillPath(face, plate);
  p.setPen(QPen(QColor(20, 22, 26), 1));
  p.drawPath(face);

  // Feet.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 74, 80));
  p.drawRoundedRect(QRectF(30, PanelHeight - 7, 40, 5), 2, 2);
  p.drawRoundedRect(QRectF(PanelWidth - 70, PanelHeight - 7, 40, 5), 2, 2);
}

void drawAntennaStubs(QPainter& p)
{
  // Two stubby antenna bases on the top edge, one per radio.
  for (const int x : {44, PanelWidth - 58}) {
    QLinearGradient g(x, 0, x + 14, 0);
    g.setColorAt(0.0, QColor(60, 64, 70));
    g.setColorAt(0.5, QColor(110, 116, 124));
    g.setColorAt(1.0, QColor(50, 54, 60));
    p.setPen(QPen(QColor(30, 32, 36), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(x + 0.5, 0.5, 14, 12), 3, 3);
  }
}

void drawTexts(QPainter& p)
{
  QFont model(QStringLiteral("DejaVu Sans"));
  model.setPixelSize(15);
  model.setBold(true);
  p.setFont(model);
  p.setPen(QColor(232, 236, 240));
  p.drawText(QRectF(24, 44, 140, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QAP-5100"));

  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(8);
  p.setFont(small);
  p.setPen(QColor(170, 178, 188));
  p.drawText(QRectF(24, 62, 150, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Dual-Band 802.11a/g Access Point"));

  // Lamp captions under the sockets.
  p.setPen(QColor(200, 206, 214));
  for (const Socket& s : Sockets) {
    const qreal centre = s.windowX - PictureLeft + LampSize / 2.0;
    p.drawText(QRectF(centre - 14, 66, 28, 11), Qt::AlignCenter, QLatin1String(s.caption));
  }

  // Ventilation slots on the right of the face plate.
  p.setPen(QPen(QColor(14, 16, 20), 2, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 7; ++i) {
    const qreal x = 300 + i * 9;
    p.drawLine(QPointF(x, 48), QPointF(x, 74));
  }
}

void drawLampSockets(QPainter& p)
{
  // Recessed rings: the main window paints each lamp's colour inside.
  for (const Socket& s : Sockets) {
    const QRectF lamp(s.windowX - PictureLeft, LampY, LampSize, LampSize);
    const QRectF ring = lamp.adjusted(-2, -2, 2, 2);
    QRadialGradient g(ring.center(), ring.width() / 2);
    g.setColorAt(0.6, QColor(10, 10, 12));
    g.setColorAt(1.0, QColor(96, 102, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(ring);
  }
}

QImage drawFrontPanel()
{
  QImage image(PanelWidth, PanelHeight, QImage::Format_RGB32);
  image.fill(QColor(240, 240, 240));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  drawAntennaStubs(p);
  drawHousing(p);
  drawTexts(p);
  drawLampSockets(p);
  return image;
}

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
  const QString panel = dir.filePath(QStringLiteral("frontpanel.png"));
  const QString icon = dir.filePath(QStringLiteral("qap5100.png"));
  if (!drawFrontPanel().save(panel) || !drawIcon().save(icon)) {
    std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(folder));
    return 1;
  }
  std::printf("wrote %s and %s\n", qPrintable(panel), qPrintable(icon));
  return 0;
}
