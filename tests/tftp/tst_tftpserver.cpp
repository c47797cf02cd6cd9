// The TFTP server in this process against hand-made packets and a test
// client on 127.0.0.1: protocol details, refusals, failures and time-outs.

#include "testfiles.h"
#include "testpeer.h"
#include "tftpserver.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Every file and folder below `folder`, so that a test sees anything created.
QStringList Tree(const QString& folder)
{
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    entries.append(it.next());
  // Sorted so a comparison against an expected list does not depend on directory order.
  entries.sort();
  return entries;
}

// A started server on 127.0.0.1 whose clock the test sets, recording events.
struct Fixture {
  QTemporaryDir dir;
  // Needs dir to be declared first, since members are initialized in declaration order.
  QString root = dir.path() + QStringLiteral("/root");
  // Milliseconds on the fake clock the server reads; tests move it by hand and then call Sweep.
  qint64 now = 100000;
  // When set, the clock also advances with real time, for the lossy test where no one sweeps by
  // hand.
  bool realTime = false;
  QElapsedTimer realClock;
  // Every message the server reports, in order; statuses() and count() read from it.
  std::vector<QxTFTPMsg> events;
  // Optional hook run after each message is recorded; it may set cancel to end the session.
  std::function<void(const QxTFTPMsg&, bool&)> onEvent;
  // Declared after the members its callbacks use, so it is destroyed before them.
  QxTFTPServer server;
  RawPeer peer;

  // timeout and limit go straight to SetTimeout; timeoutSchedule shows 300 means 3 s between sends
  // and 3 sends in all.
  explicit Fixture(int timeout = 300, int limit = 3)
  {
    // Creates root and root/sub; many tests expect sub to be the only other entry in the tree.
    QDir().mkpath(root + QStringLiteral("/sub"));
    realClock.start();
    server.SetListenAddress(QHostAddress::LocalHost);
    server.SetClock([this] { return realTime ? now + realClock.elapsed() : now; });
    server.SetTimeout(timeout, limit);
    server.SetOnMessage([this](const QxTFTPMsg& msg, bool& cancel) {
      events.push_back(msg);
      if (onEvent)
        onEvent(msg, cancel);
    });
    // Port 0 picks a free port; port() reads it back from the server.
    server.Start(root, 0);
  }
  // Finish runs before any member is destroyed, so sessions have ended while the server still
  // exists.
  ~Fixture() { Finish(); }

  // Lets every remaining session run out of time, so that Stop has nothing to wait for.
  void Finish()
  {
    realTime = false;
    // Jumps the clock far past any deadline and sweeps again while sessions remain, bounded at
    // 1000 rounds so a session that never ends cannot hang the destructor.
    for (int i = 0; i < 1000 && server.SessionCount() > 0; ++i) {
      now += 100000000;
      server.Sweep();
    }
  }
  quint16 port() const { return server.ListeningPort(); }
  QString path(const QString& name) const { return root + QLatin1Char('/') + name; }
  QList<int> statuses() const
  {
    QList<int> codes;
    for (const QxTFTPMsg& msg : events)
      codes.append(msg.Status);
    return codes;
  }
  // Counts how often a status appears among the recorded events.
  int count(int status) const { return static_cast<int>(statuses().count(status)); }
};

// Builds a status sequence, e.g. Expected({TFTP_CONNECTED}, 3, {TFTP_SUCCESS, TFTP_DISCONNECTED})
// gives CONNECTED, three TRANSFERRING, SUCCESS, DISCONNECTED.
QList<int> Expected(std::initializer_list<int> head, int repeatedTwos, std::initializer_list<int> tail)
{
  QList<int> codes(head);
  for (int i = 0; i < repeatedTwos; ++i)
    codes.append(TFTP_TRANSFERRING);
  codes.append(tail);
  return codes;
}

// One row per direction: "read" (opcode 1) and "write" (opcode 2).
void AddReadAndWriteRows()
{
  QTest::addColumn<int>("opcode");
  QTest::newRow("read") << 1;
  QTest::newRow("write") << 2;
}

// Restores a process-wide setting when the test ends, however it ends.
template <typename F>
struct Restore {
  F undo;
  ~Restore() { undo(); }
};
// Lets Restore{lambda} deduce the lambda's type.
template <typename F>
Restore(F) -> Restore<F>;

}  // namespace

// Each test builds its own Fixture and drives the server with hand-made datagrams from a RawPeer
// or with a TransferClient.
class TestTftpServer : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void readSendsBlocksInOrder_data();
  void readSendsBlocksInOrder();
  void writeReplacesFileAfterLastBlock_data();
  void writeReplacesFileAfterLastBlock();
  void refusesNamesOutsideRoot_data();
  void refusesNamesOutsideRoot();
  void emptyRootServesOnlyCurrentFolder();
  void missingFileOrFolder_data();
  void missingFileOrFolder();
  void junkToListenerIsIgnored_data();
  void junkToListenerIsIgnored();
  void duplicateRequest_data();
  void duplicateRequest();
  void wrongTransferId_data();
  void wrongTransferId();
  void peerErrorEndsSession_data();
  void peerErrorEndsSession();
  void repeatedAckIsIgnored();
  void repeatedDataIsAcknowledgedNotWritten();
  void timeoutSchedule_data();
  void timeoutSchedule();
  void cancel_data();
  void cancel();
  void writeFailureIsNotSuccess();
  void lossyPeerCompletes_data();
  void lossyPeerCompletes();
  void startAgainChangesOnlyRoot();
  void startFailsOnBusyPort_data();
  void startFailsOnBusyPort();
  void wellKnownPortFromEnvironment();
  void stopDrainsRunningSessions();
};

