// The main window against the device simulator: lamps from stLED, the
// device-address poll, Save and Activate through a device restart with the
// waiting dialog, Discard Changes, and the start-up refusals.

#include "lampshape.h"
#include "mainform.h"
#include "mainwindowaccess.h"
#include "scriptedprompter.h"
#include "modelconstants.h"
#include "hostsetup.h"
#include "journal.h"
#include "simulatorfixture.h"
#include "wait.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using qaptest::JournalEntry;
using qaptest::getsOf;
using qaptest::SimulatorFixture;

namespace {

constexpr char SaveActivateOid[] = "1.3.6.1.4.1.171.11.37.4.5.1.0";
constexpr char DiscardChangesOid[] = "1.3.6.1.4.1.171.11.37.4.5.2.0";
constexpr char LedOid[] = "1.3.6.1.4.1.171.11.37.4.6.6.0";
constexpr char AddressOid[] = "1.3.6.1.4.1.171.11.37.4.2.2.2.0";
constexpr char TimedOut[] = "(SNMPClass) SNMP request timed out!";

const QStringList DeviceSwitches = {"/I127.0.0.1", "/Rgauzet", "/Wmordant"};

QTimer* timerOf(TMainForm& form, const char* name)
{
  return form.findChild<QTimer*>(name);
}

// Starts the simulator and the main window against it through a host
// set-up, and waits for the first lamp answer.
void startOnline(SimulatorFixture& sim, const SimulatorFixture::Options& options, TMainForm& form)
{
  QVERIFY2(sim.start(options), qPrintable(sim.error()));
  qaptest::HostSetup host(sim.port());
  QCOMPARE(form.FormCreate(DeviceSwitches), TMainForm::Outcome::Running);
  QTRY_COMPARE(form.statusText(), QString(qap::ReadyText));
}

bool isOn(const QxLampShape* lamp)
{
  return lamp->color() == QxLampShape::OnColor;
}

}  // namespace

class TestMainForm : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QVERIFY(qaptest::useTestFolders(runtimeDir_)); }

  void lampsFollowStLed_data();
  void lampsFollowStLed();
  void addressPoll();
  void everyMenuShows();
  void blinkRepaintsOnlyTheLamps();
  void saveAndActivateWaitsForTheRestart();
  void discardChanges_data();
  void discardChanges();
  void startupRefusals_data();
  void startupRefusals();
  void secondModuleForTheSameDeviceRefused();

private:
  QTemporaryDir runtimeDir_;
};

void TestMainForm::lampsFollowStLed_data()
{
  QTest::addColumn<QString>("led");         // the value stLED answers
  QTest::addColumn<QString>("on");          // lamps green after the poll: P power, L LAN, g 802.11g, a 802.11a
  QTest::addColumn<QString>("blinking");    // lamps with the blink flag
  QTest::addColumn<QString>("lanText");     // accessible state of the LAN lamp
  QTest::newRow("0x15 steady power, LAN, 11g") << "21" << "PLg" << "" << "LAN on";
  // Power blinks from black at 500 ms, LAN from green at 100 ms.
  QTest::newRow("0x0E power and LAN blink") << "14" << "L" << "PL" << "LAN blinking";
  QTest::newRow("0xF0 both radios blink") << "240" << "ga" << "ga" << "LAN off";
  QTest::newRow("0xFF everything") << "255" << "PLga" << "PLga" << "LAN blinking";
  // A value text that is not a number counts as 0.
  QTest::newRow("not a number") << "abc" << "" << "" << "LAN off";
}

