#include "instancelock.h"

#include "shelllog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qap {

InstanceLock::~InstanceLock()
{
  if (fd_ >= 0)
    ::close(fd_);  // closing releases the lock; the file stays for the next start
}

QString InstanceLock::lockFilePath(const QString& name)
{
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty())
    folder = QDir::tempPath();
  // The caption holds blanks, a colon and whatever the host passed as the
  // device address; percent-encoding keeps every caption a distinct, safe name.
  const QString fileName = QString::fromLatin1(QUrl::toPercentEncoding(name, " :")) + QStringLiteral(".lock");
  return QDir(folder).filePath(fileName);
}

bool InstanceLock::acquire(const QString& name)
{
  if (fd_ >= 0)
    return true;
  const QByteArray path = QFile::encodeName(lockFilePath(name));
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    qCWarning(lcStartup) << "cannot create the instance lock" << path << std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK)
      qCWarning(lcStartup) << "cannot lock" << path << std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  qCDebug(lcStartup) << "instance lock held:" << path;
  return true;
}

}  // namespace qap
