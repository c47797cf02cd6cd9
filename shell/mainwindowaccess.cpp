/*
 * Holds the registered main window in a file-local pointer that each lookup here reads, so all
 * give nullptr, false or no move until one registers.
 */
#include "mainwindowaccess.h"

#include "shellconstants.h"

#include <QWidget>

namespace qap {
namespace {
MainWindowAccess* registered = nullptr;
}

MainWindowAccess* mainWindow()
{
  return registered;
}

void setMainWindow(MainWindowAccess* window)
{
  registered = window;
}

bool deviceReady()
{
  return registered && registered->statusText() == QLatin1String(ReadyText);
}

void centreOnMainWindow(QWidget* dialog)
{
  QWidget* const main = registered ? registered->widget() : nullptr;
  if (!dialog || !main)
    return;
  // Centres whole frames, title bar included, then moves by the frame's top-left corner.
  QRect frame = dialog->frameGeometry();
  frame.moveCenter(main->frameGeometry().center());
  dialog->move(frame.topLeft());
}

}  // namespace qap