void TestMainForm::lampsFollowStLed()
{
  QFETCH(QString, led);
  QFETCH(QString, on);
  QFETCH(QString, blinking);
  QFETCH(QString, lanText);

  SimulatorFixture sim;
  SimulatorFixture::Options options;
  bool number = false;
  led.toInt(&number);
  options.scenario = number ? QStringLiteral(R"({"set": {"6.6.0": %1}})").arg(led)
                            : QStringLiteral(R"({"set": {"6.6.0": {"syntax": "displaystr", "value": "%1"}}})").arg(led);
  QxScriptedPrompter prompter;
  // One poll now, the next in 3 s; the blink timers run but never tick during
  // the test, which steps them itself.
  TMainForm::Timing timing;
  timing.slowBlinkMs = 600000;
  timing.fastBlinkMs = 600000;
  TMainForm form(timing);
  startOnline(sim, options, form);
  if (QTest::currentTestFailed())
    return;
  QCOMPARE(form.windowTitle(), QString("QAP-5100 : 127.0.0.1"));

  const std::pair<qap::Lamp, QChar> lamps[] = {{qap::Lamp::Power, 'P'}, {qap::Lamp::Lan, 'L'},
                                               {qap::Lamp::Band11g, 'g'}, {qap::Lamp::Band11a, 'a'}};
  for (const auto& [which, letter] : lamps) {
    QCOMPARE(isOn(form.lamp(which)), on.contains(letter));
    QCOMPARE(form.lamp(which)->blinking(), blinking.contains(letter));
  }
  QCOMPARE(form.lamp(qap::Lamp::Lan)->accessibleName(), lanText);
  QCOMPARE(form.lamp(qap::Lamp::Lan)->toolTip(), lanText);

  // Timer2 (500 ms) flips power and the radios, Timer3 (100 ms) LAN alone.
  TMainForm programTiming;
  QCOMPARE(timerOf(programTiming, "Timer2")->interval(), 500);
  QCOMPARE(timerOf(programTiming, "Timer3")->interval(), 100);
  QTimer* slow = timerOf(form, "Timer2");
  QTimer* fast = timerOf(form, "Timer3");
  QCOMPARE(slow->isActive(), blinking.contains('P') || blinking.contains('g') || blinking.contains('a'));
  QCOMPARE(fast->isActive(), blinking.contains('L'));
  slow->stop();
  fast->stop();
  QMetaObject::invokeMethod(fast, "timeout");
  for (const auto& [which, letter] : lamps) {
    const bool flipped = letter == 'L' && blinking.contains('L');
    QCOMPARE(isOn(form.lamp(which)), on.contains(letter) != flipped);
  }
  QMetaObject::invokeMethod(slow, "timeout");
  for (const auto& [which, letter] : lamps) {
    const bool flipped = blinking.contains(letter);  // LAN by Timer3 above, the others now
    QCOMPARE(isOn(form.lamp(which)), on.contains(letter) != flipped);
  }
}

void TestMainForm::everyMenuShows()
{
  // Every menu title lies on the visible menu bar (none behind the
  // extension button), and the lamps stay on the front panel.
  SimulatorFixture sim;
  QxScriptedPrompter prompter;
  TMainForm form;
  startOnline(sim, {}, form);
  if (QTest::currentTestFailed())
    return;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  auto* bar = form.findChild<QMenuBar*>("MainMenu1");
  QVERIFY(bar);
  QVERIFY(bar->actions().size() >= 8);
  for (QAction* menu : bar->actions()) {
    const QRect title = bar->actionGeometry(menu);
    QVERIFY2(!title.isEmpty() && bar->rect().contains(title), qPrintable(menu->text()));
  }
  const QWidget* panel = form.findChild<QWidget*>("Image1");
  QVERIFY(panel);
  QCOMPARE(panel->size(), QSize(390, 94));
  for (const auto which : {qap::Lamp::Power, qap::Lamp::Lan, qap::Lamp::Band11g, qap::Lamp::Band11a})
    QVERIFY(panel->geometry().contains(form.lamp(which)->geometry()));
  // the lamps sit where the picture shows them: 183 pixels in for 802.11g
  QCOMPARE(form.lamp(qap::Lamp::Band11g)->x() - panel->x(), 183 - 1);
}

