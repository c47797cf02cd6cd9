// The shell pieces that pages share: host address check, waiting dialog and
// About box.

#include "about.h"
#include "hostaddress.h"
#include "mainwindowaccess.h"
#include "modelconstants.h"
#include "wait.h"
#include "waitcountdown.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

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
