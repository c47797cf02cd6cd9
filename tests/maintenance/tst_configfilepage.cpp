// The configuration file page against the device simulator, whose TFTP
// client moves the files to and from the page's own server: a save and a
// restore byte for byte at block boundaries, the checks that refuse an entry
// before anything is sent, failed and refused writes, a transfer that never
// reaches the page, the page staying open until the outcome is known, a
// server that cannot listen; the waiting dialog through a save and an update
// (bytes moved, the take-over that cannot be stopped, the restart), a wait
// for a file that the person stops; and the backup offer before a risky
// operation.
#include "configfile.h"
#include "mainwindowstandin.h"
#include "pagefixture.h"
#include "pagetransfer.h"
#include "snmptools.h"
#include "wait.h"
#include "waitingwatcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

using namespace qaptest;
using namespace std::chrono_literals;
using Button = QxPrompter::Button;

namespace {

QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Enters a local path as the person does: the file to send is typed, the
// file to save into is picked with its "Browse" (the field takes no typing).
void enterPath(PageFixture& fx, QWidget& page, const QString& field, const QString& path)
{
  if (field == QLatin1String("Ed_UpgFile")) {
    type(page, field, path);
  } else if (!path.isEmpty()) {
    fx.prompter.queueFileNames({path});
    click(page, "Bt_SavBrw");
  }
}

TFM_Waiting* waitingDialog()
{
  return qobject_cast<TFM_Waiting*>(QApplication::activeModalWidget());
}

// What the dialog shows in a field once it has updated.
QString shownNow(TFM_Waiting& waiting, const QString& field)
{
  waiting.progressTick();
  return text(waiting, field);
}

const QString kSending = QStringLiteral("The device is sending its configuration file to this computer (TFTP).");
const QString kFetching = QStringLiteral("The device is fetching the configuration file from this computer (TFTP).");
const QString kFileMoved = QStringLiteral("The whole file has moved; waiting for the device to confirm the transfer.");
const QString kTakingOver =
    QStringLiteral("The device is taking the configuration file over; it restarts once it is done.");
const QString kUntilAnswer = QStringLiteral(" The page is ready again once the device answers.");

// A page that offers the backup before a risky operation, as the firmware
// and system pages do.
class OfferingPage : public QxConfigTransferPage {
public:
  OfferingPage() : QxConfigTransferPage(nullptr) {}
  bool offer() { return offerConfigurationBackup(); }
};

}  // namespace

class TestCfgFilePage : public QObject {
  Q_OBJECT

private slots:
  void init();
  void opensWithItsServerAndSendsNothing();
  void refusesBeforeWriting_data();
  void refusesBeforeWriting();
  void saveThenRestoreByteForByte_data();
  void saveThenRestoreByteForByte();
  void updateAsksFirstAndCancelWritesNothing();
  void failedWritesStopAndKeepTheFile_data();
  void failedWritesStopAndKeepTheFile();
  void transferThatNeverComesIsAFailure();
  void staysOpenUntilTheOutcomeIsKnown();
  void serverThatCannotListenClosesThePage();
  void waitingDialogFollowsSaveAndUpdate();
  void stoppingAWaitForAFile_data();
  void stoppingAWaitForAFile();
  void backupOffer_data();
  void backupOffer();

private:
  // Starts the simulator with its TFTP client pointed at the page's server.
  bool start(PageFixture& fx, const QString& scenario = {}, quint16 deviceTftpPort = 0);
  bool save(PageFixture& fx, QWidget& page, const QString& path);

  quint16 port_ = 0;
  QTemporaryDir dir_;
};

void TestCfgFilePage::init()
{
  port_ = freeUdpPort();
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(port_));
}

bool TestCfgFilePage::start(PageFixture& fx, const QString& scenario, quint16 deviceTftpPort)
{
  SimulatorFixture::Options options;
  options.tftpPort = deviceTftpPort ? deviceTftpPort : port_;
  options.rebootSeconds = 1;
  options.scenario = scenario;
  return fx.start(options);
}

bool TestCfgFilePage::save(PageFixture& fx, QWidget& page, const QString& path)
{
  enterPath(fx, page, "Ed_SaveFile", path);
  const int shown = int(fx.prompter.shown.size());
  click(page, "Bt_Upload");
  return QTest::qWaitFor([&] { return fx.prompter.shown.size() > shown; }, 30000)
      && fx.messages().last() == QLatin1String("OK: The configuration file saved successfully!");
}

