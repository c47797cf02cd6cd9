// Opening pages against a distant device: the simulator answers every
// request only after a delay (300 ms by default, a device that far away),
// and the main window opens every page of its menu through its menu item,
// several rounds over, offscreen. For each opening it measures
//
// - the longest stall of the main thread: a timer that should tick every
//   10 ms runs beside the module, and the longest gap between two ticks,
//   less those 10 ms, is the longest time nothing else could run (a window
//   would neither paint nor take input). The watch covers the whole visit:
//   from the menu action through the page's reads and its closing, and
//   50 ms after, so that what the closed page left to the event loop counts
//   to it. A stall shows within 10 ms: one that starts between two ticks is
//   seen up to 10 ms short;
// - the time from the menu action until the page has settled: opened, its
//   opening reads in, nothing outstanding, and still so 100 ms later (a read
//   sent after a pause counts to the opening), divided by the device's delay:
//   the round trips the page waits for one after another.
//
// A page's figure is the median over the rounds (the worst round is shown
// beside it); the overall figures are the largest of the pages' figures, the
// round trips over the configuration pages Wireless, Multi-SSID, Performance,
// Administrator Settings and LAN. Before the pages the watch must read a
// known 150 ms hold of the main thread as such (the run ends otherwise), and
// then runs over the idle main window for 3 s, to show what the machine
// itself adds.
//
// Errors: a message box, a page that found the device silent or whose reads
// left writing disabled, a configuration page missing from the menu, and
// every warning the module logged. A page that does not close within 60 s
// ends the run.
//
//   qap5100-bench-pageopen [--rounds N] [--delay-ms N] [--journal FILE] [--simulator PATH]
// prints a table of the pages, then "FIGURE ui_stall_ms X",
// "FIGURE page_open_round_trips X", the pages' own figures and
// "FIGURE page_open_errors N".

#include "modulebench.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The watch's interval.
constexpr int kTickMs = 10;
// How long a page stays settled before it counts as settled.
constexpr int kSteadyMs = 100;
// How long the watch goes on after a page has closed.
constexpr int kTailMs = 50;
// How long the watch runs over the idle main window.
constexpr int kIdleMs = 3000;
// The hold that shows the watch works, and how much more it may read (the
// machine is shared).
constexpr int kCheckHoldMs = 150;
constexpr int kCheckSlackMs = 50;

constexpr double kStallTargetMs = 100;
constexpr double kRoundTripTarget = 4;

// The configuration pages whose opening round trips are a figure, by menu item.
const char* const kRoundTripPages[] = {"bWireless1", "adMultiSSID1", "adPerformance1", "tAdmin2", "bLan1"};

// How late a timer that should tick every kTickMs is served: the longest
// gap between two ticks less the interval is the longest time the main
// thread was held.
class StallWatch : public QObject {
public:
  StallWatch()
  {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &StallWatch::tick);
  }

  void start()
  {
    longestNs_ = 0;
    lastNs_ = 0;
    clock_.start();
    timer_.start();
  }

  // The longest stall since start(), in ms; the time since the last tick counts.
  double stop()
  {
    tick();
    timer_.stop();
    return static_cast<double>(longestNs_) / 1e6;
  }

private:
  void tick()
  {
    const qint64 now = clock_.nsecsElapsed();
    longestNs_ = std::max(longestNs_, now - lastNs_ - qint64(kTickMs) * 1000000);
    lastNs_ = now;
  }

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 lastNs_ = 0;
  qint64 longestNs_ = 0;
};

