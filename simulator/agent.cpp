/*
 * Runs net-snmp's agent on one UDP socket inside the Qt event loop, answers the enterprise subtree
 * from the Device, and has the Journal record each request with its outcome. start configures
 * net-snmp, registers onRequests for the subtree, opens the transport and replaces its send
 * function with onSend, then wires a socket notifier and a 500 ms alarm timer. A packet goes
 * readSocket, received (journal entry, drop checks, m_awaiting), net-snmp's handling and
 * onRequests, then onBuild and answered (journal completion), then onSend (loss, delay, held
 * answers); settle finally closes entries that got no answer. A SET whose command starts a device
 * operation has its answer held in m_held until operationDone reports the outcome. The static
 * callbacks reach the object only through s_instance.
 */
#include "agent.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/agent/net-snmp-agent-includes.h>

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <sys/select.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

// The engine group (snmpEngineID and the rest) lives in the MIB modules library, without a header.
extern "C" void init_snmpEngine(void);

namespace sim {

// Set by the constructor and cleared by the destructor; the callbacks dereference it unchecked, so
// they must run only while an Agent exists.
Agent *Agent::s_instance = nullptr;

namespace {

// Passed to init_agent, init_snmp and snmp_shutdown alike.
const char *const appName = "qap5100-sim";

// Unknown versions come out as their decimal number; pduName and securityLevelName do the same.
QString versionName(long version)
{
    switch (version) {
    case SNMP_VERSION_1:
        return QStringLiteral("1");
    case SNMP_VERSION_2c:
        return QStringLiteral("2c");
    case SNMP_VERSION_3:
        return QStringLiteral("3");
    default:
        return QString::number(version);
    }
}

QString pduName(int command)
{
    switch (command) {
    case SNMP_MSG_GET:
        return QStringLiteral("GET");
    case SNMP_MSG_GETNEXT:
        return QStringLiteral("GETNEXT");
    case SNMP_MSG_GETBULK:
        return QStringLiteral("GETBULK");
    case SNMP_MSG_SET:
        return QStringLiteral("SET");
    case SNMP_MSG_RESPONSE:
        return QStringLiteral("RESPONSE");
    case SNMP_MSG_TRAP2:
        return QStringLiteral("TRAP2");
    case SNMP_MSG_INFORM:
        return QStringLiteral("INFORM");
    case SNMP_MSG_REPORT:
        return QStringLiteral("REPORT");
    default:
        return QString::number(command);
    }
}

QString securityLevelName(int level)
{
    switch (level) {
    case SNMP_SEC_LEVEL_NOAUTH:
        return QStringLiteral("noAuthNoPriv");
    case SNMP_SEC_LEVEL_AUTHNOPRIV:
        return QStringLiteral("authNoPriv");
    case SNMP_SEC_LEVEL_AUTHPRIV:
        return QStringLiteral("authPriv");
    default:
        return QString::number(level);
    }
}

Oid oidOf(const netsnmp_variable_list *variable)
{
    return Oid(variable->name, variable->name + variable->name_length);
}

QString oidString(const oid *ids, size_t length)
{
    return oidText(Oid(ids, ids + length));
}

// The SNMP type and the value of a varbind as text; octet strings also as hexadecimal digits.
QJsonObject varbindJson(const netsnmp_variable_list *variable)
{
    QJsonObject json;
    json.insert(QStringLiteral("oid"), oidString(variable->name, variable->name_length));
    QString type;
    QString text;
    switch (variable->type) {
    case ASN_INTEGER:
        type = QStringLiteral("INTEGER");
        // INTEGER is signed, so it is printed from the long as it stands.
        text = QString::number(*variable->val.integer);
        break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER:
        type = variable->type == ASN_COUNTER ? QStringLiteral("Counter32")
            : variable->type == ASN_GAUGE    ? QStringLiteral("Gauge32")
            : variable->type == ASN_TIMETICKS ? QStringLiteral("TimeTicks")
                                              : QStringLiteral("UInteger32");
        // The unsigned types are printed as 32 bits, so a long holding -1 shows as 4294967295.
        text = QString::number(quint32(*variable->val.integer));
        break;
    case ASN_IPADDRESS:
        type = QStringLiteral("IpAddress");
        // An IpAddress of any other length leaves the value text empty.
        if (variable->val_len == 4)
            text = QStringLiteral("%1.%2.%3.%4").arg(variable->val.string[0]).arg(variable->val.string[1])
                       .arg(variable->val.string[2]).arg(variable->val.string[3]);
        break;
    case ASN_OCTET_STR:
    case ASN_OPAQUE: {
        type = variable->type == ASN_OCTET_STR ? QStringLiteral("OCTET STRING") : QStringLiteral("Opaque");
        const QByteArray bytes(reinterpret_cast<const char *>(variable->val.string), qsizetype(variable->val_len));
        // Latin-1 maps each byte to one character, so binary content survives; the hex field gives
        // the exact bytes, e.g. 0x0A 0xFF as "0AFF".
        text = QString::fromLatin1(bytes);
        json.insert(QStringLiteral("hex"), QString::fromLatin1(bytes.toHex().toUpper()));
        break;
    }
    case ASN_OBJECT_ID:
        type = QStringLiteral("OBJECT IDENTIFIER");
        // val_len counts bytes, so it is divided by the size of one sub-identifier.
        text = oidString(variable->val.objid, variable->val_len / sizeof(oid));
        break;
    case ASN_COUNTER64:
        type = QStringLiteral("Counter64");
        // The two 32-bit halves are joined, e.g. high 1 and low 5 give 4294967301.
        text = QString::number((quint64(variable->val.counter64->high) << 32) | variable->val.counter64->low);
        break;
    case ASN_NULL:
        type = QStringLiteral("NULL");
        break;
    case SNMP_NOSUCHOBJECT:
        type = QStringLiteral("noSuchObject");
        break;
    case SNMP_NOSUCHINSTANCE:
        type = QStringLiteral("noSuchInstance");
        break;
    case SNMP_ENDOFMIBVIEW:
        type = QStringLiteral("endOfMibView");
        break;
    default:
        type = QString::number(variable->type);
        break;
    }
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("value"), text);
    return json;
}

// Walks the linked list; a null list gives an empty array.
QJsonArray varbindsJson(const netsnmp_variable_list *variables)
{
    QJsonArray list;
    for (const netsnmp_variable_list *variable = variables; variable; variable = variable->next_variable)
        list.append(varbindJson(variable));
    return list;
}

// Leaves address and port as they were unless the transport data holds an IPv4 address pair;
// callers preset them empty and 0, so non-IPv4 peers share that key.
void peerOf(const netsnmp_pdu *pdu, QString &address, int &port)
{
    if (!pdu->transport_data || pdu->transport_data_length < int(sizeof(netsnmp_indexed_addr_pair)))
        return;
    const auto *pair = static_cast<const netsnmp_indexed_addr_pair *>(pdu->transport_data);
    if (pair->remote_addr.sa.sa_family != AF_INET)
        return;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &pair->remote_addr.sin.sin_addr, text, sizeof text);
    address = QString::fromLatin1(text);
    port = ntohs(pair->remote_addr.sin.sin_port);
}