// A block shorter than 512 bytes ends a transfer, so a size that is a multiple of 512 needs a
// trailing empty block.
void TestTftpServer::readSendsBlocksInOrder_data()
{
  QTest::addColumn<int>("size");
  QTest::addColumn<QList<int>>("blocks");
  QTest::newRow("empty file: one empty block") << 0 << QList<int>{0};
  QTest::newRow("511 bytes") << 511 << QList<int>{511};
  QTest::newRow("512 bytes end with an empty block") << 512 << QList<int>{512, 0};
  QTest::newRow("513 bytes") << 513 << QList<int>{512, 1};
  QTest::newRow("1024 bytes") << 1024 << QList<int>{512, 512, 0};
}

void TestTftpServer::readSendsBlocksInOrder()
{
  QFETCH(int, size);
  QFETCH(QList<int>, blocks);
  Fixture f;
  const QByteArray content = Pattern(size, 1);
  QVERIFY(WriteFile(f.path("file.bin"), content));

  // Opcode 1 is a read request, sent to the listening port.
  f.peer.SendTo(f.port(), packet::Request(1, "file.bin"));
  QByteArray received;
  for (int i = 0; i < blocks.size(); ++i) {
    const auto data = f.peer.Receive();
    QVERIFY(data);
    // Opcode 3 is DATA; block numbers count from 1.
    QCOMPARE(data->opcode(), quint16(3));
    QCOMPARE(data->number(), quint16(i + 1));
    QCOMPARE(data->payload().size(), blocks[i]);
    received += data->payload();
    // The ACK goes to the port the DATA came from, the session's own port, not the listening one.
    f.peer.SendTo(data->fromPort, packet::Ack(quint16(i + 1)));
  }
  // The session ends inside the event loop, so QTRY keeps it running until the count drops.
  QTRY_COMPARE(f.server.SessionCount(), 0);

  QCOMPARE(received, content);
  // One TRANSFERRING event per DATA block sent.
  QCOMPARE(f.statuses(), Expected({TFTP_CONNECTED}, int(blocks.size()), {TFTP_SUCCESS, TFTP_DISCONNECTED}));
  // The second-to-last event is the success report; the last is the disconnect.
  const QxTFTPMsg& done = f.events.at(f.events.size() - 2);
  QCOMPARE(done.StatusText, QStringLiteral("(QxTFTP) Success to transfer file."));
  QCOMPARE(done.TotalBytes, size);
  QCOMPARE(done.FileName, QStringLiteral("file.bin"));
  QCOMPARE(done.Mode, QStringLiteral("octet"));
  QCOMPARE(done.Opcode, 1);
  QCOMPARE(done.PeerAddress, QStringLiteral("127.0.0.1"));
  QCOMPARE(done.PeerPort, int(f.peer.port()));
  QCOMPARE(done.Port, int(f.port()));
  // The first session on a fresh server is number 0.
  QCOMPARE(done.SessionNumber, 0);
  QCOMPARE(f.events.back().StatusText, QStringLiteral("(QxTFTP) A TFTP session is disconnected..."));
}

void TestTftpServer::writeReplacesFileAfterLastBlock_data()
{
  QTest::addColumn<int>("size");
  QTest::newRow("empty file") << 0;
  QTest::newRow("511 bytes") << 511;
  QTest::newRow("512 bytes and an empty block") << 512;
  QTest::newRow("1025 bytes") << 1025;
}

void TestTftpServer::writeReplacesFileAfterLastBlock()
{
  QFETCH(int, size);
  Fixture f;
  const QByteArray old = Pattern(2000, 9);
  QVERIFY(WriteFile(f.path("file.bin"), old));
  const QByteArray content = Pattern(size, 2);

  f.peer.SendTo(f.port(), packet::Request(2, "file.bin"));
  // A write request is answered with ACK 0 (opcode 4) from the session's port.
  auto ack = f.peer.Receive();
  QVERIFY(ack);
  QCOMPARE(ack->opcode(), quint16(4));
  QCOMPARE(ack->number(), quint16(0));
  const quint16 session = ack->fromPort;
  // E.g. 512 bytes gives 2 blocks (512, then empty), 1025 gives 3 (512, 512, 1) and 0 gives one
  // empty block.
  const int blocks = size / 512 + 1;
  for (int block = 1; block <= blocks; ++block) {
    // Until the last block is in, the former file is untouched.
    QCOMPARE(ReadFile(f.path("file.bin")), old);
    // mid() past the end of content yields an empty payload for the last block.
    f.peer.SendTo(session, packet::Data(quint16(block), content.mid((block - 1) * 512, 512)));
    ack = f.peer.Receive();
    QVERIFY(ack);
    QCOMPARE(ack->opcode(), quint16(4));
    QCOMPARE(ack->number(), quint16(block));
  }
  QTRY_COMPARE(f.server.SessionCount(), 0);

  QCOMPARE(ReadFile(f.path("file.bin")), content);
  // No temporary or partial file is left beside the result.
  QCOMPARE(Tree(f.root), QStringList({f.path("file.bin"), f.path("sub")}));
  // ACK 0 and each full block's ACK report 2; the last ACK goes with status 3.
  QCOMPARE(f.statuses(), Expected({TFTP_CONNECTED}, blocks, {TFTP_SUCCESS, TFTP_DISCONNECTED}));
  QCOMPARE(f.events.back().TotalBytes, size);
  QCOMPARE(f.events.back().Opcode, 2);
}

