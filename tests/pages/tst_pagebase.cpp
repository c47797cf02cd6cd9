// The page base against the device simulator, on a small page of its own:
// the page's reads and the rules after them, one time-out per opening and
// writing after a good read, what a failed read does to the writing
// controls, writes that carry what they name, requests sent with a
// completion, commands sent once, the busy state and the close rules, the
// release of the bindings, and where a page opens.
#include "mainwindowaccess.h"
#include "optionlist.h"
#include "page.h"
#include "pagefixture.h"
#include "pagetexts.h"
#include "request2edits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace qaptest;
using namespace std::chrono_literals;

namespace {

const QxOptionList kOnOff{{0, "Disable"}, {1, "Enable"}};

const QxSNMPVarDef kBalanceTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.3.1", "adLoadBalance", SYN_INTEGER, ACC_READWRITE, &kOnOff},
    {},
};
const QxSNMPVarDef kLimitTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.3.2", "adUserLimit", SYN_INTEGER, ACC_READWRITE},
    {},
};
const QxSNMPVarDef kLinkTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.3.4", "adLinkIntegrate", SYN_INTEGER, ACC_READWRITE, &kOnOff},
    {},
};
// The three grouping scalars in one list.
const QxSNMPVarDef kGroupingTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.3.1", "adLoadBalance", SYN_INTEGER, ACC_READWRITE, &kOnOff},
    {"1.3.6.1.4.1.171.11.37.4.3.3.2", "adUserLimit", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.3.4", "adLinkIntegrate", SYN_INTEGER, ACC_READWRITE, &kOnOff},
    {},
};

// How the probe page declares its three bindings.
struct ProbeOptions {
  bool asynchronous = true;
  std::chrono::milliseconds timeout{0};
  bool command = false;
  bool limitOutsideApply = false;
  QxPage::ReadFailure readFailure = QxPage::ReadFailure::DisableApply;
  QxPage::CloseRule closeRule = QxPage::CloseRule::RefuseWhileBusy;
};

// A page with a selector, an edit that the selector's value enables, a
// second selector, an Apply button, a status bar and a timer, as a page of
// the module has them, each bound to a grouping scalar of its own.
class ProbePage : public QxPage {
public:
  explicit ProbePage(const ProbeOptions& options = {}) : QxPage(nullptr)
  {
    setObjectName("ProbePage");
    auto* form = new QFormLayout(this);
    balance = new QComboBox(this);
    balance->setObjectName("balance");
    limit = new QLineEdit(this);
    limit->setObjectName("limit");
    link = new QComboBox(this);
    link->setObjectName("link");
    apply = new QPushButton("Apply", this);
    auto* bar = new QStatusBar(this);
    bar->setObjectName("StatusBar");
    form->addRow("Load balance", balance);
    form->addRow("User limit", limit);
    form->addRow("Link integrity", link);
    form->addRow(apply);
    form->addRow(bar);
    tick.setParent(this);
    setUpPage(bar, {apply});
    setReadFailure(options.readFailure);
    setCloseRule(options.closeRule);

    const auto settings = [&options](const QxSNMPVarDef* table) {
      qap::BindingSettings s = qap::table(table);
      if (!options.asynchronous)
        s.synchronous();
      if (options.timeout.count() > 0)
        s.timeout(options.timeout);
      if (options.command)
        s.command();
      return s;
    };
    balanceBinding = &declare(settings(kBalanceTable).control(0, "balance"));
    qap::BindingSettings limitSettings = settings(kLimitTable).edit(0, "limit");
    if (options.limitOutsideApply)
      limitSettings.outsideApply();
    limitBinding = &declare(limitSettings);
    linkBinding = &declare(settings(kLinkTable).control(0, "link"));
  }

  using QxPage::declare;
  using QxPage::guarded;
  using QxPage::holdBusy;
  using QxPage::read;
  using QxPage::refreshPage;
  using QxPage::resumeReads;
  using QxPage::sendRead;
  using QxPage::sendWrite;
  using QxPage::statusText;
  using QxPage::write;

  void afterReads() override { ++afterReadsRun; }
  // The edit is for the operator only while load balancing is on.
  void pageRules() override
  {
    ++rulesRun;
    limit->setEnabled(balance->currentIndex() == 1);
  }

