// Endurance of the module: the main window against the device simulator on
// loopback opens and closes every page of its menu, in menu order, many times
// over, and reports how resident memory grew between the end of a warm-up and
// the end, and every error it saw on the way.
//
// Each opening goes through the menu item as a person's click does: the page
// is created, reads the device and runs modally. Once none of its bindings is
// busy any more the benchmark closes it, asking again while the page refuses
// (a collection or a transfer under way), as a person pressing Escape would.
// Nothing on a page is pressed: no write, transfer, restart or reset is sent
// beyond what opening a page does by itself.
//
// Errors: a message box (any box counts; questions are answered Cancel), a
// page that found the device silent or whose reads left writing disabled, a
// page that did not close within its bound (the run ends there), and every
// warning the module logged.
//
//   qap5100-bench-pagecycle [--cycles N] [--warmup N] [--journal FILE] [--simulator PATH]
// prints progress lines, then "FIGURE page_cycle_rss_growth_percent X" and
// "FIGURE page_cycle_errors N".

#include "mainform.h"
#include "pagelibraries.h"
#include "page.h"
#include "prompter.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The longest a page may take from its opening until it closes.
constexpr qint64 kPageBoundMs = 60000;
constexpr int kWatchMs = 1;

int warnings = 0;
QMap<QString, int> warningTexts;

void CountWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  if (type == QtDebugMsg || type == QtInfoMsg)
    return;
  // The offscreen platform says so for every window that fixes its size.
  if (text.contains(QLatin1String("does not support propagateSizeHints")))
    return;
  ++warnings;
  const QString key = QStringLiteral("%1: %2").arg(QLatin1String(context.category ? context.category : "default"),
                                                  text.left(160));
  if (warningTexts.size() < 50 || warningTexts.contains(key))
    ++warningTexts[key];
}

// Answers every box with its safe choice and counts them.
class CountingPrompter final : public QxPrompter {
public:
  int shown = 0;
  QMap<QString, int> texts;

  Button Message(QWidget*, const QString& caption, const QString& text, Buttons buttons, Icon) override
  {
    ++shown;
    ++texts[caption + QStringLiteral(": ") + text.left(160)];
    switch (buttons) {
    case Buttons::Ok: return Button::Ok;
    case Buttons::OkCancel: return Button::Cancel;
    case Buttons::YesNo: return Button::No;
    }
    return Button::Cancel;
  }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  void Beep(int, int) override {}
};

qint64 ResidentKiB()
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  // The file reports no size: read it whole, not up to its end.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

quint16 FreeUdpPort()
{
  QUdpSocket socket;
  socket.bind(QHostAddress::LocalHost, 0);
  return socket.localPort();
}

// One opening of a page from its menu item: watches the modal page while it
// runs, closes it once its reads are done and notes what went wrong.
class PageOpening : public QObject {
public:
  PageOpening()
  {
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, &PageOpening::look);
  }

  // Runs before the program ends because a page never closed.
  std::function<void()> stuck;

  struct Result {
    QString page;
    QStringList problems;
    qint64 ms = 0;
  };

  Result run(QAction* item)
  {
    result_ = {};
    page_ = nullptr;
    checked_ = false;
    clock_.start();
    watch_.start();
    item->trigger();  // returns once the page has closed
    watch_.stop();
    result_.ms = clock_.elapsed();
    if (result_.page.isEmpty())
      result_.problems << QStringLiteral("no page opened");
    return result_;
  }

private:
  void look()
  {
    auto* page = qobject_cast<QxPage*>(QApplication::activeModalWidget());
    if (!page)
      return;
    if (!page_) {
      page_ = page;
      result_.page = page->objectName();
    }
    if (page != page_)
      return;  // a box over the page; the prompter answers those
    if (clock_.elapsed() > kPageBoundMs) {
      // The page would keep the run waiting for ever: the run ends here.
      std::printf("stopped: %s still open after %lld s\n", qPrintable(result_.page), kPageBoundMs / 1000);
      std::fflush(stdout);
      if (stuck)
        stuck();
      std::_Exit(1);
    }
    if (page->anyBindingBusy())
      return;
    if (!checked_) {
      checked_ = true;
      if (page->deviceSilent())
        result_.problems << QStringLiteral("the device did not answer");
      else if (!page->readsAllowWriting())
        result_.problems << QStringLiteral("a read failed");
    }
    page->close();
  }

  QTimer watch_;
  QElapsedTimer clock_;
  QPointer<QxPage> page_;
  bool checked_ = false;
  Result result_;
};