void TestTftpServer::refusesNamesOutsideRoot_data()
{
  QTest::addColumn<QByteArray>("request");  // "@" stands for the folder around the root
  QTest::addColumn<int>("opcode");
  // Each name must be refused in both directions, including names that reach outside through
  // symbolic links.
  const QList<QPair<const char*, QByteArray>> names = {
    {"parent", "../outside.txt"},
    {"parent, file missing", "../nothing.txt"},
    {"parent, backslash", "..\\outside.txt"},
    {"down and out", "sub/../../outside.txt"},
    {"down and out, backslashes", "sub\\..\\..\\outside.txt"},
    {"absolute path", "@/outside.txt"},
    {"absolute, backslash", "\\outside.txt"},
    {"drive prefix", "C:outside.txt"},
    {"drive and backslash", "C:\\outside.txt"},
    {"empty name", ""},
    {"link to a folder outside", "link/outside.txt"},
    {"link to a file outside", "escape.txt"},
  };
  for (const int opcode : {1, 2}) {
    const char* direction = opcode == 1 ? "read" : "write";
    for (const auto& [label, name] : names)
      QTest::addRow("%s: %s", direction, label) << packet::Request(quint16(opcode), name) << opcode;
    // Without its zero byte the name may be cut short; "inside.txt" does exist.
    const QByteArray head = packet::Request(quint16(opcode), "").left(2);
    QTest::addRow("%s: name without zero byte", direction) << head + "inside.txt" << opcode;
    // The explicit length keeps the embedded zero byte, so only the mode lacks its terminator.
    QTest::addRow("%s: mode without zero byte", direction) << head + QByteArray("inside.txt\0octet", 16) << opcode;
  }
}

void TestTftpServer::refusesNamesOutsideRoot()
{
  QFETCH(QByteArray, request);
  QFETCH(int, opcode);
  Fixture f;
  const QString outside = f.dir.path() + QStringLiteral("/outside.txt");
  QVERIFY(WriteFile(outside, "secret"));
  QVERIFY(WriteFile(f.path("inside.txt"), "inside"));
  // "link" points at the folder around the root and "escape.txt" at the file outside it; both lie
  // inside the root by name only.
  QVERIFY(QFile::link(f.dir.path(), f.path("link")));
  QVERIFY(QFile::link(outside, f.path("escape.txt")));
  // Snapshot of the folder around the root, to show that no refused request created anything
  // there.
  const QStringList before = Tree(f.dir.path());
  // "@" becomes the absolute path of that folder, giving an absolute name outside the root.
  request.replace('@', f.dir.path().toLocal8Bit());

  f.peer.SendTo(f.port(), request);
  const auto answer = f.peer.Receive();
  QVERIFY(answer);
  // Both directions send ERROR code 2 on the wire, with no message.
  QCOMPARE(answer->bytes, packet::Error(2));
  QTRY_COMPARE(f.server.SessionCount(), 0);

  // The reported status differs by direction although the wire error does not.
  const int refused = opcode == 1 ? TFTP_ERR_FILE_NOT_FOUND : TFTP_ERR_ACCESS_VIOLATION;
  QCOMPARE(f.statuses(), QList<int>({TFTP_CONNECTED, refused, TFTP_DISCONNECTED}));
  QCOMPARE(ReadFile(outside), QByteArray("secret"));
  QCOMPARE(ReadFile(f.path("inside.txt")), QByteArray("inside"));
  QCOMPARE(Tree(f.dir.path()), before);
}