  QComboBox* balance;
  QLineEdit* limit;
  QComboBox* link;
  QPushButton* apply;
  QTimer tick;
  QxSNMPRequest2Edits* balanceBinding;
  QxSNMPRequest2Edits* limitBinding;
  QxSNMPRequest2Edits* linkBinding;
  int rulesRun = 0;
  int afterReadsRun = 0;
};

// A main window stand-in placed where a test wants it.
class PlacedMainWindow : public qap::MainWindowAccess {
public:
  QString deviceAddress() const override { return {}; }
  QString subnetMask() const override { return {}; }
  QString statusText() const override { return {}; }
  void setMainWindowEnabled(bool) override {}
  QWidget* widget() override { return &window; }

  QWidget window;
};

}  // namespace

class TestPageBase : public QObject {
  Q_OBJECT

private slots:
  void readsThenRules_data();
  void readsThenRules();
  void silentDeviceCostsOneTimeOut();
  void writingWaitsForAGoodRead();
  void failedRead_data();
  void failedRead();
  void writeCarriesWhatItNames_data();
  void writeCarriesWhatItNames();
  void sentRequestCompletesOnce_data();
  void sentRequestCompletesOnce();
  void commandsAreSentOnce_data();
  void commandsAreSentOnce();
  void holdKeepsThePageBusy_data();
  void holdKeepsThePageBusy();
  void closeWhileBusy_data();
  void closeWhileBusy();
  void raisedErrorBecomesStatus();
  void opensOnTheScreen();
};

void TestPageBase::readsThenRules_data()
{
  QTest::addColumn<bool>("asynchronous");
  QTest::addColumn<int>("balance");
  QTest::addColumn<bool>("limitEnabled");
  QTest::newRow("asynchronous, balancing off: limit locked") << true << 0 << false;
  QTest::newRow("asynchronous, balancing on: limit open") << true << 1 << true;
  QTest::newRow("synchronous, balancing on: limit open") << false << 1 << true;
}

void TestPageBase::readsThenRules()
{
  QFETCH(bool, asynchronous);
  QFETCH(int, balance);
  QFETCH(bool, limitEnabled);
  PageFixture fx;
  QVERIFY2(fx.start(QString(R"({"set": {"3.3.1.0": %1}})").arg(balance)), qPrintable(fx.error()));
  ProbeOptions options;
  options.asynchronous = asynchronous;
  ProbePage page(options);
  // The opposite of what the device will say, so that only the rule can set it.
  page.limit->setEnabled(!limitEnabled);
  page.show();
  // Nothing is read before the page is built and the event loop runs.
  QCOMPARE(fx.sim.journal().size(), 0);
  QVERIFY(!page.settled());

  QVERIFY(waitUntilSettled(page));
  QCOMPARE(pdusOf(fx.sim.journal()), QStringList({"GET", "GET", "GET"}));
  QCOMPARE(page.afterReadsRun, 1);
  QVERIFY(page.rulesRun >= 1);
  QCOMPARE(page.balance->currentIndex(), balance);
  QCOMPARE(page.limit->text(), "20");
  QCOMPARE(page.limit->isEnabled(), limitEnabled);
  QVERIFY(page.apply->isEnabled());

  // Refresh reads the same again and runs what follows the reads once more.
  const int mark = fx.sim.mark();
  page.refreshPage();
  QVERIFY(waitUntilSettled(page));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 3);
  QCOMPARE(page.afterReadsRun, 2);
}

