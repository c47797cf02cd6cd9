// The client and WDS information pages against the device simulator: the
// trigger write, the walk, the visible list without empty slots, clients
// joining and leaving, the overlap guards, the close rules, a device without
// client counts, a silent device, and copying and exporting the list.
#include "clientinfo.h"
#include "pagefixture.h"
#include "wdsinfo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace qaptest;

namespace {

// Two collections: the first has empty slots between its entries, in the
// second one client left and another joined.
const char kJoinAndLeave[] = R"({"clientCollections": [
  [{"mac": "00904B000001", "band": 0, "auth": 5, "rssi": 45, "psm": 0, "ssid": "QAP-5100a"},
   null,
   {"mac": "00904B000003", "band": 1, "auth": 10, "rssi": 30, "psm": 1, "ssid": "QAP-5100g"},
   null,
   {"mac": "00904B000005", "band": 7, "auth": 3, "rssi": 88, "psm": 4, "ssid": "Guest"}],
  [{"mac": "00904B000001", "band": 0, "auth": 5, "rssi": 45, "psm": 0, "ssid": "QAP-5100a"},
   {"mac": "00904B000006", "band": 2, "auth": 7, "rssi": 60, "psm": 0, "ssid": "QAP-5100g"},
   null,
   {"mac": "00904B000005", "band": 7, "auth": 3, "rssi": 88, "psm": 4, "ssid": "Guest"}]
]})";

const QString kFirstA = "1|00904B000001|A|WPA-Personal|45  %|Off|QAP-5100a";
// Band 1 is 802.11b; band 7 and power-saving mode 4 are no known values.
const QString kFirstB = "2|00904B000003|B|802.1x|30  %|On|QAP-5100g";
const QString kFirstC = "3|00904B000005| |Open System / Shared Key|88  %| |Guest";
const QString kJoined = "2|00904B000006|G|WPA2-Personal|60  %|Off|QAP-5100g";

QStringList rowsOf(const QWidget& page)
{
  return rows(page, "User_ListView");
}

QTreeWidget* userList(const QWidget& page)
{
  return page.findChild<QTreeWidget*>("User_ListView");
}

QAction* listAction(const QWidget& page, const QString& name)
{
  for (QAction* action : userList(page)->actions())
    if (action->objectName() == name)
      return action;
  return nullptr;
}

// Whether a GET-NEXT went past the end of the walked table's first column.
bool walkEnded(const JournalEntry& entry, const QString& firstColumn)
{
  return entry.pdu == "GETNEXT" && !entry.answer.isEmpty()
         && !relativeOid(entry.answer[0].oid).startsWith(firstColumn + ".");
}

bool walkStarts(const JournalEntry& entry, const QString& firstColumn)
{
  return entry.pdu == "GETNEXT" && !entry.varbinds.isEmpty() && relativeOid(entry.varbinds[0].oid) == firstColumn;
}

}  // namespace

class TestClientInfo : public QObject {
  Q_OBJECT

private slots:
  void clientsJoinAndLeave();
  void collectionsNeverOverlap();
  void closeWaitsForTheCollection_data();
  void closeWaitsForTheCollection();
  void deviceWithoutCountsHasOldFirmware();
  void silentDeviceIsNotOldFirmware();
  void clientListIsCopiedAndExported();
  void wdsPartnersShown();
};