void TestCfgFilePage::opensWithItsServerAndSendsNothing()
{
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();
  QCOMPARE(page->windowTitle(), "Tool \\ Configuration File");
  QVERIFY(page->transferReady());
  for (const char* hidden : {"Ed_TfpSrv", "CB_TfpCom", "CB_UpgCom", "La_TftpSrv"})
    QVERIFY2(!isShown(*page, hidden), hidden);
  QVERIFY(page->findChild<QLineEdit*>("Ed_SaveFile")->isReadOnly());
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QVERIFY(isEnabled(*page, "Bt_OK") && isEnabled(*page, "Bt_Upload"));
  // The page only writes, and only when asked.
  QTest::qWait(200);
  QVERIFY(fx.sim.journal().isEmpty());
  QVERIFY(fx.prompter.shown.isEmpty());
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isHidden());
}

void TestCfgFilePage::refusesBeforeWriting_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::newRow("update: no file") << "Bt_OK" << "Ed_UpgFile" << "" << "Warning: Empty file is not accepted.";
  QTest::newRow("update: file missing") << "Bt_OK" << "Ed_UpgFile" << "%1/missing.cfg"
                                        << "Warning: File format error! Please try again!";
  // an existing file named without its folder (relative to the current folder)
  QTest::newRow("update: no folder") << "Bt_OK" << "Ed_UpgFile" << "local.cfg" << "Warning: The file path is error.";
  QTest::newRow("save: no file") << "Bt_Upload" << "Ed_SaveFile" << "" << "Warning: Empty file is not accepted.";
  QTest::newRow("save: no folder") << "Bt_Upload" << "Ed_SaveFile" << "device.cfg" << "Warning: The file path is error.";
  QTest::newRow("save: a folder") << "Bt_Upload" << "Ed_SaveFile" << "%1/" << "Warning: The file path is error.";
}

void TestCfgFilePage::refusesBeforeWriting()
{
  QFETCH(QString, button);
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, message);
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  QVERIFY(writeFile(dir_.filePath("local.cfg"), "{}"));
  auto page = fx.open<TFM_CfgFile>();
  enterPath(fx, *page, field, text.contains("%1") ? text.arg(dir_.path()) : text);
  click(*page, button);
  QDir::setCurrent(previous);
  QCOMPARE(fx.messages(), QStringList{message});
  QTest::qWait(200);
  QVERIFY(setsOf(fx.sim.journal()).isEmpty());
}

void TestCfgFilePage::saveThenRestoreByteForByte_data()
{
  QTest::addColumn<int>("bytes");
  QTest::addColumn<bool>("restorable");
  // the device's whole configuration spans many blocks; the scenario sizes it
  QTest::newRow("whole configuration") << -1 << true;
  QTest::newRow("511 bytes") << 511 << true;
  QTest::newRow("512 bytes") << 512 << true;
  QTest::newRow("513 bytes") << 513 << true;
  // an empty file is saved as it is; the device refuses to take it back
  QTest::newRow("0 bytes") << 0 << false;
}

