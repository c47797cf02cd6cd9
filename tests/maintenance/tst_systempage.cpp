// The system page against the device simulator: the confirmation that
// writes nothing when cancelled, the restart and the factory reset as the
// journal records them, commands sent once, and the waiting dialog that
// follows the main window's lamp poll until the device is back, or gives up
// when the device does not come back at its address; a restart's wait may
// be stopped once the device is back, a factory reset's may not.
#include "hostsetup.h"
#include "mainform.h"
#include "pagefixture.h"
#include "pendingchanges.h"
#include "modelconstants.h"
#include "system.h"
#include "wait.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace qaptest;
using Button = QxPrompter::Button;

namespace {

const QString kConfirm = "Warning: Device will reboot, continue?";
const QString kRestart = "4.2.1.0=1";
const QString kFactoryDefault = "4.2.2.0=1";
const QString kLed = deviceOid("6.6.0");

// Watches for the waiting dialog while the page shows it modally: what it
// showed, how long it stayed and whether the device was ready when it closed.
class WaitWatch : public QObject {
public:
  explicit WaitWatch(std::function<void(TFM_Waiting&)> onShown = {}) : onShown_(std::move(onShown))
  {
    connect(&timer_, &QTimer::timeout, this, &WaitWatch::look);
    timer_.start(20);
  }

  bool seen = false;
  bool closed = false;
  QString caption;
  QString restartText;
  QString activity;
  QString leaveNote;
  bool stopOffered = false;
  bool readyAtClose = false;
  qint64 shownMs = 0;

private:
  void look()
  {
    auto* dialog = qobject_cast<TFM_Waiting*>(QApplication::activeModalWidget());
    if (!dialog || seen)
      return;
    seen = true;
    clock_.start();
    caption = dialog->windowTitle();
    restartText = dialog->findChild<QLabel*>("Label3")->text();
    activity = dialog->activity();
    leaveNote = dialog->findChild<QLabel*>("La_LeaveNote")->text();
    stopOffered = dialog->findChild<QPushButton*>("Bt_Leave")->isVisible();
    connect(dialog, &QDialog::finished, this, [this] {
      closed = true;
      shownMs = clock_.elapsed();
      readyAtClose = qap::deviceReady();
    });
    if (onShown_)
      onShown_(*dialog);
  }

  QTimer timer_;
  QElapsedTimer clock_;
  std::function<void(TFM_Waiting&)> onShown_;
};

// The module's record holds one change the device has not saved.
void oneUnsavedChange()
{
  qap::PendingChanges::instance().clear();
  qap::PendingChanges::instance().record({"Basic \\ LAN", "DNS 1", "192.168.0.2", "192.168.0.3", false, "dns1"});
}

// Not 50 ticks of 1.2 s: two, then the dialog waits for the device.
void countFromTwo(TFM_Waiting& dialog)
{
  dialog.setCount(2);
}

}  // namespace

class TestSystemPage : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void opensWithDeviceValues();
  void cancelWritesNothing_data();
  void cancelWritesNothing();
  void commandIsSentOnce();
  void restartWaitsUntilTheDeviceIsBack();
  void restoreWritesFactoryDefaultThenRestart();
  void refusedFactoryResetIsNotFollowedByARestart();
  void restartWaitCanBeStoppedOnceTheDeviceIsBack();

private:
  // The page over a main window that polls the simulator's lamps, as the module runs.
  struct Module {
    SimulatorFixture sim;
    QxScriptedPrompter prompter;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TFM_Sytem> page;
  };
  bool start(Module& module, const SimulatorFixture::Options& options);

  QTemporaryDir runtimeDir_;
};

void TestSystemPage::initTestCase()
{
  QStandardPaths::setTestModeEnabled(true);
  // The main window's instance lock lives in a private runtime folder.
  QVERIFY(runtimeDir_.isValid());
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir_.path()));
}

bool TestSystemPage::start(Module& module, const SimulatorFixture::Options& options)
{
  if (!module.sim.start(options)) {
    qWarning("%s", qPrintable(module.sim.error()));
    return false;
  }
  // Short polls so that a restart shows within seconds: every 300 ms, giving up after 0.5 s.
  TMainForm::Timing timing;
  timing.lampPollMs = 300;
  timing.lampTimeout = 50;
  module.form = std::make_unique<TMainForm>(timing);
  HostSetup host(module.sim.port());
  if (module.form->FormCreate({"/I127.0.0.1", "/Rgauzet", "/Wmordant"}) != TMainForm::Outcome::Running)
    return false;
  TMainForm& form = *module.form;
  if (!QTest::qWaitFor([&form] { return form.statusText() == qap::ReadyText; }, 10000))
    return false;
  module.page = std::make_unique<TFM_Sytem>();
  module.page->show();
  return waitUntilSettled(*module.page, 10000);
}

