// The administrator settings page against the device simulator: the checks
// that refuse an entry before anything is sent, the writes of an apply in
// their order, the lock-out warning (confirmed, then observed on the device
// after Save and Activate; cancelled, nothing written), the console switched
// in two writes, refused writes and failed reads, and passwords kept out of
// the debug log.
#include "admin.h"
#include "logcapture.h"
#include "pagefixture.h"
#include "snmptools.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>

using namespace qaptest;
using Button = QxPrompter::Button;

namespace {

// Telnet on with a 3-minute time-out (the device's defaults), and a password.
const char kDevice[] = R"({"set": {"4.1.4.0": "secret1"}})";

const QStringList kPasswordFields{"Ed_OPwd", "Ed_NPwd", "Ed_CNP"};

const QString kAccountTrace = "4.1.3.0=admin 4.1.4.0=secret1";

// Opens the page once it has read the device; null unless Apply is then enabled.
std::unique_ptr<TFM_Admin> openPage(PageFixture& fx)
{
  auto page = fx.open<TFM_Admin>();
  return isEnabled(*page, "OK") ? std::move(page) : nullptr;
}

// Types key by key as a keyboard does whose keys give characters beyond
// Latin-1 (the euro sign); the fixture's type() has Latin-1 keys only.
void typeAnyKeys(QWidget& page, const QString& name, const QString& text)
{
  auto* edit = page.findChild<QLineEdit*>(name);
  edit->clear();
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void enterPasswords(QWidget& page, const QString& old, const QString& fresh, const QString& confirmation)
{
  typeAnyKeys(page, "Ed_OPwd", old);
  typeAnyKeys(page, "Ed_NPwd", fresh);
  typeAnyKeys(page, "Ed_CNP", confirmation);
}

void limitTo(QWidget& page, const QString& first, const QString& second)
{
  click(page, "CkBx_ManagerState");
  type(page, "Ed_IP1", first);
  type(page, "Ed_IP2", second);
}

bool lockOutWarned(const PageFixture& fx)
{
  return fx.prompter.shown.size() == 1 && fx.prompter.shown[0].caption == "Warning"
      && fx.prompter.shown[0].buttons == QxPrompter::Buttons::OkCancel
      && fx.prompter.shown[0].text.contains("127.0.0.1") && fx.prompter.shown[0].text.contains("lose access");
}

}  // namespace

class TestAdminPage : public QObject {
  Q_OBJECT

private slots:
  void opensWithDeviceValues();
  void refusesEntry_data();
  void refusesEntry();
  void lockOutConfirmedThenObservedAfterSaveAndActivate();
  void lockOutCancelledWritesNothing();
  void consoleWrites_data();
  void consoleWrites();
  void refusedAccountWriteStopsThere();
  void newPasswordIsTheOldOneAfterwards();
  void failedReadKeepsApplyDisabled();
  void passwordsNeverLogged();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestAdminPage::opensWithDeviceValues()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = openPage(fx);
  QVERIFY(page);

  QCOMPARE(page->windowTitle(), "Tools \\ Administrator Settings");
  QCOMPARE(text(*page, "Ed_Usr"), "admin");
  // Unused administrator addresses (0.0.0.0) are shown empty, and locked while the limit is off.
  QCOMPARE(texts(*page, {"CkBx_ManagerState", "Ed_IP1", "Ed_IP2"}), QStringList({"unchecked", "", ""}));
  QVERIFY(!isEnabled(*page, "Ed_IP1"));
  QCOMPARE(texts(*page, {"RB_None", "RB_Telnet", "RB_SHH", "CB_Timeout"}),
           QStringList({"unchecked", "checked", "unchecked", "3 Mins"}));
  QVERIFY(isEnabled(*page, "CB_Timeout"));
  for (const QString& field : kPasswordFields) {
    QCOMPARE(text(*page, field), "");
    QCOMPARE(page->findChild<QLineEdit*>(field)->echoMode(), QLineEdit::Password);
    QCOMPARE(page->findChild<QLineEdit*>(field)->maxLength(), 12);
  }
  QCOMPARE(page->findChild<QLineEdit*>("Ed_IP1")->maxLength(), 15);
  QVERIFY(!isShown(*page, "Ed_Pwd"));
  QVERIFY(!isShown(*page, "CB_Telnet"));
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QCOMPARE(setsOf(fx.sim.journal()).size(), 0);

