/*
 * Reads the host's folders from an INI file that stands in for the machine-wide registry, and
 * loads the message catalogs in two passes. catalogFolder2 and profileFolder derive folders from
 * what readHostRegistry returns. loadCatalogs resolves each catalog path case-insensitively and
 * hands it to LoadCatalog under the family its file name selects.
 */
#include "hostpaths.h"

#include "errors.h"
#include "modelconstants.h"
#include "shelllog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace qap {
namespace {

constexpr char HelpPathKey[] = "SOFTWARE/Quonix/Modules/HelpPath";
constexpr char ExePathKey[] = "SOFTWARE/Quonix/Orrery5.1/ExePath";
constexpr char MibFileKey[] = "SOFTWARE/Quonix/Orrery5.1/MibFile";

std::unique_ptr<QSettings> openRegistry()
{
  const QString file = registryFileName();
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// A key "opens" when the store has anything under it.
bool keyExists(QSettings& settings, const QString& key)
{
  // beginGroup nests through each '/' in the key, so the whole path is tested. A key with neither
  // values nor sub-keys reads as absent.
  settings.beginGroup(key);
  const bool exists = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
  settings.endGroup();
  return exists;
}

QxFamily familyOfFile(const QString& file)
{
  // Only the lower-cased file name counts, so "errmsg/SNMP.ERR" and "snmp.err" select the same
  // family. common.err and any unknown name fall to Common.
  const QString name = QFileInfo(file).fileName().toLower();
  if (name == u"snmp.err")
    return QxFamily::SnmpStatus;
  if (name == u"snmpv3.err")
    return QxFamily::SnmpV3;
  if (name == u"snmpusm.err")
    return QxFamily::Usm;
  if (name == u"snmpclass.err")
    return QxFamily::SnmpClass;
  if (name == u"qxsnmp.err")
    return QxFamily::Library;
  if (name == u"snmp.msg")
    return QxFamily::StatusFormat;
  return QxFamily::Common;
}

}  // namespace

QString registryFileName()
{
  const QString overridden = qEnvironmentVariable("QAP5100_REGISTRY");
  if (!overridden.isEmpty())
    return overridden;
  const QSettings system(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("qap5100"),
                         QStringLiteral("registry"));
  return system.fileName();
}

HostRegistry readHostRegistry()
{
  const std::unique_ptr<QSettings> settings = openRegistry();
  HostRegistry registry;
  // The host creates the HelpPath key when it registers the module; the
  // module only reads it (the system store is not the module's to write).
  registry.helpPath = settings->value(QLatin1String(HelpPathKey) + u'/' + QLatin1String(DeviceObjectId)).toString();
  // A key's presence and its Path value are read separately: a key without a Path value still
  // counts, and profileFolder then yields the relative "../Conf/MBF/".
  registry.exePathKey = keyExists(*settings, QLatin1String(ExePathKey));
  registry.exePath = settings->value(QLatin1String(ExePathKey) + QLatin1String("/Path")).toString();
  registry.mibFileKey = keyExists(*settings, QLatin1String(MibFileKey));
  registry.mibFilePath = settings->value(QLatin1String(MibFileKey) + QLatin1String("/Path")).toString();
  qCDebug(lcStartup) << "registry" << settings->fileName() << "help path" << registry.helpPath
                     << "ExePath" << registry.exePathKey << registry.exePath
                     << "MibFile" << registry.mibFileKey << registry.mibFilePath;
  return registry;
}

QString catalogFolder2(const QString& helpPath)
{
  return helpPath.size() > 12 ? helpPath.left(helpPath.size() - 12) : QString();
}

QString profileFolder(const HostRegistry& registry)
{
  QString folder;
  // The Path value is joined as it stands, so "/opt/x/bin/" gives "/opt/x/bin/../Conf/MBF/". The
  // MibFile test comes second, so MibFile wins when both keys exist.
  if (registry.exePathKey)
    folder = registry.exePath + QStringLiteral("../Conf/MBF/");
  if (registry.mibFileKey)
    folder = registry.mibFilePath;
  return folder;
}

QString programDataFolder()
{
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/qap5100")) + u'/';
}

QString resolveCaseInsensitive(const QString& path)
{
  // An existing path and the empty path come back unchanged; only a missing path is rebuilt name
  // by name.
  if (path.isEmpty() || QFileInfo::exists(path))
    return path;
  const bool absolute = QDir::isAbsolutePath(path);
  const QStringList names = QDir::fromNativeSeparators(path).split(u'/', Qt::SkipEmptyParts);
  QString resolved = absolute ? QStringLiteral("/") : QString();
  for (const QString& name : names) {
    const QString exact = resolved + name;
    QString next = exact;
    // A name that exists as written, or "." or "..", is kept. Otherwise the first entry in the
    // folder built so far that matches it ignoring case replaces it.
    if (!QFileInfo::exists(exact) && name != u"." && name != u"..") {
      const QDir folder(resolved.isEmpty() ? QStringLiteral(".") : resolved);
      const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
          next = resolved + entry;
          break;
        }
      }
    }
    resolved = next + u'/';
  }
  // Each step appended a '/'. The last one is dropped, and a trailing slash comes back only if the
  // input had one. Empty segments were skipped, so doubled slashes collapse.
  resolved.chop(1);
  if (path.endsWith(u'/'))
    resolved += u'/';
  return resolved;
}

QStringList loadCatalogs(const QString& folder, const QStringList& files)
{
  QStringList loaded;
  for (const QString& file : files) {
    const QString path = resolveCaseInsensitive(folder + file);
    // A catalog that fails to load is only logged and left out of the result; the remaining files
    // still load.
    if (LoadCatalog(familyOfFile(file), path))
      loaded << path;
    qCDebug(lcStartup) << "catalog" << path << (loaded.contains(path) ? "loaded" : "not loaded");
  }
  return loaded;
}

QStringList loadCatalogsPass1()
{
  return loadCatalogs(programDataFolder() + QStringLiteral("errMSg/"),
                      {QStringLiteral("snmpclass.err"), QStringLiteral("snmp.err"), QStringLiteral("snmp.msg"),
                       QStringLiteral("qxsnmp.err"), QStringLiteral("snmpv3.err"), QStringLiteral("snmpusm.err"),
                       QStringLiteral("common.err")});
}

QStringList loadCatalogsPass2(const QString& folder2)
{
  // With an empty folder 2 these names are relative and resolve against the current working
  // directory.
  return loadCatalogs(folder2,
                      {QStringLiteral("errmsg/common.err"), QStringLiteral("errmsg/snmp.err"),
                       QStringLiteral("errmsg/snmpv3.err"), QStringLiteral("errmsg/snmpusm.err"),
                       QStringLiteral("errmsg/snmpclass.err"), QStringLiteral("errmsg/qxsnmp.err"),
                       QStringLiteral("errmsg/snmp.msg")});
}

}  // namespace qap
