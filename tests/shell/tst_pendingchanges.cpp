// The module's record of unsaved changes, against the device simulator: a
// page's accepted writes appear in "Configuration \ Pending Changes" and in
// the main window's status bar, a refused write never does, Save and
// Activate and Discard Changes empty the list, and closing the module with
// changes asks whether to save them, leave them or stay.

#include "logsettings.h"
#include "mainform.h"
#include "pagefixture.h"
#include "pendingchanges.h"
#include "pendingchangeswindow.h"
#include "hostsetup.h"
#include "journal.h"
#include "modelconstants.h"
#include "scriptedprompter.h"
#include "simulatorfixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace qaptest;
using Button = QxPrompter::Button;

namespace {

constexpr char SaveActivateOid[] = "1.3.6.1.4.1.171.11.37.4.5.1.0";
constexpr char DiscardChangesOid[] = "1.3.6.1.4.1.171.11.37.4.5.2.0";
constexpr char LogPage[] = "Status \\  Log Setting";

const QStringList DeviceSwitches = {"/I127.0.0.1", "/Rgauzet", "/Wmordant"};

// Levels on, off, on; a remote log server; mail on with its fields.
const char kConfigured[] = R"({"set": {"6.5.2.3.0": 1, "6.5.2.4.0": 0, "6.5.2.5.0": 1,
  "6.5.2.1.0": 1, "6.5.2.2.0": "192.168.0.9", "6.5.3.1.0": 2, "6.5.3.2.0": "192.168.0.25",
  "6.5.3.3.0": "ap@example.com", "6.5.3.4.0": "admin@example.com"}%1})";

QString scenario(const QString& extra = {})
{
  return QString::fromLatin1(kConfigured).arg(extra);
}

QStringList setOids(const QList<JournalEntry>& sets)
{
  QStringList oids;
  for (const JournalEntry& set : sets)
    for (const auto& vb : set.varbinds)
      oids << vb.oid;
  return oids;
}

}  // namespace

class TestPendingChanges : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QVERIFY(useTestFolders(runtimeDir_)); }
  void init() { qap::PendingChanges::instance().clear(); }
  void cleanup()
  {
    page_.reset();
    form_.reset();
    prompter_.reset();
    sim_.reset();
  }

  void appliedChangesAreListedUntilSavedOrDiscarded_data();
  void appliedChangesAreListedUntilSavedOrDiscarded();
  void refusedWriteIsNotListed();
  void closingWithChangesAsks_data();
  void closingWithChangesAsks();
  void recordMergesAndMasks();

private:
  // The simulator with the scenario, the main window against it, and the
  // log settings page open with the device's values.
  bool start(const QString& deviceScenario, SimulatorFixture::Options options = {});
  // Types the log server, switches System Activity off and applies.
  void applyLogChange(const QString& server = QStringLiteral("192.168.0.77"));

  QTemporaryDir runtimeDir_;
  std::unique_ptr<SimulatorFixture> sim_;
  std::unique_ptr<QxScriptedPrompter> prompter_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<TLogSetForm> page_;
};

bool TestPendingChanges::start(const QString& deviceScenario, SimulatorFixture::Options options)
{
  page_.reset();
  form_.reset();
  // One prompter at a time: each puts back the one before it when it goes.
  prompter_.reset();
  prompter_ = std::make_unique<QxScriptedPrompter>();
  sim_.reset();
  sim_ = std::make_unique<SimulatorFixture>();
  options.scenario = deviceScenario;
  if (!sim_->start(options)) {
    qWarning() << sim_->error();
    return false;
  }
  HostSetup host(sim_->port());
  TMainForm::Timing timing;
  timing.lampPollMs = 300;
  timing.lampTimeout = 50;
  form_ = std::make_unique<TMainForm>(timing);
  if (form_->FormCreate(DeviceSwitches) != TMainForm::Outcome::Running)
    return false;
  form_->show();
  page_ = std::make_unique<TLogSetForm>(form_.get());
  page_->show();
  return waitUntilSettled(*page_);
}

void TestPendingChanges::applyLogChange(const QString& server)
{
  QCOMPARE(perform(*page_, {"type:LogServerEdit=" + server, "click:SysLevCeBox", "click:Bt_Apply"}), QString());
  QVERIFY(waitUntilSettled(*page_));
}

void TestPendingChanges::appliedChangesAreListedUntilSavedOrDiscarded_data()
{
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("oid");
  QTest::newRow("Save and Activate") << "cfSaveandActivate1" << SaveActivateOid;
  QTest::newRow("Discard Changes") << "cfDiscardChanges1" << DiscardChangesOid;
}

