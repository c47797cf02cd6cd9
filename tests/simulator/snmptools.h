// Debian's net-snmp command-line tools, run against the simulator by the simulator's tests.
#pragma once

#include "journal.h"

#include <QString>
#include <QStringList>

namespace qaptest {

struct ToolResult {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs snmpget, snmpset, snmpwalk ... with the arguments; bounded by timeoutMs.
ToolResult runTool(const QString &tool, const QStringList &arguments, int timeoutMs = 30000);

// Common arguments: version and credentials, numeric OIDs and enumerations, a short time-out.
QStringList v2cArguments(const QString &community, const QString &target);
QStringList v1Arguments(const QString &community, const QString &target);
QStringList v3Arguments(const QString &user, const QString &level, const QString &auth, const QString &authPass,
                        const QString &priv, const QString &privPass, const QString &target);

// snmpset with the simulator's write community (SNMPv2c): OID, type, value, ...
ToolResult setOn(const SimulatorFixture &sim, const QStringList &oidTypeValues);
// The value of the OID as snmpget shows it, or "(no answer)".
QString valueAt(const SimulatorFixture &sim, const QString &oid);

// The value of one "snmpget -Oqv" line: quotes of strings removed.
QString plainValue(const QString &toolOutput);

// Whether the agent at target answers a GET of stLED within 0.3 s.
bool answersQuickly(const QString &target, const QString &community);
// Polls until the agent answers again (after a restart); bounded by timeoutMs.
bool waitUntilAnswering(const QString &target, const QString &community, int timeoutMs);

}  // namespace qaptest
