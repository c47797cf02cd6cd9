#pragma once
// Where the module finds the host's folders and its message catalogs.
//
// The host registers its folders in a machine-wide settings store: an INI
// file with the registry's key paths as sections and its value names as keys,
//   [SOFTWARE\Quonix\Modules\HelpPath]
//   1.3.6.1.4.1.171.10.37.25=/opt/orrery/help/MODHELP1.HLP
// by default the system-scope file (/etc/xdg/qap5100/registry.ini);
// the environment variable QAP5100_REGISTRY names another file.

#include <QString>
#include <QStringList>

namespace qap {

// The settings file that stands for the machine-wide registry.
QString registryFileName();

struct HostRegistry {
  QString helpPath;        // HelpPath, value named by the device object identifier
  bool exePathKey = false;  // the host's ExePath key exists
  QString exePath;         // its Path value
  bool mibFileKey = false;  // the MibFile key exists
  QString mibFilePath;     // its Path value
};
HostRegistry readHostRegistry();

// The help path without its file name: its last 12 characters go (an 8.3
// name), so a path of 12 characters or fewer gives the empty folder.
QString catalogFolder2(const QString& helpPath);
// ExePath's Path + "../Conf/MBF/", replaced by MibFile's Path when that key
// exists; empty with neither.
QString profileFolder(const HostRegistry& registry);

// The program's data folder (<prefix>/share/qap5100/ beside <prefix>/bin/),
// which holds the shipped message catalogs.
QString programDataFolder();

// `path` with every folder or file name that does not exist as written
// replaced by an existing entry of the same name in another case ("errMSg"
// finds "errmsg"). Names without such an entry stay as written.
QString resolveCaseInsensitive(const QString& path);

// Loads the seven catalogs from `folder` in the given order of file names
// (each may carry a sub-folder such as "errmsg/"). Returns the files loaded.
QStringList loadCatalogs(const QString& folder, const QStringList& files);
// First pass: the shipped catalogs in the program's data folder.
QStringList loadCatalogsPass1();
// Second pass: the host's catalogs under catalog folder 2.
QStringList loadCatalogsPass2(const QString& folder2);

}  // namespace qap
