// The log settings page against the device simulator: what it shows, the
// checks that refuse an entry before anything is written, the writes of the
// log and mail settings as the journal records them, and the outcome of the
// mail write taken from its own answer.
#include "logsettings.h"
#include "pagefixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qaptest;

namespace {

// Levels on, off, on; a remote log server; mail enabled with all its fields.
const char kConfiguredDevice[] = R"({"set": {"6.5.2.3.0": 1, "6.5.2.4.0": 0, "6.5.2.5.0": 1,
  "6.5.2.1.0": 1, "6.5.2.2.0": "192.168.0.9", "6.5.3.1.0": 2, "6.5.3.2.0": "192.168.0.25",
  "6.5.3.3.0": "ap@example.com", "6.5.3.4.0": "admin@example.com"}})";

// The configured device whose SETs of one object fail with genErr; reads of it answer.
QString withWriteError(const QString& oid)
{
  QString scenario = QString::fromLatin1(kConfiguredDevice);
  scenario.chop(1);
  return scenario + QStringLiteral(R"(, "writeErrors": {"%1": 5}})").arg(oid);
}

const QStringList kMailEdits{"EDT_Server", "EDT_Sender", "EDT_Recipient"};
const QStringList kFields{"SysLevCeBox", "WirelessLevCeBox", "NoticeLevCeBox", "LogServerEdit", "CB_SMTPStatus",
                          "EDT_Server", "EDT_Sender", "EDT_Recipient"};

QString pageStatus(const QWidget& page)
{
  return status(page, "StatusBar1");
}

bool mailEditsEnabled(const QWidget& page, bool enabled)
{
  for (const QString& name : kMailEdits)
    if (isEnabled(page, name) != enabled)
      return false;
  return true;
}

}  // namespace

class TestLogSetPage : public QObject {
  Q_OBJECT

private slots:
  void opensWithDeviceValues();
  void mailSwitchEnablesItsFields();
  void refusesInvalidEntry_data();
  void refusesInvalidEntry();
  void emptyServerAndMailOffWriteNoServerAndSwitchOnly();
  void serverAndMailWriteEverything();
  void failedLogWriteLeavesMailUnwritten();
  void refusedMailWriteIsReported();
  void failedReadKeepsApplyDisabled_data();
  void failedReadKeepsApplyDisabled();
  void unchangedApplyWritesBackWhatTheDeviceHeld_data();
  void unchangedApplyWritesBackWhatTheDeviceHeld();
};

