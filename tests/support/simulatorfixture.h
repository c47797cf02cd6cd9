// Starts the device simulator qap5100-sim for a test and reads its request journal.
//
//   SimulatorFixture sim;
//   QVERIFY2(sim.start(), qPrintable(sim.error()));
//   const int mark = sim.mark();
//   ... let the code under test talk to sim.address():sim.port() ...
//   const auto sets = sim.setsSince(mark);
//
// The simulator listens on 127.0.0.1 at a UDP port chosen at run time and writes its journal into
// a temporary folder that the fixture owns. The destructor stops it.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qaptest {

// A UDP port that was free a moment ago, below the ports the kernel hands out
// on its own (0 if none could be had).
quint16 freeUdpPort();

// The folder of the project's programs: $QAP_BIN_DIR, else the build tree's bin folder.
QString binDir();

struct JournalVarbind {
    QString oid;
    QString type;    // "INTEGER", "OCTET STRING", "IpAddress", "Counter32", "NULL", ...
    QString value;   // the value as text
    QString hex;     // octet strings only: the bytes as upper-case hexadecimal digits
};

struct JournalEntry {
    QJsonObject raw;        // the journal line as it is
    QString time;
    QString peer;
    int port = 0;
    QString version;        // "1", "2c" or "3"
    QString community;      // v1 and v2c
    QString user;           // v3
    QString securityLevel;  // v3: noAuthNoPriv, authNoPriv or authPriv
    QString pdu;            // GET, GETNEXT, GETBULK, SET, REPORT
    qint64 requestId = 0;
    QList<JournalVarbind> varbinds;   // as the request carried them
    QList<JournalVarbind> answer;     // as the answer carried them
    int errorStatus = -1;   // -1 when no answer was sent
    int errorIndex = -1;
    QString dropped;        // why no answer was sent: silent, restarting, loss, duplicate, refused
};

class SimulatorFixture {
public:
    struct Options {
        QString scenario;               // JSON text of a scenario; empty for none
        QStringList v3Users;            // NAME:AUTH:AUTHPASS:PRIV:PRIVPASS
        QString statePath;              // --state; empty for none
        int rebootSeconds = 2;
        quint16 tftpPort = 0;           // 0: the simulator's default (69)
        QStringList extraArguments;
        int readyTimeoutMs = 10000;
    };

    SimulatorFixture();
    ~SimulatorFixture();
    SimulatorFixture(const SimulatorFixture &) = delete;
    SimulatorFixture &operator=(const SimulatorFixture &) = delete;

    // Starts the simulator and waits for its "ready" line. On failure error() says why.
    bool start(const Options &options);
    bool start() { return start(Options{}); }
    // SIGTERM, a bounded wait, then SIGKILL.
    void stop();
    bool isRunning() const;
    // Freezes the simulator (SIGSTOP), so the device stops answering
    // without losing its state, and lets it go on (SIGCONT).
    void pause();
    void resume();
    QString error() const { return m_error; }
    // What the simulator wrote to stderr so far (only with -v it says anything while it runs).
    QString diagnostics() const;

    QString address() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString target() const { return QStringLiteral("%1:%2").arg(address()).arg(m_port); }
    QString readCommunity() const { return QStringLiteral("gauzet"); }
    QString writeCommunity() const { return QStringLiteral("mordant"); }
    QString journalPath() const;
    QString workDir() const;

    // Journal entries since the last clearJournal(), in arrival order.
    QList<JournalEntry> journal() const;
    // A mark is the number of entries seen so far; entriesSince(mark) lists the later ones.
    int mark() const { return int(journal().size()); }
    QList<JournalEntry> entriesSince(int mark) const;
    QList<JournalEntry> setsSince(int mark) const;
    // Forgets the entries so far: journal() and mark() start again from zero.
    void clearJournal();
    // Waits until the journal holds at least count entries (since the last clear); bounded.
    bool waitForEntries(int count, int timeoutMs = 5000) const;

    static JournalEntry parseEntry(const QJsonObject &line);

private:
    bool launch(const Options &options, quint16 port);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    int m_journalBase = 0;
    QString m_error;
};

}  // namespace qaptest