void TestMainForm::addressPoll()
{
  SimulatorFixture sim;
  SimulatorFixture::Options options;
  options.scenario = R"({"set": {"2.2.2.0": "192.168.0.50", "2.2.3.0": "255.255.255.0"}})";
  QxScriptedPrompter prompter;
  TMainForm::Timing timing;
  timing.addressPollMs = 200;
  TMainForm form(timing);
  startOnline(sim, options, form);
  if (QTest::currentTestFailed())
    return;

  // Pages reach the address and mask through the registered main window.
  QCOMPARE(qap::mainWindow(), &form);
  QTRY_COMPARE(qap::mainWindow()->deviceAddress(), QString("192.168.0.50"));
  QCOMPARE(qap::mainWindow()->subnetMask(), QString("255.255.255.0"));
  // The read repeats: one at start, then one per tick.
  QTRY_VERIFY(getsOf(sim.journal(), AddressOid).size() >= 3);
  const JournalEntry first = getsOf(sim.journal(), AddressOid).first();
  QCOMPARE(first.varbinds.size(), 4);  // bGetIPFrom, bIPAddress, bSubnetMask, bDefaultGateway
  QCOMPARE(first.community, QString("gauzet"));
}

namespace {

// Notes every paint and layout request of the application's widgets.
class PaintRecorder : public QObject {
public:
  PaintRecorder() { qApp->installEventFilter(this); }
  ~PaintRecorder() override { qApp->removeEventFilter(this); }

  // "name rect" of each painted widget, in order.
  QStringList paints;
  QStringList layouts;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (!watched->isWidgetType())
      return false;
    if (event->type() == QEvent::Paint) {
      const QRect r = static_cast<QPaintEvent*>(event)->region().boundingRect();
      paints << QStringLiteral("%1 %2,%3 %4x%5")
                    .arg(watched->objectName().isEmpty() ? QLatin1String(watched->metaObject()->className())
                                                         : watched->objectName())
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height());
    } else if (event->type() == QEvent::LayoutRequest) {
      layouts << watched->objectName();
    }
    return false;
  }
};

}  // namespace

void TestMainForm::blinkRepaintsOnlyTheLamps()
{
  // An idle module wakes for the blink and the two polls; each wake-up should
  // cost what it must: a blink repaints the blinking lamps' own 9 x 9 pixels,
  // a poll whose answer changes nothing repaints nothing and lays out nothing.
  SimulatorFixture sim;
  SimulatorFixture::Options options;
  options.scenario = R"({"set": {"6.6.0": 241}})";  // power on, both radios blink
  QxScriptedPrompter prompter;
  TMainForm::Timing timing;
  timing.slowBlinkMs = 600000;  // stepped by the test
  timing.lampPollMs = 150;
  timing.addressPollMs = 150;
  TMainForm form(timing);
  startOnline(sim, options, form);
  if (QTest::currentTestFailed())
    return;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTRY_VERIFY(!form.deviceAddress().isEmpty());
  QTest::qWait(300);  // the first paint of everything, and polls that fill the window

  QTimer* slow = timerOf(form, "Timer2");
  QVERIFY(slow->isActive());
  slow->stop();
  QxLampShape* const band11g = form.lamp(qap::Lamp::Band11g);
  QxLampShape* const band11a = form.lamp(qap::Lamp::Band11a);
  QVERIFY(isOn(band11g) && isOn(band11a));
  QMetaObject::invokeMethod(slow, "timeout");  // into the "off" phase
  QVERIFY(!isOn(band11g) && !isOn(band11a));
  QTest::qWait(50);

  PaintRecorder recorder;
  const int polls = getsOf(sim.journal(), LedOid).size();
  const int addressPolls = getsOf(sim.journal(), AddressOid).size();
  QTRY_VERIFY(getsOf(sim.journal(), LedOid).size() >= polls + 2
              && getsOf(sim.journal(), AddressOid).size() >= addressPolls + 2);
  QTest::qWait(50);  // the last answers are taken in
  // A lamp that goes on blinking keeps its rhythm: the polls change nothing
  // on the screen.
  QVERIFY(!isOn(band11g) && !isOn(band11a));
  QVERIFY2(recorder.paints.isEmpty(), qPrintable(recorder.paints.join(", ")));
  QVERIFY2(recorder.layouts.isEmpty(), qPrintable(recorder.layouts.join(", ")));

  timerOf(form, "Timer1")->stop();
  timerOf(form, "Timer4")->stop();
  QTest::qWait(50);
  for (int blink = 0; blink < 2; ++blink) {
    recorder.paints.clear();
    QMetaObject::invokeMethod(slow, "timeout");
    QTRY_COMPARE(recorder.paints.size(), 2);
    QTest::qWait(20);
    recorder.paints.sort();
    QCOMPARE(recorder.paints, QStringList({"Sh_11a 0,0 9x9", "Sh_11g 0,0 9x9"}));
    QVERIFY2(recorder.layouts.isEmpty(), qPrintable(recorder.layouts.join(", ")));
  }
}