void TestPageBase::silentDeviceCostsOneTimeOut()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  ProbeOptions options;
  options.asynchronous = false;
  options.timeout = 200ms;
  ProbePage page(options);
  page.show();
  QVERIFY(waitUntilSettled(page));

  // The three reads went out together, each sent again within the declared
  // time-out; nothing else.
  const int attempts = 1 + QxSNMPRequest::kAdaptiveRetries;
  const auto sent = fx.sim.journal();
  QCOMPARE(sent.size(), 3 * attempts);
  QMap<QString, int> asked;
  for (const JournalEntry& entry : sent)
    ++asked[oidsOf(entry).join(' ')];
  QCOMPARE(asked, (QMap<QString, int>{
                      {deviceOid("3.3.1.0"), attempts}, {deviceOid("3.3.2.0"), attempts}, {deviceOid("3.3.4.0"), attempts}}));
  QVERIFY(page.deviceSilent());
  QCOMPARE(page.statusText(), qap::texts::DeviceSilent);
  QVERIFY(!page.apply->isEnabled());

  // Nothing goes out afterwards: a write says so, a sent request hears so at once.
  QVERIFY(!page.write(*page.linkBinding));
  int completions = 0;
  page.sendWrite(*page.limitBinding, [&completions](const qap::Outcome& outcome) {
    ++completions;
    QVERIFY(!outcome.sent);
    QCOMPARE(outcome.result.Message, qap::texts::DeviceSilent);
  });
  QCOMPARE(completions, 1);
  QCOMPARE(fx.sim.journal().size(), 3 * attempts);
  QVERIFY(page.settled());
}

void TestPageBase::writingWaitsForAGoodRead()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  fx.sim.pause();
  ProbeOptions options;
  options.asynchronous = false;
  options.timeout = 200ms;
  ProbePage page(options);
  page.show();
  QVERIFY(waitUntilSettled(page));
  QVERIFY(page.deviceSilent());
  QVERIFY(!page.apply->isEnabled());

  // The device answers again; the page sends again only once asked to.
  fx.sim.resume();
  QVERIFY(!page.read(*page.limitBinding));
  QVERIFY(!page.apply->isEnabled());
  page.refreshPage();
  QVERIFY(waitUntilSettled(page));
  QCOMPARE(page.limit->text(), "20");
  QVERIFY(!page.deviceSilent());
  QVERIFY(page.apply->isEnabled());
}

void TestPageBase::failedRead_data()
{
  QTest::addColumn<QxPage::ReadFailure>("policy");
  QTest::addColumn<bool>("outsideApply");
  QTest::addColumn<bool>("applyEnabled");
  QTest::addColumn<bool>("failureShown");
  QTest::newRow("never writes what it never read")
      << QxPage::ReadFailure::DisableApply << false << false << true;
  QTest::newRow("own checks refuse what the read left") << QxPage::ReadFailure::KeepApply << false << true << false;
  QTest::newRow("binding outside the page's values") << QxPage::ReadFailure::DisableApply << true << true << false;
}

void TestPageBase::failedRead()
{
  QFETCH(QxPage::ReadFailure, policy);
  QFETCH(bool, outsideApply);
  QFETCH(bool, applyEnabled);
  QFETCH(bool, failureShown);
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"3.3.2.0": 5}})"), qPrintable(fx.error()));
  ProbeOptions options;
  options.readFailure = policy;
  options.limitOutsideApply = outsideApply;
  ProbePage page(options);
  page.show();
  QVERIFY(waitUntilSettled(page));

  QCOMPARE(page.apply->isEnabled(), applyEnabled);
  QCOMPARE(page.statusText().startsWith("Get: (SNMP) Cannot perform operation, General Error!"), failureShown);
  QVERIFY(!page.deviceSilent());
}

void TestPageBase::writeCarriesWhatItNames_data()
{
  QTest::addColumn<QList<int>>("only");
  QTest::addColumn<QStringList>("values");
  QTest::addColumn<QString>("written");
  QTest::newRow("every bound variable, from the controls")
      << QList<int>{} << QStringList{} << "3.3.1.0=1 3.3.2.0=33 3.3.4.0=0";
  QTest::newRow("one variable, from its control") << QList<int>{1} << QStringList{} << "3.3.2.0=33";
  QTest::newRow("two variables, the first with its value")
      << QList<int>{2, 0} << QStringList{"Enable"} << "3.3.1.0=1 3.3.4.0=1";
}

void TestPageBase::writeCarriesWhatItNames()
{
  QFETCH(QList<int>, only);
  QFETCH(QStringList, values);
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"3.3.1.0": 1, "3.3.4.0": 0}})"), qPrintable(fx.error()));
  ProbePage page;
  QxSNMPRequest2Edits& grouping = page.declare(qap::table(kGroupingTable)
                                                   .synchronous()
                                                   .notReadWithPage()
                                                   .control(0, "balance")
                                                   .edit(1, "limit")
                                                   .control(2, "link"));
  page.show();
  QVERIFY(waitUntilSettled(page));
  type(page, "limit", "33");
  const int mark = fx.sim.mark();

  QVERIFY(page.write(grouping, qap::Only(std::vector<int>(only.begin(), only.end())), qap::Values(values)));
  QTEST(describeSets(fx.sim.setsSince(mark)).join(" "), "written");
  // A write's selection and values last for that write only.
  const int next = fx.sim.mark();
  QVERIFY(page.write(grouping, qap::Only{1}));
  QCOMPARE(describeSets(fx.sim.setsSince(next)), QStringList({"3.3.2.0=33"}));
}

