#pragma once
// The access point's front panel, drawn as vectors at any pixel ratio, so
// that it stays sharp on a screen scaled to 200 %. The lamp sockets sit
// where the main window puts its lamps: 9 x 9 circles whose top-left corners
// are (183, 53), (209, 53), (236, 53) and (262, 53) in the window, and the
// picture itself starts at x = 1.

#include <QPixmap>

namespace qap {

// The panel (390 x 94 device-independent pixels) at a pixel ratio.
QPixmap frontPanelPicture(qreal ratio);

}  // namespace qap