void TestSystemPage::opensWithDeviceValues()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Sytem>();
  QVERIFY(waitUntilSettled(*page, 10000));

  QCOMPARE(page->windowTitle(), "System \\ System Setting");
  QCOMPARE(texts(*page, {"LA_Restart", "LA_Restore"}),
           QStringList({"Apply Settings and Restart ", "Restore to Factory Default Settings"}));
  QCOMPARE(page->findChild<QPushButton*>("Button1")->text(), "Restart");
  QCOMPARE(page->findChild<QPushButton*>("Button2")->text(), "Restore");
  // The commands' lists carry the device's idle values and are never seen.
  QCOMPARE(texts(*page, {"CB_Restart", "CB_Restore"}), QStringList({"Nothing", "Nothing"}));
  QVERIFY(!isShown(*page, "CB_Restart"));
  QVERIFY(!isShown(*page, "CB_Restore"));
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  const auto entries = fx.sim.journal();
  QCOMPARE(pdusOf(entries), QStringList({"GET"}));
  QCOMPARE(oidsOf(entries.first()), QStringList({deviceOid("4.2.1.0"), deviceOid("4.2.2.0")}));
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestSystemPage::cancelWritesNothing_data()
{
  QTest::addColumn<QString>("button");
  QTest::newRow("Restart") << "Button1";
  QTest::newRow("Restore") << "Button2";
}

void TestSystemPage::cancelWritesNothing()
{
  QFETCH(QString, button);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Sytem>();
  QVERIFY(waitUntilSettled(*page, 10000));
  WaitWatch watch;

  oneUnsavedChange();
  fx.prompter.queueAnswers({Button::Cancel});
  const int mark = fx.sim.mark();
  click(*page, button);
  QTest::qWait(200);

  QCOMPARE(fx.messages(), QStringList({kConfirm}));
  QCOMPARE(fx.prompter.shown.first().buttons, QxPrompter::Buttons::OkCancel);
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QVERIFY(!watch.seen);
  QCOMPARE(qap::PendingChanges::instance().count(), 1);
}

void TestSystemPage::commandIsSentOnce()
{
  // Without a main window the dialog cannot know the device; it is told the
  // device is ready and closes after two ticks.
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TFM_Sytem>();
  QVERIFY(waitUntilSettled(*page, 10000));
  WaitWatch watch([](TFM_Waiting& dialog) {
    dialog.setReadySource([] { return true; });
    dialog.setCount(2);
  });

  // The device answers nothing until the request has timed out: a client
  // that repeated the SET would have the device restart twice.
  fx.sim.pause();
  oneUnsavedChange();
  fx.prompter.queueAnswers({Button::Ok});
  const int mark = fx.sim.mark();
  click(*page, "Button1");
  QVERIFY(watch.closed);
  QVERIFY(waitUntilSettled(*page, 10000));
  fx.sim.resume();
  QVERIFY(fx.sim.waitForEntries(mark + 1));
  QTest::qWait(500);

  QCOMPARE(describeSets(fx.sim.entriesSince(mark)), QStringList({kRestart}));
  // The lost answer is reported, not taken for success: the change is not
  // known to be saved.
  QVERIFY2(status(*page).contains("timed out"), qPrintable(status(*page)));
  QCOMPARE(qap::PendingChanges::instance().count(), 1);
}

void TestSystemPage::restartWaitsUntilTheDeviceIsBack()
{
  SimulatorFixture::Options options;
  options.rebootSeconds = 3;
  Module module;
  QVERIFY(start(module, options));
  WaitWatch watch(countFromTwo);

  oneUnsavedChange();
  module.prompter.queueAnswers({Button::Ok});
  const int mark = module.sim.mark();
  click(*module.page, "Button1");
  // The restart saved the running configuration.
  QCOMPARE(qap::PendingChanges::instance().count(), 0);

  QVERIFY(watch.seen);
  QVERIFY(watch.closed);
  QCOMPARE(watch.caption, "System is rebooting, please waiting.....");
  QCOMPARE(watch.restartText, "The device is restarting.");
  QCOMPARE(watch.activity, "Waiting for the device to restart.");
  QVERIFY(watch.stopOffered);
  // It closed because the lamp poll found the device again after the
  // restart (3 s), not at its second tick while the restart was under way,
  // and before its not-ready limit (six ticks at count 1).
  QVERIFY(watch.readyAtClose);
  QVERIFY(watch.shownMs > 3000);
  QVERIFY(watch.shownMs < 7 * 1200);

  const auto entries = module.sim.entriesSince(mark);
  QCOMPARE(describeSets(entries), QStringList({kRestart}));
  QCOMPARE(setsOf(entries).first().errorStatus, 0);
  // The lamp poll went on while the dialog waited: refused while the device restarted, then answered.
  int dropped = 0;
  for (const JournalEntry& entry : getsOf(entries, kLed))
    dropped += entry.dropped == "restarting" ? 1 : 0;
  QVERIFY(dropped > 0);
  QCOMPARE(getsOf(entries, kLed).last().errorStatus, 0);
  QCOMPARE(status(*module.page), "");
  QCOMPARE(module.prompter.texts(), QStringList({"Device will reboot, continue?"}));
}

