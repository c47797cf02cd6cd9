/*
 * Runs the Net-SNMP command-line tools as child processes to change and read values on a simulated
 * agent during tests. runTool starts a program, waits for it with a time limit and gathers its
 * exit code and output. The argument builders put a shared block of output and timeout options
 * before the version's credentials and the target. setOn and valueAt pair these with a
 * SimulatorFixture's communities and target, and answersQuickly and waitUntilAnswering poll an
 * agent until it replies.
 */
#include "snmptools.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace qaptest {

// If the program does not start within 5 seconds, only err is filled and the other fields keep
// ToolResult's defaults. On timeout the process is killed and given 2 seconds to end, and its exit
// code and output are still read, so callers should check finished as well as exitCode.
ToolResult runTool(const QString &tool, const QStringList &arguments, int timeoutMs)
{
    ToolResult result;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted(5000)) {
        result.err = process.errorString();
        return result;
    }
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

namespace {
// -On numeric OIDs, -Oe numeric enumerations; the tools read no MIB files
const QStringList common{QStringLiteral("-On"), QStringLiteral("-Oe"), QStringLiteral("-m"), QString(),
                         QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-r"), QStringLiteral("1")};
}  // namespace

QStringList v2cArguments(const QString &community, const QString &target)
{
    return common + QStringList{QStringLiteral("-v2c"), QStringLiteral("-c"), community, target};
}

QStringList v1Arguments(const QString &community, const QString &target)
{
    return common + QStringList{QStringLiteral("-v1"), QStringLiteral("-c"), community, target};
}

QStringList v3Arguments(const QString &user, const QString &level, const QString &auth, const QString &authPass,
                        const QString &priv, const QString &privPass, const QString &target)
{
    // The authentication options are added for any level other than noAuthNoPriv, and the privacy
    // options are added only for authPriv.
    QStringList arguments = common + QStringList{QStringLiteral("-v3"), QStringLiteral("-u"), user, QStringLiteral("-l"), level};
    if (level != QLatin1String("noAuthNoPriv"))
        arguments << QStringLiteral("-a") << auth << QStringLiteral("-A") << authPass;
    if (level == QLatin1String("authPriv"))
        arguments << QStringLiteral("-x") << priv << QStringLiteral("-X") << privPass;
    return arguments << target;
}

ToolResult setOn(const SimulatorFixture &sim, const QStringList &oidTypeValues)
{
    return runTool(QStringLiteral("snmpset"), v2cArguments(sim.writeCommunity(), sim.target()) << oidTypeValues);
}

QString valueAt(const SimulatorFixture &sim, const QString &oid)
{
    // -Oqv prints the bare value. Any non-zero exit gives "(no answer)".
    const ToolResult result = runTool(QStringLiteral("snmpget"), v2cArguments(sim.readCommunity(), sim.target()) << QStringLiteral("-Oqv") << oid);
    return result.exitCode == 0 ? plainValue(result.out) : QStringLiteral("(no answer)");
}

QString plainValue(const QString &toolOutput)
{
    QString value = toolOutput.trimmed();
    // The size check keeps a lone '"' from being taken as both opening and closing quote.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

bool answersQuickly(const QString &target, const QString &community)
{
    // A 0.3-second timeout with no retries makes a probe of a silent agent fail fast.
    const ToolResult result = runTool(QStringLiteral("snmpget"), {QStringLiteral("-v2c"), QStringLiteral("-c"), community, QStringLiteral("-t"),
                                                                  QStringLiteral("0.3"), QStringLiteral("-r"), QStringLiteral("0"), target, deviceOid(QStringLiteral("6.6.0"))});
    return result.exitCode == 0;
}

bool waitUntilAnswering(const QString &target, const QString &community, int timeoutMs)
{
    // There is no pause between probes, and each probe may last up to 0.3 seconds, so the loop can
    // run past the deadline by about one probe.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired())
        if (answersQuickly(target, community))
            return true;
    return false;
}

}  // namespace qaptest
