/*
 * Runs an FTP server as a Python child process fed an inline script, learns its port from the
 * first line the script prints, and treats everything after that line as the server's log. start
 * makes a fresh temporary folder and the process; put writes into that folder and so needs a
 * successful start first; route turns the port into the simulator's argument; retrieved scans the
 * log for finished downloads. stop, also run by the destructor, ends the process, while the folder
 * goes away with the fixture.
 */
#include "ftpfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qaptest {

namespace {

// The server: the first line of output is its port, then pyftpdlib logs every command.
const char *const serverScript = R"(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.INFO, stream=sys.stdout)
root, user, password = sys.argv[1:4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elr")
FTPHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)";

// Debian's interpreter, which has the package; a python3 earlier in PATH may not.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

}  // namespace

FtpServerFixture::~FtpServerFixture()
{
    stop();
}

bool FtpServerFixture::start(const QString &user, const QString &password)
{
    // A new folder on every start, so files put for an earlier run are not served again; the
    // script receives its path as the server's root.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // The script runs through -c, so its sys.argv[1:4] are the folder, the user and the password
    // in this order.
    m_process->start(python(), {QStringLiteral("-c"), QString::fromLatin1(serverScript), m_dir->path(), user, password});
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("python3 does not start: %1").arg(m_process->errorString());
        return false;
    }
    const QDeadlineTimer deadline(10000);
    QByteArray output;
    // The port line may arrive in pieces, so reading goes on until a newline came, the 10 s
    // deadline passed or the process ended.
    while (!output.contains('\n') && !deadline.hasExpired() && m_process->state() == QProcess::Running) {
        m_process->waitForReadyRead(int(deadline.remainingTime()));
        output += m_process->readAllStandardOutput();
    }
    const qsizetype end = output.indexOf('\n');
    // Example: output "2121\nINFO ..." gives end 4, the port text "2121" and a log starting at
    // "INFO". Without a newline, end is -1 and the whole output is taken as the port text.
    m_log = output.mid(end + 1);
    bool ok = false;
    m_port = quint16(output.left(end).trimmed().toUInt(&ok));
    // Text that is no number, or port 0, means the server never listened; its error output is
    // quoted and the process stopped.
    if (!ok || m_port == 0) {
        m_error = QStringLiteral("the FTP server did not start (python3-pyftpdlib installed?): %1")
                      .arg(QString::fromLocal8Bit(m_process->readAllStandardError()));
        stop();
        return false;
    }
    return true;
}

void FtpServerFixture::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // A polite terminate first; kill only if the process has not finished within 3 s.
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    // With the process gone, later stop calls and the loop in retrieved do nothing.
    m_process.reset();
}

bool FtpServerFixture::put(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(m_dir->path()).filePath(name));
    // True only when the file opened and every byte was written; an existing file of that name is
    // replaced.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString FtpServerFixture::route(const QString &serverAddress) const
{
    return QStringLiteral("%1=127.0.0.1:%2").arg(serverAddress).arg(m_port);
}

QStringList FtpServerFixture::retrieved()
{
    // the log is read only here: a test that waits for a blocking tool runs no event loop
    while (m_process && m_process->waitForReadyRead(200))
        m_log += m_process->readAllStandardOutput();
    // pyftpdlib: ... "RETR /tmp/xyz/name" completed=1 bytes=...
    static const QRegularExpression line(QStringLiteral("RETR (\\S+) completed=1"));
    QStringList names;
    // Each match captures the server-side path; only the file name is kept, so it compares with
    // the name given to put. A file fetched twice appears twice.
    for (auto it = line.globalMatch(QString::fromLocal8Bit(m_log)); it.hasNext();)
        names << QFileInfo(it.next().captured(1)).fileName();
    return names;
}

}  // namespace qaptest