double median(std::vector<double> values)
{
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double largest(const std::vector<double>& values)
{
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// A figure's name for a page: its caption in lower case, words joined by "_".
QString figureKey(const QString& caption)
{
  static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
  QString key = caption.toLower().replace(others, QStringLiteral("_"));
  while (key.startsWith(QLatin1Char('_')))
    key.remove(0, 1);
  while (key.endsWith(QLatin1Char('_')))
    key.chop(1);
  return key;
}

struct PageFigures {
  QString caption;
  QString key;
  bool roundTrips = false;
  std::vector<double> stallMs;
  std::vector<double> settledMs;
  QStringList problems;
};

// A configuration page's round trips, "none" when it never settled.
QString roundTripText(const PageFigures& page, int delayMs)
{
  if (page.settledMs.empty())
    return QStringLiteral("none");
  return QString::number(median(page.settledMs) / delayMs, 'f', 2);
}

}  // namespace

int main(int argc, char** argv)
{
  bench::Host host("pageopen");
  if (!host.valid())
    return 1;

  QApplication app(argc, argv);
  QCommandLineParser parser;
  const bench::SimulatorOptions simulator(parser);
  const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Openings of every page."),
                                        QStringLiteral("n"), QStringLiteral("5"));
  const QCommandLineOption delayOption(QStringLiteral("delay-ms"),
                                       QStringLiteral("How long the simulator waits before each answer."),
                                       QStringLiteral("ms"), QStringLiteral("300"));
  parser.addOptions({roundsOption, delayOption});
  parser.addHelpOption();
  parser.process(app);
  bool roundsRead = false;
  bool delayRead = false;
  const int rounds = parser.value(roundsOption).toInt(&roundsRead);
  const int delayMs = parser.value(delayOption).toInt(&delayRead);
  if (!roundsRead || rounds < 1 || !delayRead || delayMs < 1) {
    std::fprintf(stderr, "pageopen: --rounds and --delay-ms take a whole number from 1\n");
    return 2;
  }

  bench::Module module(host);
  const QStringList delay{QStringLiteral("--delay-ms"), QString::number(delayMs)};
  if (!module.startSimulator(simulator.program(), delay + simulator.arguments()) || !module.startMainWindow(30000))
    return 1;

  const QList<bench::PageItem> items = module.pageItems();
  std::vector<PageFigures> pages;
  int errors = 0;
  for (const bench::PageItem& item : items) {
    const auto* const end = std::end(kRoundTripPages);
    const bool roundTrips = std::find(std::begin(kRoundTripPages), end, item.action->objectName()) != end;
    pages.push_back({item.caption, figureKey(item.caption), roundTrips, {}, {}, {}});
  }
  for (const char* name : kRoundTripPages) {
    const bool present = std::any_of(items.cbegin(), items.cend(),
                                     [&](const bench::PageItem& item) { return item.action->objectName() == name; });
    if (!present) {
      std::printf("problem: the configuration page of menu item %s cannot be opened\n", name);
      ++errors;
    }
  }

  // The watch itself: a known hold of the main thread must read as that
  // long (less at most one interval), or its figures mean nothing.
  StallWatch watch;
  watch.start();
  QTimer::singleShot(kTickMs * 3, [] { QThread::msleep(kCheckHoldMs); });
  bench::runEventLoop(kCheckHoldMs + kTickMs * 6);
  const double checkMs = watch.stop();
  std::printf("the watch reads a hold of %d ms as %.1f ms\n", kCheckHoldMs, checkMs);
  if (checkMs < kCheckHoldMs - kTickMs - kCheckSlackMs / 10 || checkMs > kCheckHoldMs + kCheckSlackMs) {
    std::fprintf(stderr, "pageopen: the watch does not see how long the main thread is held\n");
    return 1;
  }

  watch.start();
  bench::runEventLoop(kIdleMs);
  const double idleStallMs = watch.stop();
  std::printf("device %d ms away; %d pages, %d rounds; the watch ticks every %d ms\n", delayMs,
              static_cast<int>(items.size()), rounds, kTickMs);
  std::printf("idle main window over %.0f s: longest stall %.1f ms\n", kIdleMs / 1000.0, idleStallMs);
  std::fflush(stdout);

  bench::PageOpening opening(kSteadyMs);
  opening.stuck = [&] { module.killSimulator(); };
  for (int round = 1; round <= rounds; ++round) {
    for (int i = 0; i < items.size(); ++i) {
      PageFigures& page = pages[size_t(i)];
      watch.start();
      const bench::PageOpening::Result result = opening.run(items[i].action);
      bench::runEventLoop(kTailMs);
      page.stallMs.push_back(watch.stop());
      if (result.settledMs >= 0)
        page.settledMs.push_back(result.settledMs);
      else
        page.problems << QStringLiteral("round %1: it closed without settling").arg(round);
      for (const QString& problem : result.problems)
        page.problems << QStringLiteral("round %1: %2").arg(round).arg(problem);
    }
    std::printf("round %d done\n", round);
    std::fflush(stdout);
  }
  module.closeMainWindow();

  std::printf("%-24s %12s %9s %14s %9s %12s\n", "page", "stall ms", "worst", "settled ms", "worst",
              "round trips");
  double stallFigure = 0;
  QString stallPage;
  double roundTripFigure = 0;
  QString roundTripPage;
  bool unmeasured = false;  // a configuration page that never settled has no figure
  for (const PageFigures& page : pages) {
    const double stall = median(page.stallMs);
    const double settled = median(page.settledMs);
    const double roundTrips = settled / delayMs;
    std::printf("%-24s %12.1f %9.1f %14.0f %9.0f %12.2f%s\n", qPrintable(page.caption), stall, largest(page.stallMs),
                settled, largest(page.settledMs), roundTrips, page.roundTrips ? "" : " (not a figure)");
    if (stall >= stallFigure) {
      stallFigure = stall;
      stallPage = page.caption;
    }
    unmeasured = unmeasured || (page.roundTrips && page.settledMs.empty());
    if (page.roundTrips && roundTrips >= roundTripFigure) {
      roundTripFigure = roundTrips;
      roundTripPage = page.caption;
    }
    for (const QString& problem : page.problems)
      std::printf("  problem: %s %s\n", qPrintable(page.caption), qPrintable(problem));
    errors += static_cast<int>(page.problems.size());
  }
  const bench::LoggedWarnings& warnings = bench::loggedWarnings();
  for (auto it = module.prompter.texts.cbegin(); it != module.prompter.texts.cend(); ++it)
    std::printf("  box x%d: %s\n", it.value(), qPrintable(it.key()));
  for (auto it = warnings.texts.cbegin(); it != warnings.texts.cend(); ++it)
    std::printf("  warning x%d: %s\n", it.value(), qPrintable(it.key()));
  errors += module.prompter.shown + warnings.count;

  std::printf("longest main-thread stall while a page opens (median of %d rounds, worst page %s): %.1f ms "
              "(target: at most %.0f)\n",
              rounds, qPrintable(stallPage), stallFigure, kStallTargetMs);
  std::printf("round trips until a configuration page has read (median of %d rounds, slowest page %s): %.2f "
              "(target: at most %.0f)\n",
              rounds, qPrintable(roundTripPage), roundTripFigure, kRoundTripTarget);
  std::printf("errors: %d\n", errors);
  std::printf("FIGURE ui_stall_ms %.1f\n", stallFigure);
  std::printf("FIGURE page_open_round_trips %s\n",
              unmeasured ? "none" : qPrintable(QString::number(roundTripFigure, 'f', 2)));
  for (const PageFigures& page : pages)
    std::printf("FIGURE ui_stall_ms_%s %.1f\n", qPrintable(page.key), median(page.stallMs));
  for (const PageFigures& page : pages)
    if (page.roundTrips)
      std::printf("FIGURE page_open_round_trips_%s %s\n", qPrintable(page.key),
                  qPrintable(roundTripText(page, delayMs)));
  std::printf("FIGURE page_open_errors %d\n", errors);
  return 0;
}