void TestCfgFilePage::saveThenRestoreByteForByte()
{
  QFETCH(int, bytes);
  QFETCH(bool, restorable);
  MainWindowStandIn main;
  PageFixture fx;
  const QString scenario = bytes < 0 ? QString() : QStringLiteral(R"({"configFile": {"bytes": %1}})").arg(bytes);
  QVERIFY2(start(fx, scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();

  const QString saved = dir_.filePath(QStringLiteral("saved-%1.cfg").arg(bytes));
  int mark = fx.sim.mark();
  QVERIFY2(save(fx, *page, saved), qPrintable(fx.messages().join("\n")));
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)),
           QStringList({QStringLiteral("4.3.1.1.0=127.0.0.1 4.3.1.2.0=saved-%1.cfg").arg(bytes), "4.3.1.3.0=2"}));
  const QByteArray content = readFile(saved);
  if (bytes >= 0)
    QCOMPARE(content.size(), bytes);
  else
    QVERIFY(content.size() > 4 * 512);
  // After a save both file fields are empty again, and the buttons work again.
  QCOMPARE(texts(*page, {"Ed_UpgFile", "Ed_SaveFile"}), QStringList({"", ""}));
  QVERIFY(isEnabled(*page, "Bt_OK") && isEnabled(*page, "Bt_Upload"));

  // The restore sends the same file back; the device takes it over and restarts.
  fx.prompter.queueFileNames({saved});
  click(*page, "Bt_Browse");
  QCOMPARE(text(*page, "Ed_UpgFile"), QDir::toNativeSeparators(saved));
  mark = fx.sim.mark();
  WaitingWatcher closer;
  fx.prompter.queueAnswers({Button::Ok});
  click(*page, "Bt_OK");
  QTRY_VERIFY_WITH_TIMEOUT(isEnabled(*page, "Bt_OK"), 30000);
  QCOMPARE(text(*page, "Ed_UpgFile"), QDir::toNativeSeparators(saved));
  QStringList expected{QStringLiteral("4.3.1.1.0=127.0.0.1 4.3.1.2.0=saved-%1.cfg").arg(bytes), "4.3.1.3.0=1"};
  if (!restorable) {
    QCOMPARE(fx.messages().last(), "ERROR: The configuration file updated fail!");
    QCOMPARE(describeSets(fx.sim.entriesSince(mark)), expected);
    return;
  }
  QTRY_COMPARE_WITH_TIMEOUT(closer.shown.size(), 1, 10000);
  QCOMPARE(closer.shown, QStringList{"Waiting for reboot..."});
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)), expected << "4.3.1.4.0=2");
  QVERIFY(waitUntilAnswering(fx.sim.target(), fx.sim.readCommunity(), 10000));

  // What the device now delivers is what it was given, byte for byte.
  const QString again = dir_.filePath(QStringLiteral("again-%1.cfg").arg(bytes));
  QVERIFY2(save(fx, *page, again), qPrintable(fx.messages().join("\n")));
  QCOMPARE(readFile(again), content);
}

void TestCfgFilePage::updateAsksFirstAndCancelWritesNothing()
{
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();
  const QString file = dir_.filePath("asked.cfg");
  QVERIFY(writeFile(file, R"({"format":"qap5100-configuration","values":{}})"));
  type(*page, "Ed_UpgFile", file);

  fx.prompter.queueAnswers({Button::Cancel});
  const int mark = fx.sim.mark();
  click(*page, "Bt_OK");
  QTest::qWait(300);

  QCOMPARE(fx.messages(), QStringList{"Warning: The device will replace its settings with those of this file and "
                                      "restart. Continue?"});
  QCOMPARE(fx.prompter.shown.first().buttons, QxPrompter::Buttons::OkCancel);
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QVERIFY(!waitingDialog());
  QCOMPARE(text(*page, "Ed_UpgFile"), file);
  QVERIFY(isEnabled(*page, "Bt_OK") && isEnabled(*page, "Bt_Upload"));
}

void TestCfgFilePage::failedWritesStopAndKeepTheFile_data()
{
  QTest::addColumn<QString>("failing");
  QTest::addColumn<QStringList>("sets");
  // Without the server address the device would send its file elsewhere.
  QTest::newRow("server address refused") << "4.3.1.1.0" << QStringList{"4.3.1.1.0=127.0.0.1 4.3.1.2.0=kept.cfg"};
  QTest::newRow("transfer command refused") << "4.3.1.3.0"
                                            << QStringList{"4.3.1.1.0=127.0.0.1 4.3.1.2.0=kept.cfg", "4.3.1.3.0=2"};
}

void TestCfgFilePage::failedWritesStopAndKeepTheFile()
{
  QFETCH(QString, failing);
  QFETCH(QStringList, sets);
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx, QStringLiteral(R"({"errors": {"%1": 5}})").arg(failing)), qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();
  const QString kept = dir_.filePath("kept.cfg");
  QVERIFY(writeFile(kept, "the operator's earlier file"));
  const int mark = fx.sim.mark();
  QVERIFY(!save(fx, *page, kept));
  QCOMPARE(fx.messages(), QStringList{"ERROR: Fail to save the configuration file!"});
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)), sets);
  QCOMPARE(readFile(kept), QByteArray("the operator's earlier file"));
  QVERIFY(isEnabled(*page, "Bt_Upload"));
}

