// The shell pieces that pages share: host address check, waiting dialog and
// About box. The waiting dialog is stepped tick by tick on a clock the test
// sets: what it shows of the wait (elapsed, longest left, bytes), who may
// stop it and how, from the keyboard too.

#include "about.h"
#include "hostaddress.h"
#include "mainwindowaccess.h"
#include "modelconstants.h"
#include "pagefixture.h"
#include "wait.h"
#include "waitcountdown.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// A main window stand-in that records what the waiting dialog does to it.
class FakeMainWindow : public qap::MainWindowAccess {
public:
  QString deviceAddress() const override { return {}; }
  QString subnetMask() const override { return {}; }
  QString statusText() const override { return status; }
  void setMainWindowEnabled(bool enabled) override { this->enabled = enabled; }
  QWidget* widget() override { return &window; }

  QString status;
  bool enabled = false;
  QWidget window;
};

QString shown(const TFM_Waiting& dialog, const char* name)
{
  return dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
}

const QString kStopNote = QStringLiteral("Stopping withdraws the file from the device.");
const QString kCannotStop = QStringLiteral("This wait cannot be stopped: the device is writing its memory.");

}  // namespace

class TestShellBase : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void hostAddress_data();
  void hostAddress();
  void countdown_data();
  void countdown();
  void closeQuery();
  void waitingDialogClosesWhenDeviceAnswers();
  void waitingDialogRefusesOperatorClose();
  void durationTexts_data();
  void durationTexts();
  void waitingDialogShowsProgress_data();
  void waitingDialogShowsProgress();
  void waitingDialogUpdatesOnItsOwn();
  void stoppingAWait_data();
  void stoppingAWait();
  void restartCanBeStoppedOnceTheDeviceIsBack();
  void waitingDialogFromTheKeyboard();
  void aboutRevealsReleaseOnlyWithShiftAltF3_data();
  void aboutRevealsReleaseOnlyWithShiftAltF3();
};

void TestShellBase::hostAddress_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("private host") << "192.168.0.1" << true;
  QTest::newRow("lowest host") << "1.0.0.1" << true;
  QTest::newRow("highest class C host") << "223.255.255.254" << true;
  QTest::newRow("first part 0") << "0.1.2.3" << false;
  QTest::newRow("loopback") << "127.0.0.1" << false;
  QTest::newRow("multicast") << "224.0.0.1" << false;
  QTest::newRow("network address") << "10.0.0.0" << false;
  QTest::newRow("broadcast address") << "10.0.0.255" << false;
  QTest::newRow("middle part above 255") << "10.256.0.1" << false;
  QTest::newRow("three parts") << "10.0.0" << false;
  QTest::newRow("leading dot") << ".1.2.3" << false;
  QTest::newRow("fourth dot at the end") << "10.0.0.1." << false;
  QTest::newRow("letter part") << "10.a.0.1" << false;
  QTest::newRow("empty part") << "10..0.1" << false;
  QTest::newRow("empty") << "" << false;
  // A part must be plain digits: signs and blanks would slip past a lenient
  // integer conversion and reach the device as a malformed address.
  QTest::newRow("signed part") << "+10.0.0.1" << false;
  QTest::newRow("blank in part") << "10.0.0. 1" << false;
  QTest::newRow("huge part") << "10.0.0.99999999999" << false;
}

void TestShellBase::hostAddress()
{
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QCOMPARE(qap::IsValidHostAddress(text), accepted);
}

void TestShellBase::countdown_data()
{
  // `answers` gives the device's state at each tick ('R' ready, '-' silent),
  // the last character repeating. `shown` is what La_Time shows after the
  // tick that closes the dialog, `ticks` is that tick's number.
  QTest::addColumn<int>("start");
  QTest::addColumn<QString>("answers");
  QTest::addColumn<int>("ticks");
  QTest::addColumn<int>("shown");
  QTest::newRow("device answers throughout") << 50 << "R" << 50 << 1;
  // Counts 50..2 (49 ticks), holds at 1 for six silent ticks.
  QTest::newRow("device never answers") << 50 << "-" << 55 << 2;
  QTest::newRow("caller set 1, device ready") << 1 << "R" << 1 << 1;
  QTest::newRow("caller set 1, device silent") << 1 << "-" << 6 << -1;
  // Silent for 3 ticks at count 1, then back: shows 1 and closes.
  QTest::newRow("device comes back while holding") << 3 << "-----R" << 6 << 1;
  // Ready early but the count still runs down to the end.
  QTest::newRow("ready early still counts down") << 5 << "R" << 5 << 1;
}

