// The firmware and certificate page against the device simulator, whose FTP
// client fetches the files from a real FTP server on loopback: the settings
// shown, the checks that refuse an entry, a firmware update with its
// outcomes (success and restart, outdated image, wrong password, missing
// file, server down), the FTP settings written before the update command and
// only then, the certificate update, the page staying open while an update
// runs, the waiting dialog that cannot be stopped while the device fetches
// and installs the files but can once it restarts, and the backup offer
// before an upgrade (which writes the entries it checked, whatever the
// fields show once the backup is done).
#include "firmware.h"
#include "ftpfixture.h"
#include "mainwindowstandin.h"
#include "pagefixture.h"
#include "wait.h"
#include "waitingwatcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace qaptest;
using Button = QxPrompter::Button;

namespace {

// The FTP server as the operator types it; the simulator's network routes it to the fixture.
const QString kFtpServer = QStringLiteral("192.168.0.10");
// A server that is routed to a port where nothing listens.
const QString kDeadServer = QStringLiteral("192.168.0.20");

// Looks at the update's waiting dialog while it is open: what it showed
// while the device fetched the files, whether it let the person stop then
// and once the restart began; it lets the restart's count end, as a device
// that answers again would.
class UpdateWaitProbe : public QObject {
public:
  UpdateWaitProbe()
  {
    connect(&timer_, &QTimer::timeout, this, &UpdateWaitProbe::look);
    timer_.start(20);
  }

  bool fetchSeen = false;
  QString fetchActivity;
  QString fetchNote;
  QString fetchLeft;
  bool stopOfferedWhileFetching = true;
  bool bytesShownWhileFetching = true;
  bool escapeEndedTheFetchWait = true;
  bool restartSeen = false;
  QString restartLine;
  bool stopOfferedOnRestart = false;

private:
  void look()
  {
    auto* waiting = qobject_cast<TFM_Waiting*>(QApplication::activeModalWidget());
    if (!waiting)
      return;
    if (!fetchSeen && waiting->activity().startsWith(QLatin1String("The device is fetching"))) {
      fetchSeen = true;
      waiting->progressTick();
      fetchActivity = waiting->activity();
      fetchNote = text(*waiting, "La_LeaveNote");
      fetchLeft = text(*waiting, "Ed_Left");
      stopOfferedWhileFetching = waiting->findChild<QPushButton*>("Bt_Leave")->isVisible();
      bytesShownWhileFetching = waiting->findChild<QLineEdit*>("Ed_Bytes")->isVisible();
      QTest::keyClick(waiting, Qt::Key_Escape);
      escapeEndedTheFetchWait = !waiting->isVisible();
    }
    if (!restartSeen && waiting->activity() == QLatin1String("Waiting for the device to restart.")) {
      restartSeen = true;
      restartLine = text(*waiting, "Label3");
      stopOfferedOnRestart = waiting->findChild<QPushButton*>("Bt_Leave")->isVisible();
      waiting->setReadySource([] { return true; });
      waiting->setCount(1);
      waiting->Timer1Timer();
    }
  }

  QTimer timer_;
};

}  // namespace

class TestFirmwarePage : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void opensWithTheDevicesSettings();
  void refusesBeforeWriting_data();
  void refusesBeforeWriting();
  void firmwareUpdate_data();
  void firmwareUpdate();
  void ftpSettingsUnansweredStopTheUpdate();
  void certificateUpdate_data();
  void certificateUpdate();
  void staysOpenWhileAnUpdateRuns();
  void updateWaitCannotBeStopped_data();
  void updateWaitCannotBeStopped();
  void backupBeforeTheUpgrade();
  void updateWritesBackTheFtpSettingsTheDeviceHeld_data();
  void updateWritesBackTheFtpSettingsTheDeviceHeld();
  void fileDialogsOfferTheDevicesFiles_data();
  void fileDialogsOfferTheDevicesFiles();