void TestTftpServer::emptyRootServesOnlyCurrentFolder()
{
  Fixture f;
  QVERIFY(WriteFile(f.dir.path() + QStringLiteral("/outside.txt"), "secret"));
  QVERIFY(WriteFile(f.path("inside.txt"), "inside"));
  const QString previous = QDir::currentPath();
  // With an empty root the server resolves names against the current folder, so the root is made
  // current here.
  QVERIFY(QDir::setCurrent(f.root));
  const Restore restore{[&] { QDir::setCurrent(previous); }};
  // Start on a running server keeps its port and changes only the root, so f.port() stays valid.
  f.server.Start(QString(), 69);
  // An empty root is kept empty, while a named root gets a trailing separator.
  QCOMPARE(f.server.RootDir(), QString());

  f.peer.SendTo(f.port(), packet::Request(1, "inside.txt"));
  const auto data = f.peer.Receive();
  QVERIFY(data);
  QCOMPARE(data->bytes, packet::Data(1, "inside"));
  // Finishes the first session; a single short block ends it.
  f.peer.SendTo(data->fromPort, packet::Ack(1));

  RawPeer other;
  // A second peer, so this is a separate session from a different port.
  other.SendTo(f.port(), packet::Request(1, "../outside.txt"));
  const auto refusal = other.Receive();
  QVERIFY(refusal);
  QCOMPARE(refusal->bytes, packet::Error(2));
  QTRY_COMPARE(f.server.SessionCount(), 0);
  // The refused request was the server's second session.
  QCOMPARE(f.events.back().SessionNumber, 1);
}

void TestTftpServer::missingFileOrFolder_data()
{
  QTest::addColumn<int>("opcode");
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<int>("errorCode");
  QTest::addColumn<int>("status");
  QTest::newRow("read of a missing file") << 1 << QByteArray("missing.bin") << 1 << int(TFTP_ERR_FILE_NOT_FOUND);
  QTest::newRow("read of a folder") << 1 << QByteArray("sub") << 1 << int(TFTP_ERR_FILE_NOT_FOUND);
  // Error code 2 (access violation) for writes, code 1 (file not found) for reads.
  QTest::newRow("write into a missing folder") << 2 << QByteArray("nowhere/new.bin") << 2
                                               << int(TFTP_ERR_ACCESS_VIOLATION);
  QTest::newRow("write over a folder") << 2 << QByteArray("sub") << 2 << int(TFTP_ERR_ACCESS_VIOLATION);
}

void TestTftpServer::missingFileOrFolder()
{
  QFETCH(int, opcode);
  QFETCH(QByteArray, name);
  QFETCH(int, errorCode);
  QFETCH(int, status);
  Fixture f;
  f.peer.SendTo(f.port(), packet::Request(quint16(opcode), name));
  const auto answer = f.peer.Receive();
  QVERIFY(answer);
  QCOMPARE(answer->bytes, packet::Error(quint16(errorCode)));  // five bytes, empty message
  QTRY_COMPARE(f.server.SessionCount(), 0);
  QCOMPARE(f.statuses(), QList<int>({TFTP_CONNECTED, status, TFTP_DISCONNECTED}));
  // A refused write leaves no file behind.
  QCOMPARE(Tree(f.root), QStringList({f.path("sub")}));
}

void TestTftpServer::junkToListenerIsIgnored_data()
{
  QTest::addColumn<QByteArray>("datagram");
  // A datagram to the listening port that is not a read or write request gets no answer, no
  // session and no event.
  QTest::newRow("shorter than a header") << QByteArray("\0\1a", 3);
  QTest::newRow("DATA to the listening port") << packet::Data(1, "x");
  QTest::newRow("unknown opcode") << QByteArray("\0\x09name\0octet\0", 13);
}

void TestTftpServer::junkToListenerIsIgnored()
{
  QFETCH(QByteArray, datagram);
  Fixture f;
  f.peer.SendTo(f.port(), datagram);
  QVERIFY(f.peer.Quiet());
  QCOMPARE(f.server.SessionCount(), 0);
  QVERIFY(f.events.empty());
}

void TestTftpServer::duplicateRequest_data()
{
  AddReadAndWriteRows();
}

void TestTftpServer::duplicateRequest()
{
  QFETCH(int, opcode);
  Fixture f;
  QVERIFY(WriteFile(f.path("file.bin"), "content"));
  const QByteArray request = packet::Request(quint16(opcode), "file.bin");

  f.peer.SendTo(f.port(), request);
  const auto first = f.peer.Receive();
  QVERIFY(first);
  f.peer.SendTo(f.port(), request);
  if (opcode == 1) {
    // The session repeats DATA 1 itself when its deadline passes; the request
    // brings nothing new.
    QVERIFY(f.peer.Quiet());
  } else {
    // A write peer asks again only if it lost ACK 0, so it gets ACK 0 again.
    const auto again = f.peer.Receive();
    QVERIFY(again);
    QCOMPARE(again->bytes, packet::Ack(0));
    QCOMPARE(again->fromPort, first->fromPort);
  }
  // The repeated request opened no second session.
  QCOMPARE(f.server.SessionCount(), 1);
  QCOMPARE(f.count(TFTP_CONNECTED), 1);

  // A short block finishes either direction after one exchange.
  f.peer.SendTo(first->fromPort, opcode == 1 ? packet::Ack(1) : packet::Data(1, "new"));
  if (opcode == 2)
    QVERIFY(f.peer.Receive());
  QTRY_COMPARE(f.server.SessionCount(), 0);
  QCOMPARE(f.count(TFTP_SUCCESS), 1);
  QCOMPARE(ReadFile(f.path("file.bin")), QByteArray(opcode == 1 ? "content" : "new"));
}

