// The device's TFTP client (RFC 1350): octet mode, 512-byte blocks, an ephemeral source port, and
// retransmission of the last packet when the server stays silent.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

namespace sim {

class TftpTransfer : public QObject {
    Q_OBJECT
public:
    struct Settings {
        int timeoutMs = 1000;
        int attempts = 5;   // transmissions of one packet, the first included
    };
    // ok, the data read (for a read request) and an error text.
    using Finished = std::function<void(bool ok, const QByteArray &data, const QString &error)>;

    // Reads a file from the server (RRQ).
    static TftpTransfer *read(const QHostAddress &server, quint16 port, const QString &file, Settings settings,
                              Finished finished, QObject *parent);
    // Writes a file to the server (WRQ).
    static TftpTransfer *write(const QHostAddress &server, quint16 port, const QString &file, const QByteArray &data,
                               Settings settings, Finished finished, QObject *parent);

private:
    TftpTransfer(const QHostAddress &server, quint16 port, Settings settings, Finished finished, QObject *parent);
    void start(quint16 opcode, const QString &file);
    void onReadyRead();
    void onTimeout();
    void handleData(quint16 block, const QByteArray &payload);
    void handleAck(quint16 block);
    void sendDataBlock();
    void transmit(const QByteArray &packet);
    void retransmitLast();
    void finish(bool ok, const QString &error);

    QUdpSocket m_socket;
    QTimer m_timer;
    QHostAddress m_server;
    quint16 m_serverPort = 0;   // the request's port until the server's transfer port is known
    bool m_peerKnown = false;
    bool m_reading = true;
    Settings m_settings;
    Finished m_finished;
    QByteArray m_data;          // received (read) or to send (write)
    QByteArray m_lastPacket;
    int m_sends = 0;
    quint16 m_block = 0;        // read: last block received; write: block last sent
    qsizetype m_offset = 0;     // write: bytes of m_data already sent in acknowledged blocks
    bool m_done = false;
};

}  // namespace sim
