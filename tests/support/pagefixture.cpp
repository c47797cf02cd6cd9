/*
 * Ties the module's SNMP session to a simulator and drives a page's widgets by object name through
 * QTest, as a person would. ensureSession runs once before any page exists (the PageFixture
 * constructor calls it), and pointSessionAt after the simulator has started and before a page
 * opens. changesOfClick pairs a journal mark with changedByWrites to report what a click wrote.
 * Every helper looks a control up by name anywhere below the page; when there is none, readers
 * return a note or an empty list and actions do nothing or return false.
 */
#include "pagefixture.h"

#include "snmpsession.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QMap>
#include <QTreeWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace qaptest {

void ensureSession()
{
    // Lives to the end of the test program, which then removes it.
    static QTemporaryDir dataDir;
    // A function-local static lambda runs only at the first call; test mode is switched on before
    // StartSession so that its settings go to Qt's test locations.
    static const bool started = [] {
        QStandardPaths::setTestModeEnabled(true);
        StartSession(dataDir.path());
        return true;
    }();
    Q_UNUSED(started);
}

void pointSessionAt(const SimulatorFixture& sim)
{
    QxSNMPDevice.Address = sim.address();
    QxSNMPDevice.Port = sim.port();
    QxSNMPSecurity.Version = SNMP_V2C;
    QxSNMPSecurity.ReadCommunity = sim.readCommunity();
    QxSNMPSecurity.WriteCommunity = sim.writeCommunity();
}

bool PageFixture::start(const QString& scenario)
{
    SimulatorFixture::Options options;
    options.scenario = scenario;
    return start(options);
}

bool PageFixture::start(const SimulatorFixture::Options& options)
{
    // On failure the session keeps whatever it pointed at before.
    if (!sim.start(options))
        return false;
    pointSessionAt(sim);
    return true;
}

QStringList PageFixture::changesOfClick(QxPage& page, const QString& button)
{
    // The whole journal before the click counts as what was read; the mark separates the entries
    // the click caused.
    const QList<JournalEntry> read = sim.journal();
    const int mark = sim.mark();
    click(page, button);
    waitUntilSettled(page);
    const QList<JournalEntry> written = sim.entriesSince(mark);
    QStringList changes = changedByWrites(read, written);
    // A refused SET still takes part in changedByWrites as if its value had been written, so the
    // refusal is listed as well, with its OIDs and error status.
    for (const JournalEntry& set : setsOf(written))
        if (set.errorStatus != 0)
            changes << QStringLiteral("refused: %1 error %2").arg(oidsOf(set).join(QLatin1Char(' '))).arg(set.errorStatus);
    return changes;
}

bool waitUntilSettled(const QxPage& page, int ms)
{
    // qWaitFor processes events between its checks, so replies arrive while waiting; false when
    // `ms` runs out first.
    return QTest::qWaitFor([&page] { return page.settled(); }, ms);
}

bool tick(QxPage& page, const QString& timer, int ms)
{
    auto* found = page.findChild<QTimer*>(timer);
    // Emitting the timer's timeout signal directly runs the connected slots at once, whether or
    // not the timer is active; false when no QTimer child has that name.
    if (!found || !QMetaObject::invokeMethod(found, "timeout", Qt::DirectConnection))
        return false;
    return waitUntilSettled(page, ms);
}

QStringList PageFixture::messages() const
{
    QStringList shown;
    for (const auto& box : prompter.shown)
        shown << box.caption + QStringLiteral(": ") + box.text;
    return shown;
}

namespace {

template <class T>
T* find(const QWidget& page, const QString& name)
{
    return page.findChild<T*>(name);
}

}  // namespace

QString text(const QWidget& page, const QString& name)
{
    // Types are tried in this order and the first child of that name wins; a combo box is reached
    // only when no edit or label has the name.
    if (const auto* edit = find<QLineEdit>(page, name))
        return edit->text();
    if (const auto* label = find<QLabel>(page, name))
        return label->text();
    if (const auto* combo = find<QComboBox>(page, name))
        return combo->currentText();
    if (const auto* button = find<QAbstractButton>(page, name))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (const auto* lines = find<QPlainTextEdit>(page, name))
        return lines->toPlainText();
    return QStringLiteral("<no control %1>").arg(name);
}

QStringList texts(const QWidget& page, const QStringList& names)
{
    QStringList result;
    for (const QString& name : names)
        result << text(page, name);
    return result;
}

void type(QWidget& page, const QString& name, const QString& text)
{
    auto* edit = find<QLineEdit>(page, name);
    if (!edit)
        return;
    // keyClicks sends one key event per character, so validators and textEdited see it as typing.
    edit->clear();
    QTest::keyClicks(edit, text);
}

void choose(QWidget& page, const QString& name, const QString& item)
{
    auto* combo = find<QComboBox>(page, name);
    if (!combo)
        return;
    const int index = combo->findText(item);
    if (index < 0)
        return;
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal of a choice made by a person, so it is
    // emitted here by hand.
    emit combo->activated(index);
}

void click(QWidget& page, const QString& name)
{
    auto* button = find<QAbstractButton>(page, name);
    if (!button)
        return;
    // A check box or radio button takes clicks on its indicator and text
    // only, not on the rest of a wide cell: click the indicator.
    const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    // Example: a check box 20 px high is clicked at (10, 10), near its left edge where the
    // indicator is; other buttons at their centre.
    const QPoint at = indicator ? QPoint(button->height() / 2, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

bool clickRow(QWidget& page, const QString& list, const QString& row)
{
    auto* view = find<QTreeWidget>(page, list);
    if (!view)
        return false;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < view->columnCount(); ++c)
            cells << item->text(c);
        // A prefix of the joined cells: "Multi-SSID2|Lab-5G" matches "Multi-SSID2", and
        // "Multi-SSID" would match it too.
        if (cells.join(QLatin1Char('|')).startsWith(row)) {
            // Scrolling first gives the row a visible rectangle inside the viewport to click.
            view->scrollToItem(item);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
            return true;
        }
    }
    return false;
}

