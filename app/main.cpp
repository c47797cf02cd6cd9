// qap5100: the management module of one QAP-5100 access point. A management
// host starts it with switches naming the device and the SNMP credentials,
// for example
//   qap5100 /I192.168.0.50 /Rpublic /Wprivate /v1
//   qap5100 /I192.168.0.50 /v3 /nadmin /l3 /a1 /p1 /Aauthpass /Pprivpass
//
// Environment: QAP5100_REGISTRY names the settings file that stands for the
// host's registry; QAP5100_UNATTENDED=1 writes messages to standard error
// instead of showing boxes; QAP5100_SCREENSHOT=FILE saves a picture of the
// main window once the lamps show the device's state.
//
// Exit codes: 0 after the main window closed; 2 started without switches;
// 3 a module for the same device runs; 4 a switch or profile value is not a
// valid number; 5 the SNMP session could not start.

#include "mainform.h"
#include "pagelibraries.h"
#include "prompter.h"
#include "modelconstants.h"
#include "unattendedprompter.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QApplication::setApplicationName(QLatin1String(qap::ModelName));
  QGuiApplication::setDesktopFileName(QStringLiteral("qap5100"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/qap5100/qap5100.png")));

  qap::UnattendedPrompter unattended;
  if (qEnvironmentVariableIntValue("QAP5100_UNATTENDED") != 0)
    QxPrompter::Install(&unattended);

  TMainForm mainForm;
  mainForm.setPages(qap::pageLibraries());
  const TMainForm::Outcome outcome = mainForm.FormCreate(QApplication::arguments().mid(1));
  if (outcome != TMainForm::Outcome::Running)
    return static_cast<int>(outcome);
  mainForm.show();
  return QApplication::exec();
}