void TestShellBase::countdown()
{
  QFETCH(int, start);
  QFETCH(QString, answers);
  QFETCH(int, ticks);
  QFETCH(int, shown);

  qap::WaitCountdown countdown;
  countdown.count = start;
  int lastShown = -1;
  for (int tick = 1; tick <= 100; ++tick) {
    const int at = std::min<int>(tick - 1, static_cast<int>(answers.size()) - 1);
    const qap::WaitCountdown::Tick result = countdown.tick(answers.at(at) == u'R');
    if (result.showCount)
      lastShown = result.shown;
    if (result.close) {
      QCOMPARE(tick, ticks);
      QCOMPARE(lastShown, shown);
      QVERIFY(countdown.closeQuery());
      return;
    }
    QVERIFY2(tick < ticks, "the dialog should have closed by now");
  }
  QFAIL("the dialog never closed");
}

void TestShellBase::closeQuery()
{
  qap::WaitCountdown countdown;
  QVERIFY(!countdown.closeQuery());  // counting
  countdown.count = 1;
  countdown.tick(false);
  countdown.tick(false);
  QVERIFY(!countdown.closeQuery());  // two silent ticks: still refused
  countdown.tick(false);
  QVERIFY(countdown.closeQuery());   // the third silent tick lets it close
  QCOMPARE(countdown.count, 0);
}

void TestShellBase::waitingDialogClosesWhenDeviceAnswers()
{
  FakeMainWindow main;
  main.setMainWindowEnabled(false);
  {
    TFM_Waiting dialog;
    QCOMPARE(dialog.parentWidget(), &main.window);
    QCOMPARE(dialog.findChild<QLabel*>("Label2")->text(), QString("Settings saved."));
    QCOMPARE(dialog.findChild<QLabel*>("Label3")->text(), QString("The device is restarting."));
    QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(), QString("Please waiting for"));
    QCOMPARE(dialog.windowTitle(), QString("Please wait"));
    dialog.show();
    dialog.setCount(3);
    main.status = "(SNMPClass) SNMP request timed out!";
    dialog.Timer1Timer();
    dialog.Timer1Timer();
    dialog.Timer1Timer();  // holds at 1: device silent
    const auto* time = dialog.findChild<QLabel*>("La_Time");
    QCOMPARE(time->text(), QString("2"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!main.enabled);
    main.status = qap::ReadyText;
    dialog.Timer1Timer();
    QCOMPARE(time->text(), QString("1"));
    QVERIFY(!dialog.isVisible());
    QVERIFY(main.enabled);
  }
}

void TestShellBase::waitingDialogRefusesOperatorClose()
{
  TFM_Waiting dialog;
  dialog.setReadySource([] { return false; });
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  dialog.close();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QVERIFY(dialog.isVisible());
  dialog.setCount(1);
  dialog.Timer1Timer();
  dialog.Timer1Timer();
  dialog.close();
  QVERIFY(dialog.isVisible());  // two silent ticks at 1: still refused
  dialog.Timer1Timer();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QVERIFY(!dialog.isVisible());
}

