// Writes the built-in message texts as catalog files (resources/errmsg/*),
// the starting point for a host's translation. Run it when the built-in
// texts change:
//   cmake --build <build> --target qap5100-writecatalogs
//   <build>/bin/qap5100-writecatalogs resources/errmsg
// A test checks that the shipped files still match the built-in texts.

#include "errors.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

struct Catalog {
  QxFamily family;
  const char* file;
};
constexpr Catalog Catalogs[] = {
  {QxFamily::SnmpStatus, "snmp.err"},  {QxFamily::SnmpV3, "snmpv3.err"},
  {QxFamily::Usm, "snmpusm.err"},      {QxFamily::SnmpClass, "snmpclass.err"},
  {QxFamily::Library, "qxsnmp.err"},   {QxFamily::StatusFormat, "snmp.msg"},
  {QxFamily::Common, "common.err"},
};

}  // namespace

int main(int argc, char** argv)
{
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  for (const Catalog& catalog : Catalogs) {
    QFile file(folder.filePath(QLatin1String(catalog.file)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      return 1;
    }
    for (int index = 0;; ++index) {
      QString text = MessageText(catalog.family, index);
      if (text.isEmpty())
        break;
      // A line break inside a message is spelled \n in a catalog.
      text.replace(u'\n', QLatin1String("\\n"));
      file.write(text.toUtf8() + '\n');
    }
  }
  std::printf("wrote the catalogs into %s\n", qPrintable(folder.path()));
  return 0;
}