private:
  bool start(PageFixture& fx, const QString& scenario = QStringLiteral(R"({"ftp": {"delayMs": 0}})"));
  void fill(QWidget& page, const QString& server, const QString& password);
  // Opens the page once its reads are in and enters the FTP settings.
  std::unique_ptr<TFM_Firmware> openFilled(PageFixture& fx, const QString& server, const QString& password);

  FtpServerFixture ftp_;
  quint16 deadPort_ = 0;
  QTemporaryDir dir_;
};

void TestFirmwarePage::initTestCase()
{
  QVERIFY2(ftp_.start(QStringLiteral("fwuser"), QStringLiteral("fwpass")), qPrintable(ftp_.error()));
  for (const char* name : {"QAP5100_v2.20.tfp", "QAP5100_old.tfp", "cert.der", "key.der"})
    QVERIFY(ftp_.put(QString::fromLatin1(name), QByteArray("content of ") + name));
  QTcpServer closed;
  QVERIFY(closed.listen(QHostAddress::LocalHost));
  deadPort_ = closed.serverPort();
}

void TestFirmwarePage::fileDialogsOfferTheDevicesFiles_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("offered");
  QTest::addColumn<QStringList>("notOffered");
  QTest::newRow("firmware") << "Bt_Browse" << "Ed_UpgFile" << "QAP5100_v2.20.tfp"
                            << QStringList{"QAP5100_v2.20.bin", "cert.der", "notes.txt"};
  QTest::newRow("certificate") << "Bt_CBrowse" << "EDT_Certificate" << "cert.der"
                               << QStringList{"cert.pem", "QAP5100_v2.20.tfp"};
  QTest::newRow("key") << "Bt_KBrowse" << "EDT_Key" << "key.der" << QStringList{"key.pem", "QAP5100_v2.20.tfp"};
}

void TestFirmwarePage::fileDialogsOfferTheDevicesFiles()
{
  QFETCH(QString, button);
  QFETCH(QString, field);
  QFETCH(QString, offered);
  QFETCH(QStringList, notOffered);
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = fx.open<TFM_Firmware>();
  QVERIFY(page->settled());

  fx.prompter.queueFileNames({dir_.filePath(offered)});
  click(*page, button);
  QCOMPARE(fx.prompter.fileDialogFilters.size(), 1);
  // The first filter, the one the dialog opens with, shows the device's files
  // only; "All files" comes after it.
  const QStringList filters = fx.prompter.fileDialogFilters.first().split(";;");
  QCOMPARE(filters.size(), 2);
  QCOMPARE(filters.last(), "All files (*)");
  const QStringList patterns = filters.first().section('(', 1).chopped(1).split(' ');
  QVERIFY2(QDir::match(patterns, offered), qPrintable(filters.first()));
  for (const QString& other : notOffered)
    QVERIFY2(!QDir::match(patterns, other), qPrintable(other));
  QCOMPARE(text(*page, field), QDir::toNativeSeparators(dir_.filePath(offered)));
}

bool TestFirmwarePage::start(PageFixture& fx, const QString& scenario)
{
  SimulatorFixture::Options options;
  options.scenario = scenario;
  options.rebootSeconds = 1;
  options.extraArguments << QStringLiteral("--ftp-host") << ftp_.route(kFtpServer) << QStringLiteral("--ftp-host")
                         << QStringLiteral("%1=127.0.0.1:%2").arg(kDeadServer).arg(deadPort_);
  return fx.start(options);
}

void TestFirmwarePage::fill(QWidget& page, const QString& server, const QString& password)
{
  type(page, "Ed_FtpSrv", server);
  type(page, "Ed_UserName", "fwuser");
  type(page, "Ed_Password", password);
}

std::unique_ptr<TFM_Firmware> TestFirmwarePage::openFilled(PageFixture& fx, const QString& server,
                                                         const QString& password)
{
  auto page = fx.open<TFM_Firmware>();
  // Filled only once its reads are in, so no read overwrites the entries;
  // no page at all when they never finish.
  if (!page->settled())
    return nullptr;
  fill(*page, server, password);
  return page;
}

