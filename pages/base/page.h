#pragma once
// QxPage: the base of every page window. A page is its fields, tables,
// checks, rules and apply sequence; what every page needs lives here:
//
// - declared bindings: the page declares each binding as data (table, rows,
//   band, controls by object name, format, what "empty" means) and the base
//   creates and binds it before any of the page's own code runs; bindings
//   are released in reverse order of creation when the page closes;
// - the page's reads: once the constructor has finished, the base reads
//   every binding declared to be read with the page (synchronous ones in
//   order, the others together) and then runs afterReads(); a "Refresh"
//   button does the same through refreshPage();
// - requests: read() and write() wait for their answer, sendRead() and
//   sendWrite() do not and call their completion with the outcome, or with
//   "nothing went out"; a write names the variables and values it carries;
// - one busy state: the page is busy while a request it sent is outstanding,
//   while it reads, and while a hold (holdBusy) lasts; its writing controls
//   are disabled meanwhile and it refuses to close (see CloseRule);
// - a raised library error becomes a categorised warning and the text of
//   status panel 0; the "Warning" box that refuses an entry (clears the
//   field, focuses it); confirmations;
// - the page rules (which controls are enabled or visible given the values
//   read), run after every completed read;
// - the state of the page's reads: once a read times out the page sends
//   nothing more in this opening and says so (a monitoring page goes on
//   polling and says so until the device answers again); a failed read keeps
//   the writing controls disabled until a read succeeds;
// - closing stops the page's timers, closes the window, then releases the
//   bindings, so no timer tick or handler reaches a binding being released;
// - size and place: the first show fixes the size, no larger than the
//   screen (the fields scroll above the rows of buttons, see pagelayout.h),
//   and the page opens fully on the screen, centred on the main window where
//   it fits;
// - the module's record of unsaved changes: every value a write of the page
//   carried and the device accepted goes into qap::PendingChanges with the
//   field's label and the value read before (secrets as asterisks);
// - edits not yet applied: a field the person changed and did not apply
//   makes Close, Escape and Refresh ask before the edits are thrown away;
// - secrets: fields that show dots get a show/hide action (secretfield.h).
//
// See pages/README.md.

#include "bindingsettings.h"
#include "pagerequests.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QLabel;
class QStatusBar;
class QxSNMPRequest2Controls;
class QxSNMPRequest2Edits;
struct QxSNMPWrittenValue;

class QxPage : public QDialog {
  Q_OBJECT

public:
  ~QxPage() override;

  // The close rule, then: timers stopped, window closed, bindings released.
  void done(int result) final;
  // Before the first show the page's fields go into a scroll area above
  // its buttons (see pagelayout.h).
  void setVisible(bool visible) override;

  // A request of the page is outstanding, the page reads, or a hold lasts.
  bool busy() const;
  // The page has opened, read what it reads with the page and is not busy.
  bool settled() const;
  bool anyBindingBusy() const { return busy(); }
  // A read of this opening timed out; no reads are sent until resumeReads()
  // (on a page that keeps polling: the device has not answered since).
  bool deviceSilent() const { return silent_; }
  // Whether the page's reads allow writing (see setApplyEnabled).
  bool readsAllowWriting() const;
  // A bound field was changed by the person since the page last read its
  // values or wrote them successfully.
  bool hasUnappliedEdits() const { return edited_; }

  // What a failed read of a binding that guards Apply does.
  enum class ReadFailure {
    // The failure is shown in status panel 0 and the writing controls stay
    // disabled until the binding reads successfully: the page never writes
    // values it never read.
    DisableApply,
    // The page's own checks refuse what a failed read left in the fields.
    KeepApply,
  };
  // What a request that times out does to the page's later requests.
  enum class AfterTimeout {
    // Nothing more is sent in this opening until the operator refreshes: a
    // silent device costs one time-out per opening.
    StopRequests,
    // A monitoring page: its requests stay enabled and it polls on at a
    // slower pace of its own while deviceSilent(); a time-out of a write
    // counts as well, and the first answer to any request ends the silence
    // (and takes the silent text away).
    KeepPolling,
  };
  // How the page closes while a request is outstanding. A hold (holdBusy)
  // refuses the close under either rule.
  enum class CloseRule {
    RefuseWhileBusy,
    // The window closes at once and its requests start nothing new; the
    // bindings are released once the outstanding answers are in (the
    // operator's input waits meanwhile, no completion of the page runs).
    FinishThenClose,
  };

