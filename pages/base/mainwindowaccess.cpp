#include "mainwindowaccess.h"

#include "modelconstants.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace qap {
namespace {

// In order of construction; the last one is the registered main window.
std::vector<MainWindowAccess*>& registered()
{
  static std::vector<MainWindowAccess*> windows;
  return windows;
}

QRect availableArea(const QWidget* window, const QWidget* near)
{
  QScreen* screen = near ? near->screen() : nullptr;
  if (!screen && window)
    screen = window->screen();
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The frame moved as little as needed to lie inside the area; a frame larger
// than the area keeps its top-left corner inside it.
QRect inside(QRect frame, const QRect& area)
{
  if (area.isEmpty())
    return frame;
  if (frame.right() > area.right())
    frame.moveRight(area.right());
  if (frame.bottom() > area.bottom())
    frame.moveBottom(area.bottom());
  if (frame.left() < area.left())
    frame.moveLeft(area.left());
  if (frame.top() < area.top())
    frame.moveTop(area.top());
  return frame;
}

void moveFrame(QWidget* window, const QRect& frame)
{
  // move() places the frame's top-left corner for a top-level window.
  window->move(frame.topLeft());
}

}  // namespace

MainWindowAccess::MainWindowAccess()
{
  registered().push_back(this);
}

MainWindowAccess::~MainWindowAccess()
{
  auto& windows = registered();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

MainWindowAccess* mainWindow()
{
  const auto& windows = registered();
  return windows.empty() ? nullptr : windows.back();
}

bool deviceReady()
{
  const MainWindowAccess* main = mainWindow();
  return main && main->statusText() == QLatin1String(ReadyText);
}

void centreOnMainWindow(QWidget* dialog)
{
  if (!dialog)
    return;
  MainWindowAccess* const access = mainWindow();
  QWidget* const main = access ? access->widget() : nullptr;
  QRect frame = dialog->frameGeometry();
  if (main)
    frame.moveCenter(main->frameGeometry().center());
  moveFrame(dialog, inside(frame, availableArea(dialog, main)));
}

void keepOnScreen(QWidget* window)
{
  if (!window)
    return;
  moveFrame(window, inside(window->frameGeometry(), availableArea(window, nullptr)));
}

}  // namespace qap
