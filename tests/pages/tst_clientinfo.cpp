// The client and WDS information pages against the device simulator: the
// trigger write, the walk, the visible list without empty slots, clients
// joining and leaving, rows replaced in place with the selection and the
// scroll position kept, the overlap guards, the close rules, a device without
// client counts, a silent device asked at a slower pace and coming back, and
// copying and exporting the list.
#include "clientinfo.h"
#include "pagefixture.h"
#include "wdsinfo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMap>
#include <QScrollBar>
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

// A collection of `count` clients numbered from 1 (MAC 00904B0000nn), all
// on band a with the signal 50 unless `signalOf` says otherwise; the numbers
// in `gone` are empty slots.
QString clientTable(int count, const QList<int>& gone = {}, const QMap<int, int>& signalOf = {})
{
  QStringList table;
  for (int n = 1; n <= count; ++n) {
    if (gone.contains(n)) {
      table << "null";
      continue;
    }
    table << QStringLiteral(R"({"mac": "00904B0000%1", "band": 0, "auth": 1, "rssi": %2, "psm": 0, "ssid": "Lab"})")
                 .arg(n, 2, 10, QLatin1Char('0'))
                 .arg(signalOf.value(n, 50));
  }
  return "[" + table.join(", ") + "]";
}

const QString kSilentText = "The device did not answer. Trying again every 20 s.";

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
  void rowsReplacedInPlace();
  void collectionsNeverOverlap();
  void closeWaitsForTheCollection_data();
  void closeWaitsForTheCollection();
  void deviceWithoutCountsHasOldFirmware();
  void silentDeviceIsNotOldFirmware();
  void collectionComesBackByItself();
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

void TestClientInfo::rowsReplacedInPlace()
{
  // Forty clients, more than the list shows at once; in the second
  // collection client 2 has left and client 30's signal has changed.
  PageFixture fx;
  QVERIFY2(fx.start(QStringLiteral(R"({"clientCollections": [%1, %2]})")
                        .arg(clientTable(40), clientTable(40, {2}, {{30, 70}}))),
           qPrintable(fx.error()));
  auto page = fx.open<TFM_ClientInfo>();
  QTRY_COMPARE(rowsOf(*page).size(), 40);
  QVERIFY(waitUntilSettled(*page));
  page->findChild<QTimer*>("Timer1")->stop();
  QTreeWidget* list = userList(*page);
  QVERIFY(clickRow(*page, "User_ListView", "30|00904B000030"));
  const int scrolled = list->verticalScrollBar()->value();
  QVERIFY(scrolled > 0);
  const QTreeWidgetItem* first = list->topLevelItem(0);

  // A collection runs: the list goes on showing what it showed.
  click(*page, "Bt_Rfrsh");
  QVERIFY(page->collecting());
  QCOMPARE(rowsOf(*page).size(), 40);
  QCOMPARE(list->topLevelItem(0), first);
  QVERIFY(waitUntilSettled(*page));

  // Its rows take the new clients: the running numbers close the gap, the
  // selection follows client 30 to its row, and the list stays where it was.
  const QStringList shown = rowsOf(*page);
  QCOMPARE(shown.size(), 39);
  QCOMPARE(shown[1], "2|00904B000003|A|Open System|50  %|Off|Lab");
  QCOMPARE(shown[28], "29|00904B000030|A|Open System|70  %|Off|Lab");
  QCOMPARE(list->topLevelItem(0), first);
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  QCOMPARE(selected.size(), 1);
  QCOMPARE(selected[0]->text(1), "00904B000030");
  QCOMPARE(list->verticalScrollBar()->value(), scrolled);
  QCOMPARE(status(*page), "(QxSNMP++) Ok!");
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
  QCOMPARE(status(*page), kSilentText);
  QCOMPARE(texts(*page, {"ClientNum_a", "ClientNum_g"}), QStringList({"", ""}));
  // Past the firmware check: the page stays, and sends nothing before its
  // slower pace is due.
  const int mark = fx.sim.mark();
  QTest::qWait(3500);
  QVERIFY(page->isVisible());
  QVERIFY(fx.prompter.shown.isEmpty());
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QVERIFY(page->settled());

  // Four ticks of the ten-second timer: two collections tried, each ending
  // with its trigger's time-out.
  page->findChild<QTimer*>("Timer1")->stop();
  for (int i = 0; i < 4; ++i)
    QVERIFY(tick(*page, "Timer1"));
  const auto asked = distinctRequests(fx.sim.entriesSince(mark));
  QCOMPARE(pdusOf(asked), QStringList({"SET", "SET"}));
  QCOMPARE(status(*page), kSilentText);
  QVERIFY(page->isVisible());
  QVERIFY(fx.prompter.shown.isEmpty());
  click(*page, "Bt_Close");
  QVERIFY(page->isHidden());
}

void TestClientInfo::collectionComesBackByItself()
{
  PageFixture fx;
  QVERIFY2(fx.start(kJoinAndLeave), qPrintable(fx.error()));
  auto page = fx.open<TFM_ClientInfo>();
  QTRY_COMPARE(rowsOf(*page), QStringList({kFirstA, kFirstB, kFirstC}));
  QVERIFY(waitUntilSettled(*page));
  page->findChild<QTimer*>("Timer1")->stop();
  QVERIFY(clickRow(*page, "User_ListView", "3|00904B000005"));

  // The device stops answering during a collection: the page says so and
  // keeps the clients it showed.
  const int beforePause = fx.sim.mark();
  fx.sim.pause();
  QVERIFY(tick(*page, "Timer1"));
  QCOMPARE(status(*page), kSilentText);
  QCOMPARE(rowsOf(*page), QStringList({kFirstA, kFirstB, kFirstC}));

  // It answers again (and sees the trigger it was sent meanwhile). The next
  // tick is one the slower pace skips; the one after collects, and the page
  // is back without the operator's "Refresh".
  fx.sim.resume();
  QVERIFY(fx.sim.waitForEntries(beforePause + 1));
  int mark = fx.sim.mark();
  QVERIFY(tick(*page, "Timer1"));
  QCOMPARE(fx.sim.entriesSince(mark).size(), 0);
  QVERIFY(tick(*page, "Timer1"));
  QCOMPARE(rowsOf(*page), QStringList({kFirstA, kJoined, kFirstC}));
  QCOMPARE(status(*page), "(QxSNMP++) Ok!");
  QCOMPARE(describeSets(distinctRequests(fx.sim.entriesSince(mark))), QStringList({"6.4.1.1.1.1=1 6.4.1.1.1.2=1"}));
  const QList<QTreeWidgetItem*> selected = userList(*page)->selectedItems();
  QCOMPARE(selected.size(), 1);
  QCOMPARE(selected[0]->text(1), "00904B000005");

  // At the normal pace again: a collection every tick.
  mark = fx.sim.mark();
  for (int i = 0; i < 2; ++i)
    QVERIFY(tick(*page, "Timer1"));
  QCOMPARE(setsOf(distinctRequests(fx.sim.entriesSince(mark))).size(), 2);
  QVERIFY(fx.prompter.shown.isEmpty());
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
