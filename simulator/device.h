// The access point's behaviour behind its objects: computed values, commands, collections,
// configuration save and restore, restarts and the file transfers that commands start.
#pragma once

#include "adminlimit.h"
#include "firmwareupdate.h"
#include "objectstore.h"
#include "scenario.h"
#include "wirelessbehaviour.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace sim {

class Device : public QObject {
    Q_OBJECT
public:
    struct Settings {
        int rebootSeconds = 3;
        quint16 tftpPort = 69;
        QString statePath;
        bool verbose = false;
        FtpRoutes ftpRoutes;   // the FTP servers the device's network reaches
    };
    // Completion of an asynchronous command with the SNMP error status to answer (0 for success).
    using Done = std::function<void(int status)>;

    Device(ObjectStore &store, Scenario scenario, Settings settings, QObject *parent = nullptr);

    // Loads the saved configuration of --state, if the file exists. Returns an error text.
    QString start();

    // The device does not answer while a scenario keeps it silent or while it restarts.
    QString silenceReason() const;
    // Why a request from this peer goes unanswered ("limited" by the administrator limit), or empty.
    QString refusalOf(const QString &peer) const;
    bool busy() const { return m_operations > 0; }

    std::optional<Value> read(const Oid &oid) const;
    std::optional<std::pair<Oid, Value>> next(const Oid &oid) const;
    int injectedError(const Oid &oid) const;
    // How much later than at once an answer carrying these objects leaves (scenario).
    int answerDelayMs(const std::vector<Oid> &oids) const;

    // The phases of a SET, in the order the agent runs them: check every value, write them all
    // (remembering the old values), start the asynchronous commands, then commit or undo.
    int check(const Oid &oid, const Value &value) const;
    void write(const Oid &oid, const Value &value);
    bool isAsynchronous(const Oid &oid) const;
    void startOperation(const Oid &oid, Done done);
    void commit(const Oid &oid);
    void undo();
    void endTransaction();

    QStringList logLines() const { return m_log; }

private:
    Value valueOf(const ObjectDef &def) const;
    Value computed(const ObjectDef &def) const;
    bool visible(const ObjectDef &def) const;
    const ObjectDef *commandOf(const Oid &oid) const;
    qint64 numberAt(const QString &relativeOid) const;
    QString textAt(const QString &relativeOid) const;
    // bWepKeyValue of the band's valid key (band "1" or "2").
    Oid validKeyOid(const QString &band) const;
    int countRows(const QString &group, const QString &macColumn, const QString &bandColumn, int band) const;

    void addLog(const QString &type, const QString &message);
    void save();
    void discard();
    void factoryReset();
    void scheduleRestart();
    void beginRestart();
    void finishRestart();
    bool writeState(QString *error) const;

    // The server address and file name of a transfer; false when either is missing.
    bool transferTarget(const QString &serverOid, const QString &fileOid, QHostAddress &server, QString &file) const;
    void transferConfiguration(quint16 command, Done done);
    void deliverFile(const QString &serverOid, const QString &fileOid, const QByteArray &content, Done done);
    // Opens a transfer, after the scenario's start delay.
    void afterStartDelay(std::function<void()> start);
    void updateFromFtp(bool firmware, Done done);
    QByteArray configurationFile() const;
    void operationStarted();
    void operationFinished(const Done &done, int status);
    QByteArray zoneList() const;

    ObjectStore &m_store;
    Scenario m_scenario;
    Settings m_settings;
    QMap<QString, QString> m_saved;
    AdminLimit m_adminLimit;
    QSet<QString> m_collected;
    std::map<Oid, Value> m_undo;
    std::optional<QMap<QString, QString>> m_pendingConfiguration;
    std::optional<QString> m_pendingFirmware;   // flashed, runs after the next restart
    QStringList m_log;
    QDateTime m_started;
    QDateTime m_booted;
    QTimer m_restartTimer;
    bool m_restarting = false;
    bool m_movePending = false;   // a factory reset gave the device its default address
    bool m_moved = false;         // restarted at that address: silent at the one it listens on
    bool m_restartPending = false;
    int m_operations = 0;
    int m_transfers = 0;
    mutable std::map<Oid, quint64> m_counterReads;   // reads of each counter since boot
    bool m_clientsRequested = false;                 // a SET asked for a client collection
    WirelessBehaviour m_wireless{m_store, m_scenario};
};

}  // namespace sim