void TestPageBase::sentRequestCompletesOnce_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<bool>("ok");
  QTest::newRow("answered") << "{}" << true;
  QTest::newRow("refused by the device") << R"({"errors": {"3.3.4.0": 5}})" << false;
}

void TestPageBase::sentRequestCompletesOnce()
{
  QFETCH(QString, scenario);
  QFETCH(bool, ok);
  SimulatorFixture::Options options;
  options.scenario = scenario;
  options.extraArguments = {"--delay-ms", "200"};
  PageFixture fx;
  QVERIFY2(fx.start(options), qPrintable(fx.error()));
  ProbeOptions probe;
  probe.readFailure = QxPage::ReadFailure::KeepApply;
  ProbePage page(probe);
  page.show();
  QVERIFY(waitUntilSettled(page));
  choose(page, "link", "Enable");

  QList<qap::Outcome> outcomes;
  page.sendWrite(*page.linkBinding, [&outcomes](const qap::Outcome& outcome) { outcomes << outcome; });
  // Busy until the answer: nothing writes, nothing closes.
  QVERIFY(page.busy());
  QVERIFY(!page.apply->isEnabled());
  page.reject();
  QVERIFY(page.isVisible());
  QVERIFY(outcomes.isEmpty());

  QVERIFY(waitUntilSettled(page));
  QCOMPARE(outcomes.size(), 1);
  QVERIFY(outcomes[0].sent);
  QCOMPARE(outcomes[0].ok(), ok);
  QVERIFY(page.apply->isEnabled());
  // A second request while one is out does not go out.
  page.sendRead(*page.balanceBinding, [&outcomes](const qap::Outcome& outcome) { outcomes << outcome; });
  page.sendRead(*page.balanceBinding, [&outcomes](const qap::Outcome& outcome) { outcomes << outcome; });
  QCOMPARE(outcomes.size(), 2);
  QVERIFY(!outcomes[1].sent);
  QVERIFY(waitUntilSettled(page));
  QCOMPARE(outcomes.size(), 3);
  QVERIFY(outcomes[2].ok());
}

void TestPageBase::commandsAreSentOnce_data()
{
  QTest::addColumn<bool>("command");
  QTest::addColumn<int>("sent");
  // A lost answer to a restart must never restart the device twice.
  QTest::newRow("command: once") << true << 1;
  QTest::newRow("setting: sent again when lost") << false << 1 + QxSNMPRequest::kAdaptiveRetries;
}

void TestPageBase::commandsAreSentOnce()
{
  QFETCH(bool, command);
  QFETCH(int, sent);
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  ProbeOptions options;
  options.asynchronous = false;
  options.timeout = 200ms;
  options.command = command;
  ProbePage page(options);
  page.show();
  // Commands are not read with the page; settings are, and the silent
  // device answers none of it.
  QVERIFY(waitUntilSettled(page));
  const int mark = fx.sim.mark();
  page.resumeReads();
  choose(page, "link", "Enable");
  QVERIFY(!page.write(*page.linkBinding));

  const auto sets = setsOf(fx.sim.entriesSince(mark));
  QCOMPARE(sets.size(), sent);
  for (const JournalEntry& set : sets)
    QCOMPARE(set.dropped, "silent");
}

void TestPageBase::holdKeepsThePageBusy_data()
{
  QTest::addColumn<QxPage::CloseRule>("rule");
  QTest::newRow("refused while busy") << QxPage::CloseRule::RefuseWhileBusy;
  QTest::newRow("closes while requests finish") << QxPage::CloseRule::FinishThenClose;
}

