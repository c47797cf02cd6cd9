/*
 * Turns the simulator's command-line arguments into Options and stops at the first bad argument,
 * returning its message. parse walks the list once: every option except -v takes the next argument
 * as its value, numbers go through parseNumber's inclusive range check, and addresses must parse
 * as IPv4. parseUser splits and checks one SNMPv3 user, replacing the command-line algorithm names
 * with the spellings held in its tables before the pass-phrase rules run. A repeated single-valued
 * option overwrites the earlier one, while --v3-user appends a user each time and --ftp-host adds
 * a route each time.
 */
#include "options.h"

#include <QHash>
#include <QHostAddress>

namespace sim {

namespace {

bool parseUser(const QString &text, V3User &user, QString &error)
{
    // Exactly five fields are required, so a colon inside a pass phrase yields more than five
    // parts and the user is refused.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 5) {
        error = QStringLiteral("--v3-user needs NAME:AUTH:AUTHPASS:PRIV:PRIVPASS");
        return false;
    }
    // Only the two algorithm names are lower-cased, so "SHA256" and "sha256" are both accepted;
    // the name and both pass phrases stay exactly as typed.
    user = {parts[0], parts[1].toLower(), parts[2], parts[3].toLower(), parts[4]};
    if (user.name.isEmpty() || user.name.contains(QLatin1Char(' '))) {
        error = QStringLiteral("--v3-user: bad user name");
        return false;
    }
    // the names as given on the command line, and as net-snmp's createUser knows them
    static const QHash<QString, QString> auths{
        {QStringLiteral("none"), QStringLiteral("none")},     {QStringLiteral("md5"), QStringLiteral("MD5")},
        {QStringLiteral("sha"), QStringLiteral("SHA")},       {QStringLiteral("sha224"), QStringLiteral("SHA-224")},
        {QStringLiteral("sha256"), QStringLiteral("SHA-256")}, {QStringLiteral("sha384"), QStringLiteral("SHA-384")},
        {QStringLiteral("sha512"), QStringLiteral("SHA-512")}};
    static const QHash<QString, QString> privs{
        {QStringLiteral("none"), QStringLiteral("none")},     {QStringLiteral("des"), QStringLiteral("DES")},
        {QStringLiteral("aes"), QStringLiteral("AES")},       {QStringLiteral("aes128"), QStringLiteral("AES")},
        {QStringLiteral("aes192"), QStringLiteral("AES192")}, {QStringLiteral("aes256"), QStringLiteral("AES256")}};
    if (!auths.contains(user.auth) || !privs.contains(user.priv)) {
        error = QStringLiteral("--v3-user: AUTH is md5, sha, sha224, sha256, sha384, sha512 or none; "
                               "PRIV is des, aes (aes128), aes192, aes256 or none");
        return false;
    }
    // The names are replaced by their mapped spelling before the next test, so that test compares
    // mapped names: "aes" and "aes128" both become "AES", and "sha256" becomes "SHA-256".
    user.auth = auths.value(user.auth);
    user.priv = privs.value(user.priv);
    if (user.auth == QLatin1String("none") && user.priv != QLatin1String("none")) {
        error = QStringLiteral("--v3-user: privacy needs authentication");
        return false;
    }
    // USM derives keys from pass phrases of at least eight characters
    const bool shortAuth = user.auth != QLatin1String("none") && user.authPassword.size() < 8;
    // The length rule applies only to a phrase whose protocol is in use, while the blank test
    // below applies to both phrases whatever the protocols are.
    const bool shortPriv = user.priv != QLatin1String("none") && user.privPassword.size() < 8;
    if (shortAuth || shortPriv || user.authPassword.contains(QLatin1Char(' ')) || user.privPassword.contains(QLatin1Char(' '))) {
        error = QStringLiteral("--v3-user: pass phrases need at least 8 characters and no blanks");
        return false;
    }
    return true;
}

// Both bounds are inclusive. toLongLong fails on empty text, non-digits or overflow. number is
// written even when the result is false, so callers use it only after success.
bool parseNumber(const QString &text, qint64 low, qint64 high, qint64 &number)
{
    bool ok = false;
    number = text.toLongLong(&ok);
    return ok && number >= low && number <= high;
}

}  // namespace

QString Options::usage()
{
    return QStringLiteral(
        "usage: qap5100-sim [--listen ADDR:PORT] [--read-community TEXT] [--write-community TEXT]\n"
        "                   [--v3-user NAME:AUTH:AUTHPASS:PRIV:PRIVPASS]... [--state FILE]\n"
        "                   [--scenario FILE] [--journal FILE] [--delay-ms N] [--loss PCT] [--loss-seed N]\n"
        "                   [--tftp-port N] [--ftp-host IP=ADDR:PORT]... [--reboot-seconds N] [-v]\n");
}