  // While it lives the page is busy, for the reason given (a survey, an
  // update the device is running); see holdBusy().
  class BusyHold {
  public:
    BusyHold() = default;
    BusyHold(BusyHold&& other) noexcept : page_(std::exchange(other.page_, nullptr)) {}
    BusyHold& operator=(BusyHold&& other) noexcept;
    ~BusyHold() { release(); }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;
    // Ends the hold now.
    void release();
    bool active() const { return page_ != nullptr; }

  private:
    friend class QxPage;
    explicit BusyHold(QxPage* page) : page_(page) {}
    QPointer<QxPage> page_;
  };

protected:
  using Done = std::function<void(const qap::Outcome&)>;

  explicit QxPage(QWidget* parent);

  // After setupUi: the status bar whose panel 0 shows the page's texts, and
  // the controls that write to the device (Apply buttons).
  void setUpPage(QStatusBar* statusBar, std::vector<QWidget*> writingControls = {});
  // Controls that work only while the page is not busy (Refresh, a survey's
  // button); enabled otherwise.
  void setIdleControls(std::vector<QWidget*> controls);
  // Controls of the layout the page never shows: their values are set by the
  // page itself or no longer used.
  static void hideControls(std::initializer_list<QWidget*> controls);
  void setReadFailure(ReadFailure policy) { readFailure_ = policy; }
  void setCloseRule(CloseRule rule) { closeRule_ = rule; }
  void setAfterTimeout(AfterTimeout rule) { afterTimeout_ = rule; }
  // What status panel 0 says while the device is silent. By default a page
  // with writing controls says that nothing can be written until a read
  // succeeds, a page without them only that the device did not answer.
  void setSilentText(const QString& text) { silentText_ = text; }
  QString silentText() const;

  // ---- declared bindings ---------------------------------------------------------
  // Creates the binding and binds its controls as the declaration says. The
  // page keeps the reference; the base owns the binding.
  QxSNMPRequest2Edits& declare(const qap::BindingSettings& settings);
  template <class Binding>
  Binding& declare(const qap::BindingSettings& settings)
  {
    auto binding = std::make_unique<Binding>(this);
    Binding& ref = *binding;
    adopt(std::move(binding), settings);
    return ref;
  }

  // ---- reading ---------------------------------------------------------------------
  // The page's opening, run from the event loop once the constructor has
  // finished: by default readPage().
  virtual void opening() { readPage(); }
  // Reads every binding declared to be read with the page, all at once (the
  // reads do not depend on each other); afterReads() runs once all are in.
  void readPage();
  // "Refresh": reads are sent again after a time-out, then readPage().
  // Edits not applied are thrown away only once the person agrees (false:
  // nothing was read).
  bool refreshPage();
  // Asks before edits not applied are thrown away (a row, band or tab
  // switch that fills the fields anew); true when there are none or the
  // person agrees, which also forgets them.
  bool mayDiscardEdits();
  // The page's fields were filled anew, or the page applied its values
  // another way: nothing is left to lose.
  void forgetEdits() { edited_ = false; }
  // What follows the page's reads (derived views, remembered values).
  virtual void afterReads() {}
  // The page's rules that depend on the values read: run after every
  // completed read and after afterReads(). Filling controls never runs the
  // page's handlers, so a visibility or enabling rule belongs here.
  virtual void pageRules() {}