void TestFirmwarePage::opensWithTheDevicesSettings()
{
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx, QStringLiteral(R"({"set": {"4.3.2.1.0": "192.168.0.10", "4.3.2.2.0": "fwuser", "4.3.2.3.0": "fwpass"}})")),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_Firmware>();
  QCOMPARE(page->windowTitle(), "Tool \\ Firmware and SSL");
  QTRY_COMPARE(text(*page, "Ed_FwVersion"), "v2.10b03");
  QTRY_COMPARE(texts(*page, {"Ed_FtpSrv", "Ed_UserName", "Ed_Password"}), QStringList({"192.168.0.10", "fwuser", "fwpass"}));
  QCOMPARE(page->findChild<QLineEdit*>("Ed_Password")->echoMode(), QLineEdit::Password);
  for (const char* hidden : {"CB_FwUpdt", "CB_SslUpdt", "CB_Reboot"})
    QVERIFY2(!isShown(*page, hidden), hidden);
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QVERIFY(setsOf(fx.sim.journal()).isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestFirmwarePage::refusesBeforeWriting_data()
{
  QTest::addColumn<QString>("server");
  QTest::addColumn<QString>("image");
  QTest::addColumn<QString>("certificate");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("clearedServer");
  const QString server = "Warning: Please input valid IP Address for FTP Server.";
  const QString format = "Warning: File format error! Please try again.";
  QTest::newRow("loopback server") << "127.0.0.1" << "fw.tfp" << "" << "" << "Bt_Upload" << server << "";
  QTest::newRow("no server") << "" << "fw.tfp" << "" << "" << "Bt_Upload" << server << "";
  QTest::newRow("no image") << kFtpServer << "" << "" << "" << "Bt_Upload"
                            << "Warning: Please put in the firmware file & path." << kFtpServer;
  QTest::newRow("image is a folder") << kFtpServer << "C:\\fw\\" << "" << "" << "Bt_Upload"
                                     << "Warning: Please put in the firmware file & path." << kFtpServer;
  QTest::newRow("image not .tfp") << kFtpServer << "fw.bin" << "" << "" << "Bt_Upload" << format << kFtpServer;
  QTest::newRow("certificate, loopback server") << "127.0.0.1" << "" << "c.der" << "k.der" << "Bt_CUpload" << server << "";
  QTest::newRow("no certificate") << kFtpServer << "" << "" << "k.der" << "Bt_CUpload"
                                  << "Warning: Empty file is not accepted!" << kFtpServer;
  // the extension test is case-sensitive
  QTest::newRow("certificate .DER") << kFtpServer << "" << "c.DER" << "k.der" << "Bt_CUpload" << format << kFtpServer;
  QTest::newRow("no key") << kFtpServer << "" << "c.der" << "" << "Bt_CUpload" << "Warning: Empty file is not accepted!"
                          << kFtpServer;
  QTest::newRow("key not .der") << kFtpServer << "" << "c.der" << "k.pem" << "Bt_CUpload" << format << kFtpServer;
}

void TestFirmwarePage::refusesBeforeWriting()
{
  QFETCH(QString, server);
  QFETCH(QString, image);
  QFETCH(QString, certificate);
  QFETCH(QString, key);
  QFETCH(QString, button);
  QFETCH(QString, message);
  QFETCH(QString, clearedServer);
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = openFilled(fx, server, "fwpass");
  QVERIFY(page);
  type(*page, "Ed_UpgFile", image);
  type(*page, "EDT_Certificate", certificate);
  type(*page, "EDT_Key", key);
  click(*page, button);
  QCOMPARE(fx.messages(), QStringList{message});
  QCOMPARE(text(*page, "Ed_FtpSrv"), clearedServer);
  QTest::qWait(200);
  QVERIFY(setsOf(fx.sim.journal()).isEmpty());
}

void TestFirmwarePage::firmwareUpdate_data()
{
  QTest::addColumn<QString>("server");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("image");
  QTest::addColumn<bool>("success");
  QTest::newRow("new firmware") << kFtpServer << "fwpass" << "C:\\fw\\QAP5100_v2.20.tfp" << true;
  // the device answers with its own error status 19
  QTest::newRow("outdated firmware") << kFtpServer << "fwpass" << "QAP5100_old.tfp" << false;
  QTest::newRow("wrong FTP password") << kFtpServer << "nope" << "QAP5100_v2.20.tfp" << false;
  QTest::newRow("file missing on the server") << kFtpServer << "fwpass" << "QAP5100_v9.99.tfp" << false;
  QTest::newRow("server down") << kDeadServer << "fwpass" << "QAP5100_v2.20.tfp" << false;
}

void TestFirmwarePage::firmwareUpdate()
{
  QFETCH(QString, server);
  QFETCH(QString, password);
  QFETCH(QString, image);
  QFETCH(bool, success);
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = openFilled(fx, server, password);
  QVERIFY(page);
  type(*page, "Ed_UpgFile", image);
  fx.prompter.queueAnswers({Button::No});  // no backup first
  const int mark = fx.sim.mark();
  WaitingWatcher watcher(QStringLiteral("The device is restarting..."));
  click(*page, "Bt_Upload");  // returns once the waiting dialog has closed

  QStringList sets{QStringLiteral("4.3.2.1.0=%1 4.3.2.2.0=fwuser 4.3.2.3.0=%2").arg(server, password),
                   QStringLiteral("4.3.2.5.1.0=%1 4.3.2.5.2.0=1").arg(image)};
  QCOMPARE(watcher.shown.first(), "Updating firmware file...!");
  if (success) {
    QCOMPARE(status(*page), "Update firmware success!");
    QCOMPARE(watcher.shown.last(), "The device is restarting...");
    sets << "4.2.1.0=1";
    QTRY_COMPARE(describeSets(fx.sim.entriesSince(mark)), sets);
    QCOMPARE(fx.messages().size(), 1);  // the backup offer
  } else {
    QCOMPARE(status(*page), "Update firmware fail!  Please check FTP server and file name.");
    QCOMPARE(fx.messages().last(), "Warning: Write file fail!Please try again!");
    QCOMPARE(describeSets(fx.sim.entriesSince(mark)), sets);
    QCOMPARE(watcher.shown.size(), 1);
  }
  // the update went out once
  QCOMPARE(setsOf(fx.sim.entriesSince(mark)).size(), sets.size());
  // Once the restart's answer is in, the page can update again.
  QVERIFY(waitUntilSettled(*page));
  QVERIFY(isEnabled(*page, "Bt_Upload"));
}

void TestFirmwarePage::ftpSettingsUnansweredStopTheUpdate()
{
  // The device would fetch from a server it was never told about.
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = openFilled(fx, kFtpServer, "fwpass");
  QVERIFY(page);
  type(*page, "Ed_UpgFile", "QAP5100_v2.20.tfp");
  fx.prompter.queueAnswers({Button::No});
  const int mark = fx.sim.mark();
  fx.sim.pause();
  WaitingWatcher watcher(QStringLiteral("The device is restarting..."));
  click(*page, "Bt_Upload");  // the FTP settings time out, the dialog closes
  fx.sim.resume();
  QCOMPARE(status(*page), "Update firmware fail!  Please check FTP server and file name.");
  QCOMPARE(fx.messages().last(), "Warning: Write file fail!Please try again!");
  // what the device finds once it answers again: the FTP settings, no update command
  QTRY_VERIFY(!describeSets(fx.sim.entriesSince(mark)).isEmpty());
  QTest::qWait(500);
  for (const QString& set : describeSets(fx.sim.entriesSince(mark)))
    QCOMPARE(set, "4.3.2.1.0=192.168.0.10 4.3.2.2.0=fwuser 4.3.2.3.0=fwpass");
}

void TestFirmwarePage::certificateUpdate_data()
{
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("success");
  QTest::newRow("certificate and key") << "key.der" << true;
  QTest::newRow("key missing on the server") << "other.der" << false;
}

void TestFirmwarePage::certificateUpdate()
{
  QFETCH(QString, key);
  QFETCH(bool, success);
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = openFilled(fx, kFtpServer, "fwpass");
  QVERIFY(page);
  type(*page, "EDT_Certificate", "cert.der");
  type(*page, "EDT_Key", key);
  const int mark = fx.sim.mark();
  WaitingWatcher watcher(QStringLiteral("The device is restarting."));
  click(*page, "Bt_CUpload");
  QCOMPARE(status(*page), "Load file, please wait...!");
  QVERIFY(!isEnabled(*page, "Bt_Upload") && !isEnabled(*page, "Bt_CUpload"));
  QTRY_VERIFY_WITH_TIMEOUT(isEnabled(*page, "Bt_CUpload"), 20000);
  QStringList sets{"4.3.2.1.0=192.168.0.10 4.3.2.2.0=fwuser 4.3.2.3.0=fwpass",
                   QStringLiteral("4.3.2.4.1.0=cert.der 4.3.2.4.2.0=%1 4.3.2.4.3.0=1").arg(key)};
  if (success) {
    QCOMPARE(status(*page), "Update SSL certificate success!");
    QCOMPARE(watcher.shown, QStringList{"The device is restarting."});
    sets << "4.2.1.0=1";
    QTRY_COMPARE(describeSets(fx.sim.entriesSince(mark)), sets);
    QVERIFY(fx.messages().isEmpty());
  } else {
    QCOMPARE(status(*page), "Update SSL certificate fail!  Please check FTP server and file name.");
    QCOMPARE(fx.messages(), QStringList{"Warning: Write file fail!Please restart AP and try again!"});
    QCOMPARE(describeSets(fx.sim.entriesSince(mark)), sets);
  }
  QVERIFY(isEnabled(*page, "Bt_Upload"));
}

void TestFirmwarePage::staysOpenWhileAnUpdateRuns()
{
  MainWindowStandIn main;
  PageFixture fx;
  // the device takes a while to take the files over
  QVERIFY2(start(fx, QStringLiteral(R"({"ftp": {"delayMs": 1500}})")), qPrintable(fx.error()));
  auto page = openFilled(fx, kFtpServer, "fwpass");
  QVERIFY(page);
  type(*page, "EDT_Certificate", "cert.der");
  type(*page, "EDT_Key", "key.der");
  WaitingWatcher watcher(QStringLiteral("The device is restarting."));
  click(*page, "Bt_CUpload");
  page->close();
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(isEnabled(*page, "Bt_CUpload"), 20000);
  QCOMPARE(status(*page), "Update SSL certificate success!");
  // the restart command's own answer comes in before the page lets go
  QVERIFY(waitUntilSettled(*page, 10000));
  page->close();
  QVERIFY(page->isHidden());
}

void TestFirmwarePage::updateWaitCannotBeStopped_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("activity");
  QTest::addColumn<QString>("restartLine");
  QTest::addColumn<QString>("updateSet");
  QTest::newRow("firmware") << "Bt_Upload"
                            << "The device is fetching the firmware from the FTP server and writing it to its memory."
                            << "The device is restarting..." << "4.3.2.5.1.0=QAP5100_v2.20.tfp 4.3.2.5.2.0=1";
  QTest::newRow("certificate")
      << "Bt_CUpload"
      << "The device is fetching the SSL certificate and its key from the FTP server and installing them."
      << "The device is restarting." << "4.3.2.4.1.0=cert.der 4.3.2.4.2.0=key.der 4.3.2.4.3.0=1";
}

