#pragma once
// TMainForm: the module's main window. It shows the device's front panel
// with four lamps that follow the device's LEDs (stLED, read every 3 s),
// keeps the device's address and mask for the pages (read every 2 s), opens
// the pages from its menu and offers Save and Activate and Discard Changes.
//
// Start-up happens in two steps, as the host integration expects: the
// constructor loads the shipped message catalogs, FormCreate() does the rest
// (session, registry, host catalogs, switches and profile, caption, instance
// guard, polling) and says whether the module runs.

#include "commandline.h"
#include "instancelock.h"
#include "lamps.h"
#include "mainwindowaccess.h"
#include "pagefactory.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace Ui {
class TMainForm;
}
class QLabel;
class QxLampShape;
class QxSNMPRequest2Edits;
class TFM_Waiting;
class TPendingChangesForm;
struct QxSNMPError;

namespace qap {
// The intervals of the main window's timers and the lamp poll's time-out
// (hundredths of a second). Tests shorten them; the program keeps these.
struct MainFormTiming {
  int lampPollMs = 3000;
  int slowBlinkMs = 500;
  int fastBlinkMs = 100;
  int addressPollMs = 2000;
  int lampTimeout = 600;
};
}  // namespace qap

class TMainForm : public QMainWindow, public qap::MainWindowAccess {
  Q_OBJECT
public:
  using Timing = qap::MainFormTiming;

  // How FormCreate ended; anything but Running ends the module with that exit code.
  enum class Outcome { Running = 0, NoArguments = 2, AnotherInstance = 3, BadSettings = 4, SessionFailed = 5 };

  TMainForm() : TMainForm(Timing{}) {}
  explicit TMainForm(const Timing& timing);
  ~TMainForm() override;

  // Steps of the creation handler: everything from the SNMP session to the
  // start of polling. `arguments` are the host's switches (without the program).
  Outcome FormCreate(const QStringList& arguments);

  // What pages and the waiting dialog use (MainWindowAccess).
  QString deviceAddress() const override;
  QString subnetMask() const override;
  QString statusText() const override;
  void setMainWindowEnabled(bool enabled) override;
  QWidget* widget() override { return this; }

  // The waiting dialog of Save and Activate, while it exists.
  TFM_Waiting* waitingDialog() const { return waiting_.get(); }
  QxLampShape* lamp(qap::Lamp which) const;
  // The settings start-up decided (before they went into the session records).
  const qap::StartupState& startup() const { return startup_; }

  // The pages the menu opens: each entry's menu item opens its page. Menu
  // items of pages that no entry names stay disabled.
  void setPages(qap::PageEntries pages);

  // Menu handlers.
  void cfSaveandActivate1Click();
  void cfDiscardChanges1Click();
  // "Configuration \ Pending Changes" (opened once, raised when open again).
  void cfPendingChanges1Click();
  TPendingChangesForm* pendingChangesWindow() const;
  // The status bar's count of changes not yet saved.
  QString unsavedText() const;
  void About1Click();

protected:
  // Refused while the waiting dialog counts. With changes not yet saved it
  // asks first: save and activate them (the module closes once the device
  // has accepted the command), leave them on the device, or stay open.
  void closeEvent(QCloseEvent* event) override;

private:
  void connectMenu();
  void fitMenuBar();
  void openPage(qap::PageFactory factory);
  void showStartupMessage(const QString& caption, const QString& text);
  bool startSession();
  void takeSessionSettings();
  void giveSessionSettings() const;
  void startPolling();

  void Timer1Timer();  // lamp poll
  void Timer2Timer();  // blinking of power, 802.11a and 802.11g
  void Timer3Timer();  // blinking of LAN
  void Timer4Timer();  // device address poll
  void lampUpdate(const QxSNMPError& result);
  void lampsOffLine(const QString& message);
  void saveWriteDone(const QxSNMPError& result);
  void sendSave();
  void showUnsaved();
  void takeScreenshot();

  std::unique_ptr<Ui::TMainForm> ui_;
  QLabel* statusPanel_ = nullptr;
  const Timing timing_;
  QTimer Timer1;
  QTimer Timer2;
  QTimer Timer3;
  QTimer Timer4;
  qap::StartupState startup_;
  qap::InstanceLock instanceLock_;
  std::unique_ptr<TFM_Waiting> waiting_;
  bool savePending_ = false;
  bool closeAfterSave_ = false;  // the close asked for Save and Activate first
  QLabel* unsavedPanel_ = nullptr;
  QPointer<TPendingChangesForm> pendingWindow_;
  bool answered_ = false;  // a lamp poll has succeeded since start
  // Declared last: destroyed first, while the controls they fill still exist.
  std::unique_ptr<QxSNMPRequest2Edits> lampBinding_;
  std::unique_ptr<QxSNMPRequest2Edits> addressBinding_;
  std::unique_ptr<QxSNMPRequest2Edits> saveBinding_;
};