  // ---- requests --------------------------------------------------------------------
  // Reads and waits for the answer; false when the read failed or nothing
  // was sent.
  bool read(QxSNMPRequest2Edits& binding);
  // Collects the controls and writes what `only` names (every bound
  // writable variable when empty), with `values` in place of the controls'
  // values; waits for the answer. False when the write failed or nothing
  // was sent.
  bool write(QxSNMPRequest2Edits& binding, const qap::Only& only = {}, const qap::Values& values = {});
  // As read() and write(), without waiting: `done` runs once with the
  // outcome, at once when nothing went out. The page is busy until then.
  void sendRead(QxSNMPRequest2Edits& binding, Done done = {});
  void sendWrite(QxSNMPRequest2Edits& binding, const qap::Only& only, const qap::Values& values, Done done = {});
  void sendWrite(QxSNMPRequest2Edits& binding, Done done = {}) { sendWrite(binding, {}, {}, std::move(done)); }

  // ---- busy ------------------------------------------------------------------------
  // Keeps the page busy while the hold lives; `why` says what runs (shown
  // when the page refuses to close).
  [[nodiscard]] BusyHold holdBusy(const QString& why);
  // The busy state changed (controls beyond the writing and idle ones).
  virtual void busyChanged(bool /*busy*/) {}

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
  // the page's reads allow writing and the page is not busy.
  void setApplyEnabled(bool enabled);
  // The operator asked for a fresh read: requests are sent again after a
  // time-out. Writing stays disabled until a read succeeds.
  void resumeReads();

  // Whether the page may close now (beyond the busy rule). Default: yes.
  virtual bool closeQuery() { return true; }

  void showEvent(QShowEvent* event) override;
  // Fits the window to its contents again after the page showed or hid
  // parts of its layout, and keeps it on the screen.
  void refitWindow();

private:
  struct Owned;
  void adopt(std::unique_ptr<QxSNMPRequest2Edits> binding, const qap::BindingSettings& settings);
  void bindControls(QxSNMPRequest2Edits& binding, const qap::BindingSettings& settings);
  Owned* ownedOf(const QxSNMPRequest2Controls* binding);
  void startOpening();
  void finished(QxSNMPRequest2Controls* binding, bool write, const QxSNMPError& result);
  void noteRead(Owned& owned, const QxSNMPError& result);
  void abandonOutstanding(const Owned& timedOut);
  void noteAnswer(const QxSNMPError& result);
  void finishPageRead();
  void startRequest(QxSNMPRequest2Edits& binding, bool write, const qap::Only& only, const qap::Values& values,
                    Done done);
  bool waitFor(QxSNMPRequest2Edits& binding, bool write, const qap::Only& only, const qap::Values& values);
  void reportRaised(const char* context, const QxException& error);
  void updateBusy();
  void updateWritingControls();
  void finishClose(int result);
  void refuseClose(const QString& why);
  void recordAccepted(const QxSNMPRequest2Edits& binding, const std::vector<QxSNMPWrittenValue>& written);
  QString settingName(const QxSNMPRequest2Edits& binding, int var) const;
  void makeSecretFields();
  void stopTimers();
  void setRequestsEnabled(bool enabled);
  void detachCompletions();
  void releaseBindings();

  std::vector<Owned> bindings_;
  QPointer<QStatusBar> statusBar_;
  std::vector<QPointer<QWidget>> writingControls_;
  std::vector<QPointer<QWidget>> idleControls_;
  ReadFailure readFailure_ = ReadFailure::DisableApply;
  CloseRule closeRule_ = CloseRule::RefuseWhileBusy;
  AfterTimeout afterTimeout_ = AfterTimeout::StopRequests;
  QString silentText_;
  int outstanding_ = 0;   // requests sent with a completion, not yet ended
  int pageReads_ = 0;     // reads of readPage() not yet in
  bool readingPage_ = false;
  int holds_ = 0;
  QString holdReason_;
  bool wasBusy_ = false;
  bool opened_ = false;
  bool applyWanted_ = true;
  bool silent_ = false;
  bool awaitingGoodRead_ = false;
  bool shown_ = false;
  bool closing_ = false;
  bool edited_ = false;
  bool editedAtWrite_ = false;
};
