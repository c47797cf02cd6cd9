// qap5100-tftpd against the TFTP clients of Debian (tftp-hpa's tftp, atftp,
// curl), each fetching and delivering files of the boundary sizes.

#include "testfiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// One qap5100-tftpd process serves the whole run: initTestCase starts it and learns its port, each
// transfer row runs one external client against it, and toolStopsOnTerminate comes after transfer
// because QtTest runs the slots in declaration order.
class TestTftpClients : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void transfer_data();
  void transfer();
  void toolStopsOnTerminate();
  void cleanupTestCase();

private:
  QStringList ClientArguments(const QString& client, bool put, const QString& remote, const QString& local) const;
  bool ToolReported(const QString& pattern) const;

  // Owns root_, the folder the tool serves, and local_, the clients' side of every transfer.
  QTemporaryDir dir_;
  QString root_;
  QString local_;
  QProcess tool_;
  // Everything the tool has printed since it started; ToolReported searches all of it, not only
  // the newest part.
  QByteArray output_;
  // Parsed from the tool's "listening" line, because the tool is asked for port 0.
  quint16 port_ = 0;
};

void TestTftpClients::initTestCase()
{
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(dir_.isValid());
  root_ = dir_.path() + QStringLiteral("/root");
  local_ = dir_.path() + QStringLiteral("/local");
  QVERIFY(QDir().mkpath(root_));
  QVERIFY(QDir().mkpath(local_));
  // Fails at once if any of the three clients is missing, rather than in every row that uses it.
  for (const char* client : {"tftp", "atftp", "curl"})
    QVERIFY2(!QStandardPaths::findExecutable(client).isEmpty(), client);

  const QString tool = qEnvironmentVariable("QAP_BIN_DIR") + QStringLiteral("/qap5100-tftpd");
  connect(&tool_, &QProcess::readyReadStandardOutput, this, [this] { output_ += tool_.readAllStandardOutput(); });
  // Port 0 lets the tool pick a free port, which it only reveals in its output.
  tool_.start(tool, {"--root", root_, "--port", "0", "--address", "127.0.0.1"});
  QVERIFY2(tool_.waitForStarted(10000), qPrintable(tool));
  const QRegularExpression listening(QStringLiteral("listening on 127.0.0.1 port (\\d+)"));
  // QTRY runs the event loop, so the readyRead lambda keeps appending to output_ while this waits.
  QTRY_VERIFY_WITH_TIMEOUT(listening.match(QString::fromUtf8(output_)).hasMatch(), 10000);
  port_ = static_cast<quint16>(listening.match(QString::fromUtf8(output_)).captured(1).toUInt());
  QVERIFY(port_ != 0);
}

QStringList TestTftpClients::ClientArguments(const QString& client, bool put, const QString& remote,
                                             const QString& local) const
{
  const QString host = QStringLiteral("127.0.0.1");
  const QString port = QString::number(port_);
  // tftp-hpa takes "put local remote" but "get remote local", which is why the last two arguments
  // swap with the direction.
  if (client == QLatin1String("tftp"))
    return {"-m", "binary", host, port, "-c", put ? "put" : "get", put ? local : remote, put ? remote : local};
  if (client == QLatin1String("atftp"))
    return {put ? "--put" : "--get", "-r", remote, "-l", local, host, port};
  // curl uploads with -T and downloads with -o; --tftp-no-options keeps it from sending TFTP
  // option extensions.
  const QString url = QStringLiteral("tftp://%1:%2/%3").arg(host, port, remote);
  return put ? QStringList{"--tftp-no-options", "-sS", "-T", local, url}
             : QStringList{"--tftp-no-options", "-sS", "-o", local, url};
}

bool TestTftpClients::ToolReported(const QString& pattern) const
{
  return QString::fromUtf8(output_).contains(QRegularExpression(pattern));
}

void TestTftpClients::transfer_data()
{
  QTest::addColumn<QString>("client");
  QTest::addColumn<bool>("put");
  QTest::addColumn<int>("size");
  int seed = 0;
  for (const char* client : {"tftp", "atftp", "curl"}) {
    for (const bool put : {false, true}) {
      // Sizes around the 512-byte block: 0 is one empty block, 511 one short block, 512 a full
      // block plus an empty one, 513 a full block plus one byte, and 1 MiB is 2048 full blocks
      // plus an empty one.
      for (const int size : {0, 511, 512, 513, 1024, 1024 * 1024})
        QTest::addRow("%s %s %d", client, put ? "put" : "get", size) << QString::fromLatin1(client) << put << size;
    }
    ++seed;
  }
}

void TestTftpClients::transfer()
{
  QFETCH(QString, client);
  QFETCH(bool, put);
  QFETCH(int, size);
  // Each row gets its own file name, e.g. "curl-put-513.bin", so rows never share a file and the
  // tool's report can be matched by name.
  const QString name = QStringLiteral("%1-%2-%3.bin").arg(client, put ? "put" : "get").arg(size);
  const QString served = root_ + QLatin1Char('/') + name;
  const QString local = local_ + QLatin1Char('/') + name;
  // Seeding from the name's hash gives each row different bytes, so a file left by another row
  // cannot pass the comparison.
  const QByteArray content = Pattern(size, int(qHash(name)));
  if (put) {
    QVERIFY(WriteFile(local, content));
    QVERIFY(WriteFile(served, Pattern(1500, 99)));  // a delivered file replaces this one
  } else {
    QVERIFY(WriteFile(served, content));
  }

  QProcess process;
  process.setWorkingDirectory(local_);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStandardPaths::findExecutable(client), ClientArguments(client, put, name, local));
  // The event loop keeps running meanwhile, so the tool's output is drained.
  QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
  // tftp-hpa exits with 0 even after an error; the checks below catch that.
  if (client != QLatin1String("tftp"))
    QVERIFY2(process.exitCode() == 0, process.readAll().constData());

  // The receiving side's copy must equal what the sending side held.
  QCOMPARE(ReadFile(put ? served : local), content);
  // For "atftp get 511" this matches "event 3 .* read .*file="atftp-get-511.bin" bytes=511 "; the
  // trailing space keeps bytes=5110 from matching, and escaping the name stops its '.' from
  // matching any character.
  const QString outcome = QStringLiteral("event 3 .* %1 .*file=\"%2\" bytes=%3 ")
                              .arg(put ? "write" : "read", QRegularExpression::escape(name))
                              .arg(size);
  QTRY_VERIFY_WITH_TIMEOUT(ToolReported(outcome), 10000);
}

void TestTftpClients::toolStopsOnTerminate()
{
  // On Unix terminate() sends SIGTERM; the tool must handle it and exit normally with code 0.
  tool_.terminate();
  QVERIFY(tool_.waitForFinished(15000));
  QCOMPARE(tool_.exitStatus(), QProcess::NormalExit);
  QCOMPARE(tool_.exitCode(), 0);
}

void TestTftpClients::cleanupTestCase()
{
  // Reached when toolStopsOnTerminate failed or did not run, so no tool process outlives the test.
  if (tool_.state() != QProcess::NotRunning) {
    tool_.kill();
    tool_.waitForFinished(5000);
  }
}

QTEST_GUILESS_MAIN(TestTftpClients)
#include "tst_tftpclients.moc"