void TestCfgFilePage::transferThatNeverComesIsAFailure()
{
  // The device delivers its file to another server and reports success: the
  // page's own server never saw the file, so nothing was saved.
  qap::PageTransfer elsewhere;
  QVERIFY(elsewhere.listen(freeUdpPort()));
  QVERIFY(elsewhere.expectFromDevice(QStringLiteral("127.0.0.1"), QStringLiteral("kept.cfg"), 30s));
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx, {}, elsewhere.port()), qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();
  const QString kept = dir_.filePath("kept.cfg");
  QVERIFY(writeFile(kept, "the operator's earlier file"));
  QVERIFY(!save(fx, *page, kept));
  QCOMPARE(fx.messages(), QStringList{"ERROR: Fail to save the configuration file!"});
  QCOMPARE(setsOf(fx.sim.journal()).last().errorStatus, 0);
  QCOMPARE(elsewhere.state(), qap::PageTransfer::State::Complete);
  QCOMPARE(readFile(kept), QByteArray("the operator's earlier file"));
}

void TestCfgFilePage::staysOpenUntilTheOutcomeIsKnown()
{
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();
  enterPath(fx, *page, "Ed_SaveFile", dir_.filePath("late.cfg"));
  click(*page, "Bt_Upload");
  fx.sim.pause();
  QVERIFY(!isEnabled(*page, "Bt_OK") && !isEnabled(*page, "Bt_Upload"));
  page->close();
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isVisible());
  fx.sim.resume();
  QTRY_COMPARE_WITH_TIMEOUT(fx.messages(), QStringList{"OK: The configuration file saved successfully!"}, 30000);
  QVERIFY(isEnabled(*page, "Bt_OK") && isEnabled(*page, "Bt_Upload"));
  page->close();
  QVERIFY(page->isHidden());
}

void TestCfgFilePage::serverThatCannotListenClosesThePage()
{
  QUdpSocket occupant;
  QVERIFY(occupant.bind(QHostAddress::AnyIPv4, port_, QAbstractSocket::DontShareAddress));
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx), qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();
  QVERIFY(!page->transferReady());
  QCOMPARE(fx.prompter.shown.size(), 1);
  QVERIFY2(fx.prompter.shown[0].text.startsWith(
               "TFTP Service Init Error:(QxTFTP) Fail to open socket!Please check if the network is ready."),
           qPrintable(fx.prompter.shown[0].text));
  QTRY_VERIFY_WITH_TIMEOUT(page->isHidden(), 5000);
}

void TestCfgFilePage::waitingDialogFollowsSaveAndUpdate()
{
  // The device answers each command a while after its transfer or its
  // take-over, so that the dialog can be looked at in between.
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx, R"({"configFile": {"bytes": 1500}, "answerDelays": {"4.3.1.3.0": 3000, "4.3.1.4.0": 3000}})"),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();

  // Save: the device sends its file.
  const QString saved = dir_.filePath("shown.cfg");
  enterPath(fx, *page, "Ed_SaveFile", saved);
  click(*page, "Bt_Upload");
  QPointer<TFM_Waiting> waiting = waitingDialog();
  QVERIFY(waiting);
  QCOMPARE(waiting->activity(), kSending);
  QVERIFY(waiting->findChild<QLabel*>("Label3")->isHidden());
  QVERIFY(waiting->findChild<QPushButton*>("Bt_Leave")->isEnabled());
  QTRY_COMPARE_WITH_TIMEOUT(shownNow(*waiting, "Ed_Bytes"), "1500 bytes", 10000);
  QCOMPARE(waiting->activity(), kFileMoved);
  QVERIFY(!text(*waiting, "Ed_Elapsed").isEmpty());
  QVERIFY(!text(*waiting, "Ed_Left").isEmpty());
  QTRY_COMPARE_WITH_TIMEOUT(fx.messages(), QStringList{"OK: The configuration file saved successfully!"}, 20000);
  QVERIFY(!waiting || waiting->isHidden());
  QCOMPARE(readFile(saved).size(), 1500);

  // Update: the device fetches the file, takes it over, restarts; one dialog throughout.
  type(*page, "Ed_UpgFile", saved);
  const int mark = fx.sim.mark();
  fx.prompter.queueAnswers({Button::Ok});
  click(*page, "Bt_OK");
  waiting = waitingDialog();
  QVERIFY(waiting);
  QCOMPARE(waiting->activity(), kFetching);
  QTRY_COMPARE_WITH_TIMEOUT(shownNow(*waiting, "Ed_Bytes"), "1500 bytes", 10000);
  QTRY_COMPARE_WITH_TIMEOUT(waiting->activity(), kTakingOver, 10000);
  QCOMPARE(waitingDialog(), waiting.data());
  // Not to be stopped while the device writes the settings: no button, the reason instead.
  QVERIFY(waiting->findChild<QPushButton*>("Bt_Leave")->isHidden());
  QVERIFY(waiting->findChild<QLineEdit*>("Ed_Bytes")->isHidden());
  QVERIFY2(text(*waiting, "La_LeaveNote").startsWith("This wait cannot be stopped"),
           qPrintable(text(*waiting, "La_LeaveNote")));
  QTest::keyClick(waiting.data(), Qt::Key_Escape);
  QVERIFY(waiting->isVisible());
  // The device's answer is awaited without holding the module: the dialog keeps counting on its own.
  const QString elapsed = text(*waiting, "Ed_Elapsed");
  QTRY_VERIFY_WITH_TIMEOUT(!waiting || waiting->activity() != kTakingOver || text(*waiting, "Ed_Elapsed") != elapsed,
                           5000);
  QTRY_VERIFY_WITH_TIMEOUT(waiting && waiting->activity() == "Waiting for the device to restart.", 10000);
  QCOMPARE(waitingDialog(), waiting.data());
  QCOMPARE(text(*waiting, "Label3"), "Waiting for reboot...");
  QVERIFY(waiting->findChild<QLabel*>("Label3")->isVisible());
  QVERIFY(waiting->findChild<QPushButton*>("Bt_Leave")->isVisible());
  // The device is back: the count may end.
  waiting->setReadySource([] { return true; });
  waiting->setCount(1);
  waiting->Timer1Timer();
  QVERIFY(!waiting || waiting->isHidden());
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)),
           QStringList({"4.3.1.1.0=127.0.0.1 4.3.1.2.0=shown.cfg", "4.3.1.3.0=1", "4.3.1.4.0=2"}));
  // The save's outcome, then the confirmation of the update.
  QCOMPARE(fx.messages().size(), 2);
}