void TestClientInfo::clientsJoinAndLeave()
{
  PageFixture fx;
  QVERIFY2(fx.start(kJoinAndLeave), qPrintable(fx.error()));
  auto page = fx.open<TFM_ClientInfo>();

  QCOMPARE(page->windowTitle(), "Status \\ Client Information");
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  // Empty slots are left out and not counted.
  QTRY_COMPARE(rowsOf(*page), QStringList({kFirstA, kFirstB, kFirstC}));
  QVERIFY(page->settled());
  QCOMPARE(texts(*page, {"ClientNum_a", "ClientNum_g"}), QStringList({"1", "2"}));
  // Texts are shown whole; the running number stays hidden.
  const QTreeWidget* list = userList(*page);
  QVERIFY(list->columnWidth(1) > list->fontMetrics().horizontalAdvance("00904B000005"));
  QVERIFY(list->columnWidth(3) > list->fontMetrics().horizontalAdvance("Open System / Shared Key"));
  QCOMPARE(list->columnWidth(0), 0);
  // Both bands' triggers in one write, sent once.
  QCOMPARE(describeSets(fx.sim.journal()), QStringList({"6.4.1.1.1.1=1 6.4.1.1.1.2=1"}));
  QCOMPARE(status(*page), "(QxSNMP++) Ok!");

  // The operator's selection survives the next collection while its client stays.
  QVERIFY(clickRow(*page, "User_ListView", "3|00904B000005"));
  const int mark = fx.sim.mark();
  click(*page, "Bt_Rfrsh");
  QCOMPARE(status(*page), "Refresh...");
  QTRY_COMPARE(rowsOf(*page), QStringList({kFirstA, kJoined, kFirstC}));
  QVERIFY(waitUntilSettled(*page));
  QCOMPARE(describeSets(fx.sim.entriesSince(mark)), QStringList({"6.4.1.1.1.1=1 6.4.1.1.1.2=1"}));
  const QList<QTreeWidgetItem*> selected = userList(*page)->selectedItems();
  QCOMPARE(selected.size(), 1);
  QCOMPARE(selected[0]->text(1), "00904B000005");
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestClientInfo::collectionsNeverOverlap()
{
  // A slow device, a timer far faster than a collection, and "Refresh"
  // pressed during one: timer ticks during a collection are skipped, and no
  // walk starts while another runs.
  PageFixture fx;
  SimulatorFixture::Options options;
  options.scenario = kJoinAndLeave;
  options.extraArguments = {"--delay-ms", "60"};
  QVERIFY2(fx.start(options), qPrintable(fx.error()));
  auto page = fx.open<TFM_ClientInfo>();
  auto* timer = page->findChild<QTimer*>("Timer1");
  QVERIFY(timer);
  timer->setInterval(20);
  for (int i = 0; i < 4; ++i) {
    QTest::qWait(150);
    click(*page, "Bt_Rfrsh");
  }
  QTest::qWait(300);
  timer->stop();
  QVERIFY(waitUntilSettled(*page, 10000));
  QTRY_COMPARE(rowsOf(*page).size(), 3);

  const QString firstColumn = "6.4.2.1.2";
  bool walking = false;
  int sets = 0;
  for (const JournalEntry& entry : fx.sim.journal()) {
    if (entry.pdu == "SET")
      ++sets;
    if (walkStarts(entry, firstColumn)) {
      QVERIFY2(!walking, "a walk started during another");
      walking = true;
    }
    if (walkEnded(entry, firstColumn))
      walking = false;
  }
  QVERIFY(!walking);
  // Each collection takes at least a trigger, a count read and a walk of
  // five rows, seven slow answers; a tick every 20 ms would have sent dozens.
  QVERIFY2(sets >= 1 && sets <= 6, qPrintable(QString::number(sets)));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestClientInfo::closeWaitsForTheCollection_data()
{
  QTest::addColumn<bool>("wds");
  QTest::newRow("client information") << false;
  QTest::newRow("WDS information") << true;
}

void TestClientInfo::closeWaitsForTheCollection()
{
  QFETCH(bool, wds);
  PageFixture fx;
  SimulatorFixture::Options options;
  options.extraArguments = {"--delay-ms", "150"};
  QVERIFY2(fx.start(options), qPrintable(fx.error()));
  // Opened without waiting: the collection is seen while it runs.
  std::unique_ptr<QxCollectionPage> page;
  if (wds)
    page = fx.open<TFM_WdsInfo>(0);
  else
    page = fx.open<TFM_ClientInfo>(0);
  QTRY_VERIFY(page->collecting());

  // Refused while the trigger's answer is outstanding; no further collection starts.
  QTest::keyClick(page.get(), Qt::Key_Escape);
  QVERIFY(page->isVisible());
  QVERIFY(!page->findChild<QTimer*>("Timer1")->isActive());
  QVERIFY(waitUntilSettled(*page, 10000));
  QVERIFY(!rowsOf(*page).isEmpty());
  const int mark = fx.sim.mark();
  click(*page, "Bt_Close");
  QVERIFY(page->isHidden());
  QTest::qWait(200);
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestClientInfo::deviceWithoutCountsHasOldFirmware()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"remove": ["6.4.3"]})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_ClientInfo>();
  // No count is shown as none, never as a marker.
  QCOMPARE(texts(*page, {"ClientNum_a", "ClientNum_g"}), QStringList({"", ""}));
  QTRY_VERIFY_WITH_TIMEOUT(page->isHidden(), 8000);
  QCOMPARE(fx.messages(),
           QStringList({"Warning: Maybe this firmware is so old that client info function is not supported."}));
}