QString Options::parse(const QStringList &arguments)
{
    // The defaults are set before the loop so that a --read-community or --write-community given
    // later replaces them.
    agent.readCommunity = QStringLiteral("gauzet");
    agent.writeCommunity = QStringLiteral("mordant");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &name = arguments[i];
        if (name == QLatin1String("-v")) {
            verbose = true;
            agent.verbose = true;
            continue;
        }
        // This test runs before the name is matched, so an unknown option given as the last
        // argument reports a missing value instead of an unknown option.
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(name);
        // Every option except -v consumes the following argument, so i skips past it.
        const QString value = arguments[++i];
        qint64 number = 0;
        if (name == QLatin1String("--listen")) {
            const int colon = value.lastIndexOf(QLatin1Char(':'));
            QHostAddress address;
            if (colon < 0 || !address.setAddress(value.left(colon)) || address.protocol() != QAbstractSocket::IPv4Protocol
                || !parseNumber(value.mid(colon + 1), 1, 65535, number))
                return QStringLiteral("--listen needs IPV4ADDRESS:PORT");
            // The address is kept as the text given, not as the parsed address's canonical form.
            agent.address = value.left(colon);
            agent.port = quint16(number);
        } else if (name == QLatin1String("--read-community") || name == QLatin1String("--write-community")) {
            if (value.isEmpty() || value.contains(QLatin1Char(' ')))
                return QStringLiteral("%1 needs a community without blanks").arg(name);
            (name == QLatin1String("--read-community") ? agent.readCommunity : agent.writeCommunity) = value;
        } else if (name == QLatin1String("--v3-user")) {
            V3User user;
            QString error;
            if (!parseUser(value, user, error))
                return error;
            agent.users << user;
        } else if (name == QLatin1String("--state")) {
            statePath = value;
        } else if (name == QLatin1String("--scenario")) {
            scenarioPath = value;
        } else if (name == QLatin1String("--journal")) {
            journalPath = value;
        } else if (name == QLatin1String("--delay-ms")) {
            if (!parseNumber(value, 0, 600000, number))
                return QStringLiteral("--delay-ms needs a number of milliseconds");
            agent.delayMs = int(number);
        } else if (name == QLatin1String("--loss")) {
            bool ok = false;
            agent.lossPercent = value.toDouble(&ok);
            // Both ends are inclusive and fractional percentages are accepted.
            if (!ok || agent.lossPercent < 0 || agent.lossPercent > 100)
                return QStringLiteral("--loss needs a percentage from 0 to 100");
        } else if (name == QLatin1String("--loss-seed")) {
            // Zero is excluded, and the upper bound is the largest quint32, so the cast below
            // cannot wrap.
            if (!parseNumber(value, 1, 4294967295LL, number))
                return QStringLiteral("--loss-seed needs a number from 1 to 4294967295");
            agent.lossSeed = quint32(number);
        } else if (name == QLatin1String("--tftp-port")) {
            if (!parseNumber(value, 1, 65535, number))
                return QStringLiteral("--tftp-port needs a port number");
            tftpPort = quint16(number);
        } else if (name == QLatin1String("--ftp-host")) {
            // the device's FTP client reaches server IP at ADDR:PORT; other servers are unreachable
            const int equals = value.indexOf(QLatin1Char('='));
            const int colon = value.lastIndexOf(QLatin1Char(':'));
            QHostAddress server;
            QHostAddress host;
            if (equals < 0 || colon < equals || !server.setAddress(value.left(equals))
                || server.protocol() != QAbstractSocket::IPv4Protocol || !host.setAddress(value.mid(equals + 1, colon - equals - 1))
                || host.protocol() != QAbstractSocket::IPv4Protocol || !parseNumber(value.mid(colon + 1), 1, 65535, number))
                return QStringLiteral("--ftp-host needs IPV4ADDRESS=IPV4ADDRESS:PORT");
            // The route is keyed by the server's canonical toString form, not the text as typed.
            ftpRoutes.insert(server.toString(), {host.toString(), quint16(number)});
        } else if (name == QLatin1String("--reboot-seconds")) {
            if (!parseNumber(value, 0, 3600, number))
                return QStringLiteral("--reboot-seconds needs a number of seconds");
            rebootSeconds = int(number);
        } else {
            return QStringLiteral("unknown option %1").arg(name);
        }
    }
    return {};
}

}  // namespace sim