// Used both for arriving requests and for reports the agent sends, so the journal entries have one
// shape.
QJsonObject describe(const netsnmp_pdu *pdu)
{
    QJsonObject json;
    json.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    QString address;
    int port = 0;
    peerOf(pdu, address, port);
    json.insert(QStringLiteral("peer"), address);
    json.insert(QStringLiteral("port"), port);
    json.insert(QStringLiteral("version"), versionName(pdu->version));
    if (pdu->version == SNMP_VERSION_3) {
        // The name is taken with its stored length; a null name gives an empty text.
        json.insert(QStringLiteral("user"), QString::fromLatin1(pdu->securityName ? pdu->securityName : "", int(pdu->securityNameLen)));
        json.insert(QStringLiteral("securityLevel"), securityLevelName(pdu->securityLevel));
    } else {
        json.insert(QStringLiteral("community"), QString::fromLatin1(reinterpret_cast<const char *>(pdu->community), int(pdu->community_len)));
    }
    json.insert(QStringLiteral("pdu"), pduName(pdu->command));
    json.insert(QStringLiteral("requestId"), qint64(pdu->reqid));
    if (pdu->command == SNMP_MSG_GETBULK) {
        json.insert(QStringLiteral("nonRepeaters"), qint64(pdu->non_repeaters));
        json.insert(QStringLiteral("maxRepetitions"), qint64(pdu->max_repetitions));
    }
    json.insert(QStringLiteral("varbinds"), varbindsJson(pdu->variables));
    return json;
}

