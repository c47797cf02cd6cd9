#pragma once
// QxPage: the base of every page window. A page is its fields and its rules;
// what every page needs lives here:
//
// - the page's bindings, created from a settings record each and released
//   in reverse order of creation when the page closes;
// - a guarded call that turns a raised library error into a categorised
//   warning and the text of status panel 0;
// - status panel 0, the "Warning" box that refuses an entry (clears the
//   field, puts the focus on it), and confirmations;
// - the page rules (which controls are enabled or visible given the values
//   read), run after every completed read, asynchronous ones included;
// - the state of the page's reads: once a read times out the page sends no
//   further reads in this opening and says so; a failed read keeps the
//   writing controls disabled until a read succeeds;
// - the close rule: by default a page refuses to close while a binding is
//   busy; closing stops the page's timers, then closes the window, then
//   releases the bindings, so no timer tick or handler reaches a binding
//   that is being released;
// - size and place: the first show fixes the size, and the page opens fully
//   on the screen, centred on the main window where it fits.
//
// A page calls setUpPage() after setupUi(), creates its bindings with
// addBinding() and reads them as its Part says. See pages/README.md.

#include "bindingsettings.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QStatusBar;
class QxSNMPRequest2Controls;
class QxSNMPRequest2Edits;
struct QxSNMPError;

class QxPage : public QDialog {
  Q_OBJECT

public:
  ~QxPage() override;

  // The close rule, then: timers stopped, window closed, bindings released.
  void done(int result) final;

  bool anyBindingBusy() const;
  // A read of this opening timed out; no reads are sent until resumeReads().
  bool deviceSilent() const { return silent_; }
  // Whether the page's reads allow writing (see setApplyEnabled).
  bool readsAllowWriting() const;

  // What a failed read of a binding that guards Apply does.
  enum class ReadFailure {
    // The failure is shown in status panel 0 and the writing controls stay
    // disabled until the binding reads successfully: the page never writes
    // values it never read.
    DisableApply,
    // The page's own checks refuse what a failed read left in the fields.
    KeepApply,
  };
  // How the page closes while a binding is busy.
  enum class CloseRule {
    RefuseWhileBusy,
    // The window closes at once and its requests start nothing new; the
    // bindings are released once the outstanding answers are in (the
    // operator's input waits meanwhile, the page's handlers are detached).
    FinishThenClose,
  };

protected:
  explicit QxPage(QWidget* parent);

  // After setupUi: the status bar whose panel 0 shows the page's texts, and
  // the controls that write to the device (Apply buttons).
  void setUpPage(QStatusBar* statusBar, std::vector<QWidget*> writingControls = {});
  void setReadFailure(ReadFailure policy) { readFailure_ = policy; }
  void setCloseRule(CloseRule rule) { closeRule_ = rule; }

  // A binding owned by the page, set up as the record says.
  QxSNMPRequest2Edits& addBinding(const qap::BindingSettings& settings);
  template <class Binding>
  Binding& addBinding(const qap::BindingSettings& settings)
  {
    auto binding = std::make_unique<Binding>(this);
    Binding& ref = *binding;
    adopt(std::move(binding), settings);
    return ref;
  }
  // Releases every binding, newest first; handlers are detached first.
  void releaseBindings();

  // Runs a library operation; a raised error becomes a warning in the log
  // and the text of status panel 0. Returns whether it went through.
  bool guarded(const char* context, const std::function<void()>& operation);

  QLabel* statusPanel() const;
  void showStatus(const QString& text);
  QString statusText() const;

  enum RefuseAction { ClearField = 1, FocusField = 2 };
  // A refused entry: the message in a box with an OK button, then the field
  // is cleared and focused as `actions` say. Returns false, so that checks
  // can `return refuse(...)`.
  bool refuse(QWidget* field, const QString& message, int actions = ClearField | FocusField,
              const QString& caption = QStringLiteral("Warning"));
  void warn(const QString& message, const QString& caption = QStringLiteral("Warning"));
  // OK / Cancel; true for OK.
  bool confirm(const QString& message, const QString& caption = QStringLiteral("Warning"));
  // Whether a text can be stored by the device: one byte a character and at
  // most `maxBytes` of them. A refused text gets `lengthMessage` (too long)
  // or the not-a-byte text, both under `caption`, and the field's focus.
  bool checkDeviceText(QWidget* field, const QString& text, int maxBytes, const QString& lengthMessage,
                       const QString& caption);

  // The page's wish for its writing controls; they are enabled only while
  // the page's reads allow writing too.
  void setApplyEnabled(bool enabled);
  // The operator asked for a fresh read ("Refresh"): requests are sent again
  // after a time-out. Writing stays disabled until a read succeeds.
  void resumeReads();

  // The page's rules that depend on the values read: run after every
  // completed read. Filling controls never runs the page's handlers, so a
  // visibility or enabling rule belongs here.
  virtual void pageRules() {}
  // Whether the page may close now (beyond the busy rule). Default: yes.
  virtual bool closeQuery() { return true; }

  void showEvent(QShowEvent* event) override;
  // Fits the window to its contents again after the page showed or hid
  // parts of its layout, and keeps it on the screen.
  void refitWindow();

private:
  struct Owned;
  void adopt(std::unique_ptr<QxSNMPRequest2Edits> binding, const qap::BindingSettings& settings);
  void readFinished(QxSNMPRequest2Controls* binding, const QxSNMPError& result);
  void updateWritingControls();
  void finishClose(int result);
  void stopTimers();
  void detachHandlers();
  void setRequestsEnabled(bool enabled);

  std::vector<Owned> bindings_;
  QPointer<QStatusBar> statusBar_;
  std::vector<QPointer<QWidget>> writingControls_;
  ReadFailure readFailure_ = ReadFailure::DisableApply;
  CloseRule closeRule_ = CloseRule::RefuseWhileBusy;
  bool applyWanted_ = true;
  bool silent_ = false;
  bool awaitingGoodRead_ = false;
  bool shown_ = false;
  bool closing_ = false;
};
