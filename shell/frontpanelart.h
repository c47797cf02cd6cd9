#pragma once
// The access point's front panel, drawn as vectors at any pixel ratio, so
// that it stays sharp on a screen scaled to 200 %. The lamp sockets sit
// where the main window puts its lamps: 9 x 9 circles whose top-left corners
// are (183, 53), (209, 53), (236, 53) and (262, 53) in the window, and the
// picture itself starts at x = 1.

#include <QImage>
#include <QPixmap>
#include <QSize>

class QPainter;

namespace qap {

// The panel's size in device-independent pixels.
QSize frontPanelSize();
// Draws the panel onto a painter whose coordinates are the panel's own.
void drawFrontPanel(QPainter& painter);
// The panel at a pixel ratio: frontPanelSize() times `ratio` device pixels.
QImage frontPanelImage(qreal ratio);
QPixmap frontPanelPicture(qreal ratio);

}  // namespace qap
