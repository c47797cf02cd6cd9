/*
 * Gives the benchmarks a host of their own and a way to drive the module's main window against the
 * simulator. Host must be made before the QApplication, because it sets the environment the
 * platform and the module read. Module starts the simulator, writes the registry and profile that
 * point at it, then builds the main window with fixed switches and waits for its first reads.
 * pageItems needs the window. PageOpening triggers a menu item and, from a 1 ms timer running
 * inside the page's modal loop, closes the page once it has stayed settled.
 */
#include "modulebench.h"

#include "mainform.h"
#include "page.h"
#include "pagelibraries.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QUdpSocket>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// The longest a page may take from its opening until it closes.
constexpr qint64 kPageBoundMs = 60000;
// How often an opening looks at its page.
constexpr int kWatchMs = 1;

// The one tally for the whole process; loggedWarnings hands out a reference, so a caller sees it
// keep growing.
LoggedWarnings warnings;

void countWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  if (type == QtDebugMsg || type == QtInfoMsg)
    return;
  // The offscreen platform says so for every window that fixes its size.
  if (text.contains(QLatin1String("does not support propagateSizeHints")))
    return;
  // Every warning counts, but a new text kind is kept only while fewer than 50 are stored. For
  // example, a 51st distinct text raises count without adding a key, while known kinds keep
  // counting.
  ++warnings.count;
  // Only the first 160 characters form the key, so texts that differ after that are counted as one
  // kind.
  const QString key = QStringLiteral("%1: %2").arg(QLatin1String(context.category ? context.category : "default"),
                                                  text.left(160));
  if (warnings.texts.size() < 50 || warnings.texts.contains(key))
    ++warnings.texts[key];
}

quint16 freeUdpPort()
{
  QUdpSocket socket;
  // Port 0 lets the system choose a free port. The socket closes when the function returns,
  // leaving that port for the caller to bind.
  socket.bind(QHostAddress::LocalHost, 0);
  return socket.localPort();
}

bool writeFile(const QString& path, const QString& text)
{
  QFile file(path);
  // False when opening, writing or flushing fails; empty text still succeeds.
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.flush();
}

// The menu items below `actions`, in menu order, submenus in place.
void collectItems(const QList<QAction*>& actions, QList<QAction*>& items)
{
  // Depth first: submenu items appear where their submenu stands, and the submenu's own action is
  // not listed.
  for (QAction* action : actions) {
    if (action->menu())
      collectItems(action->menu()->actions(), items);
    else if (!action->isSeparator())
      items << action;
  }
}

}  // namespace

const LoggedWarnings& loggedWarnings()
{
  return warnings;
}

void installWarningCount()
{
  qInstallMessageHandler(countWarning);
}

QxPrompter::Button CountingPrompter::Message(QWidget*, const QString& caption, const QString& text, Buttons buttons,
                                             Icon)
{
  ++shown;
  ++texts[caption + QStringLiteral(": ") + text.left(160)];
  // Ok alone is the only box answered Ok; every question gets Cancel, or No when it offers no
  // Cancel.
  switch (buttons) {
  case Buttons::Ok: return Button::Ok;
  case Buttons::OkCancel: return Button::Cancel;
  case Buttons::YesNo: return Button::No;
  case Buttons::YesNoCancel: return Button::Cancel;
  }
  return Button::Cancel;
}