void TestTftpServer::wrongTransferId_data()
{
  AddReadAndWriteRows();
}

void TestTftpServer::wrongTransferId()
{
  QFETCH(int, opcode);
  Fixture f;
  const QByteArray content = Pattern(700, 3);
  QVERIFY(WriteFile(f.path("file.bin"), content));

  f.peer.SendTo(f.port(), packet::Request(quint16(opcode), "file.bin"));
  const auto first = f.peer.Receive();
  QVERIFY(first);
  const quint16 session = first->fromPort;

  RawPeer stranger;
  // The stranger's port differs from the peer's, so the session answers with ERROR 5 and keeps its
  // own peer.
  stranger.SendTo(session, opcode == 1 ? packet::Ack(1) : packet::Data(1, "intruder"));
  const auto answer = stranger.Receive();
  QVERIFY(answer);
  QCOMPARE(answer->bytes, packet::Error(5));
  QVERIFY(f.peer.Quiet());  // the stranger's packet moved nothing

  if (opcode == 1) {
    f.peer.SendTo(session, packet::Ack(1));
    const auto second = f.peer.Receive();
    QVERIFY(second);
    // 700 bytes: the second block holds the last 188, so ACK 2 ends the read.
    QCOMPARE(second->payload(), content.mid(512));
    f.peer.SendTo(session, packet::Ack(2));
  } else {
    f.peer.SendTo(session, packet::Data(1, "genuine"));
    QVERIFY(f.peer.Receive());
  }
  QTRY_COMPARE(f.server.SessionCount(), 0);
  QCOMPARE(f.count(TFTP_SUCCESS), 1);
  QCOMPARE(ReadFile(f.path("file.bin")), opcode == 1 ? content : QByteArray("genuine"));
}

void TestTftpServer::peerErrorEndsSession_data()
{
  QTest::addColumn<int>("opcode");
  QTest::addColumn<int>("errorCode");
  QTest::addColumn<int>("status");
  QTest::newRow("read, undefined error") << 1 << 0 << int(TFTP_ERR_UNDEFINED);
  QTest::newRow("write, disk full") << 2 << 3 << int(TFTP_ERR_DISK_FULL);
  // A peer error code the protocol does not define is reported as undefined.
  QTest::newRow("write, code the protocol lacks") << 2 << 99 << int(TFTP_ERR_UNDEFINED);
}

void TestTftpServer::peerErrorEndsSession()
{
  QFETCH(int, opcode);
  QFETCH(int, errorCode);
  QFETCH(int, status);
  Fixture f;
  const QByteArray old = Pattern(1000, 4);
  QVERIFY(WriteFile(f.path("file.bin"), old));

  f.peer.SendTo(f.port(), packet::Request(quint16(opcode), "file.bin"));
  auto answer = f.peer.Receive();
  QVERIFY(answer);
  const quint16 session = answer->fromPort;
  // A full block first, so the write has data in flight that the error must discard.
  if (opcode == 2) {
    f.peer.SendTo(session, packet::Data(1, Pattern(512, 5)));
    QVERIFY(f.peer.Receive());
  }
  f.peer.SendTo(session, packet::Error(quint16(errorCode)));
  // No time passes on the server's clock: the error alone ends the session.
  QTRY_COMPARE(f.server.SessionCount(), 0);

  QCOMPARE(f.statuses().mid(f.statuses().size() - 2), QList<int>({status, TFTP_DISCONNECTED}));
  QCOMPARE(f.count(TFTP_SUCCESS), 0);
  // The former file stays in place whichever side sent the error.
  QCOMPARE(ReadFile(f.path("file.bin")), old);
  QCOMPARE(Tree(f.root), QStringList({f.path("file.bin"), f.path("sub")}));
}

void TestTftpServer::repeatedAckIsIgnored()
{
  Fixture f;
  // 1500 bytes is three blocks: 512, 512 and 476.
  const QByteArray content = Pattern(1500, 6);
  QVERIFY(WriteFile(f.path("file.bin"), content));
  f.peer.SendTo(f.port(), packet::Request(1, "file.bin"));
  auto data = f.peer.Receive();
  QVERIFY(data);
  const quint16 session = data->fromPort;
  f.peer.SendTo(session, packet::Ack(1));
  data = f.peer.Receive();
  QVERIFY(data);
  QCOMPARE(data->number(), quint16(2));

  // A repeated ACK answered with the next block would double every packet
  // from then on; an ACK for a block never sent would skip data.
  f.peer.SendTo(session, packet::Ack(1));
  f.peer.SendTo(session, packet::Ack(9));
  QVERIFY(f.peer.Quiet());

  f.peer.SendTo(session, packet::Ack(2));
  data = f.peer.Receive();
  QVERIFY(data);
  QCOMPARE(data->number(), quint16(3));
  QCOMPARE(data->payload(), content.mid(1024));
  f.peer.SendTo(session, packet::Ack(3));
  QTRY_COMPARE(f.server.SessionCount(), 0);
  QCOMPARE(f.count(TFTP_SUCCESS), 1);
  // One TRANSFERRING per DATA sent; the ignored ACKs add none.
  QCOMPARE(f.count(TFTP_TRANSFERRING), 3);
}