void TestCfgFilePage::stoppingAWaitForAFile_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<bool>("byKeyboard");
  QTest::addColumn<int>("answerStatus");
  QTest::addColumn<QString>("stopped");
  const QString late = R"({"tftp": {"startDelayMs": 3000, "timeoutMs": 300, "attempts": 2}})";
  const QString nothingSaved = "Transfer stopped: nothing was saved.";
  // The device takes the command, never sends the file and answers "done" 2 s later.
  QTest::newRow("save, file never comes") << "Bt_Upload"
                                          << R"({"tftp": {"deliver": false}, "answerDelays": {"4.3.1.3.0": 2000}})"
                                          << false << 0 << nothingSaved;
  // The file comes after the stop: refused, so the device's transfer fails (genErr).
  QTest::newRow("save, file comes late") << "Bt_Upload" << late << true << 5 << nothingSaved;
  QTest::newRow("update, fetched late") << "Bt_OK" << late << false << 5
                                        << "Transfer stopped: the device was not asked to take the file over.";
}

void TestCfgFilePage::stoppingAWaitForAFile()
{
  QFETCH(QString, button);
  QFETCH(QString, scenario);
  QFETCH(bool, byKeyboard);
  QFETCH(int, answerStatus);
  QFETCH(QString, stopped);
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx, scenario), qPrintable(fx.error()));
  auto page = fx.open<TFM_CfgFile>();
  // A file the device would take: only the stop keeps it from the device.
  const QByteArray earlier = R"({"format":"qap5100-configuration","values":{}})";
  const QString kept = dir_.filePath("kept.cfg");
  QVERIFY(writeFile(kept, earlier));
  if (button == QLatin1String("Bt_OK")) {
    type(*page, "Ed_UpgFile", kept);
    fx.prompter.queueAnswers({Button::Ok});
  } else {
    enterPath(fx, *page, "Ed_SaveFile", kept);
  }
  const int mark = fx.sim.mark();
  click(*page, button);

  QPointer<TFM_Waiting> waiting = waitingDialog();
  QVERIFY(waiting);
  QCOMPARE(shownNow(*waiting, "Ed_Bytes"), "0 bytes");
  auto* stop = waiting->findChild<QPushButton*>("Bt_Leave");
  QVERIFY(stop->isVisible() && stop->isEnabled());
  if (byKeyboard)
    QTest::keyClick(waiting.data(), Qt::Key_Escape);
  else
    QTest::mouseClick(stop, Qt::LeftButton);
  QVERIFY(!waiting || waiting->isHidden());
  QCOMPARE(status(*page), stopped + kUntilAnswer);
  // The device's answer is still out: the page waits for it, then is ready again.
  QTRY_VERIFY_WITH_TIMEOUT(isEnabled(*page, "Bt_OK") && isEnabled(*page, "Bt_Upload"), 20000);
  QCOMPARE(status(*page), stopped);
  QTest::qWait(300);

  // Nothing followed the stop: no take-over, no box, the operator's file as it was.
  const auto entries = fx.sim.entriesSince(mark);
  QCOMPARE(describeSets(entries), QStringList({"4.3.1.1.0=127.0.0.1 4.3.1.2.0=kept.cfg",
                                               button == QLatin1String("Bt_OK") ? "4.3.1.3.0=1" : "4.3.1.3.0=2"}));
  QCOMPARE(setsOf(entries).last().errorStatus, answerStatus);
  // No box beyond the update's confirmation.
  QCOMPARE(fx.prompter.shown.size(), button == QLatin1String("Bt_OK") ? 1 : 0);
  QCOMPARE(readFile(kept), earlier);
  QVERIFY(!waitingDialog());
}

