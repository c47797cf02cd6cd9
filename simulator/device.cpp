/*
 * Simulates the device behind an ObjectStore: reads and walks that hide uncollected table groups,
 * computed values, writes with undo, and commands that save, discard, restart or transfer files.
 * write records each old value so that undo can restore it, and endTransaction forgets the record.
 * m_saved holds the saved configuration; discards and restarts reapply it, and the state file
 * mirrors it. Asynchronous commands run through startOperation, which counts running operations
 * and transfers for the LED value and reports the end through a Done callback.
 */
#include "device.h"

#include "configdocument.h"
#include "counters.h"
#include "tftpclient.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace sim {

namespace {
// The status returned for a failed command or a refused configuration takeover.
constexpr int genErr = 5;

// Indexed by the authentication method minus one, so method 1 reads "Open System" and method 10
// reads "802.1x".
const std::array<const char *, 10> authenticationTexts{
    "Open System", "Shared Key", "Open System / Shared Key", "WPA-Enterprise", "WPA-Personal",
    "WPA2-Enterprise", "WPA2-Personal", "WPA-Auto-Enterprise", "WPA-Auto-Personal", "802.1x"};
// Indexed by the cipher setting minus one: 1 is Auto and 4 is WEP.
const std::array<const char *, 4> cipherTexts{"Auto", "AES", "TKIP", "WEP"};

// Zones (1 to 75, in the order of the device's time-zone list) that observe daylight saving time.
const QSet<int> daylightZones{4, 5, 7, 8, 10, 11, 14, 16, 18, 19, 20, 22, 24, 27, 28, 29, 30, 31, 33, 34, 35,
                              37, 38, 39, 41, 43, 45, 47, 51, 56, 58, 64, 65, 68, 70, 71, 72, 73};

// An unparsable OID text gives an empty Oid instead of failing.
Oid relative(const QString &text)
{
    return scenarioOid(text).value_or(Oid{});
}

// Only a four-byte value, in network byte order, makes an address. Anything else gives a null
// address, which transferTarget rejects.
QHostAddress addressOf(const Value &value)
{
    if (value.bytes.size() != 4)
        return {};
    return QHostAddress(qFromBigEndian<quint32>(value.bytes.constData()));
}

// Field 0 of a computed spec is its name and field 1 is the band, as in "frequency:1".
QString argument(const QString &computed, int index)
{
    return computed.section(QLatin1Char(':'), index, index);
}
}  // namespace

Device::Device(ObjectStore &store, Scenario scenario, Settings settings, QObject *parent)
    : QObject(parent), m_store(store), m_scenario(std::move(scenario)), m_settings(std::move(settings)),
      m_started(QDateTime::currentDateTime()), m_booted(m_started)
{
    // The restart timer ends a restart after rebootSeconds. It is single-shot, so each restart has
    // one end.
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, &Device::finishRestart);
    // Collected groups start from the scenario's list, and finishRestart resets them to it.
    m_collected = m_scenario.collected;
}

QString Device::start()
{
    // An existing state file overrides the store before m_saved is taken, so later restarts return
    // to it. A missing file is not an error.
    if (!m_settings.statePath.isEmpty()) {
        QFile file(m_settings.statePath);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("cannot read state file %1").arg(m_settings.statePath);
            const auto values = parseConfigurationDocument(file.readAll());
            if (!values)
                return QStringLiteral("state file %1 is not a saved configuration").arg(m_settings.statePath);
            m_store.applyConfiguration(*values);
        }
    }
    // This is what discards and restarts return to.
    m_saved = m_store.configuration();
    // The admin limit is activated after the state file is applied, so it reads the stored
    // setting.
    m_adminLimit.activate(m_store);
    addLog(QStringLiteral("SYSACT"), QStringLiteral("System started"));
    addLog(QStringLiteral("WIRELESS"), QStringLiteral("802.11a radio on channel %1").arg(numberAt(QStringLiteral("2.1.1.1.3.1"))));
    addLog(QStringLiteral("WIRELESS"), QStringLiteral("802.11g radio on channel %1").arg(numberAt(QStringLiteral("2.1.1.1.3.2"))));
    addLog(QStringLiteral("NOTICE"), QStringLiteral(" SNTP server not reachable"));
    // A scenario log replaces the startup lines just added.
    if (m_scenario.log.lines)
        m_log = *m_scenario.log.lines;
    return {};
}

