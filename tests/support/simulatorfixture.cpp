/*
 * Runs qap5100-sim as a child process for a test and reads the JSON-lines journal it writes into a
 * temporary folder the fixture owns. start() makes the folder, writes any scenario and tries up to
 * three random UDP ports; launch() blocks until the program prints its ready line. journal()
 * rereads the whole file on every call, skipping the lines clearJournal() set aside, and marks are
 * indices into that list. stop() ends the process but keeps the folder, so the journal stays
 * readable until the next start().
 */
#include "simulatorfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace qaptest {

namespace {

// The first port the kernel hands out on its own (bind to port 0, a
// client's socket): test ports are taken below it, so that no program a
// test starts can be given the port the test chose for something else.
int firstEphemeralPort()
{
    // The file holds the first and last port of the range separated by whitespace; simplified()
    // turns that into "first last" and section() takes the first.
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    bool ok = false;
    int first = 0;
    if (range.open(QIODevice::ReadOnly))
        first = QString::fromLatin1(range.readAll()).simplified().section(u' ', 0, 0).toInt(&ok);
    // An unreadable file, or a start at or below 11024, falls back to 32768; the bound keeps the
    // 10000 candidate ports above 1023, e.g. a start of 11025 gives 1024 to 11024.
    return ok && first > 11024 ? first : 32768;
}

bool udpPortIsFree(quint16 port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    const bool free = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // Closing at once frees the port again, so it is free only as of this check.
    close(fd);
    return free;
}

}  // namespace

quint16 freeUdpPort()
{
    // With the usual start of 32768 the candidates are 22767 to 32767, both ends included, since
    // bounded() excludes its upper limit.
    const int last = firstEphemeralPort() - 1;
    const int first = last - 10000;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = static_cast<quint16>(QRandomGenerator::global()->bounded(first, last + 1));
        if (udpPortIsFree(port))
            return port;
    }
    // 0 after 200 busy draws; start() treats it as a failed attempt.
    return 0;
}

QString binDir()
{
    const QString fromEnvironment = qEnvironmentVariable("QAP_BIN_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(QAP_DEFAULT_BIN_DIR) : fromEnvironment;
}

SimulatorFixture::SimulatorFixture() = default;

SimulatorFixture::~SimulatorFixture()
{
    stop();
}

QString SimulatorFixture::journalPath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("journal.jsonl")) : QString();
}

QString SimulatorFixture::workDir() const
{
    return m_dir ? m_dir->path() : QString();
}

bool SimulatorFixture::start(const Options &options)
{
    stop();
    // Replacing the folder deletes the previous run's journal, stderr and scenario files.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    if (!options.scenario.isEmpty()) {
        QFile scenario(m_dir->filePath(QStringLiteral("scenario.json")));
        if (!scenario.open(QIODevice::WriteOnly) || scenario.write(options.scenario.toUtf8()) < 0) {
            m_error = QStringLiteral("cannot write the scenario file");
            return false;
        }
    }
    // the port is free when chosen but may be taken before the simulator binds it: try a few
    for (int attempt = 0; attempt < 3; ++attempt) {
        const quint16 port = freeUdpPort();
        // A zero port skips the launch; three failures in a row return false.
        if (port != 0 && launch(options, port))
            return true;
    }
    return false;
}

bool SimulatorFixture::launch(const Options &options, quint16 port)
{
    m_journalBase = 0;
    m_process = std::make_unique<QProcess>();
    QStringList arguments{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                          QStringLiteral("--journal"), journalPath(),
                          QStringLiteral("--reboot-seconds"), QString::number(options.rebootSeconds)};
    if (!options.scenario.isEmpty())
        arguments << QStringLiteral("--scenario") << m_dir->filePath(QStringLiteral("scenario.json"));
    for (const QString &user : options.v3Users)
        arguments << QStringLiteral("--v3-user") << user;
    if (!options.statePath.isEmpty())
        arguments << QStringLiteral("--state") << options.statePath;
    if (options.tftpPort != 0)
        arguments << QStringLiteral("--tftp-port") << QString::number(options.tftpPort);
    arguments << options.extraArguments;

    const QString program = QDir(binDir()).filePath(QStringLiteral("qap5100-sim"));
    // stderr goes to a file: a pipe nobody reads would stall a chatty (-v) simulator
    m_process->setStandardErrorFile(m_dir->filePath(QStringLiteral("stderr.txt")));
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process->errorString());
        m_process.reset();
        return false;
    }
    QByteArray output;
    const QDeadlineTimer deadline(options.readyTimeoutMs);
    // Output is accumulated because the ready line may arrive split across reads.
    while (!output.contains("ready\n")) {
        // A simulator that exits, or stays silent past readyTimeoutMs (10000 by default), fails
        // the launch; its stderr is read into the error text before stop() ends it.
        if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
            m_error = QStringLiteral("the simulator did not get ready: %1").arg(diagnostics().trimmed());
            stop();
            return false;
        }
        // Each wait is capped at 200 ms, so an exit is noticed between reads even when the
        // deadline is far off.
        m_process->waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200)));
        output += m_process->readAllStandardOutput();
    }
    m_port = port;
    m_error.clear();
    return true;
}