void TestFirmwarePage::updateWaitCannotBeStopped()
{
  QFETCH(QString, button);
  QFETCH(QString, activity);
  QFETCH(QString, restartLine);
  QFETCH(QString, updateSet);
  MainWindowStandIn main;
  PageFixture fx;
  // the device takes a while over the files
  QVERIFY2(start(fx, QStringLiteral(R"({"ftp": {"delayMs": 1500}})")), qPrintable(fx.error()));
  auto page = openFilled(fx, kFtpServer, "fwpass");
  QVERIFY(page);
  perform(*page, {"type:Ed_UpgFile=QAP5100_v2.20.tfp", "type:EDT_Certificate=cert.der", "type:EDT_Key=key.der"});
  if (button == QLatin1String("Bt_Upload"))
    fx.prompter.queueAnswers({Button::No});  // no backup before the firmware
  const int mark = fx.sim.mark();
  UpdateWaitProbe probe;
  click(*page, button);
  QTRY_VERIFY_WITH_TIMEOUT(probe.restartSeen, 20000);
  QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);

  QVERIFY(probe.fetchSeen);
  QCOMPARE(probe.fetchActivity, activity);
  // No way out while the device works on the files, and the reason instead.
  QVERIFY(!probe.stopOfferedWhileFetching);
  QVERIFY2(probe.fetchNote.startsWith("This wait cannot be stopped"), qPrintable(probe.fetchNote));
  QVERIFY(!probe.escapeEndedTheFetchWait);
  QVERIFY(!probe.bytesShownWhileFetching);
  QVERIFY2(probe.fetchLeft.endsWith(" s") && probe.fetchLeft != "0 s", qPrintable(probe.fetchLeft));
  // Once the device restarts, the wait may be stopped when it is back.
  QCOMPARE(probe.restartLine, restartLine);
  QVERIFY(probe.stopOfferedOnRestart);
  QTRY_COMPARE(describeSets(fx.sim.entriesSince(mark)),
               QStringList({"4.3.2.1.0=192.168.0.10 4.3.2.2.0=fwuser 4.3.2.3.0=fwpass", updateSet, "4.2.1.0=1"}));
  QTRY_VERIFY(isEnabled(*page, "Bt_Upload") && isEnabled(*page, "Bt_CUpload"));
}

