// What the page base does for the person beyond a page's own rules, on a
// small page of its own against the device simulator: edits not applied are
// thrown away only after a question (Close, Escape, Refresh), a refused
// close says why in the status bar, secret fields show their characters on
// request (from the keyboard too) and never appear in clear in the log or in
// the record of unsaved changes, which lists what the device accepted.
#include "admin.h"
#include "firmware.h"
#include "logcapture.h"
#include "mainwindowstandin.h"
#include "multissid.h"
#include "wireless.h"
#include "optionlist.h"
#include "page.h"
#include "pagefixture.h"
#include "pagetexts.h"
#include "pendingchanges.h"
#include "request2edits.h"
#include "secretfield.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace qaptest;
using Button = QxPrompter::Button;

namespace {

// Maps the device's values to the texts the selector shows, so "choose:balance=Disable" selects
// value 0.
const QxOptionList kOnOff{{0, "Disable"}, {1, "Enable"}};

// Two read-write integers. The first takes kOnOff and is bound as a selector, the second as a text
// field; an empty entry ends the table.
const QxSNMPVarDef kBalanceTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.3.1", "adLoadBalance", SYN_INTEGER, ACC_READWRITE, &kOnOff},
    {"1.3.6.1.4.1.171.11.37.4.3.3.2", "adUserLimit", SYN_INTEGER, ACC_READWRITE},
    {},
};
// A text object of the device standing in for a pass phrase.
const QxSNMPVarDef kPhraseTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.5.3.3", "smtpSender", SYN_DISPLAYSTR, ACC_READWRITE},
    {},
};
// Starting values for the simulator, which the tests expect to see read back: balance 1, limit 20
// and the phrase "old-phrase". Each key ends like the matching full name in kLimitOid or
// kPhraseOid.
const char kDevice[] = R"({"set": {"3.3.1.0": 1, "3.3.2.0": 20, "6.5.3.3.0": "old-phrase"}})";
// Full object names with their instance suffix. The captured log must contain them, showing the
// writes were logged, while the values must not appear in it.
constexpr char kPhraseOid[] = "1.3.6.1.4.1.171.11.37.4.6.5.3.3.0";
constexpr char kLimitOid[] = "1.3.6.1.4.1.171.11.37.4.3.3.2.0";

// A selector, a number, a secret field in password echo mode, Apply,
// Refresh and Close, as a page of the module has them.
class EditsPage : public QxPage {
public:
  // The widgets get object names before declare() ties table entries to widgets by those names.
  // The tests also find widgets by the same names, so each name used here must match both
  // declare() and the tests.
  EditsPage() : QxPage(nullptr)
  {
    setObjectName("EditsPage");
    setWindowTitle("Advanced \\ Probe");
    auto* form = new QFormLayout(this);
    auto* balance = new QComboBox(this);
    balance->setObjectName("balance");
    auto* limit = new QLineEdit(this);
    limit->setObjectName("limit");
    phrase = new QLineEdit(this);
    phrase->setObjectName("phrase");
    // Password echo mode is what the tests expect to turn into a secret field with a reveal
    // action; "limit", in normal mode, must not become one.
    phrase->setEchoMode(QLineEdit::Password);
    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("apply");
    auto* refresh = new QPushButton("Refresh", this);
    refresh->setObjectName("refresh");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("close");
    auto* bar = new QStatusBar(this);
    bar->setObjectName("StatusBar");
    form->addRow("Load balance", balance);
    form->addRow("User limit:", limit);
    // The record later names this setting "Pass Phrase", without the mnemonic "&", and the row
    // above "User limit", without the colon.
    form->addRow("Pass &Phrase", phrase);
    form->addRow(apply);
    form->addRow(refresh);
    form->addRow(close);
    form->addRow(bar);
    setUpPage(bar, {apply});
    // Two separate groups, so Apply below can write each one on its own.
    grouping = &declare(qap::table(kBalanceTable).control(0, "balance").edit(1, "limit"));
    secret = &declare(qap::table(kPhraseTable).edit(0, "phrase"));
    connect(apply, &QPushButton::clicked, this, [this] {
      // The && short-circuits: if the grouping write fails, the phrase is not written at all and
      // the status shows SetError.
      showStatus(write(*grouping) && write(*secret) ? qap::texts::SetSuccess : qap::texts::SetError);
    });
    connect(refresh, &QPushButton::clicked, this, &EditsPage::refreshPage);
    // Close only calls reject(), the same path Escape takes. The discard question and the busy
    // refusal therefore come from the page base, not from this button.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
  }