// An empty reason means the device answers. A silent scenario takes precedence over a restart, and
// a restart over a moved address.
QString Device::silenceReason() const
{
    if (m_scenario.silent)
        return QStringLiteral("silent");
    if (m_restarting)
        return QStringLiteral("restarting");
    if (m_moved)
        return QStringLiteral("moved");
    return {};
}

QString Device::refusalOf(const QString &peer) const
{
    return m_adminLimit.admits(peer) ? QString() : QStringLiteral("limited");
}

// Only Rows objects can be hidden, and only until their group has been collected.
bool Device::visible(const ObjectDef &def) const
{
    return def.kind != Kind::Rows || m_collected.contains(def.group);
}

std::optional<Value> Device::read(const Oid &oid) const
{
    const ObjectDef *def = m_store.find(oid);
    if (!def || !visible(*def))
        return std::nullopt;
    return m_wireless.shown(*def, valueOf(*def));
}

std::optional<std::pair<Oid, Value>> Device::next(const Oid &oid) const
{
    // If the OID itself cannot be read, the walk goes on as usual.
    if (m_scenario.repeatAfter.count(oid)) {
        // a faulty agent: the walk is answered with the OID it asked about
        if (const auto value = read(oid))
            return std::pair(oid, *value);
    }
    if (const auto reordered = m_scenario.tableRows.next(m_store, oid, [this](const ObjectDef &def) { return visible(def); })) {
        // The tableRows order can end the walk by giving no OID; otherwise its object is answered.
        if (!reordered->oid)
            return std::nullopt;
        return std::pair(*reordered->oid, valueOf(*m_store.find(*reordered->oid)));
    }
    const auto &objects = m_store.objects();
    // The walk goes on in OID order after the given OID. Hidden rows are skipped rather than
    // ending the walk.
    for (auto it = objects.upper_bound(oid); it != objects.end(); ++it)
        if (visible(it->second))
            return std::pair(it->first, m_wireless.shown(it->second, valueOf(it->second)));
    return std::nullopt;
}

int Device::injectedError(const Oid &oid) const
{
    const auto it = m_scenario.errors.find(oid);
    // 0 means no injected error.
    return it == m_scenario.errors.end() ? 0 : it->second;
}

int Device::answerDelayMs(const std::vector<Oid> &oids) const
{
    int delay = 0;
    // The delay is the longest among all prefixes that match any requested OID. For example,
    // matching prefixes with 200 and 500 ms give 500.
    for (const Oid &oid : oids)
        for (const auto &[prefix, ms] : m_scenario.answerDelays)
            if (startsWith(oid, prefix))
                delay = std::max(delay, ms);
    return delay;
}

Value Device::valueOf(const ObjectDef &def) const
{
    // An alias reads the store's storage object for its OID; if there is none, it reads its own
    // current value.
    const ObjectDef *target = def.aliasOf ? m_store.storage(def.oid) : &def;
    if (!target)
        return def.current;
    // A computed spec takes precedence. After it, an Action object reads its initial value, so a
    // written command does not read back; any other object reads its current value.
    if (!target->computed.isEmpty())
        return computed(*target);
    if (target->kind == Kind::Action)
        return target->initial;
    return target->current;
}

qint64 Device::numberAt(const QString &relativeOid) const
{
    // A missing object reads as 0.
    const ObjectDef *def = m_store.find(relative(relativeOid));
    return def ? valueOf(*def).number : 0;
}

Oid Device::validKeyOid(const QString &band) const
{
    // The key OID is 2.1.3.1.2.BAND.N, where N is the band's valid-key setting. For example, band
    // 1 with setting 3 gives 2.1.3.1.2.1.3.
    return relative(QStringLiteral("2.1.3.1.2.%1.%2").arg(band).arg(numberAt(QStringLiteral("2.1.1.1.10.") + band)));
}

QString Device::textAt(const QString &relativeOid) const
{
    const ObjectDef *def = m_store.find(relative(relativeOid));
    return def ? valueOf(*def).text() : QString();
}