void SimulatorFixture::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        resume();  // a frozen simulator would not see the SIGTERM
        m_process->terminate();
        // SIGTERM gets up to 5000 ms; after that comes SIGKILL and up to 2000 ms more.
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    m_process.reset();
}

bool SimulatorFixture::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString SimulatorFixture::diagnostics() const
{
    // With no folder the file name is empty, the open fails and the result is empty.
    QFile file(m_dir ? m_dir->filePath(QStringLiteral("stderr.txt")) : QString());
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

JournalEntry SimulatorFixture::parseEntry(const QJsonObject &line)
{
    const auto varbinds = [](const QJsonArray &array) {
        QList<JournalVarbind> list;
        for (const QJsonValue &item : array) {
            const QJsonObject varbind = item.toObject();
            list.append({varbind.value(QStringLiteral("oid")).toString(), varbind.value(QStringLiteral("type")).toString(),
                         varbind.value(QStringLiteral("value")).toString(), varbind.value(QStringLiteral("hex")).toString()});
        }
        return list;
    };
    JournalEntry entry;
    entry.raw = line;
    // Absent keys read as empty strings or 0, except errorStatus and errorIndex, which default to
    // -1.
    entry.time = line.value(QStringLiteral("time")).toString();
    entry.peer = line.value(QStringLiteral("peer")).toString();
    entry.port = line.value(QStringLiteral("port")).toInt();
    entry.version = line.value(QStringLiteral("version")).toString();
    entry.community = line.value(QStringLiteral("community")).toString();
    entry.user = line.value(QStringLiteral("user")).toString();
    entry.securityLevel = line.value(QStringLiteral("securityLevel")).toString();
    entry.pdu = line.value(QStringLiteral("pdu")).toString();
    entry.requestId = line.value(QStringLiteral("requestId")).toInteger();
    entry.varbinds = varbinds(line.value(QStringLiteral("varbinds")).toArray());
    entry.answer = varbinds(line.value(QStringLiteral("answer")).toArray());
    entry.errorStatus = line.value(QStringLiteral("errorStatus")).toInt(-1);
    entry.errorIndex = line.value(QStringLiteral("errorIndex")).toInt(-1);
    entry.dropped = line.value(QStringLiteral("dropped")).toString();
    return entry;
}

QList<JournalEntry> SimulatorFixture::journal() const
{
    QList<JournalEntry> entries;
    QFile file(journalPath());
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    int index = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // the simulator writes whole lines; a line without its end is still being written
        if (!line.endsWith('\n'))
            break;
        // Only complete lines are counted, so a base from clearJournal() and a mark from mark()
        // refer to the same positions.
        if (index++ < m_journalBase)
            continue;
        // A line that is not a JSON object parses to an empty object and still yields an entry
        // with default fields, so positions stay aligned.
        entries.append(parseEntry(QJsonDocument::fromJson(line).object()));
    }
    return entries;
}

void SimulatorFixture::pause()
{
    if (m_process && m_process->state() == QProcess::Running)
        ::kill(pid_t(m_process->processId()), SIGSTOP);
}

void SimulatorFixture::resume()
{
    if (m_process && m_process->state() == QProcess::Running)
        ::kill(pid_t(m_process->processId()), SIGCONT);
}

QList<JournalEntry> SimulatorFixture::entriesSince(int mark) const
{
    return journal().mid(mark);
}

QList<JournalEntry> SimulatorFixture::setsSince(int mark) const
{
    QList<JournalEntry> sets;
    for (const JournalEntry &entry : entriesSince(mark))
        if (entry.pdu == QLatin1String("SET"))
            sets.append(entry);
    return sets;
}

void SimulatorFixture::clearJournal()
{
    // Adds rather than assigns, since journal() already skips the old base: with a base of 5 and 7
    // lines on file, journal() returns 2 entries and the base becomes 7.
    m_journalBase += int(journal().size());
}

bool SimulatorFixture::waitForEntries(int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // Rereads the file every 20 ms; the sleep blocks this thread, so none of its events are
    // handled while it waits.
    while (journal().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace qaptest