void TestSystemPage::restoreWritesFactoryDefaultThenRestart()
{
  SimulatorFixture::Options options;
  options.rebootSeconds = 1;
  // After the reset the device comes up at its default address: silent here.
  options.scenario = R"({"resetMovesAddress": true})";
  Module module;
  QVERIFY(start(module, options));
  WaitWatch watch(countFromTwo);

  // the backup offered before the reset is declined
  module.prompter.queueAnswers({Button::Ok, Button::No});
  const int mark = module.sim.mark();
  click(*module.page, "Button2");

  QVERIFY(watch.closed);
  QCOMPARE(watch.caption, "System is rebooting, please waiting.....!");
  QCOMPARE(watch.restartText, "The system IP will be 192.168.0.50 !");
  // No way out while the device restores its settings, and the reason instead.
  QCOMPARE(watch.activity, "The device is restoring its factory settings and restarting at its default address.");
  QVERIFY(!watch.stopOffered);
  QVERIFY2(watch.leaveNote.startsWith("This wait cannot be stopped"), qPrintable(watch.leaveNote));
  // Closed through its not-ready limit: the device never answered again here.
  QVERIFY(!watch.readyAtClose);
  QVERIFY(watch.shownMs >= 6 * 1200);

  // Two SETs of one variable each, both answered: the factory reset alone
  // did not restart the device before the page's own Restart.
  const auto entries = module.sim.entriesSince(mark);
  QCOMPARE(describeSets(entries), QStringList({kFactoryDefault, kRestart}));
  for (const JournalEntry& set : setsOf(entries))
    QCOMPARE(set.errorStatus, 0);
  // The lamp poll kept asking at the old address all along.
  QVERIFY(!getsOf(entries, kLed).isEmpty());
  QCOMPARE(getsOf(entries, kLed).last().dropped, "moved");
  QCOMPARE(module.prompter.texts(), QStringList({"Device will reboot, continue?",
                                                 "Save the device's current configuration file before you go on?"}));
}

void TestSystemPage::refusedFactoryResetIsNotFollowedByARestart()
{
  // The device refuses the factory reset (genErr).
  PageFixture fx;
  QVERIFY2(fx.start(R"({"writeErrors": {"4.2.2.0": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Sytem>();
  QVERIFY(waitUntilSettled(*page, 10000));
  // Were the waiting dialog shown, it would close after two ticks.
  WaitWatch watch([](TFM_Waiting& dialog) {
    dialog.setReadySource([] { return true; });
    dialog.setCount(2);
  });

  // Confirmed; the backup offered before the reset is declined.
  fx.prompter.queueAnswers({Button::Ok, Button::No});
  const int mark = fx.sim.mark();
  click(*page, "Button2");
  QVERIFY(waitUntilSettled(*page, 10000));
  QTest::qWait(300);

  // The reset went out once and was refused; no restart followed, and no
  // dialog announced the default address.
  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(describeSets(sets), QStringList({kFactoryDefault}));
  QVERIFY(sets.first().errorStatus != 0);
  QVERIFY(!watch.seen);
  QVERIFY2(status(*page).startsWith(
               "The device did not accept the factory reset, so it was not restarted and keeps its settings: "),
           qPrintable(status(*page)));
  QVERIFY2(status(*page).contains("General Error"), qPrintable(status(*page)));
  QCOMPARE(fx.prompter.texts(), QStringList({"Device will reboot, continue?",
                                            "Save the device's current configuration file before you go on?"}));
}

void TestSystemPage::restartWaitCanBeStoppedOnceTheDeviceIsBack()
{
  SimulatorFixture::Options options;
  options.rebootSeconds = 2;
  Module module;
  QVERIFY(start(module, options));
  // Follows the dialog's offer to stop as the lamp poll sees the device go
  // and come back, and takes the offer once it is made.
  bool offeredWhileSilent = false;
  bool refusedWhileSilent = false;
  int countAtStop = 0;
  bool readyAtStop = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TFM_Waiting*>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    dialog->progressTick();
    auto* stop = dialog->findChild<QPushButton*>("Bt_Leave");
    if (!qap::deviceReady()) {
      offeredWhileSilent = offeredWhileSilent || stop->isEnabled();
      refusedWhileSilent = refusedWhileSilent || !stop->isEnabled();
      return;
    }
    if (stop->isEnabled() && refusedWhileSilent) {
      countAtStop = dialog->count();
      readyAtStop = true;
      QTest::mouseClick(stop, Qt::LeftButton);
    }
  });
  probe.start(20);

  module.prompter.queueAnswers({Button::Ok});
  const int mark = module.sim.mark();
  click(*module.page, "Button1");  // returns once the dialog has closed

  QVERIFY(refusedWhileSilent);
  QVERIFY(!offeredWhileSilent);
  QVERIFY(readyAtStop);
  // Stopped by the person long before its count would have ended.
  QVERIFY2(countAtStop > 1, qPrintable(QString::number(countAtStop)));
  QVERIFY(!QApplication::activeModalWidget());
  QCOMPARE(describeSets(module.sim.entriesSince(mark)), QStringList({kRestart}));
}

QTEST_MAIN(TestSystemPage)
#include "tst_systempage.moc"
