#pragma once
// A front-panel lamp: a 9 x 9 circle drawn over the front-panel picture.
// Colour alone tells a colour-blind operator nothing, so the lamp also
// carries its state as text in its accessible name and tooltip ("Power on",
// "LAN blinking", "802.11a off").

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QxLampShape : public QWidget {
  Q_OBJECT
public:
  static const QColor OnColor;   // green, RGB 0, 255, 0
  static const QColor OffColor;  // black

  explicit QxLampShape(QWidget* parent = nullptr);

  // The lamp's name in its state text ("Power").
  void setLampName(const QString& name);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  bool blinking() const { return blink_; }
  void setBlinking(bool blink);
  // One blink step: black becomes green, any other colour black.
  void toggle();
  // "Power on", "Power off" or "Power blinking".
  QString stateText() const;
  // The part of the picture under the lamp. With it the lamp paints its
  // whole square itself, so a blink repaints 9 x 9 pixels and not the
  // picture behind them.
  void setBackdrop(const QPixmap& backdrop);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void updateStateText();
  QPixmap rendered(const QColor& color);

  QString name_;
  QPixmap backdrop_;
  // The lamp drawn once per colour: a blinking lamp only copies pixels.
  QPixmap onImage_;
  QPixmap offImage_;
  QColor color_ = OffColor;
  bool blink_ = false;
};
