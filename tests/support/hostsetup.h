// A host set-up for a module that talks to the simulator, known as 127.0.0.1
// and as localhost: a registry naming a profile folder and profiles that give
// the simulator's port and SNMPv2c. QAP5100_REGISTRY points at it while it
// exists.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

namespace qaptest {

// Settings in test mode, and the runtime folder (XDG_RUNTIME_DIR, where the
// instance lock lives) a private one, so that a module or test run
// elsewhere on the machine never holds this one's lock. False when the
// folder could not be made.
bool useTestFolders(const QTemporaryDir &runtimeDir);

class HostSetup {
public:
    explicit HostSetup(quint16 port);
    ~HostSetup();
    HostSetup(const HostSetup &) = delete;
    HostSetup &operator=(const HostSetup &) = delete;

private:
    QTemporaryDir m_dir;
};

}  // namespace qaptest