void TestFirmwarePage::backupBeforeTheUpgrade()
{
  MainWindowStandIn main;
  PageFixture fx;
  const quint16 tftpPort = freeUdpPort();
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(tftpPort));
  SimulatorFixture::Options options;
  options.scenario = QStringLiteral(R"({"ftp": {"delayMs": 0}})");
  options.tftpPort = tftpPort;
  options.rebootSeconds = 1;
  options.extraArguments << QStringLiteral("--ftp-host") << ftp_.route(kFtpServer);
  QVERIFY2(fx.start(options), qPrintable(fx.error()));
  auto page = openFilled(fx, kFtpServer, "fwpass");
  QVERIFY(page);
  type(*page, "Ed_UpgFile", "QAP5100_v2.20.tfp");
  const QString backup = dir_.filePath("before-upgrade.cfg");
  fx.prompter.queueAnswers({Button::Yes, Button::Ok});
  fx.prompter.queueFileNames({backup});
  // The entries change while the backup runs: what was checked is what is written.
  fx.prompter.onMessage = [&page](const QxScriptedPrompter::Shown& shown) {
    if (shown.text == QLatin1String("The configuration file saved successfully!"))
      perform(*page, {"type:Ed_FtpSrv=192.168.0.20", "type:Ed_UpgFile=unchecked.bin"});
  };
  const int mark = fx.sim.mark();
  WaitingWatcher watcher(QStringLiteral("The device is restarting..."));
  click(*page, "Bt_Upload");
  QCOMPARE(fx.messages(), QStringList({"Configuration File: Save the device's current configuration file before you go on?",
                                       "OK: The configuration file saved successfully!"}));
  QCOMPARE(texts(*page, {"Ed_FtpSrv", "Ed_UpgFile"}), QStringList({"192.168.0.20", "unchecked.bin"}));
  QFile saved(backup);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QVERIFY(saved.readAll().contains("qap5100-configuration"));
  // the device's file was saved before the upgrade was asked for
  QTRY_COMPARE(describeSets(fx.sim.entriesSince(mark)).size(), 5);
  const QStringList sets = describeSets(fx.sim.entriesSince(mark));
  QCOMPARE(sets[1], "4.3.1.3.0=2");
  QCOMPARE(sets[2], "4.3.2.1.0=192.168.0.10 4.3.2.2.0=fwuser 4.3.2.3.0=fwpass");
  QCOMPARE(sets[3], "4.3.2.5.1.0=QAP5100_v2.20.tfp 4.3.2.5.2.0=1");
  qunsetenv("QAP5100_TFTP_PORT");
}

