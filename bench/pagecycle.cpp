// Endurance of the module: the main window against the device simulator on
// loopback opens and closes every page of its menu, in menu order, many times
// over, and reports how resident memory grew between the end of a warm-up and
// the end, and every error it saw on the way.
//
// Each opening goes through the menu item as a person's click does: the page
// is created, reads the device and runs modally. Once it has opened and
// nothing of it is outstanding any more the benchmark closes it, asking again
// while the page refuses (a collection or a transfer under way), as a person
// pressing Escape would.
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
#include "modulebench.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <cstdio>

namespace {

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

}  // namespace

int main(int argc, char** argv)
{
  bench::Host host("pagecycle");
  if (!host.valid())
    return 1;

  QApplication app(argc, argv);
  QCommandLineParser parser;
  const bench::SimulatorOptions simulator(parser);
  const QCommandLineOption cyclesOption(QStringLiteral("cycles"), QStringLiteral("Openings of every page."),
                                        QStringLiteral("n"), QStringLiteral("500"));
  const QCommandLineOption warmupOption(QStringLiteral("warmup"),
                                        QStringLiteral("Cycles before the first memory reading."),
                                        QStringLiteral("n"), QStringLiteral("20"));
  parser.addOptions({cyclesOption, warmupOption});
  parser.addHelpOption();
  parser.process(app);
  const int cycles = parser.value(cyclesOption).toInt();
  const int warmup = parser.value(warmupOption).toInt();
  if (cycles < 1 || warmup < 0 || warmup >= cycles) {
    std::fprintf(stderr, "pagecycle: --warmup must be below --cycles\n");
    return 2;
  }

  bench::Module module(host);
  if (!module.startSimulator(simulator.program(), simulator.arguments()) || !module.startMainWindow(10000))
    return 1;

  const QList<bench::PageItem> items = module.pageItems();
  bench::PageOpening opening;
  opening.stuck = [&] { module.killSimulator(); };
  const bench::CountingPrompter& prompter = module.prompter;
  const bench::LoggedWarnings& warnings = bench::loggedWarnings();
  int errors = 0;
  qint64 warmRss = 0;
  QMap<QString, qint64> pageMs;
  QMap<QString, QStringList> problems;
  QElapsedTimer total;
  total.start();
  std::printf("%d pages, %d cycles (memory measured after cycle %d and at the end)\n", static_cast<int>(items.size()),
              cycles, warmup);
  std::fflush(stdout);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    for (const bench::PageItem& item : items) {
      const bench::PageOpening::Result result = opening.run(item.action);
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
                  total.elapsed() / 1000.0, ResidentKiB() / 1024.0, errors, prompter.shown, warnings.count);
      std::fflush(stdout);
    }
  }
  const qint64 endRss = ResidentKiB();
  // What the main window logs while it closes counts too.
  module.closeMainWindow();

  std::printf("time per opening (mean over %d cycles):\n", cycles);
  for (auto it = pageMs.cbegin(); it != pageMs.cend(); ++it)
    std::printf("  %-22s %7.1f ms\n", qPrintable(it.key()), static_cast<double>(it.value()) / cycles);
  for (auto it = problems.cbegin(); it != problems.cend(); ++it)
    for (const QString& problem : it.value())
      std::printf("  problem: %s %s\n", qPrintable(it.key()), qPrintable(problem));
  for (auto it = prompter.texts.cbegin(); it != prompter.texts.cend(); ++it)
    std::printf("  box x%d: %s\n", it.value(), qPrintable(it.key()));
  for (auto it = warnings.texts.cbegin(); it != warnings.texts.cend(); ++it)
    std::printf("  warning x%d: %s\n", it.value(), qPrintable(it.key()));

  errors += prompter.shown + warnings.count;
  const double growth = warmRss > 0 ? 100.0 * static_cast<double>(endRss - warmRss) / static_cast<double>(warmRss) : 0;
  std::printf("RSS after cycle %d: %.1f MiB, at the end: %.1f MiB, growth %.2f%% (target under 5%%)\n", warmup,
              warmRss / 1024.0, endRss / 1024.0, growth);
  std::printf("errors: %d\n", errors);
  std::printf("FIGURE page_cycle_rss_growth_percent %.2f\n", growth);
  std::printf("FIGURE page_cycle_errors %d\n", errors);
  return 0;
}