void TestCfgFilePage::backupOffer_data()
{
  // the offer, the outcome box of the save, then whether to go on after a failed save
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<bool>("pickFile");
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<bool>("stop");
  QTest::addColumn<bool>("goesOn");
  QTest::addColumn<bool>("saved");
  QTest::addColumn<bool>("failureBox");
  const int yes = int(Button::Yes);
  const int no = int(Button::No);
  const int ok = int(Button::Ok);
  const QString refused = R"({"errors": {"4.3.1.3.0": 5}})";
  const QString neverSent = R"({"tftp": {"deliver": false}, "answerDelays": {"4.3.1.3.0": 2000}})";
  QTest::newRow("declined") << QList<int>{no} << false << "" << false << true << false << false;
  QTest::newRow("accepted") << QList<int>{yes, ok} << true << "" << false << true << true << false;
  QTest::newRow("accepted, no file chosen") << QList<int>{yes} << false << "" << false << false << false << false;
  QTest::newRow("failed, stop") << QList<int>{yes, ok, no} << true << refused << false << false << false << true;
  QTest::newRow("failed, go on") << QList<int>{yes, ok, yes} << true << refused << false << true << false << true;
  // The person stops waiting for a file that does not come: no failure box, the question all the same.
  QTest::newRow("stopped, go on") << QList<int>{yes, yes} << true << neverSent << true << true << false << false;
  QTest::newRow("stopped, stop") << QList<int>{yes, no} << true << neverSent << true << false << false << false;
}

void TestCfgFilePage::backupOffer()
{
  QFETCH(QList<int>, answers);
  QFETCH(bool, pickFile);
  QFETCH(QString, scenario);
  QFETCH(bool, stop);
  QFETCH(bool, goesOn);
  QFETCH(bool, saved);
  QFETCH(bool, failureBox);
  MainWindowStandIn main;
  PageFixture fx;
  QVERIFY2(start(fx, scenario), qPrintable(fx.error()));
  const QString backup = dir_.filePath("backup.cfg");
  QFile::remove(backup);
  for (const int answer : answers)
    fx.prompter.queueAnswers({Button(answer)});
  if (pickFile)
    fx.prompter.queueFileNames({backup});
  // Stops the wait for the backup as soon as it shows.
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [] {
    if (TFM_Waiting* waiting = waitingDialog())
      QTest::mouseClick(waiting->findChild<QPushButton*>("Bt_Leave"), Qt::LeftButton);
  });
  if (stop)
    stopper.start(20);
  OfferingPage page;
  QCOMPARE(page.offer(), goesOn);
  QCOMPARE(fx.prompter.unscripted, 0);
  QCOMPARE(QFile::exists(backup), saved);
  if (saved)
    QVERIFY(readFile(backup).contains("qap5100-configuration"));
  QCOMPARE(fx.messages().first(), "Configuration File: Save the device's current configuration file before you go on?");
  QCOMPARE(fx.messages().contains("ERROR: Fail to save the configuration file!"), failureBox);
  if (stop)
    QCOMPARE(fx.messages().last(), "Configuration File: The configuration file was not saved. Go on all the same?");
  // a backup goes through the device's own transfer command, nothing else
  const QStringList sets = describeSets(fx.sim.journal());
  QCOMPARE(sets.contains("4.3.1.3.0=2"), pickFile);
}

QTEST_MAIN(TestCfgFilePage)
#include "tst_configfilepage.moc"