QStringList items(const QWidget& page, const QString& combo)
{
    QStringList list;
    const auto* box = find<QComboBox>(page, combo);
    for (int i = 0; box && i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

QStringList rows(const QWidget& page, const QString& list)
{
    QStringList result;
    const auto* view = find<QTreeWidget>(page, list);
    for (int i = 0; view && i < view->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < view->columnCount(); ++c)
            cells << view->topLevelItem(i)->text(c);
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

namespace {

bool pressKey(QWidget& page, const QString& name, const QString& key)
{
    static const QMap<QString, QKeyCombination> keys{
        {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("F5"), Qt::Key_F5},
        {QStringLiteral("Ctrl+F"), QKeyCombination(Qt::ControlModifier, Qt::Key_F)},
        {QStringLiteral("Ctrl+PageDown"), QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown)}};
    // An empty name or the page's own name means the page itself, since findChild searches only
    // below it.
    QWidget* target = name.isEmpty() || name == page.objectName() ? &page : find<QWidget>(page, name);
    if (!target || !keys.contains(key))
        return false;
    const QKeyCombination combination = keys.value(key);
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    return true;
}

bool takeStep(QWidget& page, const QString& step)
{
    // Splits at the first colon and then the first "=": "type:ED_Key=a=b" gives kind "type", name
    // "ED_Key" and value "a=b"; "click:BT_Ok" leaves the value empty.
    const QString kind = step.section(QLatin1Char(':'), 0, 0);
    const QString what = step.section(QLatin1Char(':'), 1);
    const QString name = what.section(QLatin1Char('='), 0, 0);
    const QString value = what.section(QLatin1Char('='), 1);
    if (kind == QLatin1String("type")) {
        auto* edit = find<QLineEdit>(page, name);
        if (!edit || !edit->isEnabled() || edit->isReadOnly())
            return false;
        type(page, name, value);
        // A validator, mask or length limit that dropped keys makes the text differ, and the step
        // counts as not taken.
        return edit->text() == value;
    }
    if (kind == QLatin1String("choose")) {
        auto* combo = find<QComboBox>(page, name);
        // The item is checked here because choose ignores an unknown item silently.
        if (!combo || !combo->isEnabled() || combo->findText(value) < 0)
            return false;
        choose(page, name, value);
        return true;
    }
    if (kind == QLatin1String("click")) {
        auto* button = find<QAbstractButton>(page, name);
        if (!button || !button->isEnabled())
            return false;
        click(page, name);
        return true;
    }
    if (kind == QLatin1String("radio")) {
        auto* group = find<QWidget>(page, name);
        if (!group)
            return false;
        // Matches the exact text among all radio buttons below the group; a disabled one is passed
        // over, so a later enabled one of the same text can still match.
        for (QRadioButton* button : group->findChildren<QRadioButton*>()) {
            if (button->text() == value && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
                return true;
            }
        }
        return false;
    }
    if (kind == QLatin1String("row"))
        return clickRow(page, name, value);
    if (kind == QLatin1String("key"))
        return pressKey(page, name, value);
    return false;
}

}  // namespace

QString perform(QWidget& page, const QStringList& steps)
{
    // Stops at the first step not taken; later steps are not tried.
    for (const QString& step : steps)
        if (!takeStep(page, step))
            return step;
    return {};
}

QString status(const QWidget& page, const QString& bar)
{
    const auto* statusBar = find<QStatusBar>(page, bar);
    if (!statusBar)
        return QStringLiteral("<no status bar %1>").arg(bar);
    // A direct child label named "panel0" takes precedence; otherwise the bar's temporary message.
    if (const auto* panel = statusBar->findChild<QLabel*>(QStringLiteral("panel0"), Qt::FindDirectChildrenOnly))
        return panel->text();
    return statusBar->currentMessage();
}

bool isEnabled(const QWidget& page, const QString& name)
{
    const auto* control = find<QWidget>(page, name);
    return control && control->isEnabled();
}

bool isShown(const QWidget& page, const QString& name)
{
    const auto* control = find<QWidget>(page, name);
    // Visibility relative to the page, so the answer does not depend on whether the page's window
    // is on screen.
    return control && control->isVisibleTo(&page);
}

QStringList unnamedFields(const QWidget& page)
{
    QList<const QWidget*> labelled;
    // A label with blank text does not count as naming its buddy.
    for (const QLabel* label : page.findChildren<QLabel*>())
        if (label->buddy() && !label->text().trimmed().isEmpty())
            labelled << label->buddy();
    QStringList unnamed;
    for (QWidget* field : page.findChildren<QWidget*>()) {
        // A combo box's own line edit is named through its combo box.
        if (qobject_cast<QComboBox*>(field->parentWidget()) || !field->isVisibleTo(&page))
            continue;
        if (!field->accessibleName().trimmed().isEmpty())
            continue;
        // A button needs its own text; a label that has it as buddy does not count.
        if (const auto* button = qobject_cast<QAbstractButton*>(field)) {
            if (button->text().trimmed().isEmpty())
                unnamed << field->objectName();
            continue;
        }
        // Spin boxes of every kind count through QAbstractSpinBox; other widgets, such as labels
        // and frames, are never listed.
        const bool isField = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field)
                             || qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QPlainTextEdit*>(field);
        if (isField && !labelled.contains(field))
            unnamed << field->objectName();
    }
    return unnamed;
}

}  // namespace qaptest