void TestPendingChanges::appliedChangesAreListedUntilSavedOrDiscarded()
{
  QFETCH(QString, command);
  QFETCH(QString, oid);
  QVERIFY(start(scenario()));
  QCOMPARE(form_->unsavedText(), "No unsaved changes");

  applyLogChange();
  QCOMPARE(status(*page_, "StatusBar1"), "Set Success!");
  QCOMPARE(form_->unsavedText(), "2 unsaved changes");
  // Shown whole beside the lamp poll's panel.
  const QLabel* unsaved = form_->findChild<QLabel*>("LB_Unsaved");
  QVERIFY(unsaved->isVisible());
  QVERIFY(unsaved->width() >= unsaved->sizeHint().width());
  QCOMPARE(form_->statusText(), QString(qap::ReadyText));

  form_->findChild<QAction*>("cfPendingChanges1")->trigger();
  TPendingChangesForm* window = form_->pendingChangesWindow();
  QVERIFY(window && window->isVisible());
  QCOMPARE(window->windowTitle(), "Configuration \\ Pending Changes");
  // Values written unchanged (the other levels, the remote log switch) are no changes.
  QCOMPARE(window->rowTexts(), QStringList({QString(LogPage) + "|System Activity|Enable|Disable",
                                            QString(LogPage) + "|Log Server / IP address|192.168.0.9|192.168.0.77"}));

  if (command == "cfSaveandActivate1") {
    const QString path = QDir(QStringLiteral(QAP_BUILD_DIR)).filePath(QStringLiteral("pending-changes.png"));
    QVERIFY2(window->grab().save(path, "PNG"), qPrintable(path));
  }

  // Written again while the list is open: a setting keeps its first
  // "before", and one written back to it is no change any more.
  applyLogChange(QStringLiteral("192.168.0.78"));
  QCOMPARE(window->rowTexts(),
           QStringList({QString(LogPage) + "|Log Server / IP address|192.168.0.9|192.168.0.78"}));
  QCOMPARE(form_->unsavedText(), "1 unsaved change");

  page_->close();
  QVERIFY(page_->isHidden());
  const int mark = sim_->mark();
  prompter_->queueAnswers({Button::Ok});  // Discard Changes asks
  form_->findChild<QAction*>(command)->trigger();
  QTRY_COMPARE(form_->unsavedText(), "No unsaved changes");
  QCOMPARE(window->rowTexts(), QStringList());
  QCOMPARE(setOids(sim_->setsSince(mark)), QStringList({oid}));
}

void TestPendingChanges::refusedWriteIsNotListed()
{
  // The mail server's SET fails: the log settings before it are listed, the
  // mail settings of the refused write are not.
  QVERIFY(start(scenario(R"(, "writeErrors": {"6.5.3.2.0": 5})")));
  QCOMPARE(perform(*page_, {"type:LogServerEdit=192.168.0.77", "type:EDT_Server=192.168.0.26",
                            "type:EDT_Sender=x@example.com", "click:Bt_Apply"}),
           QString());
  QVERIFY(waitUntilSettled(*page_));
  QCOMPARE(status(*page_, "StatusBar1"), "Set Error!");
  form_->findChild<QAction*>("cfPendingChanges1")->trigger();
  QCOMPARE(form_->pendingChangesWindow()->rowTexts(),
           QStringList({QString(LogPage) + "|Log Server / IP address|192.168.0.9|192.168.0.77"}));
  QCOMPARE(form_->unsavedText(), "1 unsaved change");
}

void TestPendingChanges::closingWithChangesAsks_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("saved");
  QTest::newRow("Cancel keeps the module open") << int(Button::Cancel) << false << false;
  QTest::newRow("No leaves the changes on the device") << int(Button::No) << true << false;
  QTest::newRow("Yes saves and activates, then closes") << int(Button::Yes) << true << true;
}

void TestPendingChanges::closingWithChangesAsks()
{
  QFETCH(int, answer);
  QFETCH(bool, closed);
  QFETCH(bool, saved);
  QVERIFY(start(scenario()));
  applyLogChange();
  page_->close();
  QCOMPARE(qap::PendingChanges::instance().count(), 2);

  const int mark = sim_->mark();
  prompter_->clear();
  prompter_->queueAnswers({Button(answer)});
  form_->close();
  QCOMPARE(prompter_->shown.size(), 1);
  QCOMPARE(prompter_->shown.first().caption, "Unsaved Changes");
  QCOMPARE(prompter_->shown.first().buttons, QxPrompter::Buttons::YesNoCancel);
  QVERIFY2(prompter_->shown.first().text.startsWith("2 unsaved changes on the device."),
           qPrintable(prompter_->shown.first().text));
  if (closed)
    QTRY_VERIFY(form_->isHidden());
  // Lamp polls after the answer show that nothing else was sent meanwhile.
  QTest::qWait(400);
  QCOMPARE(form_->isHidden(), closed);
  QCOMPARE(setOids(sim_->setsSince(mark)), saved ? QStringList({SaveActivateOid}) : QStringList());
  QCOMPARE(qap::PendingChanges::instance().count(), saved ? 0 : 2);
  QVERIFY(form_->waitingDialog() == nullptr);
  QCOMPARE(prompter_->shown.size(), 1);
}

void TestPendingChanges::recordMergesAndMasks()
{
  // A secret is never held in clear, and a value written over itself is no change.
  qap::PendingChanges& record = qap::PendingChanges::instance();
  record.record({"Wireless", "Pass Phrase", "old secret", "new secret", true, "W|1"});
  record.record({"Wireless", "SSID", "lab", "lab", false, "W|2"});
  record.record({"Wireless", "Channel", "1", "6", false, "W|3"});
  record.record({"Wireless", "Channel", "6", "11", false, "W|3"});
  QCOMPARE(record.count(), 2);
  QCOMPARE(record.changes().at(0).before, "********");
  QCOMPARE(record.changes().at(0).after, "********");
  QCOMPARE(record.changes().at(1).before, "1");
  QCOMPARE(record.changes().at(1).after, "11");
  // Back where it started: no change left to save.
  record.record({"Wireless", "Channel", "11", "1", false, "W|3"});
  QCOMPARE(record.count(), 1);
  QCOMPARE(record.changes().at(0).setting, "Pass Phrase");
}

QTEST_MAIN(TestPendingChanges)
#include "tst_pendingchanges.moc"