void TestLogSetPage::opensWithDeviceValues()
{
  PageFixture fx;
  QVERIFY2(fx.start(kConfiguredDevice), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();

  QCOMPARE(page->windowTitle(), "Status \\  Log Setting");
  QCOMPARE(texts(*page, kFields), QStringList({"checked", "unchecked", "checked", "192.168.0.9", "checked",
                                               "192.168.0.25", "ap@example.com", "admin@example.com"}));
  QVERIFY(mailEditsEnabled(*page, true));
  QVERIFY(page->findChild<QWidget*>("RemoteStateComBox")->isHidden());
  QCOMPARE(page->findChild<QLineEdit*>("LogServerEdit")->maxLength(), 15);
  QCOMPARE(page->findChild<QLineEdit*>("EDT_Server")->maxLength(), 15);
  QCOMPARE(page->findChild<QLineEdit*>("EDT_Sender")->maxLength(), 64);
  QCOMPARE(page->findChild<QLineEdit*>("EDT_Recipient")->maxLength(), 64);
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  QCOMPARE(pageStatus(*page), "");
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QCOMPARE(pdusOf(fx.sim.journal()), QStringList({"GET", "GET"}));
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestLogSetPage::mailSwitchEnablesItsFields()
{
  // A device without a remote log server and with mail off.
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();

  // The device's "no server" shows as an empty field.
  QCOMPARE(text(*page, "LogServerEdit"), "");
  QCOMPARE(text(*page, "CB_SMTPStatus"), "unchecked");
  QVERIFY(mailEditsEnabled(*page, false));
  click(*page, "CB_SMTPStatus");
  QVERIFY(mailEditsEnabled(*page, true));
  click(*page, "CB_SMTPStatus");
  QVERIFY(mailEditsEnabled(*page, false));
}

void TestLogSetPage::refusesInvalidEntry_data()
{
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("focused");
  const QString address = "Warning: Please input valid IP Address.";
  QTest::newRow("log server out of range") << "LogServerEdit" << "999.1.1.1" << address << false;
  QTest::newRow("log server loopback") << "LogServerEdit" << "127.0.0.1" << address << false;
  // Only a dotted address passes: the device takes no host names.
  QTest::newRow("mail server host name") << "EDT_Server" << "mail.example.com" << address << true;
  QTest::newRow("mail server empty") << "EDT_Server" << "" << address << true;
  QTest::newRow("sender empty") << "EDT_Sender" << "" << "Warning: You must input SMTP Sender!" << true;
  QTest::newRow("recipient empty") << "EDT_Recipient" << "" << "Warning: You must input SMTP Recipient!" << true;
}

void TestLogSetPage::refusesInvalidEntry()
{
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(bool, focused);
  PageFixture fx;
  QVERIFY2(fx.start(kConfiguredDevice), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();

  type(*page, field, text);
  auto* apply = page->findChild<QPushButton*>("Bt_Apply");
  apply->setFocus();
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");

  QCOMPARE(fx.messages(), QStringList({message}));
  // A refused mail entry leaves the log settings unwritten too.
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QCOMPARE(pageStatus(*page), "");
  QCOMPARE(page->focusWidget(), focused ? page->findChild<QWidget*>(field) : apply);
  QCOMPARE(qaptest::text(*page, field), "");
}

void TestLogSetPage::emptyServerAndMailOffWriteNoServerAndSwitchOnly()
{
  PageFixture fx;
  QVERIFY2(fx.start(kConfiguredDevice), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();

  type(*page, "LogServerEdit", "");
  click(*page, "WirelessLevCeBox");
  click(*page, "CB_SMTPStatus");
  QVERIFY(mailEditsEnabled(*page, false));
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QTRY_COMPARE(pageStatus(*page), "Set Success!");

  // The mail switch alone: the device keeps server, sender and recipient.
  QCOMPARE(describeSets(fx.sim.setsSince(mark)),
           QStringList({"6.5.2.3.0=1 6.5.2.4.0=1 6.5.2.5.0=1 6.5.2.1.0=0 6.5.2.2.0=0.0.0.0", "6.5.3.1.0=1"}));
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(text(*page, "LogServerEdit"), "");
  QCOMPARE(texts(*page, kMailEdits), QStringList({"192.168.0.25", "ap@example.com", "admin@example.com"}));
  QVERIFY(mailEditsEnabled(*page, false));
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestLogSetPage::serverAndMailWriteEverything()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();

  type(*page, "LogServerEdit", "10.0.0.9");
  click(*page, "CB_SMTPStatus");

  type(*page, "EDT_Server", "10.0.0.25");
  type(*page, "EDT_Sender", "ap@example.com");
  type(*page, "EDT_Recipient", "ops@example.com");
  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  // Apply waits for the mail settings' answer.
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  QTRY_COMPARE(pageStatus(*page), "Set Success!");

  QCOMPARE(describeSets(fx.sim.setsSince(mark)),
           QStringList({"6.5.2.3.0=1 6.5.2.4.0=1 6.5.2.5.0=0 6.5.2.1.0=1 6.5.2.2.0=10.0.0.9",
                        "6.5.3.1.0=2 6.5.3.2.0=10.0.0.25 6.5.3.3.0=ap@example.com 6.5.3.4.0=ops@example.com"}));
  QTRY_VERIFY(isEnabled(*page, "Bt_Apply"));
  // Read back: what the device now holds.
  QCOMPARE(texts(*page, kFields), QStringList({"checked", "checked", "unchecked", "10.0.0.9", "checked",
                                               "10.0.0.25", "ap@example.com", "ops@example.com"}));
}

void TestLogSetPage::failedLogWriteLeavesMailUnwritten()
{
  // The device reads the remote server's switch but refuses to take it.
  PageFixture fx;
  QVERIFY2(fx.start(withWriteError("6.5.2.1.0")), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();

  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");

  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(describeSets(sets), QStringList({"6.5.2.3.0=1 6.5.2.4.0=0 6.5.2.5.0=1 6.5.2.1.0=1 6.5.2.2.0=192.168.0.9"}));
  QCOMPARE(sets[0].errorStatus, 5);
  QCOMPARE(pageStatus(*page), "Set Error!");
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  QTest::qWait(200);
  QCOMPARE(fx.sim.setsSince(mark).size(), 1);
}

void TestLogSetPage::refusedMailWriteIsReported()
{
  // The log settings go through; the device refuses the mail settings.
  PageFixture fx;
  QVERIFY2(fx.start(withWriteError("6.5.3.3.0")), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();

  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  QTRY_COMPARE(fx.sim.setsSince(mark).size(), 2);
  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets[0].errorStatus, 0);
  QCOMPARE(sets[1].errorStatus, 5);
  // The outcome is the mail write's own, not that it was sent.
  QTRY_COMPARE(pageStatus(*page), "Set Error!");
  QTRY_VERIFY(isEnabled(*page, "Bt_Apply"));
}

void TestLogSetPage::failedReadKeepsApplyDisabled_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::newRow("log settings") << R"({"errors": {"6.5.2.2.0": 5}})";
  QTest::newRow("mail settings") << R"({"errors": {"6.5.3.3.0": 5}})";
}

void TestLogSetPage::failedReadKeepsApplyDisabled()
{
  QFETCH(QString, scenario);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();
  QVERIFY(!page->anyBindingBusy());
  QVERIFY(!isEnabled(*page, "Bt_Apply"));
  QVERIFY(!pageStatus(*page).isEmpty());
}

void TestLogSetPage::unchangedApplyWritesBackWhatTheDeviceHeld_data()
{
  QTest::addColumn<QString>("scenario");
  // The message of a check that refuses a value the device holds; empty when Apply goes through.
  QTest::addColumn<QString>("refusal");
  // 64 characters each, the most the device stores; Latin-1 letters are one byte each.
  const QString sender = QStringLiteral(u"Café-Ü.ÄÖß@") + QString(53, QLatin1Char('s'));
  const QString recipient = QString(52, QLatin1Char('r')) + QStringLiteral(u"@exämple.org");
  const QString mail = QStringLiteral(R"("6.5.3.2.0": "223.255.255.254", "6.5.3.3.0": "%1", "6.5.3.4.0": "%2")")
                           .arg(sender, recipient);

  QTest::newRow("device defaults") << "" << "";
  QTest::newRow("everything on, longest texts")
      << QStringLiteral(R"({"set": {"6.5.2.3.0": 1, "6.5.2.4.0": 1, "6.5.2.5.0": 1, "6.5.2.1.0": 1,
           "6.5.2.2.0": "223.255.255.254", "6.5.3.1.0": 2, %1}})")
             .arg(mail)
      << "";
  // Mail off: the switch alone is written, the device keeps the rest.
  QTest::newRow("mail off with its settings kept")
      << QStringLiteral(R"({"set": {"6.5.2.3.0": 0, "6.5.2.4.0": 0, "6.5.2.5.0": 0, "6.5.3.1.0": 1, %1}})").arg(mail)
      << "";
  // The remote log switch is not shown; the device keeps it while the
  // server stays as it was.
  QTest::newRow("remote log off, server kept")
      << R"({"set": {"6.5.2.1.0": 0, "6.5.2.2.0": "10.0.0.9"}})" << "";
  QTest::newRow("remote log on, no server") << R"({"set": {"6.5.2.1.0": 1, "6.5.2.2.0": "0.0.0.0"}})" << "";
  // Values the device takes but the page's checks refuse: nothing is written.
  QTest::newRow("remote server a broadcast address")
      << R"({"set": {"6.5.2.1.0": 1, "6.5.2.2.0": "10.0.0.255"}})" << "Please input valid IP Address.";
  QTest::newRow("mail server a host name")
      << R"({"set": {"6.5.3.1.0": 2, "6.5.3.2.0": "mail.example", "6.5.3.3.0": "a@b", "6.5.3.4.0": "c@d"}})"
      << "Please input valid IP Address.";
  QTest::newRow("mail on without a sender")
      << R"({"set": {"6.5.3.1.0": 2, "6.5.3.2.0": "10.0.0.25", "6.5.3.3.0": "", "6.5.3.4.0": "c@d"}})"
      << "You must input SMTP Sender!";
  QTest::newRow("mail on without a recipient")
      << R"({"set": {"6.5.3.1.0": 2, "6.5.3.2.0": "10.0.0.25", "6.5.3.3.0": "a@b", "6.5.3.4.0": ""}})"
      << "You must input SMTP Recipient!";
}

void TestLogSetPage::unchangedApplyWritesBackWhatTheDeviceHeld()
{
  QFETCH(QString, scenario);
  QFETCH(QString, refusal);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<TLogSetForm>();
  QVERIFY(isEnabled(*page, "Bt_Apply"));
  const QStringList shown = texts(*page, kFields);

  const int mark = fx.sim.mark();
  click(*page, "Bt_Apply");
  if (!refusal.isEmpty()) {
    QCOMPARE(fx.messages(), QStringList({"Warning: " + refusal}));
    QTest::qWait(200);
    QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
    return;
  }
  QTRY_COMPARE(pageStatus(*page), "Set Success!");
  QVERIFY(waitUntilSettled(*page));
  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), 2);
  for (const auto& set : sets)
    QCOMPARE(set.errorStatus, 0);
  QCOMPARE(changedByWrites(fx.sim.journal().first(mark), sets), QStringList());
  // Read back after the writes: the device holds what it held.
  QCOMPARE(texts(*page, kFields), shown);
  QVERIFY(fx.prompter.shown.isEmpty());
}

QTEST_MAIN(TestLogSetPage)
#include "tst_logsettingspage.moc"