bool waitUntil(const std::function<bool()>& done, qint64 boundMs)
{
  QElapsedTimer clock;
  clock.start();
  // done is checked before the bound, so a condition that already holds returns true even with a
  // bound of 0.
  while (!done()) {
    if (clock.elapsed() > boundMs)
      return false;
    // Each pass handles events for at most 10 ms before looking again.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void runEventLoop(int ms)
{
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

Host::Host(const char* program) : program_(program)
{
  // Without a folder no environment is set; callers must check valid() and stop.
  if (!folder_.isValid()) {
    std::fprintf(stderr, "%s: no temporary folder: %s\n", program_, qPrintable(folder_.errorString()));
    return;
  }
  QDir(folder_.path()).mkpath(QStringLiteral("run"));
  // Qt checks that the runtime folder belongs to the user with owner-only rights and warns
  // otherwise; that warning would be counted as an error.
  QFile::setPermissions(filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(filePath(QStringLiteral("run"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(filePath(QStringLiteral("data"))));
  qputenv("QAP5100_REGISTRY", QFile::encodeName(filePath(QStringLiteral("registry.ini"))));
  tftpPort_ = freeUdpPort();
  // The same port reaches the module through this variable and the simulator through --tftp-port.
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(tftpPort_));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

SimulatorOptions::SimulatorOptions(QCommandLineParser& parser)
    : parser_(parser),
      simulator_(QStringLiteral("simulator"), QStringLiteral("The device simulator."), QStringLiteral("path"),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/qap5100-sim")),
      journal_(QStringLiteral("journal"), QStringLiteral("The simulator's request journal, to look at afterwards."),
               QStringLiteral("file"))
{
  // The options must be added before the parser processes the command line.
  parser.addOptions({simulator_, journal_});
}

QString SimulatorOptions::program() const
{
  return parser_.value(simulator_);
}

QStringList SimulatorOptions::arguments() const
{
  if (!parser_.isSet(journal_))
    return {};
  return {QStringLiteral("--journal"), parser_.value(journal_)};
}

Module::Module(const Host& host) : host_(host)
{
  // The simulator's standard error goes straight to ours, while its standard output stays readable
  // for the "ready" line.
  simulator_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

Module::~Module()
{
  // The window goes first, so whatever it sends while closing still finds the simulator. The
  // simulator then gets 5 s to end before it is killed.
  form_.reset();
  if (simulator_.state() == QProcess::NotRunning)
    return;
  simulator_.terminate();
  if (!simulator_.waitForFinished(5000))
    simulator_.kill();
  simulator_.waitForFinished(5000);
}

bool Module::startSimulator(const QString& simulator, const QStringList& arguments)
{
  const quint16 agentPort = freeUdpPort();
  simulator_.start(simulator, QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(agentPort),
                                          QStringLiteral("--tftp-port"), QString::number(host_.tftpPort())}
                                  + arguments);
  // Waits up to 10 s to start and 10 s for its first line, which must be "ready".
  if (!simulator_.waitForStarted(10000) || !simulator_.waitForReadyRead(10000)
      || simulator_.readLine().trimmed() != "ready") {
    std::fprintf(stderr, "%s: the simulator did not start\n", host_.program());
    return false;
  }
  const bool written =
      writeFile(host_.filePath(QStringLiteral("registry.ini")),
                QStringLiteral("[SOFTWARE\\Quonix\\Orrery5.1\\MibFile]\nPath=%1/\n").arg(host_.filePath({})))
      && writeFile(host_.filePath(QStringLiteral("127.0.0.1.cfg")),
                   QStringLiteral("[Program Information]\nAgentPort=%1\nVersion=1\nSecurityModel=1\nSecurityLevel=0\n")
                       .arg(agentPort));
  if (!written)
    std::fprintf(stderr, "%s: the host's registry or profile could not be written\n", host_.program());
  return written;
}

bool Module::startMainWindow(qint64 boundMs)
{
  // Installed before the window exists, so boxes raised during start-up are answered and counted
  // too.
  QxPrompter::Install(&prompter);
  installWarningCount();
  form_ = std::make_unique<TMainForm>();
  form_->setPages(qap::pageLibraries());
  if (form_->FormCreate({QStringLiteral("/I127.0.0.1"), QStringLiteral("/Rgauzet"), QStringLiteral("/Wmordant")})
      != TMainForm::Outcome::Running) {
    std::fprintf(stderr, "%s: the main window did not start\n", host_.program());
    return false;
  }
  form_->show();
  // Pages need the device's address and mask, so the window counts as started only once both have
  // been read.
  if (!waitUntil([&] { return !form_->deviceAddress().isEmpty() && !form_->subnetMask().isEmpty(); }, boundMs)) {
    std::fprintf(stderr, "%s: the main window never read the device's address\n", host_.program());
    return false;
  }
  return true;
}

void Module::closeMainWindow()
{
  form_.reset();
}

QList<PageItem> Module::pageItems() const
{
  QMap<QString, QString> captions;
  for (const qap::PageEntry& entry : qap::pageLibraries())
    captions.insert(QLatin1String(entry.action), QLatin1String(entry.caption));
  QList<QAction*> menuItems;
  collectItems(form_->menuBar()->actions(), menuItems);
  QList<PageItem> items;
  for (QAction* action : menuItems) {
    // Menu items of no page library are skipped. A second item with the same object name is
    // skipped too, because its entry is erased after the first match.
    const auto caption = captions.constFind(action->objectName());
    if (caption == captions.cend())
      continue;
    if (action->isEnabled())
      items << PageItem{action, caption.value()};
    else
      std::printf("menu item %s is disabled\n", qPrintable(action->objectName()));
    captions.erase(caption);
  }
  // Whatever is left was never found in the menu.
  for (auto it = captions.cbegin(); it != captions.cend(); ++it)
    std::printf("menu item %s is missing\n", qPrintable(it.key()));
  return items;
}

// Milliseconds become nanoseconds: 200 gives 200000000.
PageOpening::PageOpening(int steadyMs) : steadyNs_(qint64(steadyMs) * 1000000)
{
  watch_.setInterval(kWatchMs);
  connect(&watch_, &QTimer::timeout, this, &PageOpening::look);
}

PageOpening::Result PageOpening::run(QAction* item)
{
  // Every field is reset, so one opening can be run again and again.
  result_ = {};
  page_ = nullptr;
  checked_ = false;
  settledSinceNs_ = -1;
  clock_.start();
  watch_.start();
  // The watch timer keeps firing inside the page's modal event loop, which is how look runs while
  // trigger has not returned.
  item->trigger();  // returns once the page has closed
  watch_.stop();
  result_.ms = clock_.elapsed();
  if (result_.page.isEmpty())
    result_.problems << QStringLiteral("no page opened");
  return result_;
}

void PageOpening::look()
{
  auto* page = qobject_cast<QxPage*>(QApplication::activeModalWidget());
  if (!page)
    return;
  if (!page_) {
    page_ = page;
    result_.page = page->objectName();
  }
  // A box over the page leaves the page as it is.
  if (page != page_)
    return;  // a box over the page; the prompter answers those
  if (clock_.elapsed() > kPageBoundMs) {
    // The page would keep the run waiting for ever: the run ends here.
    std::printf("stopped: %s still open after %lld s\n", qPrintable(result_.page), kPageBoundMs / 1000);
    std::fflush(stdout);
    if (stuck)
      stuck();
    // _Exit runs no destructors, so the simulator would outlive the run; stuck lets the caller
    // stop it first, and stdout is flushed by hand.
    std::_Exit(1);
  }
  const qint64 now = clock_.nsecsElapsed();
  if (!page->settled()) {
    // Any unsettled look starts the steady wait over.
    settledSinceNs_ = -1;
    return;
  }
  if (settledSinceNs_ < 0)
    settledSinceNs_ = now;
  // With steadyMs 200 and a page settled at 1000 ms, the page is closed at the first look from
  // 1200 ms on; with 0 it is closed on the first settled look.
  if (now - settledSinceNs_ < steadyNs_)
    return;
  // The problems are recorded only once per opening. Later looks, while the page refuses to close,
  // only ask it to close again.
  if (!checked_) {
    checked_ = true;
    result_.settledMs = static_cast<double>(settledSinceNs_) / 1e6;
    if (page->deviceSilent())
      result_.problems << QStringLiteral("the device did not answer");
    else if (!page->readsAllowWriting())
      result_.problems << QStringLiteral("a read failed");
  }
  page->close();
}

}  // namespace bench