  using QxPage::holdBusy;

  QLineEdit* phrase;
  QxSNMPRequest2Edits* grouping;
  QxSNMPRequest2Edits* secret;
};

}  // namespace

class TestPageEdits : public QObject {
  Q_OBJECT

private slots:
  // QtTest calls init() before every data row of every test. The record of changes is shared
  // across the whole process, so it is emptied here so that no row sees changes left by an earlier
  // one.
  void init() { qap::PendingChanges::instance().clear(); }
  void editsAskBeforeTheyAreLost_data();
  void editsAskBeforeTheyAreLost();
  void nothingToLoseAsksNothing_data();
  void nothingToLoseAsksNothing();
  void refusedCloseSaysWhy();
  void secretShownOnRequest();
  void pageSecretsCanBeShown_data();
  void pageSecretsCanBeShown();
  void acceptedWritesAreRecordedSecretsMasked();
};

void TestPageEdits::editsAskBeforeTheyAreLost_data()
{
  QTest::addColumn<QString>("step");  // what throws the edits away
  QTest::addColumn<bool>("agree");
  // Six rows: three ways of losing the typed edit, each answered once with OK and once with
  // Cancel.
  for (const char* step : {"key:limit=Escape", "click:close", "click:refresh"}) {
    QTest::addRow("%s, OK", step) << step << true;
    QTest::addRow("%s, Cancel", step) << step << false;
  }
}

void TestPageEdits::editsAskBeforeTheyAreLost()
{
  QFETCH(QString, step);
  QFETCH(bool, agree);
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = fx.open<EditsPage>();
  QCOMPARE(text(*page, "limit"), "20");
  QCOMPARE(perform(*page, {"type:limit=33"}), QString());
  QVERIFY(page->hasUnappliedEdits());

  // The mark is taken after typing, so entriesSince counts only the requests caused by the step
  // itself.
  const int mark = fx.sim.mark();
  fx.prompter.queueAnswers({agree ? Button::Ok : Button::Cancel});
  QCOMPARE(perform(*page, {step}), QString());
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(fx.messages(), QStringList({"Warning: " + qap::texts::DiscardEdits}));
  QCOMPARE(fx.prompter.shown.first().buttons, QxPrompter::Buttons::OkCancel);
  const bool refresh = step == "click:refresh";
  if (!agree) {
    // Nothing happened: the page is open with the edit, nothing was read.
    QVERIFY(page->isVisible());
    QCOMPARE(text(*page, "limit"), "33");
    QVERIFY(page->hasUnappliedEdits());
    QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
    return;
  }
  // After OK, Escape and Close hide the page, but Refresh keeps it open. Refresh rereads the
  // device: two GET requests, after which the field shows the device's 20 again. No row may write
  // anything.
  QCOMPARE(page->isVisible(), refresh);
  QVERIFY(!page->hasUnappliedEdits());
  if (refresh) {
    QCOMPARE(text(*page, "limit"), "20");
    QCOMPARE(pdusOf(fx.sim.entriesSince(mark)), QStringList({"GET", "GET"}));
  }
  QCOMPARE(fx.sim.setsSince(mark).size(), 0);
}

void TestPageEdits::nothingToLoseAsksNothing_data()
{
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<bool>("asks");
  const QString device = QString::fromLatin1(kDevice);
  QTest::newRow("untouched") << device << QStringList{} << false;
  // A selector changed back and forth by code (the page's reads) is no edit.
  QTest::newRow("refreshed") << device << QStringList{"click:refresh"} << false;
  QTest::newRow("applied") << device << QStringList{"choose:balance=Disable", "click:apply"} << false;
  // chop(1) removes the closing brace of kDevice so a writeErrors member can be added. The device
  // then refuses the limit write, the typed 33 stays unapplied, and Escape must ask.
  QString refusing = device;
  refusing.chop(1);
  refusing += R"(, "writeErrors": {"3.3.2.0": 5}})";
  QTest::newRow("apply refused by the device") << refusing << QStringList{"type:limit=33", "click:apply"} << true;
}