void TestShellBase::durationTexts_data()
{
  QTest::addColumn<int>("ms");
  QTest::addColumn<bool>("roundUp");
  QTest::addColumn<QString>("text");
  QTest::newRow("nothing") << 0 << false << "0 s";
  QTest::newRow("a part of a second, elapsed") << 999 << false << "0 s";
  // what is left is never shown shorter than it is
  QTest::newRow("a part of a second, left") << 1 << true << "1 s";
  QTest::newRow("under a minute") << 59000 << false << "59 s";
  QTest::newRow("a minute") << 60000 << false << "1 min 00 s";
  QTest::newRow("minutes and seconds") << 65000 << false << "1 min 05 s";
  QTest::newRow("under an hour") << 3599000 << false << "59 min 59 s";
  QTest::newRow("hours") << 7380000 << false << "2 h 03 min";
  QTest::newRow("passed") << -5000 << true << "0 s";
}

void TestShellBase::durationTexts()
{
  QFETCH(int, ms);
  QFETCH(bool, roundUp);
  QFETCH(QString, text);
  QCOMPARE(qap::durationText(milliseconds(ms), roundUp ? qap::Rounding::Up : qap::Rounding::Down), text);
}

void TestShellBase::waitingDialogShowsProgress_data()
{
  // A restart counts down from `bound`; any other wait waits up to `bound`
  // seconds for an answer. `answers` are Timer1 ticks ('R' the device
  // answers, '-' silent), then the clock moves `advanceMs` and the dialog
  // updates once.
  QTest::addColumn<bool>("restart");
  QTest::addColumn<int>("bound");
  QTest::addColumn<QString>("answers");
  QTest::addColumn<int>("advanceMs");
  QTest::addColumn<qint64>("bytes");
  QTest::addColumn<QString>("elapsed");
  QTest::addColumn<QString>("left");
  // 49 ticks down to 1 and six silent ones there, 1.2 s each
  QTest::newRow("restart as it opens") << true << 50 << "" << 0 << qint64(-1) << "0 s" << "1 min 06 s";
  QTest::newRow("restart, three ticks on") << true << 50 << "RRR" << 3600 << qint64(-1) << "3 s" << "1 min 03 s";
  QTest::newRow("restart holding at 1, device silent") << true << 1 << "--" << 2400 << qint64(-1) << "2 s" << "5 s";
  // the count stands still while the device owes its answer
  QTest::newRow("firmware download") << false << 150 << "RR" << 65000 << qint64(-1) << "1 min 05 s" << "1 min 25 s";
  QTest::newRow("answer overdue") << false << 100 << "" << 100500 << qint64(-1) << "1 min 40 s" << "any moment now";
  QTest::newRow("transfer") << false << 110 << "R" << 2000 << qint64(1536) << "2 s" << "1 min 48 s";
  QTest::newRow("transfer, one byte") << false << 110 << "" << 500 << qint64(1) << "0 s" << "1 min 50 s";
}

void TestShellBase::waitingDialogShowsProgress()
{
  QFETCH(bool, restart);
  QFETCH(int, bound);
  QFETCH(QString, answers);
  QFETCH(int, advanceMs);
  QFETCH(qint64, bytes);
  QFETCH(QString, elapsed);
  QFETCH(QString, left);
  FakeMainWindow main;
  milliseconds now = 1000s;
  bool ready = true;
  qint64 moved = 0;
  TFM_Waiting dialog;
  dialog.setClock([&now] { return now; });
  dialog.setReadySource([&ready] { return ready; });
  if (restart)
    dialog.setCount(bound);
  else
    dialog.waitForAnswer(seconds(bound));
  if (bytes >= 0)
    dialog.setBytesSource([&moved] { return moved; });
  dialog.show();
  QCOMPARE(shown(dialog, "Ed_Elapsed"), "0 s");
  if (bytes >= 0)
    QCOMPARE(shown(dialog, "Ed_Bytes"), "0 bytes");

  for (const QChar answer : answers) {
    ready = answer == u'R';
    dialog.Timer1Timer();
  }
  now += milliseconds(advanceMs);
  moved = bytes;
  dialog.progressTick();
  QCOMPARE(shown(dialog, "Ed_Elapsed"), elapsed);
  QCOMPARE(shown(dialog, "Ed_Left"), left);
  QCOMPARE(dialog.findChild<QLineEdit*>("Ed_Bytes")->isVisible(), bytes >= 0);
  QCOMPARE(dialog.findChild<QLabel*>("LA_Bytes")->isVisible(), bytes >= 0);
  if (bytes >= 0)
    QCOMPARE(shown(dialog, "Ed_Bytes"), qap::bytesText(bytes));
  QVERIFY(dialog.isVisible());
}