int Device::countRows(const QString &group, const QString &macColumn, const QString &bandColumn, int band) const
{
    int count = 0;
    const Oid macPrefix = relative(macColumn);
    const auto &objects = m_store.objects();
    // Scans the objects under the MAC column prefix, in OID order.
    for (auto it = objects.lower_bound(macPrefix); it != objects.end() && startsWith(it->first, macPrefix); ++it) {
        // Rows of other groups and MACs of six zero bytes, which is how empty slots read, are not
        // counted.
        if (it->second.group != group || it->second.current.bytes == QByteArray(6, '\0'))
            continue;
        // The row index is the OID suffix after the column prefix. Appending it to the band column
        // finds the same row's band.
        const Oid row(it->first.begin() + qsizetype(macPrefix.size()), it->first.end());
        Oid bandOid = relative(bandColumn);
        bandOid.insert(bandOid.end(), row.begin(), row.end());
        const ObjectDef *bandDef = m_store.find(bandOid);
        // band 0 is the 802.11a radio; 1 (11b) and 2 (11g) are stations of the 802.11g radio
        const bool onBandA = bandDef && bandDef->current.number == 0;
        // Band 1 counts rows on band 0. Any other band argument counts the remaining rows,
        // including rows with no band object; band 2 thus counts both 11b and 11g stations.
        if (onBandA == (band == 1))
            ++count;
    }
    return count;
}

