/*
 * Draws one lamp as an outlined circle over an optional backdrop, caching one pixmap for the on
 * colour and one for the off colour. Changes of colour or blinking keep the tooltip and accessible
 * name in step.
 */
#include "lampshape.h"

#include <QPainter>

const QColor QxLampShape::OnColor(0, 255, 0);
const QColor QxLampShape::OffColor(0, 0, 0);

QxLampShape::QxLampShape(QWidget* parent) : QWidget(parent)
{
  setAttribute(Qt::WA_TranslucentBackground);
  updateStateText();
}

void QxLampShape::setLampName(const QString& name)
{
  name_ = name;
  updateStateText();
}

void QxLampShape::setColor(const QColor& color)
{
  if (color == color_)
    return;
  color_ = color;
  // A blinking lamp says "blinking" whatever its colour: a blink step
  // changes its pixels only.
  if (!blink_)
    updateStateText();
  update();
}

void QxLampShape::setBlinking(bool blink)
{
  if (blink == blink_)
    return;
  blink_ = blink;
  // Blinking changes only the text here; the pixels change when toggle sets a new colour.
  updateStateText();
}

void QxLampShape::toggle()
{
  setColor(color_ == OffColor ? OnColor : OffColor);
}

QString QxLampShape::stateText() const
{
  if (blink_)
    return name_ + QStringLiteral(" blinking");
  return name_ + (color_ == OffColor ? QStringLiteral(" off") : QStringLiteral(" on"));
}

void QxLampShape::updateStateText()
{
  const QString text = stateText();
  if (text == toolTip())
    return;
  setToolTip(text);
  setAccessibleName(text);
}

void QxLampShape::setBackdrop(const QPixmap& backdrop)
{
  backdrop_ = backdrop;
  // The cached images include the backdrop, so they are dropped here. With a backdrop, the lamp
  // paints every pixel and can be treated as opaque.
  onImage_ = QPixmap();
  offImage_ = QPixmap();
  setAttribute(Qt::WA_TranslucentBackground, backdrop_.isNull());
  setAttribute(Qt::WA_OpaquePaintEvent, !backdrop_.isNull());
  update();
}

QPixmap QxLampShape::rendered(const QColor& color)
{
  // At the screen's pixel ratio, so the circle stays round and sharp at 200 %.
  const qreal ratio = devicePixelRatioF();
  QPixmap image(QSizeF(QSizeF(size()) * ratio).toSize());
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (!backdrop_.isNull())
    painter.drawPixmap(0, 0, backdrop_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 40, 40), 1));
  painter.setBrush(color);
  // The circle is inset half a pixel so that the one-pixel pen stays inside the widget: a 9 x 9
  // lamp draws from 0.5 to 8.5.
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  return image;
}

void QxLampShape::paintEvent(QPaintEvent*)
{
  QPixmap* cached = color_ == OnColor ? &onImage_ : color_ == OffColor ? &offImage_ : nullptr;
  // A cached image is redrawn when it is missing or when the widget's size or pixel ratio has
  // changed. Any colour other than on or off is rendered on every paint.
  if (cached && (cached->isNull() || cached->deviceIndependentSize() != QSizeF(size()) ||
                 cached->devicePixelRatio() != devicePixelRatioF()))
    *cached = rendered(color_);
  QPainter painter(this);
  painter.drawPixmap(0, 0, cached ? *cached : rendered(color_));
}