// The menu items that open pages, in menu order.
QList<QAction*> PageItems(TMainForm& form)
{
  static const char* const names[] = {
    "hInformation1", "bWireless1", "bLan1", "adPerformance1", "adGrouping1", "adMultiSSID1",
    "adEthernetFilters1", "adWirelessMACACL1", "adWirelessIPACL1", "adWirelessPartition1", "tAdmin2",
    "tFirmware1", "tUpdate1", "tSNTP1", "stDeviceInfo2", "stIndication1", "stClient1", "WDSInformation1",
    "stStats1", "stViewLog1", "stLogSetting1", "sySystemSetting1",
  };
  QList<QAction*> items;
  for (const char* name : names) {
    auto* action = form.findChild<QAction*>(QLatin1String(name));
    if (action && action->isEnabled())
      items << action;
    else
      std::printf("menu item %s is missing or disabled\n", name);
  }
  return items;
}

bool WaitUntil(const std::function<bool()>& done, qint64 boundMs)
{
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > boundMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  // The host's registry, the profile, the module's runtime and data folders
  // and the TFTP port all belong to this run; set before Qt reads them.
  QTemporaryDir host;
  if (!host.isValid()) {
    std::fprintf(stderr, "pagecycle: no temporary folder\n");
    return 1;
  }
  QDir(host.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(host.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(host.filePath(QStringLiteral("run"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(host.filePath(QStringLiteral("data"))));
  qputenv("QAP5100_REGISTRY", QFile::encodeName(host.filePath(QStringLiteral("registry.ini"))));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption cyclesOption(QStringLiteral("cycles"), QStringLiteral("Openings of every page."),
                                        QStringLiteral("n"), QStringLiteral("500"));
  const QCommandLineOption warmupOption(QStringLiteral("warmup"),
                                        QStringLiteral("Cycles before the first memory reading."),
                                        QStringLiteral("n"), QStringLiteral("20"));
  const QCommandLineOption journalOption(QStringLiteral("journal"),
                                         QStringLiteral("The simulator's request journal, to look at afterwards."),
                                         QStringLiteral("file"));
  const QCommandLineOption simulatorOption(QStringLiteral("simulator"), QStringLiteral("The device simulator."),
                                           QStringLiteral("path"),
                                           QCoreApplication::applicationDirPath() + QStringLiteral("/qap5100-sim"));
  parser.addOptions({cyclesOption, warmupOption, journalOption, simulatorOption});
  parser.addHelpOption();
  parser.process(app);
  const int cycles = parser.value(cyclesOption).toInt();
  const int warmup = parser.value(warmupOption).toInt();
  if (cycles < 1 || warmup < 0 || warmup >= cycles) {
    std::fprintf(stderr, "pagecycle: --warmup must be below --cycles\n");
    return 2;
  }

  const quint16 agentPort = FreeUdpPort();
  const quint16 tftpPort = FreeUdpPort();
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(tftpPort));
  QProcess simulator;
  simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList simulatorArguments{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(agentPort),
                                 QStringLiteral("--tftp-port"), QString::number(tftpPort)};
  if (parser.isSet(journalOption))
    simulatorArguments << QStringLiteral("--journal") << parser.value(journalOption);
  simulator.start(parser.value(simulatorOption), simulatorArguments);
  if (!simulator.waitForStarted(10000) || !simulator.waitForReadyRead(10000)
      || simulator.readLine().trimmed() != "ready") {
    std::fprintf(stderr, "pagecycle: the simulator did not start\n");
    return 1;
  }
  const auto stopSimulator = qScopeGuard([&] {
    simulator.terminate();
    if (!simulator.waitForFinished(5000))
      simulator.kill();
  });

  QFile registry(host.filePath(QStringLiteral("registry.ini")));
  registry.open(QIODevice::WriteOnly);
  registry.write(QStringLiteral("[SOFTWARE\\Quonix\\Orrery5.1\\MibFile]\nPath=%1/\n").arg(host.path()).toUtf8());
  registry.close();
  QFile profile(host.filePath(QStringLiteral("127.0.0.1.cfg")));
  profile.open(QIODevice::WriteOnly);
  profile.write(QStringLiteral("[Program Information]\nAgentPort=%1\nVersion=1\nSecurityModel=1\nSecurityLevel=0\n")
                    .arg(agentPort)
                    .toUtf8());
  profile.close();

  CountingPrompter prompter;
  QxPrompter::Install(&prompter);
  qInstallMessageHandler(CountWarnings);

  int errors = 0;
  qint64 warmRss = 0;
  qint64 endRss = 0;
  {
    TMainForm form;
    form.setPages(qap::pageLibraries());
    if (form.FormCreate({QStringLiteral("/I127.0.0.1"), QStringLiteral("/Rgauzet"), QStringLiteral("/Wmordant")})
        != TMainForm::Outcome::Running) {
      std::fprintf(stderr, "pagecycle: the main window did not start\n");
      return 1;
    }
    form.show();
    // Pages need the device's address, which the main window's poll reads.
    if (!WaitUntil([&] { return !form.deviceAddress().isEmpty() && !form.subnetMask().isEmpty(); }, 10000)) {
      std::fprintf(stderr, "pagecycle: the main window never read the device's address\n");
      return 1;
    }

    const QList<QAction*> items = PageItems(form);
    PageOpening opening;
    opening.stuck = [&] { simulator.kill(); };
    QMap<QString, qint64> pageMs;
    QMap<QString, QStringList> problems;
    QElapsedTimer total;
    total.start();
    std::printf("%d pages, %d cycles (memory measured after cycle %d and at the end)\n",
                static_cast<int>(items.size()), cycles, warmup);
    std::fflush(stdout);
    for (int cycle = 1; cycle <= cycles; ++cycle) {
      for (QAction* item : items) {
        const PageOpening::Result result = opening.run(item);
        pageMs[result.page] += result.ms;
        for (const QString& problem : result.problems) {
          ++errors;
          if (problems[result.page].size() < 5)
            problems[result.page] << QStringLiteral("cycle %1: %2").arg(cycle).arg(problem);
        }
      }
      if (cycle == warmup)
        warmRss = ResidentKiB();
      if (cycle == warmup || cycle % 50 == 0 || cycle == cycles) {
        std::printf("cycle %d: %.1f s, RSS %.1f MiB, errors %d, boxes %d, warnings %d\n", cycle,
                    total.elapsed() / 1000.0, ResidentKiB() / 1024.0, errors, prompter.shown, warnings);
        std::fflush(stdout);
      }
    }
    endRss = ResidentKiB();

    std::printf("time per opening (mean over %d cycles):\n", cycles);
    for (auto it = pageMs.cbegin(); it != pageMs.cend(); ++it)
      std::printf("  %-22s %7.1f ms\n", qPrintable(it.key()), static_cast<double>(it.value()) / cycles);
    for (auto it = problems.cbegin(); it != problems.cend(); ++it)
      for (const QString& problem : it.value())
        std::printf("  problem: %s %s\n", qPrintable(it.key()), qPrintable(problem));
  }
  for (auto it = prompter.texts.cbegin(); it != prompter.texts.cend(); ++it)
    std::printf("  box x%d: %s\n", it.value(), qPrintable(it.key()));
  for (auto it = warningTexts.cbegin(); it != warningTexts.cend(); ++it)
    std::printf("  warning x%d: %s\n", it.value(), qPrintable(it.key()));

  errors += prompter.shown + warnings;
  const double growth = warmRss > 0 ? 100.0 * static_cast<double>(endRss - warmRss) / static_cast<double>(warmRss) : 0;
  std::printf("RSS after cycle %d: %.1f MiB, at the end: %.1f MiB, growth %.2f%% (target under 5%%)\n", warmup,
              warmRss / 1024.0, endRss / 1024.0, growth);
  std::printf("errors: %d\n", errors);
  std::printf("FIGURE page_cycle_rss_growth_percent %.2f\n", growth);
  std::printf("FIGURE page_cycle_errors %d\n", errors);
  return 0;
}