// A SET's value as the device sees it; nothing for types the device never takes.
std::optional<Value> valueOf(const netsnmp_variable_list *variable)
{
    Value value;
    switch (variable->type) {
    case ASN_INTEGER:
        value.syntax = Syntax::Integer;
        value.number = *variable->val.integer;
        return value;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        value.syntax = variable->type == ASN_COUNTER ? Syntax::Counter
            : variable->type == ASN_GAUGE            ? Syntax::Gauge
                                                     : Syntax::TimeTicks;
        // Counter, Gauge and TimeTicks are kept as unsigned 32-bit values widened to qint64, so
        // they are never negative.
        value.number = qint64(quint32(*variable->val.integer));
        return value;
    case ASN_IPADDRESS:
        value.syntax = Syntax::IpAddress;
        value.bytes = QByteArray(reinterpret_cast<const char *>(variable->val.string), qsizetype(variable->val_len));
        return value;
    case ASN_OCTET_STR:
        // Every OCTET STRING is taken as DisplayString here; Device::check decides whether the
        // object accepts it.
        value.syntax = Syntax::DisplayString;
        value.bytes = QByteArray(reinterpret_cast<const char *>(variable->val.string), qsizetype(variable->val_len));
        return value;
    default:
        // No value makes RESERVE1 answer wrongType before the device sees the SET.
        return std::nullopt;
    }
}

// Sets the name as well as the value because a GETNEXT answer must carry the OID that was found,
// not the one asked for.
void setVarbind(netsnmp_variable_list *variable, const Oid &name, const Value &value)
{
    const std::vector<oid> ids(name.begin(), name.end());
    snmp_set_var_objid(variable, ids.data(), ids.size());
    switch (value.syntax) {
    case Syntax::Integer: {
        const long number = long(value.number);
        snmp_set_var_typed_value(variable, ASN_INTEGER, &number, sizeof number);
        return;
    }
    case Syntax::Counter:
    case Syntax::Gauge:
    case Syntax::TimeTicks: {
        // Cut to 32 bits, e.g. 4294967301 goes out as 5.
        const u_long number = u_long(quint32(value.number));
        const u_char type = value.syntax == Syntax::Counter ? ASN_COUNTER
            : value.syntax == Syntax::Gauge                 ? ASN_GAUGE
                                                            : ASN_TIMETICKS;
        snmp_set_var_typed_value(variable, type, &number, sizeof number);
        return;
    }
    case Syntax::IpAddress:
        snmp_set_var_typed_value(variable, ASN_IPADDRESS, value.bytes.constData(), size_t(value.bytes.size()));
        return;
    // MacAddress and HexString go out as OCTET STRING with their bytes unchanged.
    case Syntax::MacAddress:
    case Syntax::DisplayString:
    case Syntax::HexString:
        snmp_set_var_typed_value(variable, ASN_OCTET_STR, value.bytes.constData(), size_t(value.bytes.size()));
        return;
    }
}

// The client argument is the Agent only in verbose mode, so library log messages are printed only
// then.
int logToStderr(int, int, void *serverArgument, void *clientArgument)
{
    const auto *message = static_cast<const snmp_log_message *>(serverArgument);
    if (clientArgument && message && message->msg)
        fputs(message->msg, stderr);
    return 0;
}

// Queues one configuration line; it takes effect only if called before init_snmp reads the queue.
void remember(const QString &line)
{
    // net-snmp keeps a copy of its own
    QByteArray text = line.toLatin1();
    netsnmp_config_remember(text.data());
}

}  // namespace

// A nonzero lossSeed seeds the loss generator so the same requests are lost on every run; 0 takes
// a securely seeded one.
Agent::Agent(Device &device, Journal &journal, Settings settings, QObject *parent)
    : QObject(parent), m_device(device), m_journal(journal), m_settings(std::move(settings)),
      m_losses(m_settings.lossSeed != 0 ? QRandomGenerator(m_settings.lossSeed) : QRandomGenerator::securelySeeded())
{
    s_instance = this;
}