void TestFirmwarePage::updateWritesBackTheFtpSettingsTheDeviceHeld_data()
{
  QTest::addColumn<QString>("settings");
  // The message of a check that refuses a value the device holds; empty when the update goes out.
  QTest::addColumn<QString>("refusal");
  // 64 characters each, the most the device stores; Latin-1 letters are one byte each.
  const QString user = QStringLiteral(u"Café-Ü.ÄÖß") + QString(54, QLatin1Char('u'));
  const QString password = QString(58, QLatin1Char('p')) + QStringLiteral(u"ñ-åøæ§");
  // The dead server: the update fails at once, and no restart follows.
  QTest::newRow("longest texts, Latin-1 letters")
      << QStringLiteral(R"("4.3.2.1.0": "%1", "4.3.2.2.0": "%2", "4.3.2.3.0": "%3")").arg(kDeadServer, user, password)
      << "";
  QTest::newRow("no user, no password")
      << QStringLiteral(R"("4.3.2.1.0": "%1", "4.3.2.2.0": "", "4.3.2.3.0": "")").arg(kDeadServer) << "";
  // Texts the device takes but the page's check refuses: nothing is written.
  const QString server = "Please input valid IP Address for FTP Server.";
  QTest::newRow("no server") << R"("4.3.2.1.0": "", "4.3.2.2.0": "fwuser")" << server;
  QTest::newRow("server a host name") << R"("4.3.2.1.0": "ftp.example", "4.3.2.2.0": "fwuser")" << server;
}