void TestTftpServer::repeatedDataIsAcknowledgedNotWritten()
{
  Fixture f;
  f.peer.SendTo(f.port(), packet::Request(2, "file.bin"));
  auto ack = f.peer.Receive();
  QVERIFY(ack);
  const quint16 session = ack->fromPort;
  // Two full blocks and a 10-byte one that ends the write: 512 + 512 + 10 = 1034 bytes.
  const QByteArray a(512, 'a'), b(512, 'b'), c(10, 'c');

  f.peer.SendTo(session, packet::Data(1, a));
  ack = f.peer.Receive();
  QVERIFY(ack);
  QCOMPARE(ack->bytes, packet::Ack(1));
  // The peer lost our ACK 1 and repeats the block: it needs the ACK again.
  f.peer.SendTo(session, packet::Data(1, a));
  ack = f.peer.Receive();
  QVERIFY(ack);
  QCOMPARE(ack->bytes, packet::Ack(1));
  // A block that does not follow would leave a hole in the file.
  f.peer.SendTo(session, packet::Data(3, c));
  QVERIFY(f.peer.Quiet());

  f.peer.SendTo(session, packet::Data(2, b));
  ack = f.peer.Receive();
  QVERIFY(ack);
  QCOMPARE(ack->bytes, packet::Ack(2));
  f.peer.SendTo(session, packet::Data(3, c));
  ack = f.peer.Receive();
  QVERIFY(ack);
  QCOMPARE(ack->bytes, packet::Ack(3));
  QTRY_COMPARE(f.server.SessionCount(), 0);
  QCOMPARE(ReadFile(f.path("file.bin")), a + b + c);
  QCOMPARE(f.events.back().TotalBytes, 1034);
}

void TestTftpServer::timeoutSchedule_data()
{
  QTest::addColumn<int>("opcode");
  QTest::addColumn<QList<int>>("resends");  // ms after the first send
  QTest::addColumn<int>("timeoutAt");
  // SetTimeout(300, 3): a DATA block goes out three times in all; a write
  // session never repeats its ACK and gives up at the first deadline.
  QTest::newRow("read: DATA at 0, 3 and 6 s, time-out at 9 s") << 1 << QList<int>{3000, 6000} << 9000;
  QTest::newRow("write: time-out at 3 s") << 2 << QList<int>{} << 3000;
}

void TestTftpServer::timeoutSchedule()
{
  QFETCH(int, opcode);
  QFETCH(QList<int>, resends);
  QFETCH(int, timeoutAt);
  Fixture f(300, 3);
  QVERIFY(WriteFile(f.path("file.bin"), "old"));
  const qint64 start = f.now;
  // Sets the fake clock to a time measured from the first send and lets the server check its
  // deadlines.
  const auto sweepAt = [&](int ms) {
    f.now = start + ms;
    f.server.Sweep();
  };

  f.peer.SendTo(f.port(), packet::Request(quint16(opcode), "file.bin"));
  const auto first = f.peer.Receive();
  QVERIFY(first);
  int sends = 1;
  for (const int at : resends) {
    // One millisecond before the deadline nothing is resent; at the deadline the same DATA goes
    // out again, with a TRANSFERRING event whose SendCount counts the sends so far.
    sweepAt(at - 1);
    QCOMPARE(f.count(TFTP_TRANSFERRING), sends);
    sweepAt(at);
    QCOMPARE(f.count(TFTP_TRANSFERRING), ++sends);
    QCOMPARE(f.events.back().SendCount, sends);
    const auto again = f.peer.Receive();
    QVERIFY(again);
    QCOMPARE(again->bytes, first->bytes);
  }
  // The session ends exactly at the deadline after its last send, not a millisecond before.
  sweepAt(timeoutAt - 1);
  QCOMPARE(f.server.SessionCount(), 1);
  sweepAt(timeoutAt);
  QCOMPARE(f.server.SessionCount(), 0);

  QCOMPARE(f.statuses(), Expected({TFTP_CONNECTED}, sends, {TFTP_ERR_TIMEOUT, TFTP_DISCONNECTED}));
  QCOMPARE(f.events.at(f.events.size() - 2).StatusText, QStringLiteral("(QxTFTP) Timeout!"));
  QVERIFY(f.peer.Quiet());  // no ERROR on time-out
  QCOMPARE(ReadFile(f.path("file.bin")), QByteArray("old"));
  QCOMPARE(Tree(f.root), QStringList({f.path("file.bin"), f.path("sub")}));
}

void TestTftpServer::cancel_data()
{
  AddReadAndWriteRows();
}