Agent::~Agent()
{
    // Held answers are clones that were never sent, so they are freed here.
    for (const Held &held : std::as_const(m_held))
        if (held.answer)
            snmp_free_pdu(held.answer);
    // The notifier goes before snmp_close, which closes the session's transport and so its socket.
    m_notifier.reset();
    if (m_session)
        snmp_close(m_session);
    // Only if init_snmp ran, which start marks even when a later step fails.
    if (m_started)
        snmp_shutdown(appName);
    s_instance = nullptr;
}

// The order matters: environment and default-store settings before init_agent, configuration lines
// before init_snmp, the engine group and the registration after it, then the transport and the
// session.
QString Agent::start()
{
    // No MIB files, no configuration files and no persistent state: the agent reads and writes
    // nothing of its own. /dev/null as persistent directory cannot be written even by root.
    setenv("MIBS", "", 1);
    setenv("MIBDIRS", "", 1);
    // net-snmp's own logging goes off and its messages reach registered callbacks instead, here
    // logToStderr.
    snmp_disable_log();
    snmp_enable_calllog();
    snmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, logToStderr,
                           m_settings.verbose ? this : nullptr);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, "/dev/null");
    // Without signals, the alarms run only through run_alarms, which the Qt timer calls below.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_ALARM_DONT_USE_SIG, 1);
    // a master agent without AgentX; the listening socket is opened below, not by init_master_agent
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_ROLE, 0);
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_AGENTX_MASTER, 0);
    init_agent(appName);

    // communities and users reach net-snmp as configuration lines, read by init_snmp
    remember(QStringLiteral("rocommunity %1").arg(m_settings.readCommunity));
    remember(QStringLiteral("rwcommunity %1").arg(m_settings.writeCommunity));
    for (const V3User &user : std::as_const(m_settings.users)) {
        // A user without authentication is created without keys and allowed read-write at noauth
        // level.
        if (user.auth == QLatin1String("none")) {
            remember(QStringLiteral("createUser %1").arg(user.name));
            remember(QStringLiteral("rwuser %1 noauth").arg(user.name));
            continue;
        }
        // E.g. "createUser ops SHA secret1", with " AES secret2" added when privacy is set.
        QString line = QStringLiteral("createUser %1 %2 %3").arg(user.name, user.auth, user.authPassword);
        if (user.priv != QLatin1String("none"))
            line += QStringLiteral(" %1 %2").arg(user.priv, user.privPassword);
        remember(line);
        // Level auth as the minimum, so users with privacy are admitted too.
        remember(QStringLiteral("rwuser %1 auth").arg(user.name));
    }
    init_snmp(appName);
    // Set straight after init_snmp so the destructor shuts net-snmp down even if registration or
    // listening fails.
    m_started = true;
    init_snmpEngine();

    const Oid root = enterpriseRoot();
    const std::vector<oid> rootIds(root.begin(), root.end());
    // One read-write registration covers the whole enterprise root, so GETs, GETNEXTs and every
    // SET phase under it reach onRequests.
    netsnmp_handler_registration *registration = netsnmp_create_handler_registration(
        "qap5100", &Agent::onRequests, rootIds.data(), rootIds.size(), HANDLER_CAN_RWRITE);
    if (!registration || netsnmp_register_handler(registration) != MIB_REGISTERED_OK)
        return QStringLiteral("cannot register the enterprise subtree");

    const QByteArray endpoint = QStringLiteral("udp:%1:%2").arg(m_settings.address).arg(m_settings.port).toLatin1();
    m_transport = netsnmp_transport_open_server("snmp", endpoint.constData());
    if (!m_transport)
        return QStringLiteral("cannot listen on %1:%2").arg(m_settings.address).arg(m_settings.port);
    // The original send function is kept for onSend to call, so every outgoing packet passes the
    // loss, delay and held-answer checks.
    m_send = m_transport->f_send;
    m_transport->f_send = &Agent::onSend;

    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = SNMP_DEFAULT_VERSION;
    session.callback = &Agent::onPacket;
    session.isAuthoritative = SNMP_SESS_AUTHORITATIVE;
    // the agent's own packet handling, with a build hook that sees every answer before it is encoded
    m_session = snmp_add_full(&session, m_transport, nullptr, nullptr, netsnmp_agent_check_parse, nullptr,
                              &Agent::onBuild, nullptr, nullptr);
    if (!m_session)
        return QStringLiteral("cannot open the agent session");

    // Each readable event on the transport socket runs readSocket, which hands the packet to
    // net-snmp.
    m_notifier = std::make_unique<QSocketNotifier>(m_transport->sock, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &Agent::readSocket);
    // Runs net-snmp's due alarms every 500 ms, since they are not driven by signals.
    connect(&m_alarms, &QTimer::timeout, this, [] { run_alarms(); });
    m_alarms.start(500);
    return {};
}

