/*
 * Runs one TFTP read or write from its own UDP socket, reports once through the Finished callback
 * and then deletes itself. start sends the request through transmit, which keeps the packet and
 * arms the timer so that onTimeout can resend it. readyRead then feeds handleData for a read or
 * handleAck for a write, and most replies go out through transmit again. finish runs once: it
 * stops the timer, calls back and schedules deletion, though a completed read first lingers for
 * two time-outs to answer a repeated last block.
 */
#include "tftpclient.h"

#include <QNetworkDatagram>
#include <QtEndian>

namespace sim {

namespace {
constexpr quint16 opRrq = 1;
constexpr quint16 opWrq = 2;
constexpr quint16 opData = 3;
constexpr quint16 opAck = 4;
constexpr quint16 opError = 5;
constexpr qsizetype blockSize = 512;

// Builds the four-byte start of a packet: the opcode, then a block or error number, both
// big-endian.
QByteArray header(quint16 opcode, quint16 number)
{
    QByteArray packet(4, '\0');
    qToBigEndian(opcode, packet.data());
    qToBigEndian(number, packet.data() + 2);
    return packet;
}
}  // namespace

TftpTransfer::TftpTransfer(const QHostAddress &server, quint16 port, Settings settings, Finished finished,
                           QObject *parent)
    : QObject(parent), m_server(server), m_serverPort(port), m_settings(settings), m_finished(std::move(finished))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TftpTransfer::onTimeout);
    connect(&m_socket, &QUdpSocket::readyRead, this, &TftpTransfer::onReadyRead);
}

TftpTransfer *TftpTransfer::read(const QHostAddress &server, quint16 port, const QString &file, Settings settings,
                                 Finished finished, QObject *parent)
{
    auto *transfer = new TftpTransfer(server, port, settings, std::move(finished), parent);
    transfer->m_reading = true;
    transfer->start(opRrq, file);
    return transfer;
}

TftpTransfer *TftpTransfer::write(const QHostAddress &server, quint16 port, const QString &file,
                                  const QByteArray &data, Settings settings, Finished finished, QObject *parent)
{
    auto *transfer = new TftpTransfer(server, port, settings, std::move(finished), parent);
    transfer->m_reading = false;
    transfer->m_data = data;
    transfer->start(opWrq, file);
    return transfer;
}

void TftpTransfer::start(quint16 opcode, const QString &file)
{
    // port 0: the system picks an ephemeral port, which becomes this transfer's identifier
    if (!m_socket.bind(QHostAddress::AnyIPv4, 0)) {
        // The failure is reported from the event loop, so the callback never runs before read or
        // write has returned the transfer to its caller.
        QTimer::singleShot(0, this, [this] { finish(false, m_socket.errorString()); });
        return;
    }
    QByteArray request(2, '\0');
    qToBigEndian(opcode, request.data());
    // The request is the opcode, the file name, a zero byte, the mode "octet" and another zero
    // byte.
    request += file.toLatin1() + '\0' + QByteArrayLiteral("octet") + '\0';
    transmit(request);
}

void TftpTransfer::transmit(const QByteArray &packet)
{
    m_lastPacket = packet;
    // Each new packet resets the count. With attempts 5, the first send is followed by four
    // retransmissions, and onTimeout gives up at the fifth time-out.
    m_sends = 1;
    m_socket.writeDatagram(packet, m_server, m_serverPort);
    m_timer.start(m_settings.timeoutMs);
}

void TftpTransfer::retransmitLast()
{
    ++m_sends;
    m_socket.writeDatagram(m_lastPacket, m_server, m_serverPort);
    m_timer.start(m_settings.timeoutMs);
}

void TftpTransfer::onTimeout()
{
    if (m_done)
        return;
    if (m_sends >= m_settings.attempts) {
        finish(false, QStringLiteral("no answer from %1:%2").arg(m_server.toString()).arg(m_serverPort));
        return;
    }
    retransmitLast();
}