  // The limit rule and the console rule follow the operator.
  click(*page, "CkBx_ManagerState");
  QVERIFY(isEnabled(*page, "Ed_IP1"));
  QVERIFY(isEnabled(*page, "Ed_IP2"));
  click(*page, "RB_None");
  QVERIFY(!isEnabled(*page, "CB_Timeout"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestAdminPage::refusesEntry_data()
{
  QTest::addColumn<QString>("user");
  QTest::addColumn<bool>("limit");
  QTest::addColumn<QStringList>("addresses");
  QTest::addColumn<QStringList>("passwords");  // old, new, confirmation
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("focused");
  const QStringList none{"", ""};
  const QStringList good{"secret1", "", ""};
  QTest::newRow("limit without an address") << "admin" << true << none << good << "You at least must input one IP address!"
                                            << "Ed_IP1";
  QTest::newRow("loopback address") << "admin" << true << QStringList{"127.0.0.1", ""} << good << "Invalid IP address!"
                                    << "Ed_IP1";
  QTest::newRow("second address broadcast") << "admin" << true << QStringList{"10.0.0.5", "10.0.0.255"} << good
                                            << "Invalid IP address!" << "Ed_IP2";
  // A wrong old password refuses the whole apply, address and console included.
  QTest::newRow("wrong old password") << "admin" << true << QStringList{"10.0.0.5", ""} << QStringList{"secret", "", ""}
                                      << "Old password is wrong!Please input again" << "Ed_OPwd";
  QTest::newRow("confirmation differs") << "admin" << false << none << QStringList{"secret1", "newpass", "newpas"}
                                        << "The Password is not match!Please enter again!" << "Ed_CNP";
  QTest::newRow("password the device cannot store")
      << "admin" << false << none << QStringList{"secret1", "pässwört€", "pässwört€"}
      << "The text contains characters the device cannot store. Use Latin-1 characters only." << "Ed_NPwd";
  // The device holds no account without a name: refused here, not by the device.
  QTest::newRow("empty user name") << "" << false << none << QStringList{"secret1", "newpass", "newpass"}
                                   << "Please input a user name!" << "Ed_Usr";
}

void TestAdminPage::refusesEntry()
{
  QFETCH(QString, user);
  QFETCH(bool, limit);
  QFETCH(QStringList, addresses);
  QFETCH(QStringList, passwords);
  QFETCH(QString, message);
  QFETCH(QString, focused);
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = openPage(fx);
  QVERIFY(page);

  if (user != text(*page, "Ed_Usr"))
    typeAnyKeys(*page, "Ed_Usr", user);
  if (limit)
    limitTo(*page, addresses[0], addresses[1]);
  click(*page, "RB_SHH");
  enterPasswords(*page, passwords[0], passwords[1], passwords[2]);
  const int mark = fx.sim.mark();
  click(*page, "OK");

  QCOMPARE(fx.messages(), QStringList({"Warning: " + message}));
  QCOMPARE(page->focusWidget(), page->findChild<QWidget*>(focused));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page), "");
}

void TestAdminPage::lockOutConfirmedThenObservedAfterSaveAndActivate()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  fx.prompter.queueAnswers({Button::Ok});
  auto page = openPage(fx);
  QVERIFY(page);

  limitTo(*page, "10.0.0.5", "");
  enterPasswords(*page, "secret1", "newpass", "newpass");
  int mark = fx.sim.mark();
  click(*page, "OK");

  QVERIFY(lockOutWarned(fx));
  // The account, then the addresses before the limit is switched on, then the console.
  QCOMPARE(describeSets(fx.sim.setsSince(mark)),
           QStringList({"4.1.3.0=admin 4.1.4.0=newpass", "4.1.2.1.2.1=10.0.0.5 4.1.2.1.2.2=0.0.0.0", "4.1.1.0=1",
                        "4.1.5.1.0=0 4.1.5.3.0=2 4.1.5.2.0=0", "4.1.5.1.0=1 4.1.5.3.0=2 4.1.5.2.0=0"}));
  QCOMPARE(status(*page), "Setting Success!");
  QCOMPARE(texts(*page, kPasswordFields), QStringList({"", "", ""}));
  QCOMPARE(texts(*page, {"Ed_Usr", "Ed_IP1", "Ed_IP2"}), QStringList({"admin", "10.0.0.5", ""}));