void TestClientInfo::silentDeviceIsNotOldFirmware()
{
  PageFixture fx;
  QVERIFY2(fx.start(R"({"silent": true})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_ClientInfo>();
  QCOMPARE(status(*page), "The device did not answer. Nothing can be written until a read succeeds.");
  QCOMPARE(texts(*page, {"ClientNum_a", "ClientNum_g"}), QStringList({"", ""}));
  // Past the firmware check: the page stays, and sends nothing more.
  const int mark = fx.sim.mark();
  QTest::qWait(3500);
  QVERIFY(page->isVisible());
  QVERIFY(fx.prompter.shown.isEmpty());
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QVERIFY(page->settled());
  click(*page, "Bt_Close");
  QVERIFY(page->isHidden());
}

void TestClientInfo::clientListIsCopiedAndExported()
{
  PageFixture fx;
  QVERIFY2(fx.start(kJoinAndLeave), qPrintable(fx.error()));
  auto page = fx.open<TFM_ClientInfo>();
  QTRY_COMPARE(rowsOf(*page).size(), 3);
  QVERIFY(waitUntilSettled(*page));

  // The running number is the list's own hidden column: not copied.
  const QString titles = "MAC \tBand\tAuthentication\tSignal\tPower Saving Mode\tSSID\n";
  page->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(page.get()));
  userList(*page)->setFocus();
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(userList(*page), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(),
           titles + "00904B000001\tA\tWPA-Personal\t45  %\tOff\tQAP-5100a\n"
                    "00904B000003\tB\t802.1x\t30  %\tOn\tQAP-5100g\n"
                    "00904B000005\t \tOpen System / Shared Key\t88  %\t \tGuest\n");

  QVERIFY(clickRow(*page, "User_ListView", "2|00904B000003"));
  listAction(*page, "CopyRows")->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), titles + "00904B000003\tB\t802.1x\t30  %\tOn\tQAP-5100g\n");

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("clients.csv");
  fx.prompter.queueFileNames({path});
  listAction(*page, "ExportCsv")->trigger();
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(),
           QByteArray("\"MAC \",\"Band\",\"Authentication\",\"Signal\",\"Power Saving Mode\",\"SSID\"\r\n"
                      "\"00904B000001\",\"A\",\"WPA-Personal\",\"45  %\",\"Off\",\"QAP-5100a\"\r\n"
                      "\"00904B000003\",\"B\",\"802.1x\",\"30  %\",\"On\",\"QAP-5100g\"\r\n"
                      "\"00904B000005\",\" \",\"Open System / Shared Key\",\"88  %\",\" \",\"Guest\"\r\n"));
  QVERIFY(QFileInfo(fx.prompter.fileDialogPaths.value(0)).fileName().startsWith("127.0.0.1_"));
  QVERIFY(fx.prompter.shown.isEmpty());
}

void TestClientInfo::wdsPartnersShown()
{
  // Three slots, the second empty; the first partner authenticates with the
  // WDS table's method 4.
  PageFixture fx;
  QVERIFY2(fx.start(R"({"set": {"6.7.2.1.5.1": 4}})"), qPrintable(fx.error()));
  auto page = fx.open<TFM_WdsInfo>();

  QCOMPARE(page->windowTitle(), "Status \\ WDS Information");
  QCOMPARE(unnamedFields(*page).join(" "), QString());
  QTRY_COMPARE(rowsOf(*page), QStringList({"1|QAP-5100g|0011A0FF0102|G|Open System / Shared Key|63  %|6",
                                            "2|QAP-5100g|0011A0FF0304|G|WPA2-Personal|38  %|3"}));
  QVERIFY(page->settled());
  QCOMPARE(texts(*page, {"ClientNum_a", "ClientNum_g"}), QStringList({"0", "2"}));
  QCOMPARE(describeSets(fx.sim.journal()), QStringList({"6.7.1.1.1.1=1 6.7.1.1.1.2=1"}));
  QVERIFY(fx.prompter.shown.isEmpty());
}

QTEST_MAIN(TestClientInfo)
#include "tst_clientinfo.moc"
