#pragma once
// What the pages and the waiting dialog need of the main window, without
// depending on the main window's library (which links the pages).
//
// The main window registers itself when it is created; pages and tests look
// it up through qap::mainWindow(). Tests may register a stand-in.

#include <QString>

class QWidget;

namespace qap {

// The main window registers itself for its whole life: construction
// registers it, destruction releases the registration, so no page or test
// ever finds a main window that is gone.
class MainWindowAccess {
public:
  MainWindowAccess();
  virtual ~MainWindowAccess();
  MainWindowAccess(const MainWindowAccess&) = delete;
  MainWindowAccess& operator=(const MainWindowAccess&) = delete;

  // The device's current IP address and subnet mask as dotted texts, as the
  // main window's address poll last read them (empty before the first answer).
  virtual QString deviceAddress() const = 0;
  virtual QString subnetMask() const = 0;
  // Status panel 0: "Ready. " after a successful lamp poll, else the error.
  virtual QString statusText() const = 0;
  // The waiting dialog disables the window while the device restarts.
  virtual void setMainWindowEnabled(bool enabled) = 0;
  // Parent and centre for the dialogs.
  virtual QWidget* widget() = 0;
};

// The registered main window (the one constructed last that still exists),
// or nullptr when none exists.
MainWindowAccess* mainWindow();

// Whether status panel 0 says the device answered its last lamp poll.
bool deviceReady();

// Centres a dialog over the main window where it fits on the screen, and
// keeps it wholly on the screen in any case.
void centreOnMainWindow(QWidget* dialog);
// Moves a window as little as needed to show it wholly on its screen.
void keepOnScreen(QWidget* window);

}  // namespace qap
