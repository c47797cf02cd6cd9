// A real FTP server on loopback for tests of the device's firmware and certificate updates:
// Debian's python3-pyftpdlib on 127.0.0.1 at a port the system picks, with one user who may list
// and read the files of a temporary folder. The destructor stops it.
//
//   FtpServerFixture ftp;
//   QVERIFY2(ftp.start("fwuser", "fwpass"), qPrintable(ftp.error()));
//   ftp.put("QAP5100_v2.20.tfp", image);
//   options.extraArguments << "--ftp-host" << ftp.route("192.168.0.10");
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qaptest {

class FtpServerFixture {
public:
    FtpServerFixture() = default;
    ~FtpServerFixture();
    FtpServerFixture(const FtpServerFixture &) = delete;
    FtpServerFixture &operator=(const FtpServerFixture &) = delete;

    // Starts the server and waits (bounded) until it listens. On failure error() says why.
    bool start(const QString &user, const QString &password);
    void stop();
    QString error() const { return m_error; }
    quint16 port() const { return m_port; }

    // A file the server offers.
    bool put(const QString &name, const QByteArray &bytes);
    // The simulator's --ftp-host value that makes the device reach this server at `serverAddress`.
    QString route(const QString &serverAddress) const;
    // The names of the files retrieved completely so far, from the server's log.
    QStringList retrieved();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_log;
    quint16 m_port = 0;
    QString m_error;
};

}  // namespace qaptest