void TftpTransfer::onReadyRead()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QByteArray packet = datagram.data();
        if (packet.size() < 4)
            continue;
        if (m_done) {
            // dallying after the last block of a read: the server did not get our final
            // acknowledgement and sends the block again
            if (m_reading && qFromBigEndian<quint16>(packet.constData()) == opData
                && qFromBigEndian<quint16>(packet.constData() + 2) == m_block)
                m_socket.writeDatagram(header(opAck, m_block), m_server, m_serverPort);
            continue;
        }
        const quint16 sourcePort = quint16(datagram.senderPort());
        if (m_peerKnown && sourcePort != m_serverPort) {
            // a packet from another transfer identifier: tell that sender and carry on (RFC 1350)
            QByteArray error = header(opError, 5) + QByteArrayLiteral("Unknown transfer ID") + '\0';
            m_socket.writeDatagram(error, datagram.senderAddress(), sourcePort);
            continue;
        }
        // The first reply fixes the server's transfer port. Later packets must come from it, and
        // every send, retransmissions included, goes there instead of the request port.
        if (!m_peerKnown) {
            m_peerKnown = true;
            m_serverPort = sourcePort;
        }
        const quint16 opcode = qFromBigEndian<quint16>(packet.constData());
        const quint16 number = qFromBigEndian<quint16>(packet.constData() + 2);
        if (opcode == opError) {
            // The message is the text up to the first zero byte after the error code.
            const QByteArray message = packet.mid(4).split('\0').value(0);
            finish(false, QStringLiteral("server error %1 %2").arg(number).arg(QString::fromLatin1(message)));
        } else if (opcode == opData && m_reading) {
            handleData(number, packet.mid(4));
        } else if (opcode == opAck && !m_reading) {
            handleAck(number);
        }
    }
}

void TftpTransfer::handleData(quint16 block, const QByteArray &payload)
{
    if (block == m_block && block != 0) {
        // our acknowledgement was lost: acknowledge the repeated block again
        m_socket.writeDatagram(header(opAck, block), m_server, m_serverPort);
        return;
    }
    // Any other block number, whether older or skipping ahead, is dropped without a reply. The
    // cast makes the block after 65535 number 0.
    if (block != quint16(m_block + 1))
        return;
    m_block = block;
    m_data += payload;
    const QByteArray ack = header(opAck, block);
    // A payload shorter than 512 bytes, an empty one included, ends the read. Its acknowledgement
    // is written once rather than through transmit, so no timer is armed for it, and repeats of
    // the block are answered while dallying.
    if (payload.size() < blockSize) {
        m_socket.writeDatagram(ack, m_server, m_serverPort);
        finish(true, {});
        return;
    }
    transmit(ack);
}

void TftpTransfer::handleAck(quint16 block)
{
    // only the acknowledgement of the block last sent moves the transfer on; a repeated older one is
    // ignored so that a delayed duplicate cannot double the traffic
    if (block != m_block)
        return;
    // Trace for 1024 bytes: ack 0 sends block 1 from offset 0. Ack 1 moves the offset to 512 and
    // sends block 2. Ack 2 moves it to 1024 and sends an empty block 3. Ack 3 sees the last
    // payload below 512 bytes and finishes.
    if (block > 0)
        m_offset += blockSize;
    if (block > 0 && m_lastPacket.size() - 4 < blockSize) {
        finish(true, {});
        return;
    }
    // Block 65535 was full and has been acknowledged, and the next number would not fit in 16
    // bits.
    if (m_block == 0xffff) {
        finish(false, QStringLiteral("file too large for 16-bit block numbers"));
        return;
    }
    sendDataBlock();
}

void TftpTransfer::sendDataBlock()
{
    ++m_block;
    transmit(header(opData, m_block) + m_data.mid(m_offset, blockSize));
}

void TftpTransfer::finish(bool ok, const QString &error)
{
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    if (m_finished)
        m_finished(ok, m_data, error);
    if (ok && m_reading) {
        // stay a while to acknowledge the last block again if the server repeats it
        QTimer::singleShot(2 * m_settings.timeoutMs, this, &QObject::deleteLater);
        return;
    }
    // Every other outcome closes the socket at once, so no late packet reaches the handlers.
    m_socket.close();
    deleteLater();
}

}  // namespace sim