void Agent::readSocket()
{
    // Only the agent's socket is marked, the one the notifier reported.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(m_transport->sock, &readable);
    snmp_read(&readable);
    // Lets net-snmp finish requests it had set aside before settle looks at what is still
    // unanswered.
    netsnmp_check_outstanding_agent_requests();
    settle();
}

int Agent::onPacket(int operation, snmp_session *session, int requestId, snmp_pdu *pdu, void *magic)
{
    return s_instance->received(operation, session, requestId, pdu, magic);
}

// Only received messages are journalled and checked; other operations go straight to net-snmp's
// handler.
int Agent::received(int operation, snmp_session *session, int requestId, snmp_pdu *pdu, void *magic)
{
    if (operation != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE)
        return handle_snmp_packet(operation, session, requestId, pdu, magic);
    const quint64 id = m_journal.arrive(describe(pdu));
    RequestKey key{pdu->reqid, {}, 0};
    peerOf(pdu, key.peer, key.port);
    // The first reason found wins, checked in this order: device silence, refusal of the peer,
    // random loss, repeated held SET.
    QString dropped = m_device.silenceReason();
    if (dropped.isEmpty())
        dropped = m_device.refusalOf(key.peer);
    if (dropped.isEmpty() && lost())
        dropped = QStringLiteral("loss");
    // a client that repeats a SET whose device operation still runs would run it twice
    if (dropped.isEmpty() && m_held.contains(key))
        dropped = QStringLiteral("duplicate");
    if (!dropped.isEmpty()) {
        m_journal.complete(id, {{QStringLiteral("dropped"), dropped}});
        // The packet is not passed to net-snmp, so no answer is built for it.
        return 1;
    }
    // Completed by answered when the answer is built, or by settle if none comes.
    m_awaiting.insert(key, id);
    return handle_snmp_packet(operation, session, requestId, pdu, magic);
}

// answered sees the PDU before it is encoded, so a held operation's outcome can still change its
// error status.
int Agent::onBuild(snmp_session *session, snmp_pdu *pdu, unsigned char **packet, size_t *length, size_t *offset)
{
    s_instance->answered(pdu);
    // net-snmp encodes backwards from the end of the buffer; the caller of this hook expects the
    // packet at its start
    const int result = snmp_build(packet, length, offset, session, pdu);
    // E.g. with a 1024-byte buffer and 100 bytes encoded, *offset is 100 and bytes 924 to 1023
    // move to 0 to 99.
    if (result == 0)
        memmove(*packet, *packet + *length - *offset, *offset);
    else
        s_instance->m_swallowNext = false;
    return result;
}