void TestPageEdits::nothingToLoseAsksNothing()
{
  QFETCH(QString, scenario);
  QFETCH(QStringList, steps);
  QFETCH(bool, asks);
  PageFixture fx;
  QVERIFY2(fx.start(scenario), qPrintable(fx.error()));
  auto page = fx.open<EditsPage>();
  QCOMPARE(perform(*page, steps), QString());
  QVERIFY(waitUntilSettled(*page));
  // The prompter is cleared after the steps so that only a question from Escape is counted. One OK
  // is queued so the page closes even when it does ask, which keeps isHidden true in every row.
  fx.prompter.clear();
  fx.prompter.queueAnswers({Button::Ok});
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
  QCOMPARE(fx.prompter.shown.size(), asks ? 1 : 0);
}

// While the BusyHold lives, Escape is refused and the status bar shows the reason in a fixed
// sentence ending with a full stop. Once the block ends and the hold is gone, Close hides the page
// with no question, because nothing was edited.
void TestPageEdits::refusedCloseSaysWhy()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = fx.open<EditsPage>();
  {
    const QxPage::BusyHold survey = page->holdBusy("a site survey is running");
    QTest::keyClick(page.get(), Qt::Key_Escape);
    QVERIFY(page->isVisible());
    QCOMPARE(status(*page), "The page cannot close now: a site survey is running.");
  }
  click(*page, "close");
  QVERIFY(page->isHidden());
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestPageEdits::secretShownOnRequest()
{
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = fx.open<EditsPage>();
  QLineEdit* phrase = page->phrase;
  QCOMPARE(phrase->text(), "old-phrase");
  QCOMPARE(phrase->echoMode(), QLineEdit::Password);
  // The reveal control is a QAction child of the field named "revealSecret", added to the field's
  // own actions. The accessible description names its key so that keyboard users can find it.
  auto* reveal = phrase->findChild<QAction*>("revealSecret");
  QVERIFY(reveal);
  QVERIFY(phrase->actions().contains(reveal));
  QCOMPARE(reveal->text(), "Show characters");
  QVERIFY(phrase->accessibleDescription().contains(qap::revealKey().toString(QKeySequence::NativeText)));
  QVERIFY(qap::isSecretField(phrase));
  QVERIFY(!qap::isSecretField(page->findChild<QLineEdit*>("limit")));

  // From the keyboard, in the focused field.
  page->activateWindow();
  phrase->setFocus();
  QVERIFY(QTest::qWaitForWindowActive(page.get()));
  // The key toggles the echo mode both ways. The unchanged text shows that the keypress is
  // consumed rather than typed into the field.
  QTest::keyClick(phrase, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(phrase->echoMode(), QLineEdit::Normal);
  QCOMPARE(reveal->text(), "Hide characters");
  QCOMPARE(phrase->text(), "old-phrase");  // the key typed nothing
  QTest::keyClick(phrase, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(phrase->echoMode(), QLineEdit::Password);
  // The key belongs to the field that has the focus only.
  page->findChild<QLineEdit*>("limit")->setFocus();
  // Pressed in another field, the key leaves the phrase hidden, because it acts only on the field
  // that has focus.
  QTest::keyClick(page->findChild<QLineEdit*>("limit"), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(phrase->echoMode(), QLineEdit::Password);
  // With the mouse, through the action's button.
  reveal->trigger();
  QCOMPARE(phrase->echoMode(), QLineEdit::Normal);
  // Shown, it is a secret all the same.
  QVERIFY(qap::isSecretField(phrase));
  // The declared request still marks this object as secret whatever the echo mode is, which is
  // what keeps it masked when it is logged and recorded.
  QVERIFY(page->secret->Request.Vars.Item(0).Secret);
  QCOMPARE(unnamedFields(*page), QStringList());
}

void TestPageEdits::acceptedWritesAreRecordedSecretsMasked()
{
  LogCapture log;
  PageFixture fx;
  QVERIFY2(fx.start(kDevice), qPrintable(fx.error()));
  auto page = fx.open<EditsPage>();
  // The phrase is shown before typing, so the masking checked below cannot depend on the echo
  // mode.
  page->findChild<QAction*>("revealSecret")->trigger();  // shown while typed
  const int mark = fx.sim.mark();
  QCOMPARE(perform(*page, {"type:limit=33", "type:phrase=new-phrase", "click:apply"}), QString());
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(status(*page), "Set Success!");
  // Two SETs, for the limit and the phrase; the untouched selector is not written.
  QCOMPARE(describeSets(fx.sim.setsSince(mark)).size(), 2);

  // What the device accepted, as the page names it; the unchanged selector is no change.
  QStringList rows;
  for (const qap::PendingChange& change : qap::PendingChanges::instance().changes())
    rows << QStringList{change.page, change.setting, change.before, change.after}.join('|');
  // A secret's before and after values are both recorded as eight asterisks, whatever its length.
  QCOMPARE(rows, QStringList({"Advanced \\ Probe|User limit|20|33", "Advanced \\ Probe|Pass Phrase|********|********"}));

  const QString all = log.text();
  QVERIFY(all.contains(QString(kPhraseOid)));
  QVERIFY(all.contains(QString(kLimitOid)));
  for (const QString& secret : {QString("old-phrase"), QString("new-phrase")}) {
    QVERIFY2(!all.contains(secret), qPrintable(secret));
    // The bytes are also checked as space-separated hex pairs, the form a dump of the raw bytes
    // would take.
    QVERIFY2(!all.contains(QString::fromLatin1(secret.toLatin1().toHex(' '))), qPrintable(secret));
  }
}

void TestPageEdits::pageSecretsCanBeShown_data()
{
  QTest::addColumn<QString>("page");
  QTest::addColumn<QStringList>("fields");
  // For each of bands a and g: four keys, four 802.1x keys and a RADIUS secret, then four fixed
  // names, making 2 × 9 + 4 = 22 fields.
  QStringList wireless;
  for (const char* band : {"a", "g"}) {
    for (int key = 1; key <= 4; ++key)
      wireless << QString("Ed_Key%1%2").arg(key).arg(band) << QString("Ed_8021xKey%1%2").arg(key).arg(band);
    wireless << QString("Ed_8021xRadiusSecr%1").arg(band);
  }
  wireless << "RadiusSecretEdit" << "RadiusSecretEdit_g" << "PassPhrasePSKEdit" << "PassPhrasePSKEdit_g";
  QTest::newRow("Wireless") << "Wireless" << wireless;
  QTest::newRow("Multi-SSID") << "Multi-SSID"
                              << QStringList{"KeyValEdit", "Ed_PassPhrase", "Ed_EAPRadiusSec", "Ed_8021xKey",
                                             "Ed_8021xRadiusSec"};
  QTest::newRow("Administrator Settings") << "Admin" << QStringList{"Ed_OPwd", "Ed_NPwd", "Ed_CNP"};
  QTest::newRow("Firmware and SSL") << "Firmware" << QStringList{"Ed_Password"};
}

void TestPageEdits::pageSecretsCanBeShown()
{
  QFETCH(QString, page);
  QFETCH(QStringList, fields);
  PageFixture fx;
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  MainWindowStandIn main;
  std::unique_ptr<QxPage> opened;
  if (page == "Wireless")
    opened = fx.open<TFM_Wirless>();
  else if (page == "Multi-SSID")
    opened = fx.open<TFM_MultiForm>();
  else if (page == "Admin")
    opened = fx.open<TFM_Admin>();
  else
    opened = fx.open<TFM_Firmware>();
  // Each listed field must start in password mode, carry a reveal action bound to revealKey(), and
  // come back to password mode after two toggles.
  for (const QString& name : fields) {
    auto* field = opened->findChild<QLineEdit*>(name);
    QVERIFY2(field, qPrintable(name));
    QVERIFY2(field->echoMode() == QLineEdit::Password, qPrintable(name));
    auto* reveal = field->findChild<QAction*>("revealSecret");
    QVERIFY2(reveal && field->actions().contains(reveal), qPrintable(name));
    QCOMPARE(reveal->shortcut(), qap::revealKey());
    reveal->trigger();
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    reveal->trigger();
    QCOMPARE(field->echoMode(), QLineEdit::Password);
  }
  // Nothing else of the page became a secret.
  for (const QLineEdit* edit : opened->findChildren<QLineEdit*>())
    if (edit->findChild<QAction*>("revealSecret"))
      QVERIFY2(fields.contains(edit->objectName()) || edit->objectName() == "Ed_Pwd", qPrintable(edit->objectName()));
  opened->reject();
}

QTEST_MAIN(TestPageEdits)
#include "tst_pageedits.moc"
