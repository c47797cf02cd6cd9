#pragma once
// What the benchmarks that drive the module's main window share: a host of
// their own (registry, profile, runtime and data folders in a temporary
// folder), the device simulator on a free loopback port, a prompter that
// answers every box with its safe choice and counts it, the count of the
// warnings the module logs, the menu items that open pages, and the watch
// over one opening of a page through its menu item.

#include "prompter.h"

#include <QCommandLineOption>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QCommandLineParser;
class QxPage;
class TMainForm;

namespace bench {

// The warnings the module logged since installWarningCount() (debug and
// information lines do not count), with their texts (the first 50 kinds).
struct LoggedWarnings {
  int count = 0;
  QMap<QString, int> texts;
};
const LoggedWarnings& loggedWarnings();
void installWarningCount();

// Answers every box with its safe choice and counts them.
class CountingPrompter final : public QxPrompter {
public:
  int shown = 0;
  QMap<QString, int> texts;

  Button Message(QWidget*, const QString& caption, const QString& text, Buttons buttons, Icon) override;
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  void Beep(int, int) override {}
};

// Runs the event loop until `done` holds; false when `boundMs` passed first.
bool waitUntil(const std::function<bool()>& done, qint64 boundMs);
// Runs the event loop for `ms`.
void runEventLoop(int ms);

// The host's side of one run. Made before the QApplication: the host's
// registry, the profile, the module's runtime and data folders and its TFTP
// port belong to this run, and the platform is offscreen unless one is set.
class Host {
public:
  // `program` names the benchmark in error messages.
  explicit Host(const char* program);
  // Says why when not.
  bool valid() const { return folder_.isValid(); }
  const char* program() const { return program_; }
  QString filePath(const QString& name) const { return folder_.filePath(name); }
  quint16 tftpPort() const { return tftpPort_; }

private:
  const char* program_;
  QTemporaryDir folder_;
  quint16 tftpPort_ = 0;
};

// The options that say which simulator runs and where it keeps its request
// journal: --simulator PATH (beside the benchmark by default), --journal FILE.
class SimulatorOptions {
public:
  explicit SimulatorOptions(QCommandLineParser& parser);
  QString program() const;
  // The simulator's arguments for them.
  QStringList arguments() const;

private:
  const QCommandLineParser& parser_;
  QCommandLineOption simulator_;
  QCommandLineOption journal_;
};

// A page's menu item and the caption its page library gives it, in menu order.
struct PageItem {
  QAction* action = nullptr;
  QString caption;
};

// The module against the simulator. Made after the QApplication; when it
// ends the main window closes first, then the simulator stops.
class Module {
public:
  explicit Module(const Host& host);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Starts the simulator on a free loopback port with `arguments` added to
  // its own, and writes the registry and the profile that name it.
  bool startSimulator(const QString& simulator, const QStringList& arguments);
  // The main window with every page library, on line with the simulator's
  // communities; waits at most `boundMs` until it has read the device's
  // address and mask, which pages need.
  bool startMainWindow(qint64 boundMs);
  TMainForm& form() { return *form_; }
  void closeMainWindow();
  void killSimulator() { simulator_.kill(); }
  // Every page the menu opens; a page of the libraries whose item is
  // missing or disabled is reported and left out.
  QList<PageItem> pageItems() const;

  CountingPrompter prompter;

private:
  const Host& host_;
  QProcess simulator_;
  std::unique_ptr<TMainForm> form_;
};

// One opening of a page from its menu item, as a person's click: the page
// is created, reads the device and runs modally. Once the page has settled
// (opened, its reads in, nothing outstanding) and stayed settled for
// `steadyMs`, the opening closes it, asking again while the page refuses (a
// collection or a transfer under way), as a person pressing Escape would.
// Nothing on the page is pressed.
class PageOpening : public QObject {
public:
  explicit PageOpening(int steadyMs = 0);

  // Runs before the program ends because a page did not close in time.
  std::function<void()> stuck;

  struct Result {
    QString page;          // the page's object name
    QStringList problems;  // no page, a silent device, a failed read
    qint64 ms = 0;         // from the menu action until the page has closed
    // From the menu action until the page settled for the last time before
    // it was closed; negative when it never did.
    double settledMs = -1;
  };

  // Returns once the page has closed.
  Result run(QAction* item);

private:
  void look();

  QTimer watch_;
  QElapsedTimer clock_;
  qint64 steadyNs_;
  qint64 settledSinceNs_ = -1;
  QPointer<QxPage> page_;
  bool checked_ = false;
  Result result_;
};

}  // namespace bench