void Agent::answered(snmp_pdu *pdu)
{
    std::vector<Oid> oids;
    for (const netsnmp_variable_list *variable = pdu->variables; variable; variable = variable->next_variable)
        oids.push_back(oidOf(variable));
    // Stored for onSend, which takes it once and resets it.
    m_nextDelayMs = m_device.answerDelayMs(oids);
    if (pdu->command == SNMP_MSG_REPORT) {
        // a v3 request answered with a report (engine discovery, time window, unknown user or key)
        // never reaches the packet callback: record it here
        const quint64 id = m_journal.arrive(describe(pdu));
        m_journal.complete(id, {{QStringLiteral("answer"), varbindsJson(pdu->variables)}});
        return;
    }
    RequestKey key{pdu->reqid, {}, 0};
    peerOf(pdu, key.peer, key.port);
    const auto held = m_held.find(key);
    // Only a RESPONSE matches a held SET; a report with the same key is handled above.
    if (held != m_held.end() && pdu->command == SNMP_MSG_RESPONSE) {
        if (held->status) {
            // the operation ended before net-snmp got to answering: its outcome goes out now
            if (*held->status != SNMP_ERR_NOERROR && pdu->errstat == SNMP_ERR_NOERROR) {
                pdu->errstat = *held->status;
                pdu->errindex = held->errorIndex;
            }
            m_held.erase(held);
        } else if (pdu->errstat == SNMP_ERR_NOERROR) {
            // kept until the operation ends; the journal entry waits for the answer that goes out
            held->answer = snmp_clone_pdu(pdu);
            // If the clone fails, the answer goes out as it is and the hold ends.
            m_swallowNext = held->answer != nullptr;
            if (m_swallowNext)
                return;
            m_held.erase(held);
        } else {
            // The answer already carries an error, so it goes out now and nothing is held.
            m_held.erase(held);
        }
    }
    const auto it = m_awaiting.find(key);
    // Reports and answers to dropped requests have no waiting entry.
    if (it == m_awaiting.end())
        return;
    const quint64 id = it.value();
    m_awaiting.erase(it);
    m_journal.complete(id, {{QStringLiteral("errorStatus"), qint64(pdu->errstat)},
                            {QStringLiteral("errorIndex"), qint64(pdu->errindex)},
                            {QStringLiteral("answer"), varbindsJson(pdu->variables)}});
}

void Agent::settle()
{
    // Requests still unanswered once net-snmp has processed them were refused by the agent without
    // an answer (unknown community, no access), unless their answer is held for a device operation.
    for (auto it = m_awaiting.begin(); it != m_awaiting.end();) {
        // Held SETs are answered later, so their entries stay open.
        if (m_held.contains(it.key())) {
            ++it;
            continue;
        }
        m_journal.complete(it.value(), {{QStringLiteral("dropped"), QStringLiteral("refused")}});
        it = m_awaiting.erase(it);
    }
}

// E.g. with lossPercent 10, a draw in [0, 100) below 10 loses about one in ten; at 0 no number is
// drawn, so a seeded sequence is not consumed.
bool Agent::lost()
{
    return m_settings.lossPercent > 0 && m_losses.bounded(100.0) < m_settings.lossPercent;
}

int Agent::onSend(netsnmp_transport_s *transport, const void *buffer, int size, void **opaque, int *opaqueLength)
{
    Agent *agent = s_instance;
    // an answer lost on its way: the journal has it as sent, the client never sees it
    if (agent->lost() && !agent->m_swallowNext)
        return size;
    if (agent->m_swallowNext) {
        // a held answer: it goes out later, built anew with the operation's outcome
        agent->m_swallowNext = false;
        // The scenario delay belongs to the swallowed packet and must not carry over to the next
        // answer.
        agent->m_nextDelayMs = 0;
        return size;
    }
    // The larger of the fixed and the scenario delay, e.g. 200 and 500 give 500; the exchange
    // zeroes the scenario delay so it applies to one answer.
    const int delayMs = std::max(agent->m_settings.delayMs, std::exchange(agent->m_nextDelayMs, 0));
    if (delayMs <= 0)
        return agent->m_send(transport, buffer, size, opaque, opaqueLength);
    // the answer leaves later; the packet and the peer address are copied, net-snmp frees its own
    const QByteArray packet(static_cast<const char *>(buffer), size);
    const QByteArray peer = *opaque && *opaqueLength > 0
        ? QByteArray(static_cast<const char *>(*opaque), *opaqueLength)
        : QByteArray();
    // The transport pointer is used when the timer fires, so the transport must still be open by
    // then.
    QTimer::singleShot(delayMs, agent, [agent, transport, packet, peer] {
        QByteArray address = peer;
        // The send function takes a non-const address pointer, hence the local copy; an empty peer
        // is passed as null.
        void *addressData = address.isEmpty() ? nullptr : address.data();
        int addressLength = int(address.size());
        agent->m_send(transport, packet.constData(), int(packet.size()), &addressData, &addressLength);
    });
    // Returning the full size tells net-snmp the packet went out.
    return size;
}