void TestTftpServer::cancel()
{
  QFETCH(int, opcode);
  Fixture f;
  const QByteArray old = Pattern(3000, 7);
  QVERIFY(WriteFile(f.path("file.bin"), old));
  // Cancels at the first report whose TotalBytes reaches 1024, two full blocks into either
  // direction.
  f.onEvent = [](const QxTFTPMsg& msg, bool& cancel) {
    if (msg.TotalBytes >= 1024)
      cancel = true;
  };

  f.peer.SendTo(f.port(), packet::Request(quint16(opcode), "file.bin"));
  auto answer = f.peer.Receive();
  QVERIFY(answer);
  const quint16 session = answer->fromPort;
  // The peer keeps sending after the cancel; none of it gets an answer.
  for (quint16 block = 1; block <= 3; ++block) {
    f.peer.SendTo(session, opcode == 1 ? packet::Ack(block) : packet::Data(block, Pattern(512, block)));
    if (block < 3 && opcode == 2)
      QVERIFY(f.peer.Receive());  // ACK 1, ACK 2
    if (block < 2 && opcode == 1)
      QVERIFY(f.peer.Receive());  // DATA 2; cancelled by its report
  }
  QVERIFY(f.peer.Quiet());  // the peer is not told
  QTRY_COMPARE(f.server.SessionCount(), 0);
  QCOMPARE(f.statuses().mid(f.statuses().size() - 2), QList<int>({TFTP_ERR_CANCELED, TFTP_DISCONNECTED}));
  QCOMPARE(ReadFile(f.path("file.bin")), old);
  QCOMPARE(Tree(f.root), QStringList({f.path("file.bin"), f.path("sub")}));
}

void TestTftpServer::writeFailureIsNotSuccess()
{
  // A file-size limit makes the third block's write fail, as a full disk would.
  Fixture f;
  const QByteArray old = Pattern(300, 8);
  QVERIFY(WriteFile(f.path("file.bin"), old));
  // Keeps the old limit and handler for the Restore below.
  rlimit previous{};
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // With SIGXFSZ ignored, exceeding the limit makes the write fail instead of killing the test
  // process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  // Lowers only the soft limit: 1024 bytes, so the third 512-byte block goes past it.
  limited.rlim_cur = 1024;
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
  // Declared after f, so it runs before f's destructor and the limit is back before the fixture
  // cleans up.
  const Restore restore{[&] {
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }};

  f.peer.SendTo(f.port(), packet::Request(2, "file.bin"));
  auto answer = f.peer.Receive();
  QVERIFY(answer);
  const quint16 session = answer->fromPort;
  for (quint16 block = 1; block <= 3; ++block) {
    f.peer.SendTo(session, packet::Data(block, Pattern(512, block)));
    answer = f.peer.Receive();
    QVERIFY(answer);
  }
  // ERROR 3 is disk full on the wire.
  QCOMPARE(answer->bytes, packet::Error(3));
  QTRY_COMPARE(f.server.SessionCount(), 0);
  QCOMPARE(f.statuses().mid(f.statuses().size() - 2), QList<int>({TFTP_ERR_DISK_FULL, TFTP_DISCONNECTED}));
  QCOMPARE(f.count(TFTP_SUCCESS), 0);
  QCOMPARE(ReadFile(f.path("file.bin")), old);
  QCOMPARE(Tree(f.root), QStringList({f.path("file.bin"), f.path("sub")}));
}

void TestTftpServer::lossyPeerCompletes_data()
{
  QTest::addColumn<int>("opcode");
  QTest::addColumn<int>("serverTimeout");  // units of 10 ms
  QTest::addColumn<int>("clientRetransmitMs");
  QTest::addColumn<quint32>("seed");
  // Reads: the server repeats lost DATA. Writes: the client repeats lost DATA
  // (and its request, when ACK 0 is lost) well within the server's wait.
  QTest::newRow("read") << 1 << 5 << 100 << 11u;
  QTest::newRow("write") << 2 << 100 << 30 << 12u;
}

void TestTftpServer::lossyPeerCompletes()
{
  QFETCH(int, opcode);
  QFETCH(int, serverTimeout);
  QFETCH(int, clientRetransmitMs);
  QFETCH(quint32, seed);
  // 50 sends allowed, so repeated losses do not end the session early.
  Fixture f(serverTimeout, 50);
  // Nothing sweeps by hand here, so deadlines have to pass with real time.
  f.realTime = true;
  // 40 KiB plus 77 bytes: 80 full blocks and a 77-byte one.
  const QByteArray content = Pattern(40 * 1024 + 77, 10);
  if (opcode == 1)
    QVERIFY(WriteFile(f.path("file.bin"), content));

  TransferClient client(f.port(), {0.2, seed, clientRetransmitMs, 100});
  if (opcode == 1)
    client.Get("file.bin");
  else
    client.Put("file.bin", content);
  QTRY_VERIFY_WITH_TIMEOUT(client.outcome() != TransferClient::Running, 60000);
  // Waits separately for the server's own success report, which may come after the client is done.
  QTRY_VERIFY_WITH_TIMEOUT(f.count(TFTP_SUCCESS) == 1, 10000);

  // Shows that packets were really lost, so the test exercised the resends.
  QVERIFY(client.lost() > 10);
  if (opcode == 1) {
    QCOMPARE(client.outcome(), TransferClient::Completed);
    QCOMPARE(client.received(), content);
  } else {
    // The final ACK may be the lost packet; the file is complete either way.
    QVERIFY(client.outcome() != TransferClient::Failed);
    QCOMPARE(ReadFile(f.path("file.bin")), content);
  }
}