void TestPageBase::holdKeepsThePageBusy()
{
  QFETCH(QxPage::CloseRule, rule);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  ProbeOptions options;
  options.closeRule = rule;
  ProbePage page(options);
  page.show();
  QVERIFY(waitUntilSettled(page));
  QVERIFY(page.apply->isEnabled());

  // A running operation that is more than one request refuses the close
  // under either rule, and nothing writes meanwhile.
  QxPage::BusyHold hold = page.holdBusy("a survey is running");
  QVERIFY(page.busy());
  QVERIFY(!page.apply->isEnabled());
  QTest::keyClick(&page, Qt::Key_Escape);
  QVERIFY(page.isVisible());
  hold.release();
  QVERIFY(page.settled());
  QVERIFY(page.apply->isEnabled());
  QTest::keyClick(&page, Qt::Key_Escape);
  QVERIFY(page.isHidden());
}

void TestPageBase::closeWhileBusy_data()
{
  QTest::addColumn<QxPage::CloseRule>("rule");
  QTest::newRow("refused while busy") << QxPage::CloseRule::RefuseWhileBusy;
  QTest::newRow("closes, then finishes") << QxPage::CloseRule::FinishThenClose;
}

void TestPageBase::closeWhileBusy()
{
  QFETCH(QxPage::CloseRule, rule);
  SimulatorFixture::Options options;
  options.extraArguments = {"--delay-ms", "400"};
  PageFixture fx;
  QVERIFY2(fx.start(options), qPrintable(fx.error()));
  ProbeOptions probe;
  probe.closeRule = rule;
  ProbePage page(probe);
  page.show();
  QVERIFY(waitUntilSettled(page));
  int handled = 0;
  // A page timer that reads while the first read is outstanding: it must be
  // stopped before any binding goes.
  QObject::connect(&page.tick, &QTimer::timeout, &page, [&page] {
    if (page.balanceBinding->Busy && !page.linkBinding->Busy)
      page.sendRead(*page.linkBinding);
  });
  page.tick.start(10);
  QPointer<QxSNMPRequest2Edits> balance = page.balanceBinding;
  page.sendRead(*page.balanceBinding, [&handled](const qap::Outcome&) { ++handled; });

  page.reject();
  if (rule == QxPage::CloseRule::RefuseWhileBusy) {
    QVERIFY(page.isVisible());
    QVERIFY(page.tick.isActive());
    QTRY_VERIFY_WITH_TIMEOUT((page.reject(), page.isHidden()), 5000);
    QCOMPARE(handled, 1);
  } else {
    // Closed at once; the answer still outstanding was awaited without
    // running the page's completion.
    QVERIFY(page.isHidden());
    QCOMPARE(handled, 0);
  }
  QVERIFY(!page.tick.isActive());
  QVERIFY(balance.isNull());
  QVERIFY(!page.busy());
}

void TestPageBase::raisedErrorBecomesStatus()
{
  ProbePage page;
  QxSNMPRequest2Edits& limit = page.declare(qap::table(kLimitTable));
  QVERIFY(!page.guarded("binding", [&] { limit.BindEdit(0, "%x", {page.limit}); }));
  QCOMPARE(page.statusText(), "(QxCommon) Bad format specifier of edit's constraint!");
  QVERIFY(page.guarded("nothing", [] {}));
}

void TestPageBase::opensOnTheScreen()
{
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  PlacedMainWindow main;
  // A main window in the top-left corner: centred on it, the page would
  // start above and left of the screen.
  main.window.setGeometry(screen.left(), screen.top(), 200, 100);
  main.window.show();
  ProbePage page;
  page.setMinimumSize(400, screen.height() / 2 + 100);
  page.show();
  QVERIFY(screen.contains(page.frameGeometry()));
  QVERIFY(page.frameGeometry().center().y() > main.window.frameGeometry().center().y());

  // A main window in the middle: the page is centred on it.
  main.window.setGeometry(screen.center().x() - 100, screen.center().y() - 50, 200, 100);
  ProbePage centred;
  centred.show();
  QCOMPARE(centred.frameGeometry().center(), main.window.frameGeometry().center());
  QCOMPARE(centred.size(), centred.minimumSize());  // the first show fixes the size
  QCOMPARE(centred.maximumSize(), centred.minimumSize());
}

QTEST_MAIN(TestPageBase)
#include "tst_pagebase.moc"
