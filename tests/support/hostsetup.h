// A host set-up for a module that talks to the simulator, known as 127.0.0.1
// and as localhost: a registry naming a profile folder and profiles that give
// the simulator's port and SNMPv2c. QAP5100_REGISTRY points at it while it
// exists.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

namespace qaptest {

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
