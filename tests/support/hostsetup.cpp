#include "hostsetup.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace qaptest {

bool useTestFolders(const QTemporaryDir &runtimeDir)
{
    // Test mode is switched on even when the folder is invalid and false is returned.
    QStandardPaths::setTestModeEnabled(true);
    if (!runtimeDir.isValid())
        return false;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    return true;
}

HostSetup::HostSetup(quint16 port)
{
    QFile registry(m_dir.filePath(QStringLiteral("registry.ini")));
    registry.open(QIODevice::WriteOnly);
    // The registry names this same folder as the profile folder, so the profiles below sit where
    // it points.
    registry.write(QStringLiteral("[SOFTWARE\\Quonix\\Orrery5.1\\MibFile]\nPath=%1/\n").arg(m_dir.path()).toUtf8());
    for (const char *name : {"127.0.0.1", "localhost"}) {
        QFile profile(m_dir.filePath(QLatin1String(name) + QStringLiteral(".cfg")));
        profile.open(QIODevice::WriteOnly);
        profile.write(QStringLiteral("[Program Information]\nAgentPort=%1\nVersion=1\nSecurityModel=1\nSecurityLevel=0\n")
                          .arg(port)
                          .toUtf8());
    }
    // Published only after all files are written.
    qputenv("QAP5100_REGISTRY", QFile::encodeName(m_dir.filePath(QStringLiteral("registry.ini"))));
}

HostSetup::~HostSetup()
{
    qunsetenv("QAP5100_REGISTRY");
}

}  // namespace qaptest