  // Save and Activate: after its restart the device answers this station no more.
  mark = fx.sim.mark();
  const ToolResult save = runTool("snmpset", v2cArguments(fx.sim.writeCommunity(), fx.sim.target())
                                                 << deviceOid("5.1.0") << "i" << "1");
  QCOMPARE(save.exitCode, 0);
  bool limited = false;
  const QDeadlineTimer deadline(15000);
  while (!limited && !deadline.hasExpired()) {
    QVERIFY(!answersQuickly(fx.sim.target(), fx.sim.readCommunity()));
    for (const JournalEntry& entry : fx.sim.entriesSince(mark))
      limited = limited || entry.dropped == "limited";
  }
  QVERIFY(limited);
}

void TestAdminPage::lockOutCancelledWritesNothing()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  fx.prompter.queueAnswers({Button::Cancel});
  auto page = openPage(fx);
  QVERIFY(page);

  limitTo(*page, "10.0.0.5", "10.0.0.6");
  enterPasswords(*page, "secret1", "newpass", "newpass");
  const int mark = fx.sim.mark();
  click(*page, "OK");

  QVERIFY(lockOutWarned(fx));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(status(*page), "");
  QCOMPARE(text(*page, "Ed_NPwd"), "newpass");
}

void TestAdminPage::consoleWrites_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("console");
  // "None " switches both off and leaves the time-out alone.
  QTest::newRow("none") << "RB_None" << QStringList{"4.1.5.1.0=0 4.1.5.2.0=0"};
  // A protocol goes through both off first, then the chosen one on.
  QTest::newRow("SSH while Telnet is on")
      << "RB_SHH" << QStringList{"4.1.5.1.0=0 4.1.5.3.0=2 4.1.5.2.0=0", "4.1.5.1.0=0 4.1.5.3.0=2 4.1.5.2.0=1"};
  QTest::newRow("Telnet kept")
      << "RB_Telnet" << QStringList{"4.1.5.1.0=0 4.1.5.3.0=2 4.1.5.2.0=0", "4.1.5.1.0=1 4.1.5.3.0=2 4.1.5.2.0=0"};
}

void TestAdminPage::consoleWrites()
{
  QFETCH(QString, button);
  QFETCH(QStringList, console);
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = openPage(fx);
  QVERIFY(page);

  click(*page, button);
  // No new password: the current one is written back, never a blank one.
  enterPasswords(*page, "secret1", "", "");
  const int mark = fx.sim.mark();
  click(*page, "OK");

  // With the limit off neither addresses nor a warning.
  QCOMPARE(describeSets(fx.sim.setsSince(mark)), QStringList({kAccountTrace, "4.1.1.0=0"}) + console);
  QCOMPARE(status(*page), "Setting Success!");
  QVERIFY(fx.prompter.shown.isEmpty());
  QCOMPARE(text(*page, button), "checked");
}

void TestAdminPage::refusedAccountWriteStopsThere()
{
  // The device refuses every write of the user name.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"4.1.4.0": "secret1"}, "writeErrors": {"4.1.3.0": 5}})"), qPrintable(fx.error()));
  auto page = openPage(fx);
  QVERIFY(page);

  type(*page, "Ed_Usr", "root");
  click(*page, "RB_SHH");
  enterPasswords(*page, "secret1", "newpass", "newpass");
  int mark = fx.sim.mark();
  click(*page, "OK");

  auto sets = fx.sim.setsSince(mark);
  QCOMPARE(describeSets(sets), QStringList({"4.1.3.0=root 4.1.4.0=newpass"}));
  QVERIFY(sets[0].errorStatus != 0);
  QCOMPARE(status(*page), "Setting Error!");
  QCOMPARE(texts(*page, kPasswordFields), QStringList({"secret1", "newpass", "newpass"}));

  // The device still has the old password, and the page still asks for it:
  // the next Apply goes out (and is refused again) instead of being stopped
  // by "Old password is wrong".
  mark = fx.sim.mark();
  click(*page, "OK");
  QVERIFY(fx.prompter.shown.isEmpty());
  sets = fx.sim.setsSince(mark);
  QCOMPARE(describeSets(sets), QStringList({"4.1.3.0=root 4.1.4.0=newpass"}));
  QCOMPARE(status(*page), "Setting Error!");
}

void TestAdminPage::newPasswordIsTheOldOneAfterwards()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = openPage(fx);
  QVERIFY(page);

  QCOMPARE(perform(*page, {"type:Ed_OPwd=secret1", "type:Ed_NPwd=newpass", "type:Ed_CNP=newpass", "click:OK"}),
           QString());
  QCOMPARE(status(*page), "Setting Success!");

  // The password just written is the one the next apply asks for.
  enterPasswords(*page, "secret1", "", "");
  int mark = fx.sim.mark();
  click(*page, "OK");
  QCOMPARE(fx.messages(), QStringList({"Warning: Old password is wrong!Please input again"}));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);

  enterPasswords(*page, "newpass", "", "");
  mark = fx.sim.mark();
  click(*page, "OK");
  QCOMPARE(describeSets(fx.sim.setsSince(mark)).first(), "4.1.3.0=admin 4.1.4.0=newpass");
  QCOMPARE(status(*page), "Setting Success!");
  QCOMPARE(fx.prompter.shown.size(), 1);
}

