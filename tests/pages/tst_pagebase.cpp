// The page base against the device simulator, on a small page of its own:
// page rules after asynchronous reads, one time-out per opening and writing
// after a good read, what a failed read does to the writing controls,
// commands sent once, the close rules and the release of the bindings, and
// where a page opens.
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

// A page with a selector, an edit that the selector's value enables, an
// Apply button, a status bar and a timer, as a page of the module has them.
class ProbePage : public QxPage {
public:
  explicit ProbePage(QWidget* parent = nullptr) : QxPage(parent)
  {
    setObjectName("ProbePage");
    auto* form = new QFormLayout(this);
    balance = new QComboBox(this);
    limit = new QLineEdit(this);
    link = new QComboBox(this);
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
  }

  QxSNMPRequest2Edits& add(const qap::BindingSettings& settings) { return addBinding(settings); }
  using QxPage::guarded;
  using QxPage::resumeReads;
  using QxPage::setCloseRule;
  using QxPage::setReadFailure;
  using QxPage::statusText;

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
  int rulesRun = 0;
};

// The three grouping scalars, each in a binding of its own.
struct ProbeBindings {
  QxSNMPRequest2Edits* balance;
  QxSNMPRequest2Edits* limit;
  QxSNMPRequest2Edits* link;
};

qap::BindingSettings settingsOf(const QxSNMPVarDef* table, bool asynchronous, std::chrono::milliseconds timeout)
{
  qap::BindingSettings settings = qap::table(table);
  if (!asynchronous)
    settings.synchronous();
  if (timeout.count() > 0)
    settings.timeout(timeout);
  return settings;
}

ProbeBindings bindAll(ProbePage& page, bool asynchronous, std::chrono::milliseconds timeout = 0ms)
{
  ProbeBindings b;
  b.balance = &page.add(settingsOf(kBalanceTable, asynchronous, timeout));
  b.balance->BindControl(0, page.balance);
  b.limit = &page.add(settingsOf(kLimitTable, asynchronous, timeout));
  b.limit->BindEdit(0, "%s", {page.limit});
  b.link = &page.add(settingsOf(kLinkTable, asynchronous, timeout));
  b.link->BindControl(0, page.link);
  return b;
}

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
  void rulesRunAfterAsynchronousRead_data();
  void rulesRunAfterAsynchronousRead();
  void silentDeviceCostsOneTimeOut();
  void writingWaitsForAGoodRead();
  void failedRead_data();
  void failedRead();
  void commandsAreSentOnce_data();
  void commandsAreSentOnce();
  void closeWhileBusy_data();
  void closeWhileBusy();
  void raisedErrorBecomesStatus();
  void opensOnTheScreen();
};

void TestPageBase::rulesRunAfterAsynchronousRead_data()
{
  QTest::addColumn<int>("balance");
  QTest::addColumn<bool>("limitEnabled");
  QTest::newRow("balancing off: limit locked") << 0 << false;
  QTest::newRow("balancing on: limit open") << 1 << true;
}

void TestPageBase::rulesRunAfterAsynchronousRead()
{
  QFETCH(int, balance);
  QFETCH(bool, limitEnabled);
  PageFixture fx;
  QVERIFY2(fx.start(QString(R"({"set": {"3.3.1.0": %1}})").arg(balance)), qPrintable(fx.error()));
  ProbePage page;
  page.show();
  // The opposite of what the device will say, so that only the rule can set it.
  page.limit->setEnabled(!limitEnabled);
  const ProbeBindings b = bindAll(page, true);
  QVERIFY(b.balance->Refresh());
  QCOMPARE(page.rulesRun, 0);

  QTRY_VERIFY(!page.anyBindingBusy() && page.rulesRun == 1);
  QCOMPARE(page.balance->currentIndex(), balance);
  QCOMPARE(page.limit->isEnabled(), limitEnabled);
  QVERIFY(page.apply->isEnabled());
}

void TestPageBase::silentDeviceCostsOneTimeOut()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  ProbePage page;
  page.show();
  page.limit->setText("untouched");
  const ProbeBindings b = bindAll(page, false, 200ms);
  QVERIFY(!b.balance->Refresh());
  QVERIFY(!b.limit->Refresh());
  QVERIFY(!b.link->Refresh());
  // A binding made after the time-out sends nothing either.
  QxSNMPRequest2Edits& later = page.add(qap::table(kLinkTable).synchronous().timeout(200ms));
  QVERIFY(!later.Refresh());

  // The first read and its one retry, nothing else.
  const auto sent = fx.sim.journal();
  QCOMPARE(sent.size(), 2);
  for (const JournalEntry& entry : sent)
    QCOMPARE(oidsOf(entry), QStringList({deviceOid("3.3.1.0")}));
  QCOMPARE(page.limit->text(), "untouched");
  QVERIFY(page.deviceSilent());
  QCOMPARE(page.statusText(), qap::texts::DeviceSilent);
  QVERIFY(!page.apply->isEnabled());
}

