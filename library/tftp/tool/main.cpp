// qap5100-tftpd: the module's TFTP server on a folder, as a stand-alone tool.
// Runs until SIGTERM or SIGINT and prints every session event on stdout.

#include "tftpserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <map>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
  const char byte = 1;
  [[maybe_unused]] const auto ignored = ::write(signalPipe[1], &byte, 1);
}

// The texts of an event line that stay the same through a session, encoded
// once when the session starts: a transfer reports an event for every block.
struct SessionTexts {
  QByteArray peer;
  QByteArray file;
};
std::map<int32_t, SessionTexts> sessionTexts;

void PrintEvent(const QxTFTPMsg& msg)
{
  auto texts = sessionTexts.find(msg.SessionNumber);
  if (texts == sessionTexts.end()) {
    texts = sessionTexts
                .emplace(msg.SessionNumber, SessionTexts{msg.PeerAddress.toUtf8() + ':' + QByteArray::number(msg.PeerPort),
                                                         msg.FileName.toUtf8()})
                .first;
  }
  static std::map<int32_t, QByteArray> statusTexts;
  QByteArray& status = statusTexts[msg.Status];
  if (status.isEmpty())
    status = msg.StatusText.toUtf8();
  std::fprintf(stdout, "event %d \"%s\" session=%d %s peer=%s file=\"%s\" bytes=%d sends=%d\n", msg.Status,
               status.constData(), msg.SessionNumber, msg.Opcode == 1 ? "read" : "write",
               texts->second.peer.constData(), texts->second.file.constData(), msg.TotalBytes, msg.SendCount);
  // Progress lines are many; the others are flushed at once so that a reader
  // of the output sees a transfer's outcome as it happens.
  if (msg.Status != TFTP_TRANSFERRING)
    std::fflush(stdout);
  if (msg.Status == TFTP_DISCONNECTED)
    sessionTexts.erase(texts);
}

}  // namespace

int main(int argc, char* argv[])
{
  // A daemon without windows needs no GLib main-loop integration, and Qt's
  // own event dispatcher costs less per socket event (one per block sent).
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
    qputenv("QT_NO_GLIB", "1");
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("qap5100-tftpd"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Serves a folder with the QAP-5100 module's TFTP server."));
  parser.addHelpOption();
  const QCommandLineOption root(QStringLiteral("root"), QStringLiteral("Folder to serve."), QStringLiteral("dir"));
  const QCommandLineOption port(QStringLiteral("port"),
                                QStringLiteral("UDP port (default 69, or QAP5100_TFTP_PORT; 0 picks a free one)."),
                                QStringLiteral("n"), QStringLiteral("69"));
  const QCommandLineOption address(QStringLiteral("address"),
                                   QStringLiteral("Local IPv4 address to listen on (default: all)."),
                                   QStringLiteral("ip"));
  const QCommandLineOption timeout(QStringLiteral("timeout"),
                                   QStringLiteral("Wait for the peer, in units of 10 ms (default 1000)."),
                                   QStringLiteral("t"), QStringLiteral("1000"));
  const QCommandLineOption limit(QStringLiteral("limit"),
                                 QStringLiteral("Sends of one block before giving up (default 3)."),
                                 QStringLiteral("n"), QStringLiteral("3"));
  parser.addOptions({root, port, address, timeout, limit});
  parser.process(app);

  if (!parser.isSet(root)) {
    std::fprintf(stderr, "qap5100-tftpd: --root DIR is required\n");
    return 2;
  }
  bool portOk = false, timeoutOk = false, limitOk = false;
  const int portNumber = parser.value(port).toInt(&portOk);
  const int timeoutUnits = parser.value(timeout).toInt(&timeoutOk);
  const int limitCount = parser.value(limit).toInt(&limitOk);
  QHostAddress listenAddress(QHostAddress::AnyIPv4);
  if (parser.isSet(address))
    listenAddress = QHostAddress(parser.value(address));
  if (!portOk || !timeoutOk || timeoutUnits < 1 || !limitOk || limitCount < 1
      || listenAddress.protocol() != QAbstractSocket::IPv4Protocol) {
    std::fprintf(stderr, "qap5100-tftpd: bad --port, --timeout, --limit or --address\n");
    return 2;
  }

  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
    std::perror("qap5100-tftpd: socketpair");
    return 1;
  }
  QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);

  QxTFTPServer server;
  server.SetListenAddress(listenAddress);
  server.SetTimeout(timeoutUnits, limitCount);
  server.SetOnMessage([](const QxTFTPMsg& msg, bool&) { PrintEvent(msg); });
  try {
    server.Start(parser.value(root), portNumber);
  } catch (const QxTFTPError& error) {
    std::fprintf(stderr, "qap5100-tftpd: %s\n", error.what());
    return 1;
  }
  std::printf("listening on %s port %u, root \"%s\"\n", qPrintable(listenAddress.toString()),
              unsigned{server.ListeningPort()}, qPrintable(server.RootDir()));
  std::fflush(stdout);

  const int status = app.exec();
  server.Stop();
  std::fflush(stdout);
  return status;
}
