// The simulator's command line.
#pragma once

#include "agent.h"
#include "firmwareupdate.h"

#include <QStringList>

namespace sim {

struct Options {
    Agent::Settings agent;
    QString statePath;
    QString scenarioPath;
    QString journalPath;
    quint16 tftpPort = 69;
    FtpRoutes ftpRoutes;
    int rebootSeconds = 3;
    bool verbose = false;

    // Parses the arguments (without the program name). Returns an error text, empty on success.
    QString parse(const QStringList &arguments);
    static QString usage();
};

}  // namespace sim