void TestMainForm::saveAndActivateWaitsForTheRestart()
{
  SimulatorFixture sim;
  SimulatorFixture::Options options;
  options.rebootSeconds = 3;
  QxScriptedPrompter prompter;
  // Short polls so that the restart shows within seconds: a poll every
  // 300 ms that gives up after 0.5 s.
  TMainForm::Timing timing;
  timing.lampPollMs = 300;
  timing.lampTimeout = 50;
  TMainForm form(timing);
  startOnline(sim, options, form);
  if (QTest::currentTestFailed())
    return;
  QVERIFY(isOn(form.lamp(qap::Lamp::Power)));

  const int mark = sim.mark();
  form.findChild<QAction*>("cfSaveandActivate1")->trigger();
  QTRY_VERIFY(form.waitingDialog() != nullptr);
  TFM_Waiting* waiting = form.waitingDialog();
  QVERIFY(waiting->isVisible());
  QVERIFY(!form.findChild<QMenuBar*>("MainMenu1")->isEnabled());
  waiting->setCount(2);  // not 50 ticks of 1.2 s: two, then it waits for the device
  // The whole module waits with the operator: the main window cannot be
  // closed, and nothing but the dialog takes input.
  QVERIFY(!form.close());
  QCOMPARE(QApplication::activeModalWidget(), waiting);

  const QList<JournalEntry> sets = sim.setsSince(mark);
  QCOMPARE(sets.size(), 1);
  QCOMPARE(sets.first().varbinds.size(), 1);
  QCOMPARE(sets.first().varbinds.first().oid, QString(SaveActivateOid));
  QCOMPARE(sets.first().varbinds.first().type, QString("INTEGER"));
  QCOMPARE(sets.first().varbinds.first().value, QString("1"));
  QCOMPARE(sets.first().community, QString("mordant"));

  // The restarting device is silent: lamps black, the time-out in panel 0.
  QTRY_COMPARE_WITH_TIMEOUT(form.statusText(), QString(TimedOut), 10000);
  for (const qap::Lamp which : qap::AllLamps)
    QVERIFY(!isOn(form.lamp(which)));
  QVERIFY(!timerOf(form, "Timer2")->isActive());
  QVERIFY(!timerOf(form, "Timer3")->isActive());
  QVERIFY(waiting->isVisible());

  // Back again: the lamps return and the dialog lets the operator work.
  QTRY_COMPARE_WITH_TIMEOUT(form.statusText(), QString(qap::ReadyText), 15000);
  QTRY_VERIFY_WITH_TIMEOUT(!waiting->isVisible(), 15000);
  // Power is on, or blinks while the device finishes a command.
  QVERIFY(isOn(form.lamp(qap::Lamp::Power)) || form.lamp(qap::Lamp::Power)->blinking());
  QVERIFY(form.findChild<QMenuBar*>("MainMenu1")->isEnabled());
  QCOMPARE(sim.setsSince(mark).size(), 1);
  QCOMPARE(prompter.shown.size(), 0);
}

void TestMainForm::discardChanges_data()
{
  QTest::addColumn<bool>("confirm");
  QTest::newRow("Cancel writes nothing") << false;
  QTest::newRow("OK writes cDiscardChanges = 1") << true;
}

