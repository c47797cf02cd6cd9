// The SNMP agent: net-snmp's agent library answering for the device's enterprise subtree, with the
// journal, answer delay and request loss of the simulator around it.
#pragma once

#include "device.h"
#include "journal.h"

#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <optional>

struct netsnmp_transport_s;
struct snmp_session;
struct snmp_pdu;
struct netsnmp_mib_handler_s;
struct netsnmp_handler_registration_s;
struct netsnmp_agent_request_info_s;
struct netsnmp_request_info_s;

namespace sim {

struct V3User {
    QString name;
    QString auth;       // as net-snmp's createUser names it (MD5, SHA, SHA-224 .. SHA-512), or none
    QString authPassword;
    QString priv;       // DES, AES, AES192, AES256, or none
    QString privPassword;
};

class Agent : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString address = QStringLiteral("127.0.0.1");
        quint16 port = 16161;
        QString readCommunity;
        QString writeCommunity;
        QList<V3User> users;
        int delayMs = 0;
        // Of the requests that arrive and of the answers that leave, each is
        // lost with this chance; a seed other than 0 makes the losses repeat.
        double lossPercent = 0;
        quint32 lossSeed = 0;
        bool verbose = false;
    };

    Agent(Device &device, Journal &journal, Settings settings, QObject *parent = nullptr);
    ~Agent() override;

    // Starts net-snmp and listens. Returns an error text, empty on success.
    QString start();

private:
    bool lost();
    // Requests are matched with their answers by request id and peer.
    struct RequestKey {
        long requestId;
        QString peer;
        int port;
        bool operator==(const RequestKey &other) const = default;
    };
    friend size_t qHash(const RequestKey &key, size_t seed) { return qHashMulti(seed, key.requestId, key.peer, key.port); }

    static int onPacket(int operation, snmp_session *session, int requestId, snmp_pdu *pdu, void *magic);
    static int onBuild(snmp_session *session, snmp_pdu *pdu, unsigned char **packet, size_t *length, size_t *offset);
    static int onSend(netsnmp_transport_s *transport, const void *buffer, int size, void **opaque, int *opaqueLength);
    static int onRequests(netsnmp_mib_handler_s *handler, netsnmp_handler_registration_s *registration,
                          netsnmp_agent_request_info_s *info, netsnmp_request_info_s *requests);

    int received(int operation, snmp_session *session, int requestId, snmp_pdu *pdu, void *magic);
    void answered(snmp_pdu *pdu);
    void readSocket();
    void settle();
    // A SET whose command started a device operation is answered when the operation ends.
    struct Held {
        int errorIndex = 0;          // the command's position in the SET, for a failure
        std::optional<int> status;   // the operation's outcome, once known
        snmp_pdu *answer = nullptr;  // net-snmp's answer, kept until the outcome is known
    };
    void holdAnswer(const RequestKey &key, int errorIndex);
    void operationDone(const RequestKey &key, int status);
    void sendHeld(const RequestKey &key);

    Device &m_device;
    Journal &m_journal;
    Settings m_settings;
    QRandomGenerator m_losses;
    netsnmp_transport_s *m_transport = nullptr;
    snmp_session *m_session = nullptr;
    int (*m_send)(netsnmp_transport_s *, const void *, int, void **, int *) = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_alarms;
    QHash<RequestKey, quint64> m_awaiting;   // journal entries waiting for their answer
    QHash<RequestKey, Held> m_held;          // SETs answered when their device operation ends
    bool m_swallowNext = false;              // the next packet is a held answer: not sent yet
    bool m_started = false;
    int m_nextDelayMs = 0;                   // extra delay of the answer being built (scenario)

    static Agent *s_instance;
};

}  // namespace sim