Value Device::computed(const ObjectDef &def) const
{
    Value value;
    value.syntax = def.syntax;
    const QString name = argument(def.computed, 0);
    const QDateTime now = QDateTime::currentDateTime();
    const auto text = [&](const QString &content) {
        value.bytes = content.toLatin1();
        return value;
    };
    if (name == QLatin1String("systemtime") || name == QLatin1String("localtime"))
        return text(now.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    if (name == QLatin1String("uptime")) {
        // Uptime counts from the last boot; for example, 93784 seconds reads "1 days, 02:03:04".
        const qint64 seconds = m_booted.secsTo(now);
        return text(QStringLiteral("%1 days, %2:%3:%4")
                        .arg(seconds / 86400)
                        .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
                        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(seconds % 60, 2, 10, QLatin1Char('0')));
    }
    const QString band = argument(def.computed, 1);
    if (name == QLatin1String("frequency")) {
        const qint64 channel = numberAt(QStringLiteral("2.1.1.1.3.") + band);
        // Band 1 counts from 5000 MHz and any other band from 2407. Channel 36 on band 1 gives
        // 5180 and reads "5.18"; channel 6 on band 2 gives 2437 and reads "2.437".
        const qint64 megahertz = band == QLatin1String("1") ? 5000 + 5 * channel : 2407 + 5 * channel;
        return text(QString::number(double(megahertz) / 1000.0));
    }
    if (name == QLatin1String("authentication")) {
        const qint64 method = numberAt(QStringLiteral("2.1.1.1.8.") + band);
        // A method outside 1 to 10 reads as empty text.
        return text(method >= 1 && method <= 10 ? QLatin1String(authenticationTexts[size_t(method - 1)]) : QLatin1String(""));
    }
    if (name == QLatin1String("privacy")) {
        const qint64 method = numberAt(QStringLiteral("2.1.1.1.8.") + band);
        const qint64 cipher = numberAt(QStringLiteral("2.1.1.1.13.") + band);
        // With setting 9 at 0, privacy reads "None" unless the method is 10. Methods 1 to 3 and 10
        // read "WEP". Other methods name the cipher, and an out-of-range cipher reads "Auto".
        if (numberAt(QStringLiteral("2.1.1.1.9.") + band) == 0 && method != 10)
            return text(QStringLiteral("None"));
        if (method <= 3 || method == 10)
            return text(QStringLiteral("WEP"));
        return text(cipher >= 1 && cipher <= 4 ? QLatin1String(cipherTexts[size_t(cipher - 1)]) : QLatin1String("Auto"));
    }
    if (name == QLatin1String("validkey")) {
        // the band's WEP key that its valid-key setting names
        const ObjectDef *key = m_store.find(validKeyOid(band));
        return key ? valueOf(*key) : text(QString());
    }
    if (name == QLatin1String("counter")) {
        // The read count is taken before it is incremented, so the first read after boot passes 0
        // and PERREAD first shows on the second read.
        value.number = counterValue(def.computed, m_booted.msecsTo(now), m_counterReads[def.oid]++);
        return value;
    }
    if (name == QLatin1String("temperature")) {
        // Cycles from 38 to 42, one step every ten seconds, counted from process start rather than
        // from boot.
        value.number = 38 + m_started.secsTo(now) / 10 % 5;
        return value;
    }
    if (name == QLatin1String("clientcount")) {
        value.number = countRows(QStringLiteral("clients"), QStringLiteral("6.4.2.1.2"), QStringLiteral("6.4.2.1.3"), band.toInt());
        return value;
    }
    if (name == QLatin1String("wdscount")) {
        value.number = countRows(QStringLiteral("wdsinfo"), QStringLiteral("6.7.2.1.3"), QStringLiteral("6.7.2.1.2"), band.toInt());
        return value;
    }
    if (name == QLatin1String("led")) {
        qint64 bits = 0x01;                                   // power
        if (m_operations > 0)
            bits |= 0x02;                                     // power blinks while a command runs
        bits |= 0x04;                                         // LAN link
        if (m_transfers > 0)
            bits |= 0x08;                                     // LAN traffic of a file transfer
        if (numberAt(QStringLiteral("3.1.1.11.2")) == 1)
            bits |= 0x10;                                     // 802.11g radio on
        if (countRows(QStringLiteral("clients"), QStringLiteral("6.4.2.1.2"), QStringLiteral("6.4.2.1.3"), 2) > 0)
            bits |= 0x20;                                     // 802.11g stations associated
        if (numberAt(QStringLiteral("3.1.1.11.1")) == 1)
            bits |= 0x40;                                     // 802.11a radio on
        if (countRows(QStringLiteral("clients"), QStringLiteral("6.4.2.1.2"), QStringLiteral("6.4.2.1.3"), 1) > 0)
            bits |= 0x80;                                     // 802.11a stations associated
        // For example, both radios on, 11g stations and no command or transfer running give
        // 0x01|0x04|0x10|0x20|0x40 = 0x75.
        value.number = bits;
        return value;
    }
    // An unknown name gives a value that carries only the object's syntax.
    return value;
}

const ObjectDef *Device::commandOf(const Oid &oid) const
{
    const ObjectDef *def = m_store.find(oid);
    // Only Action objects count as commands.
    return def && def->kind == Kind::Action ? def : nullptr;
}

int Device::check(const Oid &oid, const Value &value) const
{
    // The order of checks is: injected errors, scenario write errors, visibility, a kept stored
    // key, then the store's own check.
    if (const int injected = injectedError(oid))
        return injected;
    if (const auto it = m_scenario.writeErrors.find(oid); it != m_scenario.writeErrors.end())
        return it->second;
    const ObjectDef *def = m_store.find(oid);
    if (!def || !visible(*def))
        return 11;   // noCreation: the device has no such instance
    // When the stored key is kept, the write is accepted here, and write then leaves the object
    // unchanged.
    if (m_wireless.keepsStoredKey(*def, value))
        return 0;
    if (const int status = m_store.check(*def, value))
        return status;
    // taking over a configuration needs one that a TFTP get has brought in
    if (def->name == QLatin1String("upgradesettingcommand") && value.number == 2 && !m_pendingConfiguration)
        return genErr;
    return 0;
}

void Device::write(const Oid &oid, const Value &value)
{
    ObjectDef *target = m_store.storage(oid);
    // A validkey object sends the write on to the WEP key that its band's setting currently
    // selects.
    if (target && argument(target->computed, 0) == QLatin1String("validkey"))
        target = m_store.find(validKeyOid(argument(target->computed, 1)));
    if (!target || m_wireless.keepsStoredKey(*target, value))
        return;
    // The old value is recorded so that undo can restore it.
    m_undo.emplace(target->oid, target->current);
    Value stored = value;
    // The stored value takes the target's syntax, whatever syntax the request carried.
    stored.syntax = target->syntax;
    target->current = stored;
}

void Device::undo()
{
    // Restores the recorded values; an object no longer in the store is skipped.
    for (const auto &[oid, value] : m_undo)
        if (ObjectDef *def = m_store.find(oid))
            def->current = value;
    m_undo.clear();
}

void Device::endTransaction()
{
    // both bands' triggers in one request make one collection
    if (std::exchange(m_clientsRequested, false))
        m_scenario.clientSchedule.collect(m_store);
    m_undo.clear();
    m_store.resetActions();
}

bool Device::isAsynchronous(const Oid &oid) const
{
    const ObjectDef *def = commandOf(oid);
    if (!def)
        return false;
    const qint64 command = def->current.number;
    // For tftpcommand, 1 fetches a configuration and 2 sends one. The other commands are
    // asynchronous only for value 1.
    if (def->name == QLatin1String("tftpcommand"))
        return command == 1 || command == 2;
    return command == 1
        && (def->name == QLatin1String("getLog") || def->name == QLatin1String("sntpGetList")
            || def->name == QLatin1String("uFirmwareUpdate") || def->name == QLatin1String("uSSLCertUpdate"));
}

void Device::startOperation(const Oid &oid, Done done)
{
    // Called for OIDs that isAsynchronous accepts, so def names a command here.
    const ObjectDef *def = commandOf(oid);
    // The operation counts toward the LED value until operationFinished.
    operationStarted();
    if (def->name == QLatin1String("tftpcommand")) {
        transferConfiguration(quint16(def->current.number), std::move(done));
    } else if (def->name == QLatin1String("getLog")) {
        deliverFile(QStringLiteral("6.5.1.1.0"), QStringLiteral("6.5.1.2.0"), m_scenario.log.file(m_log), std::move(done));
    } else if (def->name == QLatin1String("sntpGetList")) {
        deliverFile(QStringLiteral("4.4.6.1.0"), QStringLiteral("4.4.6.2.0"), zoneList(), std::move(done));
    } else {
        // The remaining commands are uFirmwareUpdate and uSSLCertUpdate; any name other than
        // firmware runs as a certificate update.
        updateFromFtp(def->name == QLatin1String("uFirmwareUpdate"), std::move(done));
    }
}

void Device::commit(const Oid &oid)
{
    // Every committed write is passed to m_wireless, whether or not it is a command.
    if (const ObjectDef *written = m_store.storage(oid))
        m_wireless.committed(*written);
    const ObjectDef *def = commandOf(oid);
    if (!def)
        return;
    const QString &name = def->name;
    const qint64 command = def->current.number;
    if (name == QLatin1String("cSaveActivate") && command == 1) {
        save();
        scheduleRestart();
    } else if (name == QLatin1String("cDiscardChanges") && command == 1) {
        discard();
    } else if (name == QLatin1String("Restart") && command == 1) {
        // "Apply Settings and Restart": the running settings are kept over the restart
        save();
        scheduleRestart();
    } else if (name == QLatin1String("FactoryDefault") && command == 1) {
        // the defaults take effect with the next restart, which the operator's page asks for
        factoryReset();
    } else if (name == QLatin1String("upgradesettingcommand")) {
        // Command 2 installs the configuration fetched by a TFTP get and saves it, and 4 restores
        // factory defaults. Every command except 5 then restarts.
        if (command == 2 && m_pendingConfiguration) {
            m_store.applyConfiguration(*m_pendingConfiguration);
            m_pendingConfiguration.reset();
            addLog(QStringLiteral("SYSACT"), QStringLiteral("Configuration file installed"));
            save();
        }
        if (command == 4)
            factoryReset();
        if (command != 5)
            scheduleRestart();
    } else if (name == QLatin1String("bRefresha") && command == 1) {
        m_collected.insert(QStringLiteral("survey1"));
    } else if (name == QLatin1String("bRefreshg") && command == 1) {
        m_collected.insert(QStringLiteral("survey2"));
    } else if (name == QLatin1String("stGetClient") && command == 1) {
        m_collected.insert(QStringLiteral("clients"));
        // The collection itself waits for endTransaction.
        m_clientsRequested = true;
    } else if (name == QLatin1String("wdsClientinfoGet") && command == 1) {
        m_collected.insert(QStringLiteral("wdsinfo"));
    } else if (name == QLatin1String("wdsGet") && command == 1) {
        m_collected.insert(QStringLiteral("wdssignal"));
    } else if (name == QLatin1String("clearLocalLog") && command == 1) {
        m_log.clear();
        addLog(QStringLiteral("SYSACT"), QStringLiteral("Log cleared"));
    }
}

void Device::addLog(const QString &type, const QString &message)
{
    // Each line is the timestamp, a tab, the type in brackets, and then the message with nothing
    // between.
    m_log << QStringLiteral("%1\t[%2]%3").arg(QDateTime::currentDateTime().toString(QStringLiteral("MMM dd hh:mm:ss")), type, message);
}

bool Device::writeState(QString *error) const
{
    if (m_settings.statePath.isEmpty())
        return true;
    // written beside the target and renamed over it, so a crash never leaves half a file
    QSaveFile file(m_settings.statePath);
    // The state file receives m_saved, not the live store.
    if (!file.open(QIODevice::WriteOnly) || file.write(configurationDocument(m_saved)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void Device::save()
{
    m_saved = m_store.configuration();
    QString error;
    // A failed write is reported only in verbose mode; the saved configuration in memory stands
    // either way.
    if (!writeState(&error) && m_settings.verbose)
        qWarning("cannot write the state file: %s", qPrintable(error));
    addLog(QStringLiteral("SYSACT"), QStringLiteral("Configuration saved"));
}

void Device::discard()
{
    m_store.applyConfiguration(m_saved);
    addLog(QStringLiteral("SYSACT"), QStringLiteral("Changes discarded"));
}

void Device::factoryReset()
{
    // The factory configuration goes into the live store and is saved, so the next restart keeps
    // it.
    m_store.applyConfiguration(m_store.factoryConfiguration());
    save();
    // The address move waits for the next restart.
    m_movePending = m_scenario.resetMovesAddress;
    addLog(QStringLiteral("SYSACT"), QStringLiteral("Factory defaults restored"));
}

void Device::scheduleRestart()
{
    // the answer to the SET goes out before the device falls silent
    if (m_restartPending)
        return;
    // Restart requests that arrive before beginRestart runs merge into one.
    m_restartPending = true;
    QTimer::singleShot(0, this, &Device::beginRestart);
}

void Device::beginRestart()
{
    m_restartPending = false;
    m_restarting = true;
    // The device stays silent for rebootSeconds.
    m_restartTimer.start(m_settings.rebootSeconds * 1000);
}

void Device::finishRestart()
{
    m_restarting = false;
    // Once moved, the device stays moved.
    m_moved = m_moved || m_movePending;
    // Changes that were not saved are lost at the restart.
    m_store.applyConfiguration(m_saved);
    m_adminLimit.activate(m_store);
    m_store.resetVolatile();
    m_store.resetActions();
    m_collected = m_scenario.collected;
    m_pendingConfiguration.reset();
    // A firmware version from a finished update shows at 1.4.0 only now; if it does not parse, the
    // old value stays.
    if (m_pendingFirmware) {
        if (ObjectDef *def = m_store.find(relative(QStringLiteral("1.4.0"))))
            def->current = Value::fromText(Syntax::DisplayString, *m_pendingFirmware).value_or(def->current);
        m_pendingFirmware.reset();
    }
    m_booted = QDateTime::currentDateTime();
    // Counters start again with no reads counted, matching the new boot time.
    m_counterReads.clear();
    addLog(QStringLiteral("SYSACT"), QStringLiteral("System started"));
}

void Device::operationStarted()
{
    ++m_operations;
}

void Device::operationFinished(const Done &done, int status)
{
    // The count drops before the callback runs, so the callback sees the operation as finished.
    --m_operations;
    done(status);
}

bool Device::transferTarget(const QString &serverOid, const QString &fileOid, QHostAddress &server, QString &file) const
{
    server = addressOf(valueOf(*m_store.find(relative(serverOid))));
    file = textAt(fileOid);
    return !server.isNull() && server != QHostAddress(QHostAddress::AnyIPv4) && !file.isEmpty();
}

void Device::transferConfiguration(quint16 command, Done done)
{
    // Command 2 sends the current configuration to the server; any other command fetches one.
    if (command == 2) {
        deliverFile(QStringLiteral("4.3.1.1.0"), QStringLiteral("4.3.1.2.0"), configurationFile(), std::move(done));
        return;
    }
    QHostAddress server;
    QString file;
    if (!transferTarget(QStringLiteral("4.3.1.1.0"), QStringLiteral("4.3.1.2.0"), server, file)) {
        // The failure is reported from the event loop, not within the startOperation call.
        QTimer::singleShot(0, this, [this, done] { operationFinished(done, genErr); });
        return;
    }
    ++m_transfers;
    afterStartDelay([this, server, file, done] {
        TftpTransfer::read(server, m_settings.tftpPort, file, {m_scenario.tftpTimeoutMs, m_scenario.tftpAttempts},
                           [this, done, file](bool ok, const QByteArray &data, const QString &error) {
                               --m_transfers;
                               // A received file must parse as a configuration. It is held until
                               // upgradesettingcommand 2 installs it or a restart drops it.
                               const auto values = ok ? parseConfigurationDocument(data) : std::nullopt;
                               if (values)
                                   m_pendingConfiguration = values;
                               addLog(QStringLiteral("SYSACT"), values ? QStringLiteral("Configuration file %1 received").arg(file)
                                                                       : QStringLiteral("Configuration file %1 not received: %2").arg(file, ok ? QStringLiteral("not a configuration") : error));
                               operationFinished(done, values ? 0 : genErr);
                           },
                           this);
    });
}

void Device::afterStartDelay(std::function<void()> start)
{
    // With no delay, the transfer starts within the same call.
    if (m_scenario.tftpStartDelayMs <= 0) {
        start();
        return;
    }
    QTimer::singleShot(m_scenario.tftpStartDelayMs, this, std::move(start));
}

void Device::deliverFile(const QString &serverOid, const QString &fileOid, const QByteArray &content, Done done)
{
    if (!m_scenario.tftpDeliver) {
        // a device that acknowledges the request and never sends the file
        QTimer::singleShot(0, this, [this, done] { operationFinished(done, 0); });
        return;
    }
    QHostAddress server;
    QString file;
    if (!transferTarget(serverOid, fileOid, server, file)) {
        QTimer::singleShot(0, this, [this, done] { operationFinished(done, genErr); });
        return;
    }
    ++m_transfers;
    afterStartDelay([this, server, file, content, done] {
        TftpTransfer::write(server, m_settings.tftpPort, file, content, {m_scenario.tftpTimeoutMs, m_scenario.tftpAttempts},
                            [this, done](bool ok, const QByteArray &, const QString &) {
                                --m_transfers;
                                operationFinished(done, ok ? 0 : genErr);
                            },
                            this);
    });
}

QByteArray Device::zoneList() const
{
    // one line per zone of the device's list; a leading 1 marks a zone with daylight saving time
    QByteArray list;
    for (int zone = 1; zone <= 75; ++zone)
        list += QByteArray::number(daylightZones.contains(zone) ? 1 : 0) + ' ' + QByteArray::number(zone) + '\n';
    return list;
}

void Device::updateFromFtp(bool firmware, Done done)
{
    FirmwareUpdateRequest request;
    request.firmware = firmware;
    request.server = textAt(QStringLiteral("4.3.2.1.0"));
    request.user = textAt(QStringLiteral("4.3.2.2.0"));
    request.password = textAt(QStringLiteral("4.3.2.3.0"));
    request.files = firmware ? QStringList{textAt(QStringLiteral("4.3.2.5.1.0"))}
                             : QStringList{textAt(QStringLiteral("4.3.2.4.1.0")), textAt(QStringLiteral("4.3.2.4.2.0"))};
    // The scenario's delay and forced result pass through to the update.
    request.flashDelayMs = m_scenario.ftpDelayMs;
    request.forcedResult = m_scenario.ftpResult;
    ++m_transfers;
    runFirmwareUpdate(request, m_settings.ftpRoutes, this, [this, done](const FirmwareUpdateOutcome &outcome) {
        --m_transfers;
        // The new version is held until the next restart shows it.
        if (outcome.version)
            m_pendingFirmware = outcome.version;
        addLog(QStringLiteral("SYSACT"), outcome.logText);
        operationFinished(done, outcome.status);
    });
}

QByteArray Device::configurationFile() const
{
    // A negative configFileBytes gives the full indented document.
    return sizedConfigurationDocument(m_store.configuration(), m_scenario.configFileBytes);
}

}  // namespace sim