void TestShellBase::waitingDialogUpdatesOnItsOwn()
{
  // Nothing steps it here: its own second-by-second update does.
  FakeMainWindow main;
  qint64 moved = 0;
  TFM_Waiting dialog;
  dialog.waitForAnswer(100s);
  dialog.setBytesSource([&moved] { return moved; });
  dialog.show();
  QCOMPARE(shown(dialog, "Ed_Elapsed"), "0 s");
  moved = 512;
  QTRY_COMPARE_WITH_TIMEOUT(shown(dialog, "Ed_Bytes"), "512 bytes", 5000);
  QTRY_VERIFY_WITH_TIMEOUT(shown(dialog, "Ed_Elapsed") != "0 s", 5000);
  QVERIFY(shown(dialog, "Ed_Left") != "1 min 40 s");
}

void TestShellBase::stoppingAWait_data()
{
  // `silentTicksAtOne` < 0: a wait for an answer; else a count at 1 that
  // ticks that often without an answer.
  QTest::addColumn<bool>("offered");
  QTest::addColumn<int>("silentTicksAtOne");
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("stops");
  QTest::newRow("transfer, Stop") << true << -1 << "button" << true;
  QTest::newRow("transfer, Escape") << true << -1 << "escape" << true;
  QTest::newRow("transfer, window close") << true << -1 << "close" << true;
  QTest::newRow("flashing, Escape") << false << -1 << "escape" << false;
  QTest::newRow("flashing, window close") << false << -1 << "close" << false;
  QTest::newRow("factory reset, counting") << false << 2 << "escape" << false;
  // the count's own rule still lets the operator close after three silent ticks
  QTest::newRow("factory reset, silent too long") << false << 3 << "escape" << true;
}

void TestShellBase::stoppingAWait()
{
  QFETCH(bool, offered);
  QFETCH(int, silentTicksAtOne);
  QFETCH(QString, how);
  QFETCH(bool, stops);
  FakeMainWindow main;
  int left = 0;
  TFM_Waiting dialog;
  dialog.setReadySource([] { return false; });
  if (silentTicksAtOne < 0)
    dialog.waitForAnswer(60s);
  else
    dialog.setCount(1);
  if (offered)
    dialog.allowLeave(QStringLiteral("&Stop the transfer"), kStopNote, [&left] { ++left; });
  else
    dialog.refuseLeave(kCannotStop);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  for (int tick = 0; tick < silentTicksAtOne; ++tick)
    dialog.Timer1Timer();
  QVERIFY(dialog.isVisible());

  auto* stop = dialog.findChild<QPushButton*>("Bt_Leave");
  const QString note = dialog.findChild<QLabel*>("La_LeaveNote")->text();
  QCOMPARE(stop->isVisible(), offered);
  QCOMPARE(note, offered ? kStopNote : kCannotStop);
  if (offered) {
    QCOMPARE(stop->text(), "&Stop the transfer");
    QCOMPARE(stop->accessibleDescription(), kStopNote);
  }
  if (how == QLatin1String("button"))
    QTest::mouseClick(stop, Qt::LeftButton);
  else if (how == QLatin1String("escape"))
    QTest::keyClick(&dialog, Qt::Key_Escape);
  else
    dialog.close();
  QCOMPARE(dialog.isVisible(), !stops);
  QCOMPARE(left, offered && stops ? 1 : 0);
  // what stopping does runs once
  dialog.reject();
  QCOMPARE(left, offered && stops ? 1 : 0);
}

