// The device's firmware and certificate updates: it fetches the named files from the named FTP
// server with the user and password written (libcurl, in a thread of its own so that the agent keeps
// answering meanwhile), then takes them over after its flash delay.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sim {

// Where the device's FTP client reaches a server: the simulator's test network. A server address
// without an entry is unreachable, so that the simulator never sends traffic off this machine.
struct FtpRoute {
    QString host;
    quint16 port = 21;
};
using FtpRoutes = QHash<QString, FtpRoute>;

struct FirmwareUpdateRequest {
    bool firmware = true;      // else the SSL certificate and its key
    QString server;            // uFTPSrvIP as written
    QString user;
    QString password;
    QStringList files;         // the image, or the certificate and the key, as written (paths allowed)
    int flashDelayMs = 0;      // how long taking the files over takes once they are in
    QString forcedResult;      // success, outdated or unreachable: no download is made
};

struct FirmwareUpdateOutcome {
    int status = 0;                   // the SNMP error status the SET is answered with
    std::optional<QString> version;   // the firmware version the image carries, runs after a restart
    QString logText;                  // one line for the device's log
};

// Runs the update and calls `finished` on the thread of `context` (never before it returns).
void runFirmwareUpdate(const FirmwareUpdateRequest &request, const FtpRoutes &routes, QObject *context,
                       std::function<void(const FirmwareUpdateOutcome &)> finished);

// The file name the device asks the server for: the text after the last '/' or '\'.
QString remoteFileName(const QString &written);

}  // namespace sim
