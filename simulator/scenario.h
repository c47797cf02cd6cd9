// A test's scenario: changes to the device's objects and to its behaviour, read from a JSON file.
#pragma once

#include "clientschedule.h"
#include "logscenario.h"
#include "objectstore.h"
#include "tablerows.h"

#include <QSet>
#include <QString>

#include <map>
#include <set>

namespace sim {

struct Scenario {
    bool silent = false;                 // never answer
    std::set<Oid> repeatAfter;           // GET-NEXT of one of these answers with the same OID again
    std::map<Oid, int> errors;           // requests that touch one of these get this error status
    std::map<Oid, int> writeErrors;      // SETs of one of these get this error status; reads answer
    std::map<Oid, int> answerDelays;     // answers carrying an object under one of these leave that many ms later
    TableRows tableRows;                 // rows left out of tables, and their order in a walk
    bool resetMovesAddress = false;      // after a factory reset the next restart moves the device away
    QSet<QString> collected;             // collections whose rows are readable from the start
    int ftpDelayMs = 1500;               // how long a firmware or certificate download takes
    QString ftpResult;                   // forced outcome: success, outdated or unreachable
    int tftpTimeoutMs = 1000;            // retransmission time-out of the device's TFTP client
    int tftpAttempts = 5;                // transmissions of one packet before the transfer fails
    ClientSchedule clientSchedule;       // client tables of successive collections
    bool tftpDeliver = true;             // false: file requests are acknowledged, nothing is sent
    int tftpStartDelayMs = 0;            // how long the device waits before it opens a transfer
    LogScenario log;                     // the log's lines and the size of the delivered log file
    bool maskedKeys = false;             // WEP keys read as asterisks; writing those keeps the key
    qsizetype configFileBytes = -1;      // size of the configuration file the device sends; -1: natural

    // Reads a scenario file and applies its object changes to the store. Returns an error text,
    // empty on success.
    QString load(const QString &path, ObjectStore &store);
};

// The enterprise subtree of the device; scenario OIDs that do not begin with 1.3.6.1 are relative
// to it.
Oid enterpriseRoot();
std::optional<Oid> scenarioOid(const QString &text);

}  // namespace sim