void TestMainForm::discardChanges()
{
  QFETCH(bool, confirm);
  SimulatorFixture sim;
  QxScriptedPrompter prompter;
  TMainForm::Timing timing;
  timing.lampPollMs = 200;
  TMainForm form(timing);
  startOnline(sim, {}, form);
  if (QTest::currentTestFailed())
    return;

  const int mark = sim.mark();
  prompter.queueAnswers({confirm ? QxPrompter::Button::Ok : QxPrompter::Button::Cancel});
  form.findChild<QAction*>("cfDiscardChanges1")->trigger();
  QCOMPARE(prompter.shown.size(), 1);
  QCOMPARE(prompter.shown.first().caption, QString("Warning"));
  QCOMPARE(prompter.shown.first().text, QString("All of your changes will be discarded! continue?"));
  QCOMPARE(prompter.shown.first().buttons, QxPrompter::Buttons::OkCancel);

  // Lamp polls that arrive after the command show that anything it sent is in the journal.
  QTRY_VERIFY(getsOf(sim.entriesSince(mark), LedOid).size() >= 3);
  const QList<JournalEntry> sets = sim.setsSince(mark);
  if (!confirm) {
    QCOMPARE(sets.size(), 0);
    return;
  }
  QCOMPARE(sets.size(), 1);
  QCOMPARE(sets.first().varbinds.size(), 1);
  QCOMPARE(sets.first().varbinds.first().oid, QString(DiscardChangesOid));
  QCOMPARE(sets.first().varbinds.first().value, QString("1"));
  QCOMPARE(sets.first().errorStatus, 0);
  QVERIFY(form.waitingDialog() == nullptr);  // no restart follows a discard
  QVERIFY(form.findChild<QMenuBar*>("MainMenu1")->isEnabled());
}

void TestMainForm::startupRefusals_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("outcome");
  QTest::addColumn<QString>("message");
  QTest::newRow("no arguments") << QStringList() << int(TMainForm::Outcome::NoArguments)
                                << "This module is only used in the Orrery or HP-Openview.";
  QTest::newRow("version not a number") << QStringList{"/I10.1.1.1", "/vtwo"} << int(TMainForm::Outcome::BadSettings)
                                        << "Cannot start: the switch \"/v\" must be a whole number from 0 to 255, "
                                           "not \"two\".";
}

void TestMainForm::startupRefusals()
{
  QFETCH(QStringList, arguments);
  QFETCH(int, outcome);
  QFETCH(QString, message);
  QTemporaryDir folder;
  qputenv("QAP5100_REGISTRY", QFile::encodeName(folder.filePath("none.ini")));
  QxScriptedPrompter prompter;
  TMainForm form;
  QCOMPARE(int(form.FormCreate(arguments)), outcome);
  QCOMPARE(prompter.texts(), QStringList{message});
  QVERIFY(!form.findChild<QTimer*>("Timer1")->isActive());
  QVERIFY(!form.findChild<QTimer*>("Timer4")->isActive());
  qunsetenv("QAP5100_REGISTRY");
}

void TestMainForm::secondModuleForTheSameDeviceRefused()
{
  SimulatorFixture sim;
  QVERIFY2(sim.start(), qPrintable(sim.error()));
  qaptest::HostSetup host(sim.port());
  QxScriptedPrompter prompter;
  auto first = std::make_unique<TMainForm>();
  QCOMPARE(first->FormCreate(DeviceSwitches), TMainForm::Outcome::Running);
  {
    TMainForm second;
    QCOMPARE(second.FormCreate(DeviceSwitches), TMainForm::Outcome::AnotherInstance);
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown.first().caption, QString("Warning"));
    QCOMPARE(prompter.shown.first().text, QString("Another QAP5100 module is running!"));
    QVERIFY(!second.findChild<QTimer*>("Timer4")->isActive());
    // Another device (by caption) runs side by side.
    TMainForm other;
    QCOMPARE(other.FormCreate({"/Ilocalhost"}), TMainForm::Outcome::Running);
  }
  first.reset();
  TMainForm again;
  QCOMPARE(again.FormCreate(DeviceSwitches), TMainForm::Outcome::Running);
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
