#include "tftppath.h"

#include <QDir>
#include <QFileInfo>

namespace tftp {
namespace {

bool EndsWithSeparator(const QString& path)
{
  return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// Lexical checks: nothing that names a place outside the root by itself.
bool IsPlainRelativeName(const QString& name)
{
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
    return false;
  if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
    return false;
  const QStringList parts = name.split(QLatin1Char('/'));
  return !parts.contains(QStringLiteral(".."));
}

bool IsInside(const QString& candidate, const QString& base)
{
  if (candidate == base)
    return true;
  const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
  return candidate.startsWith(prefix);
}

}  // namespace

QString NormaliseRoot(const QString& root)
{
  if (root.isEmpty() || EndsWithSeparator(root))
    return root;
  return root + QDir::separator();
}

std::optional<QString> ResolveInsideRoot(const QString& root, const QString& name)
{
  // The peer's names use either separator; on this platform only '/' separates.
  QString relative = name;
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!IsPlainRelativeName(relative))
    return std::nullopt;

  const QString base = QFileInfo(root.isEmpty() ? QDir::currentPath() : root).canonicalFilePath();
  if (base.isEmpty())
    return std::nullopt;
  const QString path = root + relative;

  // Links inside the root may point anywhere: judge where the file really is.
  const QFileInfo file(path);
  if (file.exists())
    return IsInside(file.canonicalFilePath(), base) ? std::optional(path) : std::nullopt;
  if (file.isSymLink())
    return std::nullopt;  // a dangling link would create its target wherever it points
  const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
  if (!folder.isEmpty() && !IsInside(folder, base))
    return std::nullopt;
  return path;
}

}  // namespace tftp