void TestFirmwarePage::updateWritesBackTheFtpSettingsTheDeviceHeld()
{
  // The person enters the image alone; the FTP settings go out as the device held them.
  QFETCH(QString, settings);
  QFETCH(QString, refusal);
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx, QStringLiteral(R"({"ftp": {"delayMs": 0}, "set": {%1}})").arg(settings)), qPrintable(fx.error()));
  auto page = fx.open<TFM_Firmware>();
  QVERIFY(page->settled());
  const QStringList ftpFields{"Ed_FtpSrv", "Ed_UserName", "Ed_Password"};
  const QStringList shown = texts(*page, ftpFields);
  type(*page, "Ed_UpgFile", "QAP5100_v2.20.tfp");
  fx.prompter.queueAnswers({Button::No});  // no backup first
  const int mark = fx.sim.mark();
  WaitingWatcher watcher(QStringLiteral("The device is restarting..."));
  click(*page, "Bt_Upload");

  if (!refusal.isEmpty()) {
    QCOMPARE(fx.messages(), QStringList({"Warning: " + refusal}));
    QTest::qWait(200);
    QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
    return;
  }
  QCOMPARE(status(*page), "Update firmware fail!  Please check FTP server and file name.");
  const auto sets = fx.sim.setsSince(mark);
  QCOMPARE(sets.size(), 2);
  QCOMPARE(oidsOf(sets[0]), QStringList({deviceOid("4.3.2.1.0"), deviceOid("4.3.2.2.0"), deviceOid("4.3.2.3.0")}));
  QCOMPARE(sets[0].errorStatus, 0);
  // The image and the update command are what the person asked for.
  const QStringList changed = changedByWrites(fx.sim.journal().first(mark), sets);
  QCOMPARE(changed.filter(QRegularExpression("^4\\.3\\.2\\.[123]\\.0:")), QStringList());
  QCOMPARE(changed.size(), 2);
  QCOMPARE(texts(*page, ftpFields), shown);
}

QTEST_MAIN(TestFirmwarePage)
#include "tst_firmwarepage.moc"
