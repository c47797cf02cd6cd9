#pragma once
// How a page's window fits the screen it opens on.
//
// - The page's fields sit in a scroll area: the rows of buttons and the
//   status bar at the bottom of the page stay outside it, so a page taller
//   than the screen (200 % scaling on a laptop) scrolls its fields and keeps
//   Apply in view.
// - A tab widget is as tall as its current tab, not as its tallest one
//   (QxTabWidget, tabwidget.h), and the page refits when the tab changes.
// - Fitting asks every layout afresh: a group hidden while its tab was not
//   shown no longer reserves its height.

#include <QSize>
#include <functional>

class QWidget;

namespace qap {

// Moves the items of the page's top-level box layout, up to its trailing
// rows of buttons, hidden widgets and status bars, into a frameless scroll
// area that takes their place. A page without such a layout stays as it is.
void scrollPageBody(QWidget* page);

// `changed` runs after the current tab of any of the page's tab widgets changed.
void onTabChange(QWidget* page, const std::function<void()>& changed);

// The page's layouts forget what they computed before (hidden parts of the
// page do not tell their layouts when their children come and go).
void invalidateLayouts(QWidget* page);

// `wanted` within the available area of the page's screen, less the window's
// frame; where the height is cut, the width leaves room for the scroll bar.
QSize fitToScreen(const QWidget* page, QSize wanted);

}  // namespace qap