void TestPageBase::writingWaitsForAGoodRead()
{
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  fx.sim.pause();
  ProbePage page;
  page.show();
  const ProbeBindings b = bindAll(page, false, 200ms);
  QVERIFY(!b.balance->Refresh());
  QVERIFY(!page.apply->isEnabled());

  // The device answers again; the page sends again only once asked to.
  fx.sim.resume();
  QVERIFY(!b.limit->Refresh());
  QVERIFY(!page.apply->isEnabled());
  page.resumeReads();
  QVERIFY(!page.apply->isEnabled());  // nothing has been read yet
  QVERIFY(b.limit->Refresh());
  QCOMPARE(page.limit->text(), "20");
  QVERIFY(!page.deviceSilent());
  // The binding whose read timed out has still not been read.
  QVERIFY(!page.apply->isEnabled());
  QVERIFY(b.balance->Refresh());
  QVERIFY(page.apply->isEnabled());
}

void TestPageBase::failedRead_data()
{
  QTest::addColumn<QxPage::ReadFailure>("policy");
  QTest::addColumn<bool>("guardsApply");
  QTest::addColumn<bool>("applyEnabled");
  QTest::addColumn<bool>("failureShown");
  QTest::newRow("never writes what it never read")
      << QxPage::ReadFailure::DisableApply << true << false << true;
  QTest::newRow("own checks refuse what the read left") << QxPage::ReadFailure::KeepApply << true << true << false;
  QTest::newRow("binding outside the page's values") << QxPage::ReadFailure::DisableApply << false << true << false;
}

void TestPageBase::failedRead()
{
  QFETCH(QxPage::ReadFailure, policy);
  QFETCH(bool, guardsApply);
  QFETCH(bool, applyEnabled);
  QFETCH(bool, failureShown);
  PageFixture fx;
  QVERIFY2(fx.start(R"({"errors": {"3.3.2.0": 5}})"), qPrintable(fx.error()));
  ProbePage page;
  page.setReadFailure(policy);
  page.show();
  qap::BindingSettings settings = qap::table(kLimitTable);
  if (!guardsApply)
    settings.outsideApply();
  QxSNMPRequest2Edits& limit = page.add(settings);
  limit.BindEdit(0, "%s", {page.limit});
  QVERIFY(limit.Refresh());
  QTRY_VERIFY(!page.anyBindingBusy());

  QCOMPARE(page.apply->isEnabled(), applyEnabled);
  QCOMPARE(page.statusText().startsWith("Get: (SNMP) Cannot perform operation, General Error!"), failureShown);
  QVERIFY(!page.deviceSilent());
}

void TestPageBase::commandsAreSentOnce_data()
{
  QTest::addColumn<bool>("command");
  QTest::addColumn<int>("sent");
  // A lost answer to a restart must never restart the device twice.
  QTest::newRow("command: once") << true << 1;
  QTest::newRow("setting: with its retry") << false << 2;
}

void TestPageBase::commandsAreSentOnce()
{
  QFETCH(bool, command);
  QFETCH(int, sent);
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  ProbePage page;
  qap::BindingSettings settings = qap::table(kLinkTable).synchronous().timeout(200ms);
  if (command)
    settings.command();
  QxSNMPRequest2Edits& link = page.add(settings);
  link.BindControl(0, page.link);
  page.link->setCurrentIndex(1);
  QVERIFY(!link.Apply());

  const auto sets = setsOf(fx.sim.journal());
  QCOMPARE(sets.size(), sent);
  for (const JournalEntry& set : sets)
    QCOMPARE(set.dropped, "silent");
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
  ProbePage page;
  page.setCloseRule(rule);
  page.show();
  const ProbeBindings b = bindAll(page, true);
  int handled = 0;
  b.balance->OnReadDone = [&handled](QxSNMPRequest2Controls*, const QxSNMPError&) { ++handled; };
  // A page timer that reads while the first read is outstanding: it must be
  // stopped before any binding goes.
  QObject::connect(&page.tick, &QTimer::timeout, &page, [&page, link = b.link, balance = b.balance] {
    if (balance->Busy && !link->Busy)
      page.guarded("tick", [link] { link->Refresh(); });
  });
  page.tick.start(10);
  QPointer<QxSNMPRequest2Edits> balance = b.balance;
  QVERIFY(b.balance->Refresh());

  page.reject();
  if (rule == QxPage::CloseRule::RefuseWhileBusy) {
    QVERIFY(page.isVisible());
    QVERIFY(page.tick.isActive());
    QTRY_VERIFY_WITH_TIMEOUT((page.reject(), page.isHidden()), 5000);
    QCOMPARE(handled, 1);
  } else {
    // Closed at once; the answer still outstanding was awaited without
    // running the page's handler.
    QVERIFY(page.isHidden());
    QCOMPARE(handled, 0);
  }
  QVERIFY(!page.tick.isActive());
  QVERIFY(balance.isNull());
  QVERIFY(!page.anyBindingBusy());
}

void TestPageBase::raisedErrorBecomesStatus()
{
  ProbePage page;
  QxSNMPRequest2Edits& limit = page.add(qap::table(kLimitTable));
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
