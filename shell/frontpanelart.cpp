/*
 * Paints a fixed 390 x 94 picture of the device front into an image at a given pixel ratio. Every
 * shape is placed in device-independent units, so the painter scales them and only the pixel count
 * depends on the ratio. drawFrontPanel sets the layering, and the Sockets table places both the
 * lamp rings and their captions.
 */
#include "frontpanelart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace qap {

namespace {

constexpr int PanelWidth = 390;
constexpr int PanelHeight = 94;
// Sockets are given in window coordinates, and subtracting this turns them into picture
// coordinates: 183 - 1 = 182 for the 11g lamp.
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
  // The .5 offsets put one-pixel outlines on pixel centres at ratio 1. The body spans y 8.5 to
  // 88.5, which leaves the top rows for the antenna stubs.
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
    // Each caption is centred under its lamp: for the 11g socket, 182 + 4.5 = 186.5, so its
    // 28-wide box runs from 172.5 to 200.5.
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
    // The ring is 2 units wider on each side than the lamp square, so a dark rim shows around the
    // colour the window paints inside.
    const QRectF ring = lamp.adjusted(-2, -2, 2, 2);
    QRadialGradient g(ring.center(), ring.width() / 2);
    g.setColorAt(0.6, QColor(10, 10, 12));
    g.setColorAt(1.0, QColor(96, 102, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(ring);
  }
}

void drawFrontPanel(QPainter& p)
{
  p.fillRect(QRectF(0, 0, PanelWidth, PanelHeight), QColor(240, 240, 240));
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  drawAntennaStubs(p);
  // The housing is drawn after the stubs so that it covers their lower ends: the stubs reach y
  // 12.5, and the body starts at 8.5.
  drawHousing(p);
  drawTexts(p);
  drawLampSockets(p);
}

}  // namespace

QPixmap frontPanelPicture(qreal ratio)
{
  // The size is rounded up so that a fractional ratio loses no edge: at 1.25 the image is 488 x
  // 118 pixels, not 487 x 117.
  const QSize pixels(int(std::ceil(PanelWidth * ratio)), int(std::ceil(PanelHeight * ratio)));
  // This is an opaque format, and the full-size fillRect in drawFrontPanel covers every pixel,
  // because QImage does not clear its memory.
  QImage image(pixels, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  drawFrontPanel(painter);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace qap
