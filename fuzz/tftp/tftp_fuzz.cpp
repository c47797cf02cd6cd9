// libFuzzer target for the TFTP server's request and session packet handling.
//
// An input is a run of records: a kind byte, a length byte and that many bytes.
// Kind (low two bits): 0 a datagram to the listening port from the peer,
// 1 a datagram to the newest session from the peer, 2 the same from a
// stranger's port, 3 time passes (the upper bits, in 100 ms steps) and the
// server sweeps. After each input every session runs out of time.
//
// Besides memory errors, the target stops on: a file outside the root that is
// created or changed, an event order other than 1 (2...) then one final
// outcome then 0, or a completed transfer whose byte count is not the file's.

#include "tftpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

struct Harness {
  QTemporaryDir dir;
  QString root = dir.path() + QStringLiteral("/root");
  QString sentinel = dir.path() + QStringLiteral("/outside.txt");
  qint64 now = 1000;
  QUdpSocket peer;
  QUdpSocket stranger;
  QxTFTPServer server;
  std::map<int32_t, std::vector<int32_t>> events;  // by session number
  bool rootChanged = false;
};

// Both live until the process ends: libFuzzer leaves through exit(), when
// Qt's own statics may already be gone, so they are never destroyed.
QCoreApplication* app = nullptr;
Harness* harness = nullptr;

[[noreturn]] void Fail(const char* what)
{
  std::fprintf(stderr, "tftp_fuzz: %s\n", what);
  std::abort();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    Fail("cannot write a fixture file");
}

void BuildRoot(Harness& h)
{
  QDir(h.root).removeRecursively();
  QDir().mkpath(h.root + QStringLiteral("/sub"));
  WriteFile(h.root + QStringLiteral("/a.txt"), QByteArray(700, 'a'));
  WriteFile(h.root + QStringLiteral("/empty"), QByteArray());
  WriteFile(h.root + QStringLiteral("/sub/b.bin"), QByteArray(1030, 'b'));
  QFile::link(h.dir.path(), h.root + QStringLiteral("/out"));
  QFile::link(h.sentinel, h.root + QStringLiteral("/esc"));
  h.rootChanged = false;
}

qint64 FileSize(const QString& root, const QString& name)
{
  QString relative = name;
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(root + QLatin1Char('/') + relative).size();
}

void OnEvent(const QxTFTPMsg& msg)
{
  Harness& h = *harness;
  std::vector<int32_t>& seen = h.events[msg.SessionNumber];
  if (seen.empty() ? msg.Status != TFTP_CONNECTED : (seen.back() == TFTP_DISCONNECTED))
    Fail("event after release, or a session that did not start with status 1");
  if (msg.Status == TFTP_DISCONNECTED && seen.back() == TFTP_TRANSFERRING)
    Fail("a session released while its transfer was still running");
  if (!seen.empty() && seen.back() != TFTP_CONNECTED && seen.back() != TFTP_TRANSFERRING
      && msg.Status != TFTP_DISCONNECTED)
    Fail("an event after the session's outcome");
  seen.push_back(msg.Status);
  // (A completed read may have sent a version that a write has replaced since.)
  if (msg.Status == TFTP_SUCCESS && msg.Opcode == 2) {
    if (FileSize(h.root, msg.FileName) != msg.TotalBytes)
      Fail("a completed write left a file whose size is not the bytes received");
    h.rootChanged = true;
  }
}

void CheckOutsideUntouched(const Harness& h)
{
  QFile sentinel(h.sentinel);
  if (!sentinel.open(QIODevice::ReadOnly) || sentinel.readAll() != "secret")
    Fail("the file outside the root was changed");
  const QStringList entries = QDir(h.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  if (entries != QStringList({QStringLiteral("outside.txt"), QStringLiteral("root")}))
    Fail("something was created outside the root");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  app = new QCoreApplication(*argc, *argv);
  harness = new Harness;
  Harness& h = *harness;
  WriteFile(h.sentinel, "secret");
  BuildRoot(h);
  h.peer.bind(QHostAddress::LocalHost, 0);
  h.stranger.bind(QHostAddress::LocalHost, 0);
  h.server.SetListenAddress(QHostAddress::LocalHost);
  h.server.SetClock([] { return harness->now; });
  h.server.SetTimeout(300, 3);
  h.server.SetOnMessage([](const QxTFTPMsg& msg, bool& cancel) {
    OnEvent(msg);
    cancel = cancel || (msg.TotalBytes % 7 == 3);  // now and then a page cancels
  });
  h.server.Start(h.root, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Harness& h = *harness;
  const QHostAddress loopback(QHostAddress::LocalHost);
  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t kind = data[at];
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    const std::span<const char> datagram(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
    const int sessions = h.server.SessionCount();
    switch (kind & 3) {
    case 0:
      h.server.HandleRequest(datagram, loopback, h.peer.localPort());
      break;
    case 1:
    case 2:
      if (sessions > 0) {
        const quint16 from = (kind & 3) == 1 ? h.peer.localPort() : h.stranger.localPort();
        h.server.SessionAt(sessions - 1)->HandleDatagram(datagram, loopback, from);
      }
      break;
    default:
      h.now += qint64{kind >> 2} * 100;
      h.server.Sweep();
    }
  }
  for (int i = 0; i < 10000 && h.server.SessionCount() > 0; ++i) {
    h.now += 1000000;
    h.server.Sweep();
  }
  if (h.server.SessionCount() > 0)
    Fail("sessions that never end");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CheckOutsideUntouched(h);
  if (h.rootChanged || QDir(h.root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() != 6)
    BuildRoot(h);
  h.events.clear();
  return 0;
}