void TestShellBase::restartCanBeStoppedOnceTheDeviceIsBack()
{
  FakeMainWindow main;
  main.status = qap::ReadyText;
  main.setMainWindowEnabled(false);
  TFM_Waiting dialog;
  dialog.show();
  auto* stop = dialog.findChild<QPushButton*>("Bt_Leave");
  const auto* note = dialog.findChild<QLabel*>("La_LeaveNote");
  QCOMPARE(dialog.activity(), "Waiting for the device to restart.");
  QCOMPARE(dialog.accessibleDescription(), dialog.activity());
  // Still answering as it was asked to restart: not gone yet.
  dialog.progressTick();
  QVERIFY(stop->isVisible());
  QVERIFY(!stop->isEnabled());
  QCOMPARE(note->text(), "You can stop waiting once the device answers again after its restart.");
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QVERIFY(dialog.isVisible());
  main.status = "(SNMPClass) SNMP request timed out!";
  dialog.Timer1Timer();
  QVERIFY(!stop->isEnabled());
  main.status = qap::ReadyText;
  dialog.progressTick();
  QVERIFY(stop->isEnabled());
  QCOMPARE(note->text(), "The device answers again: you can stop waiting.");
  QCOMPARE(dialog.count(), qap::WaitCountdown::InitialCount - 1);  // far from the end of its count
  QTest::mouseClick(stop, Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QVERIFY(main.enabled);
}

void TestShellBase::waitingDialogFromTheKeyboard()
{
  FakeMainWindow main;
  int left = 0;
  TFM_Waiting dialog;
  dialog.setRestartLinesVisible(false);
  dialog.setActivity(QStringLiteral("The device is sending its configuration file to this computer (TFTP)."));
  dialog.waitForAnswer(110s);
  dialog.setBytesSource([] { return qint64(0); });
  dialog.allowLeave(QStringLiteral("&Stop the transfer"), kStopNote, [&left] { ++left; });
  dialog.show();
  dialog.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  // Every value is a field named by its label; the restart's lines are gone.
  QCOMPARE(qaptest::unnamedFields(dialog).join(" "), QString());
  QVERIFY(dialog.findChild<QLabel*>("Label3")->isHidden());
  QCOMPARE(dialog.accessibleDescription(), dialog.activity());
  // The first field has the focus, not the button: Enter stops nothing.
  QCOMPARE(QApplication::focusWidget(), dialog.findChild<QWidget*>("Ed_Elapsed"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QVERIFY(dialog.isVisible());
  // Tab goes through the fields to the button; Space presses it.
  QStringList order;
  for (int step = 0; step < 3; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(order, QStringList({"Ed_Left", "Ed_Bytes", "Bt_Leave"}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(left, 1);
}

void TestShellBase::aboutRevealsReleaseOnlyWithShiftAltF3_data()
{
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("revealed");
  QTest::newRow("F3 alone") << int(Qt::NoModifier) << false;
  QTest::newRow("Shift+F3") << int(Qt::ShiftModifier) << false;
  QTest::newRow("Alt+F3") << int(Qt::AltModifier) << false;
  QTest::newRow("Shift+Alt+F3") << int(Qt::ShiftModifier | Qt::AltModifier) << true;
}

void TestShellBase::aboutRevealsReleaseOnlyWithShiftAltF3()
{
  QFETCH(int, modifiers);
  QFETCH(bool, revealed);
  TAboutForm about;
  QCOMPARE(about.findChild<QLabel*>("Label1")->text(), QString("QAP-5100 Management Module"));
  QCOMPARE(about.findChild<QLabel*>("La_FwVer")->text(), QString("v3.00"));
  QCOMPARE(about.windowTitle(), QString("Help \\ About"));
  QVERIFY(!about.findChild<QLabel*>("Image1")->pixmap().isNull());
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  auto* ok = about.findChild<QPushButton*>("BT_Ok");
  auto* release = about.findChild<QLabel*>("Label4");
  QVERIFY(!release->isVisible());
  QTest::keyClick(ok, Qt::Key_F3, Qt::KeyboardModifiers(modifiers));
  QCOMPARE(release->isVisible(), revealed);
  QTest::mouseClick(ok, Qt::LeftButton);
  QVERIFY(!about.isVisible());
}

QTEST_MAIN(TestShellBase)
#include "tst_shellbase.moc"