void TestTftpServer::startAgainChangesOnlyRoot()
{
  Fixture f;
  const quint16 port = f.port();
  const QString other = f.dir.path() + QStringLiteral("/other");
  QVERIFY(QDir().mkpath(other));
  QVERIFY(WriteFile(other + QStringLiteral("/only-here.txt"), "here"));

  // Asks for a different port (1000 if port+1 would wrap) to show the port does not change.
  f.server.Start(other, port == 65535 ? 1000 : port + 1);
  QCOMPARE(f.server.ListeningPort(), port);
  // The new root is stored with a trailing separator.
  QCOMPARE(f.server.RootDir(), other + QDir::separator());

  f.peer.SendTo(port, packet::Request(1, "only-here.txt"));
  const auto data = f.peer.Receive();
  QVERIFY(data);
  QCOMPARE(data->bytes, packet::Data(1, "here"));
  f.peer.SendTo(data->fromPort, packet::Ack(1));
  QTRY_COMPARE(f.server.SessionCount(), 0);
}

void TestTftpServer::startFailsOnBusyPort_data()
{
  QTest::addColumn<bool>("occupantSharesPort");
  QTest::newRow("a socket that binds exclusively") << false;
  // Another server, or any program that asks for address reuse, must not
  // end up sharing the port with this one.
  QTest::newRow("a socket that would share the port") << true;
}

void TestTftpServer::startFailsOnBusyPort()
{
  QFETCH(bool, occupantSharesPort);
  QUdpSocket occupant;
  // Binds the port either exclusively or with address sharing; both must make Start fail.
  QVERIFY(occupant.bind(QHostAddress::LocalHost, 0,
                        occupantSharesPort ? QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint
                                           : QAbstractSocket::DontShareAddress));
  QxTFTPServer server;
  server.SetListenAddress(QHostAddress::LocalHost);
  try {
    // Start reports failure by throwing QxTFTPError.
    server.Start(QDir::tempPath(), occupant.localPort());
    QFAIL("Start succeeded on a port in use");
  } catch (const QxTFTPError& error) {
    QCOMPARE(error.code(), -1109);
    QCOMPARE(error.message(), QStringLiteral("(QxTFTP) Fail to open socket!Please check if the network is ready."));
  }
  // A failed Start leaves the server not listening.
  QVERIFY(!server.IsListening());
}

void TestTftpServer::wellKnownPortFromEnvironment()
{
  QUdpSocket probe;
  // Binding port 0 finds a free port, which is released again for the server to take.
  QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
  const quint16 free = probe.localPort();
  probe.close();
  // The variable redirects only port 69, the well-known TFTP port.
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(free));
  const Restore restore{[] { qunsetenv("QAP5100_TFTP_PORT"); }};

  QCOMPARE(QxTFTPEffectivePort(69), int(free));
  QCOMPARE(QxTFTPEffectivePort(1069), 1069);  // only the well-known port moves
  QxTFTPServer server;
  server.SetListenAddress(QHostAddress::LocalHost);
  // Asking for 69 binds the redirected port.
  server.Start(QDir::tempPath(), 69);
  QCOMPARE(server.ListeningPort(), free);
  // The message template carries the port actually used.
  QCOMPARE(server.Template().Port, int(free));
}

void TestTftpServer::stopDrainsRunningSessions()
{
  Fixture f;
  // 200 KiB is 400 full blocks plus an empty one, long enough for the session to still be running
  // when Stop is called.
  const QByteArray content = Pattern(200 * 1024, 11);
  QVERIFY(WriteFile(f.path("file.bin"), content));
  const quint16 port = f.port();
  TransferClient client(port, {});
  client.Get("file.bin");
  // Waits until the client's read has opened its session.
  QTRY_COMPARE(f.server.SessionCount(), 1);

  f.server.Stop();  // the client keeps running in Stop's wait
  QVERIFY(!f.server.IsListening());
  // Stop returns only after the running session has finished.
  QCOMPARE(f.server.SessionCount(), 0);
  QCOMPARE(client.outcome(), TransferClient::Completed);
  QCOMPARE(client.received(), content);
  QCOMPARE(f.statuses().mid(f.statuses().size() - 2), QList<int>({TFTP_SUCCESS, TFTP_DISCONNECTED}));

  f.peer.SendTo(port, packet::Request(1, "file.bin"));
  // After Stop nothing answers on the former listening port.
  QVERIFY(f.peer.Quiet());

  // Stopped, the server may be started again on the same port.
  f.server.Start(f.root, port);
  QCOMPARE(f.server.ListeningPort(), port);
  f.peer.SendTo(port, packet::Request(1, "file.bin"));
  QVERIFY(f.peer.Receive());
}

QTEST_GUILESS_MAIN(TestTftpServer)
#include "tst_tftpserver.moc"
