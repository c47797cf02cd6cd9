#pragma once
// What the pages and the waiting dialog need of the main window, without
// depending on the main window's library (which links the pages).
//
// The main window registers itself when it is created; pages and tests look
// it up through qap::mainWindow(). Tests may register a stand-in.

#include <QString>

class QWidget;

namespace qap {

class MainWindowAccess {
public:
  virtual ~MainWindowAccess() = default;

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

// The registered main window, or nullptr when none exists.
MainWindowAccess* mainWindow();
// Registers `window` (nullptr unregisters). The caller keeps ownership and
// unregisters before the window is destroyed.
void setMainWindow(MainWindowAccess* window);

// Whether status panel 0 says the device answered its last lamp poll.
bool deviceReady();

// Centres a dialog over the main window (or leaves it where Qt puts it when
// there is none).
void centreOnMainWindow(QWidget* dialog);

}  // namespace qap