// Called once per request mode with every varbind of that mode; a SET passes RESERVE1, ACTION and
// COMMIT, or UNDO on failure, and FREE. Errors travel per varbind through
// netsnmp_set_request_error, so the handler itself always returns no error.
int Agent::onRequests(netsnmp_mib_handler_s *, netsnmp_handler_registration_s *, netsnmp_agent_request_info_s *info,
                      netsnmp_request_info_s *requests)
{
    Agent *agent = s_instance;
    Device &device = agent->m_device;
    const Oid root = enterpriseRoot();
    switch (info->mode) {
    case MODE_GET:
        for (netsnmp_request_info *request = requests; request; request = request->next) {
            const Oid name = oidOf(request->requestvb);
            // An injected error takes precedence over any value.
            if (const int status = device.injectedError(name)) {
                netsnmp_set_request_error(info, request, status);
            } else if (const auto value = device.read(name)) {
                setVarbind(request->requestvb, name, *value);
            } else {
                // No value at this exact OID is answered as noSuchInstance.
                netsnmp_set_request_error(info, request, SNMP_NOSUCHINSTANCE);
            }
        }
        break;
    case MODE_GETNEXT:
        for (netsnmp_request_info *request = requests; request; request = request->next) {
            const auto found = device.next(oidOf(request->requestvb));
            // nothing left in the subtree: net-snmp goes on with the next registration
            if (!found || !startsWith(found->first, root))
                continue;
            if (const int status = device.injectedError(found->first))
                netsnmp_set_request_error(info, request, status);
            else
                setVarbind(request->requestvb, found->first, found->second);
        }
        break;
    case MODE_SET_RESERVE1:
        for (netsnmp_request_info *request = requests; request; request = request->next) {
            const auto value = valueOf(request->requestvb);
            // Types valueOf cannot map are wrongType before the device is asked.
            const int status = value ? device.check(oidOf(request->requestvb), *value) : SNMP_ERR_WRONGTYPE;
            if (status)
                netsnmp_set_request_error(info, request, status);
        }
        break;
    case MODE_SET_ACTION:
        // every value of the PDU is written before a command runs, so that a command sees the
        // server address and file name that came with it
        for (netsnmp_request_info *request = requests; request; request = request->next)
            device.write(oidOf(request->requestvb), *valueOf(request->requestvb));
        break;
    case MODE_SET_COMMIT:
        for (netsnmp_request_info *request = requests; request; request = request->next) {
            const Oid name = oidOf(request->requestvb);
            // Synchronous commands finish at once; only asynchronous ones are held.
            if (!device.isAsynchronous(name)) {
                device.commit(name);
                continue;
            }
            // The SET completes now as far as net-snmp is concerned, so the agent goes on
            // answering other requests; its answer is held until the device operation has ended.
            RequestKey key{info->asp->pdu->reqid, {}, 0};
            peerOf(info->asp->pdu, key.peer, key.port);
            // The varbind's position becomes the error index if the operation fails.
            agent->holdAnswer(key, request->index);
            // The callback reports the outcome later through operationDone.
            device.startOperation(name, [agent, key](int status) { agent->operationDone(key, status); });
        }
        device.endTransaction();
        break;
    case MODE_SET_UNDO:
        device.undo();
        device.endTransaction();
        break;
    case MODE_SET_FREE:
        device.endTransaction();
        break;
    default:
        break;
    }
    return SNMP_ERR_NOERROR;
}

// Several asynchronous commands of one SET share one entry and the first one's position is kept; 0
// means none yet, since varbind positions start at 1.
void Agent::holdAnswer(const RequestKey &key, int errorIndex)
{
    Held &held = m_held[key];
    if (held.errorIndex == 0)
        held.errorIndex = errorIndex;
}

// Before net-snmp has built the answer, only the outcome is stored and answered applies it; a
// later operation of the same SET finds the key gone and does nothing.
void Agent::operationDone(const RequestKey &key, int status)
{
    const auto held = m_held.find(key);
    if (held == m_held.end())
        return;
    held->status = status;
    if (held->answer)
        sendHeld(key);
}

void Agent::sendHeld(const RequestKey &key)
{
    // The entry is taken out first, so answered no longer finds it held and completes the journal
    // entry instead of holding again.
    const Held held = m_held.take(key);
    if (*held.status != SNMP_ERR_NOERROR) {
        held.answer->errstat = *held.status;
        held.answer->errindex = held.errorIndex;
    }
    // built and sent like every answer (the build hook completes its journal entry)
    if (!snmp_send(m_session, held.answer))
        snmp_free_pdu(held.answer);
}

}  // namespace sim