void TestAdminPage::failedReadKeepsApplyDisabled()
{
  // genErr for the password: the account cannot be read.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"4.1.4.0": 5}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_Admin>();
  QTRY_VERIFY(!status(*page).isEmpty());

  QVERIFY(!isEnabled(*page, "OK"));
  const int mark = fx.sim.mark();
  click(*page, "OK");
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
}

void TestAdminPage::passwordsNeverLogged()
{
  LogCapture log;

  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  {
    auto page = openPage(fx);
    QVERIFY(page);
    enterPasswords(*page, "secret1", "Xy7newpw", "Xy7newpw");
    click(*page, "OK");
    QCOMPARE(status(*page), "Setting Success!");
  }

  const QString all = log.text();
  // The trace ran, and named the password without its value.
  QVERIFY(all.contains(deviceOid("4.1.4.0") + " = (hidden)"));
  QVERIFY(all.contains(deviceOid("4.1.3.0")));
  for (const QString& secret : {QString("secret1"), QString("Xy7newpw")}) {
    QVERIFY2(!all.contains(secret), qPrintable(secret));
    QVERIFY2(!all.contains(QString::fromLatin1(secret.toLatin1().toHex(' '))), qPrintable(secret));
  }
}

void TestAdminPage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QString>("password");  // typed as the old one, which Apply needs
  QTest::addColumn<QString>("userName");  // as the page shows it
  QTest::addColumn<QStringList>("changed");
  // The longest user name (40) and password (12) the device holds, with Latin-1 letters.
  QTest::newRow("longest texts, Latin-1 letters")
      << QString::fromUtf8(R"({"set": {"4.1.3.0": "Café-Ü-administrator-of-the-lab-ñ-012345",
                                         "4.1.4.0": "Pässwört-12x", "4.1.5.3.0": 5}})")
      << QString::fromUtf8("Pässwört-12x") << QString::fromUtf8("Café-Ü-administrator-of-the-lab-ñ-012345")
      << QStringList();
  // The shortest name, no password, both console protocols off with the shortest time-out.
  QTest::newRow("shortest texts, console off")
      << R"({"set": {"4.1.3.0": "a", "4.1.4.0": "", "4.1.5.1.0": 0, "4.1.5.2.0": 0, "4.1.5.3.0": 0}})" << ""
      << "a" << QStringList();
  // SSH on; the limit off, so its addresses are not written. (A device
  // whose limit is on answers only the stations listed, and the page
  // refuses this station's loopback address: that case cannot be opened.)
  QTest::newRow("SSH, limit off with an address held")
      << R"({"set": {"4.1.4.0": "secret1", "4.1.2.1.2.1": "10.0.0.5", "4.1.5.1.0": 0, "4.1.5.2.0": 1}})"
      << "secret1" << "admin" << QStringList();
  // Both console protocols on: the page offers one protocol at a time (its
  // radio buttons), shows Telnet and writes SSH off. Apply leaves the device
  // with the protocol the page shows.
  QTest::newRow("both console protocols on")
      << R"({"set": {"4.1.4.0": "secret1", "4.1.5.1.0": 1, "4.1.5.2.0": 1}})" << "secret1" << "admin"
      << QStringList{"4.1.5.2.0: held 1, written 0"};
}

void TestAdminPage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  QFETCH(QString, password);
  QFETCH(QString, userName);
  QFETCH(QStringList, changed);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = openPage(fx);
  QVERIFY(page);
  // A value read is shown whole.
  QCOMPARE(text(*page, "Ed_Usr"), userName);

  enterPasswords(*page, password, "", "");
  const auto read = fx.sim.journal();
  const int mark = fx.sim.mark();
  click(*page, "OK");

  QCOMPARE(status(*page), "Setting Success!");
  QVERIFY(fx.prompter.shown.isEmpty());
  const auto written = fx.sim.entriesSince(mark);
  QVERIFY(!setsOf(written).isEmpty());
  QCOMPARE(changedByWrites(read, written), changed);
}

QTEST_MAIN(TestAdminPage)
#include "tst_adminpage.moc"
