// What every page test needs: a fresh simulator with a scenario, the SNMP
// session pointed at it, the scripted prompter, and helpers to read and
// drive a page's controls by their names.
//
//   PageFixture fx;
//   QVERIFY2(fx.start(R"({"set": {"2.2.2.0": "192.168.0.50"}})"), qPrintable(fx.error()));
//   auto page = fx.open<TFM_LanCfg>();
//   const int mark = fx.sim.mark();
//   click(*page, "BT_LanCfgOk");
//   QCOMPARE(describeSets(fx.sim.entriesSince(mark)), ...);
//   QCOMPARE(status(*page), "Set Success!");
#pragma once

#include "journal.h"
#include "page.h"
#include "scriptedprompter.h"
#include "simulatorfixture.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace qaptest {

// Starts the module's SNMP session once per test program (boot counter in a
// temporary folder, Qt's test mode for settings).
void ensureSession();

// Points the SNMP session at a running simulator (SNMPv2c, its communities).
// Requests take the settings when they are created, so call it before a page opens.
void pointSessionAt(const SimulatorFixture& sim);

// Lets the event loop run until the page has opened and nothing of it is
// outstanding (no request, no read, no hold), at most `ms`. Returns whether
// it settled.
bool waitUntilSettled(const QxPage& page, int ms = 20000);

// One tick of the page's timer of that name, as if it had run out, then
// waitUntilSettled (a request the tick sent is answered or has timed out).
// Tests stop the timer first and drive it, so they know how many ticks came.
bool tick(QxPage& page, const QString& timer, int ms = 10000);

class PageFixture {
public:
    SimulatorFixture sim;
    QxScriptedPrompter prompter;

    PageFixture() { ensureSession(); }

    // Starts the simulator with a scenario (JSON text; empty for none) and
    // points the session at it. On failure error() says why.
    bool start(const QString& scenario = {});
    bool start(const SimulatorFixture::Options& options);
    QString error() const { return sim.error(); }

    // Creates the page, shows it and waits until it has read the device as
    // it opens (at most `settleMs`; a test that needs more checks for itself).
    template <class Page>
    std::unique_ptr<Page> open(int settleMs = 20000)
    {
        auto page = std::make_unique<Page>();
        page->show();
        waitUntilSettled(*page, settleMs);
        return page;
    }

    // "caption: text" of every message box shown, in order.
    QStringList messages() const;

    // Clicks the page's button, waits until the page has settled and lists
    // what its writes changed on the device (changedByWrites against all
    // the answers before the click), then "refused: OID error N" for every
    // SET the device refused. Empty: the click wrote back exactly what the
    // device held, or nothing.
    QStringList changesOfClick(QxPage& page, const QString& button);
};

// The text a control shows: an edit's or label's text, a combo box's current
// text, "checked"/"unchecked" for a check box or radio button; a note when
// the page has no such control.
QString text(const QWidget& page, const QString& name);
QStringList texts(const QWidget& page, const QStringList& names);
// Sets an edit's text as if typed (textEdited is emitted).
void type(QWidget& page, const QString& name, const QString& text);
// Chooses a combo box item as the person does (activated is emitted).
void choose(QWidget& page, const QString& name, const QString& item);
// A mouse click on a button or check box.
void click(QWidget& page, const QString& name);
// A mouse click on the first row of a list view whose cells, joined by "|",
// start with `row` ("Multi-SSID2|Lab-5G" or just "Multi-SSID2"). False when
// there is no such row.
bool clickRow(QWidget& page, const QString& list, const QString& row);
// The items of a combo box, and the rows of a list view as "cell|cell|...".
QStringList items(const QWidget& page, const QString& combo);
QStringList rows(const QWidget& page, const QString& list);

// Drives the page as a person does, one step a text:
//   "type:NAME=TEXT"    types the text into an edit, key by key, after clearing it;
//   "choose:NAME=ITEM"  picks an item of a combo box;
//   "click:NAME"        clicks a button, check box or radio button;
//   "radio:NAME=TEXT"   clicks the radio button of that text inside NAME;
//   "row:LIST=ROW"      clicks a row of a list view (see clickRow);
//   "key:NAME=KEY"      presses a key (Escape, Return, Down, Up, Space, F5, Ctrl+F,
//                       Ctrl+PageDown) on a control.
// A step on a control that is missing, disabled or lacks the item is not
// taken. Returns the first step not taken, or the empty text.
QString perform(QWidget& page, const QStringList& steps);
// Panel 0 of the page's status bar, else the bar's message.
QString status(const QWidget& page, const QString& bar = QStringLiteral("StatusBar"));
bool isEnabled(const QWidget& page, const QString& name);
bool isShown(const QWidget& page, const QString& name);

// The fields that are shown but have no name a screen reader could announce:
// an edit, combo box or spin box that is no label's buddy and has no
// accessible name, a button without a text.
QStringList unnamedFields(const QWidget& page);

}  // namespace qaptest
