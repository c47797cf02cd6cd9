#include "snmpengine.h"

#include "netsnmpsupport.h"
#include "netsnmpvarbind.h"
#include "snmplog.h"
#include "syncwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/large_fd_set.h>

#include <poll.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

namespace {

// Sessions kept open without outstanding requests, for reuse.
constexpr size_t kIdleSessionsKept = 8;

int onNetsnmpEvent(int op, netsnmp_session* session, int reqid, netsnmp_pdu* pdu, void* magic);

long microseconds(int hundredths)
{
  return std::max(1, hundredths) * 10000L;
}

int pollTimeoutMs(const timeval& tv)
{
  const long ms = tv.tv_sec * 1000L + (tv.tv_usec + 999) / 1000;
  return static_cast<int>(std::clamp(ms, 0L, 24L * 3600 * 1000));
}

std::vector<QxVarbind> withoutValues(const std::vector<QxVarbind>& varbinds)
{
  std::vector<QxVarbind> out;
  out.reserve(varbinds.size());
  for (const QxVarbind& vb : varbinds) {
    QxVarbind bare;
    bare.oid = vb.oid;
    out.push_back(bare);
  }
  return out;
}

QString versionName(int version)
{
  return version == SNMP_V3 ? QStringLiteral("v3") : version == SNMP_V2C ? QStringLiteral("v2c") : QStringLiteral("v1");
}

// Socket watchers may be closed from inside their own activation, so they
// are switched off at once and deleted by the event loop.
struct DeleteLater {
  void operator()(QSocketNotifier* notifier) const
  {
    notifier->setEnabled(false);
    notifier->disconnect();
    notifier->deleteLater();
  }
};

// A net-snmp session handle with its socket and socket watcher.
struct SessionHandle {
  void* session = nullptr;
  int fd = -1;
  std::unique_ptr<QSocketNotifier, DeleteLater> notifier;
};

}  // namespace

struct QxSnmpEngine::Impl {
  // One net-snmp session per distinct target: net-snmp binds peer, version,
  // credentials, retries and time-out to a session.
  struct Channel {
    QString key;
    QString peer;  // "address:port", the key of the engine ID cache
    QxSnmpTarget target;
    QByteArray community;  // v1/v2c: the community of this channel's commands
    int securityLevel = SECLEVEL_NOAUTH;
    enum class State { Discovering, Ready, Failed } state = State::Discovering;
    SessionHandle real;
    SessionHandle discovery;  // SNMPv3 engine-ID discovery, while it runs
    bool discoveryEnded = false;
    int discoveryStatus = ENGINE_OK;
    QByteArray engineId;
    std::vector<uint64_t> queued;  // tokens waiting for the discovery
    int outstanding = 0;           // tokens sent or queued on this channel
    uint64_t lastUse = 0;
    bool stale = false;  // replaced by a newer channel; closed once idle
  };

  struct Outstanding {
    Channel* channel = nullptr;
    QxSnmpPdu pdu;
    Completion completion;
    std::shared_ptr<std::optional<QxSnmpAnswer>> syncSlot;
    bool probe = false;  // an engine-ID discovery, not a request
    qint64 sentAt = -1;   // clock time of the first transmission
    bool resent = false;  // net-snmp sent it again: its answer times nothing
  };

  explicit Impl(QxSnmpEngine* owner) : q(owner)
  {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, q, [this] { onTimer(); });
    clock.start();
    netsnmp_large_fd_set_init(&scratchFds, FD_SETSIZE);
  }

  ~Impl()
  {
    closing = true;
    for (auto& [key, channel] : channels)
      closeChannel(*channel);
    for (auto& channel : retired)
      closeChannel(*channel);
    netsnmp_large_fd_set_cleanup(&scratchFds);
  }

  QxSnmpEngine* q;
  QTimer timer;
  QElapsedTimer clock;
  // Smoothed round trip of answered requests, per peer ("address:port"), in ms.
  std::map<QString, double> roundTrips;
  qint64 armedDue = 0;  // clock time the timer fires at, while it is active
  netsnmp_large_fd_set scratchFds;
  Channel* lastChannel = nullptr;  // the channel of the previous send, checked first
  struct Delivery {
    Completion completion;
    QxSnmpAnswer answer;
  };
  std::deque<Delivery> deliveries;  // answers whose completion has not run yet
  bool drainPosted = false;
  bool inPump = false;  // inside a net-snmp call made by the pump
  bool pumpEnabled = false;
  bool closing = false;
  uint64_t nextToken = 1;
  uint64_t useCounter = 0;
  std::map<QString, std::unique_ptr<Channel>> channels;
  std::vector<std::unique_ptr<Channel>> retired;
  std::map<uint64_t, Outstanding> outstanding;
  std::map<QString, QByteArray> engineIds;  // peer -> authoritative engine ID
  QxOidNames names;  // the requests' object names, read once
  // Which channel's keys net-snmp's user table holds for (engine ID, user).
  std::map<QByteArray, Channel*> registeredUser;

  // --- channels ---------------------------------------------------------------

  static QString channelKey(const QxSnmpTarget& t, const QByteArray& community, int level)
  {
    QStringList parts{QString::number(t.version), t.address, QString::number(t.port), QString::number(t.retries),
        QString::number(t.timeout)};
    if (t.version == SNMP_V3) {
      parts << QString::number(level) << QString::fromLatin1(t.securityName.toHex())
            << QString::number(t.authProtocol) << QString::number(t.privProtocol)
            << QString::fromLatin1(t.authPassword.toHex()) << QString::fromLatin1(t.privPassword.toHex());
    } else {
      parts << QString::fromLatin1(community.toHex());
    }
    return parts.join(QLatin1Char('|'));
  }

  static QByteArray userKey(const QByteArray& engineId, const QByteArray& user)
  {
    return engineId.toHex() + '|' + user.toHex();
  }

  void initSession(netsnmp_session& s, const Channel& c, QByteArray& peerName) const
  {
    snmp_sess_init(&s);
    peerName = "udp:" + c.target.address.toLatin1() + ':' + QByteArray::number(c.target.port);
    s.peername = peerName.data();
    s.retries = std::max(0, c.target.retries);
    s.timeout = microseconds(c.target.timeout);
    s.callback = onNetsnmpEvent;
    s.callback_magic = nullptr;
    s.flags |= SNMP_FLAGS_DONT_PROBE;
  }

  bool openHandle(SessionHandle& handle, netsnmp_session& s)
  {
    handle.session = snmp_sess_open(&s);
    if (!handle.session)
      return false;
    // net-snmp drops the flag when the session opens and would then probe for
    // the engine ID inside the first send, blocking until the probe ends.
    snmp_sess_session(handle.session)->flags |= SNMP_FLAGS_DONT_PROBE;
    netsnmp_transport* transport = snmp_sess_transport(handle.session);
    handle.fd = transport ? transport->sock : -1;
    if (handle.fd >= 0 && QCoreApplication::instance()) {
      handle.notifier.reset(new QSocketNotifier(static_cast<qintptr>(handle.fd), QSocketNotifier::Read));
      void* session = handle.session;
      const int fd = handle.fd;
      QObject::connect(handle.notifier.get(), &QSocketNotifier::activated, q,
          [this, session, fd] { onReadable(session, fd); });
      handle.notifier->setEnabled(pumpEnabled);
    }
    return true;
  }

  void closeHandle(SessionHandle& handle)
  {
    handle.notifier.reset();
    if (handle.session)
      snmp_sess_close(handle.session);
    handle.session = nullptr;
    handle.fd = -1;
  }

  void closeChannel(Channel& c)
  {
    const bool wasClosing = closing;
    // Callbacks net-snmp makes while closing belong to requests already given up.
    closing = true;
    closeHandle(c.discovery);
    closeHandle(c.real);
    closing = wasClosing;
    for (auto it = registeredUser.begin(); it != registeredUser.end();)
      it = it->second == &c ? registeredUser.erase(it) : std::next(it);
  }

  // Opens the v1/v2c session or the SNMPv3 session with a known engine ID.
  int openRealSession(Channel& c)
  {
    netsnmp_session s;
    QByteArray peerName;
    initSession(s, c, peerName);
    if (c.target.version != SNMP_V3) {
      s.version = c.target.version == SNMP_V2C ? SNMP_VERSION_2c : SNMP_VERSION_1;
      s.community = reinterpret_cast<u_char*>(c.community.data());
      s.community_len = static_cast<size_t>(c.community.size());
      return openHandle(c.real, s) ? ENGINE_OK : ENGINE_TRANSPORT_FAILED;
    }

    s.securityEngineID = reinterpret_cast<u_char*>(c.engineId.data());
    s.securityEngineIDLen = static_cast<size_t>(c.engineId.size());
    const int status = SetUserSecurity(s, c.target, c.securityLevel);
    if (status != ENGINE_OK)
      return status;
    // Users are cached per process by (engine ID, name): drop the cached one
    // first, or a changed password would keep working with the old keys.
    ForgetUser(c.engineId, c.target.securityName);
    if (!openHandle(c.real, s))
      return ENGINE_TRANSPORT_FAILED;
    registeredUser[userKey(c.engineId, c.target.securityName)] = &c;
    return ENGINE_OK;
  }

  // Before each SNMPv3 send: the user table must hold this channel's keys.
  void registerUser(Channel& c)
  {
    if (c.target.version != SNMP_V3 || !c.real.session)
      return;
    const QByteArray key = userKey(c.engineId, c.target.securityName);
    const auto it = registeredUser.find(key);
    if (it != registeredUser.end() && it->second == &c)
      return;
    ForgetUser(c.engineId, c.target.securityName);
    CreateUserOf(*snmp_sess_session(c.real.session));
    registeredUser[key] = &c;
  }

  // Starts the engine-ID discovery of an SNMPv3 channel without waiting for it.
  int startDiscovery(Channel& c)
  {
    netsnmp_session s;
    QByteArray peerName;
    initSession(s, c, peerName);
    s.version = SNMP_VERSION_3;
    s.securityModel = SNMP_SEC_MODEL_USM;
    static char empty[] = "";
    s.securityName = empty;
    s.securityNameLen = 0;
    s.securityLevel = SNMP_SEC_LEVEL_NOAUTH;
    if (!openHandle(c.discovery, s))
      return ENGINE_TRANSPORT_FAILED;

    netsnmp_pdu* probe = snmp_pdu_create(SNMP_MSG_GET);
    probe->version = SNMP_VERSION_3;
    probe->securityModel = SNMP_SEC_MODEL_USM;
    probe->securityLevel = SNMP_SEC_LEVEL_NOAUTH;
    probe->securityName = strdup("");
    probe->securityNameLen = 0;
    const uint64_t token = nextToken++;
    Outstanding& o = outstanding[token];
    o.channel = &c;
    o.probe = true;
    if (!snmp_sess_async_send(c.discovery.session, probe, onNetsnmpEvent, reinterpret_cast<void*>(token))) {
      const int status = MapNetsnmpError(snmp_sess_session(c.discovery.session)->s_snmp_errno);
      snmp_free_pdu(probe);
      outstanding.erase(token);
      closeHandle(c.discovery);
      return status == ENGINE_UNMAPPED ? ENGINE_TRANSPORT_FAILED : status;
    }
    qCDebug(lcSnmp).noquote() << "discovering the SNMPv3 engine ID of" << c.peer;
    return ENGINE_OK;
  }

  static bool serves(const Channel& c, const QxSnmpTarget& t, const QByteArray& community, int level)
  {
    const QxSnmpTarget& o = c.target;
    if (o.version != t.version || o.port != t.port || o.retries != t.retries || o.timeout != t.timeout
        || o.address != t.address)
      return false;
    if (t.version != SNMP_V3)
      return c.community == community;
    return c.securityLevel == level && o.securityName == t.securityName && o.authProtocol == t.authProtocol
        && o.privProtocol == t.privProtocol && o.authPassword == t.authPassword && o.privPassword == t.privPassword;
  }

  // The channel for a target and command, created on first use.
  Channel* channelFor(const QxSnmpTarget& t, const QxSnmpPdu& pdu, int& failure)
  {
    const QByteArray& community = pdu.command == QxPduCommand::Set ? t.writeCommunity : t.readCommunity;
    // Requests mostly go where the previous one went, or to one of the few
    // other open channels (the main window's two polls alternate between
    // two): comparing targets costs less than spelling out a key.
    const auto usable = [&](const Channel& c) {
      return !c.stale && c.state != Channel::State::Failed && serves(c, t, community, pdu.securityLevel);
    };
    if (lastChannel && usable(*lastChannel)) {
      lastChannel->lastUse = ++useCounter;
      return lastChannel;
    }
    for (auto& [openKey, open] : channels) {
      if (usable(*open)) {
        open->lastUse = ++useCounter;
        lastChannel = open.get();
        return lastChannel;
      }
    }
    const QString key = channelKey(t, community, pdu.securityLevel);
    const auto it = channels.find(key);
    if (it != channels.end()) {
      Channel& existing = *it->second;
      if (!existing.stale && existing.state != Channel::State::Failed) {
        existing.lastUse = ++useCounter;
        lastChannel = &existing;
        return &existing;
      }
      retire(it);
    }

    auto channel = std::make_unique<Channel>();
    Channel& c = *channel;
    c.key = key;
    c.peer = t.address + QLatin1Char(':') + QString::number(t.port);
    c.target = t;
    c.community = community;
    c.securityLevel = pdu.securityLevel;
    c.lastUse = ++useCounter;
    if (t.version == SNMP_V3) {
      const auto known = engineIds.find(c.peer);
      if (known != engineIds.end()) {
        c.engineId = known->second;
        failure = openRealSession(c);
        c.state = Channel::State::Ready;
      } else {
        failure = startDiscovery(c);
        c.state = Channel::State::Discovering;
      }
    } else {
      failure = openRealSession(c);
      c.state = Channel::State::Ready;
    }
    if (failure != ENGINE_OK) {
      closeChannel(c);
      return nullptr;
    }
    channels[key] = std::move(channel);
    evictIdle();
    lastChannel = &c;
    return &c;
  }

  void retire(std::map<QString, std::unique_ptr<Channel>>::iterator it)
  {
    std::unique_ptr<Channel> channel = std::move(it->second);
    channels.erase(it);
    channel->stale = true;
    if (lastChannel == channel.get())
      lastChannel = nullptr;
    if (channel->outstanding == 0)
      closeChannel(*channel);
    else
      retired.push_back(std::move(channel));
  }

  void evictIdle()
  {
    std::vector<Channel*> idle;
    for (auto& [key, channel] : channels)
      if (channel->outstanding == 0 && channel->state != Channel::State::Discovering)
        idle.push_back(channel.get());
    if (idle.size() <= kIdleSessionsKept)
      return;
    std::sort(idle.begin(), idle.end(), [](const Channel* a, const Channel* b) { return a->lastUse < b->lastUse; });
    for (size_t i = 0; i + kIdleSessionsKept < idle.size(); ++i)
      retire(channels.find(idle[i]->key));
  }

  void dropRetired()
  {
    for (auto it = retired.begin(); it != retired.end();) {
      if ((*it)->outstanding == 0) {
        closeChannel(**it);
        it = retired.erase(it);
      } else {
        ++it;
      }
    }
  }

  // --- sending ----------------------------------------------------------------

  // Puts the token's PDU on the wire; an engine result.
  int sendNow(uint64_t token)
  {
    Outstanding& o = outstanding.at(token);
    Channel& c = *o.channel;
    registerUser(c);

    const int command = o.pdu.command == QxPduCommand::Set ? SNMP_MSG_SET
        : o.pdu.command == QxPduCommand::GetNext           ? SNMP_MSG_GETNEXT
        : o.pdu.command == QxPduCommand::GetBulk           ? SNMP_MSG_GETBULK
                                                           : SNMP_MSG_GET;
    netsnmp_pdu* pdu = snmp_pdu_create(command);
    if (command == SNMP_MSG_GETBULK) {
      pdu->non_repeaters = 0;
      pdu->max_repetitions = std::max(1, o.pdu.maxRepetitions);
    }
    for (const QxVarbind& vb : o.pdu.varbinds) {
      const int status = AddVarbindToNetsnmpPdu(pdu, vb, names);
      if (status != ENGINE_OK) {
        snmp_free_pdu(pdu);
        return status;
      }
    }
    if (c.target.version == SNMP_V3) {
      pdu->securityLevel = c.securityLevel == SECLEVEL_PRIV ? SNMP_SEC_LEVEL_AUTHPRIV
          : c.securityLevel == SECLEVEL_AUTH              ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                                          : SNMP_SEC_LEVEL_NOAUTH;
      if (!o.pdu.contextName.isEmpty()) {
        pdu->contextName = static_cast<char*>(netsnmp_memdup(o.pdu.contextName.constData(),
            static_cast<size_t>(o.pdu.contextName.size())));
        pdu->contextNameLen = static_cast<size_t>(o.pdu.contextName.size());
      }
      if (!o.pdu.contextEngineID.isEmpty()) {
        pdu->contextEngineID = static_cast<u_char*>(netsnmp_memdup(o.pdu.contextEngineID.constData(),
            static_cast<size_t>(o.pdu.contextEngineID.size())));
        pdu->contextEngineIDLen = static_cast<size_t>(o.pdu.contextEngineID.size());
      }
    }
    logRequest(c, o.pdu);
    o.sentAt = clock.elapsed();
    void* session = c.real.session;
    if (!snmp_sess_async_send(session, pdu, onNetsnmpEvent, reinterpret_cast<void*>(token))) {
      const int status = MapNetsnmpError(snmp_sess_session(session)->s_snmp_errno);
      snmp_free_pdu(pdu);
      return status == ENGINE_UNMAPPED || status == ENGINE_OK ? ENGINE_TRANSPORT_FAILED : status;
    }
    return ENGINE_OK;
  }

  // Registers and sends (or queues behind a discovery). 0, or an immediate
  // failure after which the token no longer exists.
  int submit(const QxSnmpTarget& target, const QxSnmpPdu& pdu, Completion completion,
      std::shared_ptr<std::optional<QxSnmpAnswer>> syncSlot, bool slotThroughPump = false)
  {
    if (closing)
      return ENGINE_CLOSING;
    int failure = ENGINE_OK;
    Channel* c = channelFor(target, pdu, failure);
    if (!c)
      return failure;
    const uint64_t token = nextToken++;
    Outstanding& o = outstanding[token];
    o.channel = c;
    o.pdu = pdu;
    o.completion = std::move(completion);
    o.syncSlot = std::move(syncSlot);
    ++c->outstanding;
    // A synchronous request that waits on the sockets by itself sets the
    // timer when it is done; one that runs the event loop needs it now.
    const bool arm = !o.syncSlot || slotThroughPump;
    if (c->state == Channel::State::Discovering) {
      c->queued.push_back(token);
      settle(arm);
      return ENGINE_OK;
    }
    const int status = sendNow(token);
    if (status != ENGINE_OK) {
      // net-snmp may already have reported this request through its callback.
      if (outstanding.erase(token))
        --c->outstanding;
      else
        return ENGINE_OK;
      settle(arm);
      return status;
    }
    settle(arm);
    return ENGINE_OK;
  }

  QxSnmpAnswer failedAnswer(int status, const QxSnmpTarget& target, const QxSnmpPdu& pdu) const
  {
    QxSnmpAnswer a;
    a.status = status;
    a.varbinds = withoutValues(pdu.varbinds);
    a.agentAddress = target.address;
    a.agentPort = target.port;
    return a;
  }

  // --- answers ----------------------------------------------------------------

  void onEvent(int op, netsnmp_pdu* pdu, uint64_t token)
  {
    if (op == NETSNMP_CALLBACK_OP_CONNECT)
      return;  // not final
    const auto it = outstanding.find(token);
    if (it == outstanding.end())
      return;  // given up, or already answered (a Report is reported twice)
    Outstanding& o = it->second;
    if (op == NETSNMP_CALLBACK_OP_RESEND) {
      o.resent = true;
      return;
    }
    if (o.probe) {
      onDiscoveryEvent(op, pdu, it);
      return;
    }
    QxSnmpAnswer a;
    a.agentAddress = o.channel->target.address;
    a.agentPort = o.channel->target.port;
    if (closing) {
      a.status = ENGINE_CLOSING;
    } else if (op == NETSNMP_CALLBACK_OP_TIMED_OUT) {
      a.status = ENGINE_TIMEOUT;
    } else if (op == NETSNMP_CALLBACK_OP_SEND_FAILED || op == NETSNMP_CALLBACK_OP_DISCONNECT) {
      a.status = ENGINE_TRANSPORT_FAILED;
    } else if (!pdu) {
      a.status = ENGINE_USM_ERROR;
    } else if (pdu->command == SNMP_MSG_REPORT) {
      const int report = snmpv3_get_report_type(pdu);
      a.status = MapNetsnmpError(report);
      if (a.status == ENGINE_UNMAPPED)
        qCDebug(lcSnmp) << "report of type" << report;
      if (a.status == ENGINE_USM_UNKNOWN_ENGINEID)
        forgetEngine(*o.channel);
    } else if (pdu->command == SNMP_MSG_RESPONSE) {
      noteRoundTrip(o);
      a.status = static_cast<int>(pdu->errstat);
      a.errorIndex = static_cast<int>(pdu->errindex);
      a.varbinds = VarbindsFromNetsnmp(pdu->variables, o.pdu.varbinds, names);
    } else {
      // A request that net-snmp could not secure comes back as itself.
      const int error = o.channel->real.session ? snmp_sess_session(o.channel->real.session)->s_snmp_errno : 0;
      a.status = op == NETSNMP_CALLBACK_OP_SEC_ERROR ? MapNetsnmpError(error) : ENGINE_UNMAPPED;
      if (a.status == ENGINE_UNMAPPED)
        qCDebug(lcSnmp) << "unexpected answer: event" << op << "command" << pdu->command << "error" << error;
    }
    // Without varbinds of the answer, those of the request stand for them.
    if (!pdu || pdu->command != SNMP_MSG_RESPONSE)
      a.varbinds = withoutValues(o.pdu.varbinds);
    finish(it, std::move(a));
  }

  // Only an answer to a request sent once tells how long the way is.
  void noteRoundTrip(const Outstanding& o)
  {
    if (o.resent || o.sentAt < 0)
      return;
    const double sample = static_cast<double>(clock.elapsed() - o.sentAt);
    const auto [it, first] = roundTrips.emplace(o.channel->peer, sample);
    if (!first)
      it->second += (sample - it->second) / 8;
  }

  // The agent has another engine ID than the one cached (it was replaced or
  // reset): the next request discovers it again.
  void forgetEngine(Channel& c)
  {
    engineIds.erase(c.peer);
    c.stale = true;
  }

  void finish(std::map<uint64_t, Outstanding>::iterator it, QxSnmpAnswer answer)
  {
    Outstanding o = std::move(it->second);
    outstanding.erase(it);
    --o.channel->outstanding;
    logAnswer(answer, o.pdu);
    if (o.syncSlot) {
      *o.syncSlot = std::move(answer);
    } else if (o.completion && !closing) {
      deliveries.push_back({std::move(o.completion), std::move(answer)});
      // Inside the pump the answers are delivered as soon as net-snmp has
      // returned; anywhere else (a synchronous wait) by the event loop.
      if (!inPump)
        postDrain();
    }
  }

  void postDrain()
  {
    if (drainPosted)
      return;
    drainPosted = true;
    q->Post([this] {
      drainPosted = false;
      drain();
    });
  }

  // Runs the completions of the answers collected so far, never from inside
  // net-snmp, and none while the pump is stopped.
  void drain()
  {
    while (pumpEnabled && !deliveries.empty()) {
      Delivery next = std::move(deliveries.front());
      deliveries.pop_front();
      // A completion may run a nested event loop (a modal dialog): the
      // answers behind it must still be delivered there.
      if (!deliveries.empty())
        postDrain();
      next.completion(next.answer);
    }
  }

  void onDiscoveryEvent(int op, netsnmp_pdu* pdu, std::map<uint64_t, Outstanding>::iterator it)
  {
    Channel& c = *it->second.channel;
    outstanding.erase(it);
    c.discoveryEnded = true;
    if (pdu && pdu->securityEngineIDLen > 0 && pdu->securityEngineID) {
      c.engineId = QByteArray(reinterpret_cast<const char*>(pdu->securityEngineID),
          static_cast<qsizetype>(pdu->securityEngineIDLen));
      c.discoveryStatus = ENGINE_OK;
    } else {
      c.discoveryStatus = op == NETSNMP_CALLBACK_OP_TIMED_OUT ? ENGINE_TIMEOUT
          : closing                                         ? ENGINE_CLOSING
                                                            : ENGINE_USM_UNKNOWN_ENGINEID;
    }
  }

  // Work that must not run inside a net-snmp call: finishing discoveries,
  // sending what waited for them, closing unused sessions, re-arming the timer.
  void settle(bool arm = true)
  {
    for (auto& [key, channel] : channels) {
      Channel& c = *channel;
      if (c.state != Channel::State::Discovering || !c.discoveryEnded)
        continue;
      closeHandle(c.discovery);
      int status = c.discoveryStatus;
      if (status == ENGINE_OK) {
        qCDebug(lcSnmp).noquote() << "engine ID of" << c.peer << "is" << c.engineId.toHex();
        engineIds[c.peer] = c.engineId;
        status = openRealSession(c);
      }
      c.state = status == ENGINE_OK ? Channel::State::Ready : Channel::State::Failed;
      std::vector<uint64_t> queued;
      queued.swap(c.queued);
      for (const uint64_t token : queued) {
        const auto it = outstanding.find(token);
        if (it == outstanding.end())
          continue;
        const int sent = status == ENGINE_OK ? sendNow(token) : status;
        if (sent != ENGINE_OK) {
          const auto again = outstanding.find(token);
          if (again != outstanding.end())
            finish(again, failedAnswer(sent, c.target, again->second.pdu));
        }
      }
    }
    if (!retired.empty())
      dropRetired();
    if (arm)
      rearm();
  }

  // --- event delivery ---------------------------------------------------------

  std::vector<SessionHandle*> handles()
  {
    std::vector<SessionHandle*> all;
    auto add = [&all](Channel& c) {
      if (c.real.session)
        all.push_back(&c.real);
      if (c.discovery.session)
        all.push_back(&c.discovery);
    };
    for (auto& [key, channel] : channels)
      add(*channel);
    for (auto& channel : retired)
      add(*channel);
    return all;
  }

  static void readSession(void* session, int fd)
  {
    netsnmp_large_fd_set set;
    netsnmp_large_fd_set_init(&set, fd + 1);
    NETSNMP_LARGE_FD_SET(fd, &set);
    snmp_sess_read2(session, &set);
    netsnmp_large_fd_set_cleanup(&set);
  }

  // Milliseconds to net-snmp's next retransmission or time-out; -1 for none.
  int nextTimeoutMs()
  {
    int best = -1;
    for (SessionHandle* h : handles()) {
      int numfds = 0;
      int block = 1;
      timeval tv{};
      snmp_sess_select_info2(h->session, &numfds, &scratchFds, &tv, &block);
      if (!block) {
        const int ms = pollTimeoutMs(tv);
        best = best < 0 ? ms : std::min(best, ms);
      }
    }
    return best;
  }

  void processTimeouts()
  {
    for (SessionHandle* h : handles())
      snmp_sess_timeout(h->session);
  }

  void rearm()
  {
    const int ms = pumpEnabled ? nextTimeoutMs() : -1;
    if (ms < 0) {
      timer.stop();
      return;
    }
    // Restarting the timer costs more than an early wake-up that finds
    // nothing to do and sets it again.
    const qint64 due = clock.elapsed() + ms;
    if (timer.isActive() && armedDue <= due)
      return;
    armedDue = due;
    timer.start(ms);
  }

  void onReadable(void* session, int fd)
  {
    // The notifier may fire for data a synchronous wait has already taken.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      inPump = true;
      readSession(session, fd);
      inPump = false;
    }
    settle();
    drain();
  }

  void onTimer()
  {
    inPump = true;
    processTimeouts();
    inPump = false;
    settle();
    drain();
  }

  // One round of a synchronous wait: sockets first, then time-outs.
  void waitOnce(int maxMs)
  {
    const std::vector<SessionHandle*> all = handles();
    std::vector<pollfd> fds;
    fds.reserve(all.size());
    for (const SessionHandle* h : all)
      fds.push_back(pollfd{h->fd, POLLIN, 0});
    const int next = nextTimeoutMs();
    const int wait = next < 0 ? maxMs : std::min(next, maxMs);
    const int ready = ::poll(fds.data(), fds.size(), wait);
    for (size_t i = 0; ready > 0 && i < fds.size(); ++i)
      if (fds[i].revents & POLLIN)
        readSession(all[i]->session, all[i]->fd);
    if (ready <= 0 || next == 0)
      processTimeouts();
    settle(false);
  }

  // --- trace ------------------------------------------------------------------

  static void logRequest(const Channel& c, const QxSnmpPdu& pdu)
  {
    if (!lcSnmp().isDebugEnabled())
      return;
    QStringList vbs;
    for (const QxVarbind& vb : pdu.varbinds)
      vbs << (pdu.command == QxPduCommand::Set ? DescribeVarbind(vb) : vb.oid);
    qCDebug(lcSnmp).noquote() << "send" << PduCommandName(pdu.command) << versionName(c.target.version) << "to"
                              << c.peer << vbs.join(QLatin1String(", "));
  }

  static void logAnswer(const QxSnmpAnswer& a, const QxSnmpPdu& request)
  {
    if (!lcSnmp().isDebugEnabled())
      return;
    QStringList vbs;
    for (size_t i = 0; i < a.varbinds.size(); ++i) {
      QxVarbind vb = a.varbinds[i];
      // An answer varbind stands where its request's did.
      vb.secret = i < request.varbinds.size() && request.varbinds[i].secret;
      vbs << DescribeVarbind(vb);
    }
    qCDebug(lcSnmp).noquote() << "answer from" << a.agentAddress << a.agentPort << "status" << a.status << "index"
                              << a.errorIndex << vbs.join(QLatin1String(", "));
  }
};

namespace {

std::unique_ptr<QxSnmpEngine>& engineInstance()
{
  static std::unique_ptr<QxSnmpEngine> instance;
  return instance;
}

// Plain pointers, valid at any time of the process (also while statics are
// destroyed): null when there is no engine.
QxSnmpEngine* gEngine = nullptr;
QxSnmpEngine::Impl* gImpl = nullptr;

int onNetsnmpEvent(int op, netsnmp_session*, int, netsnmp_pdu* pdu, void* magic)
{
  if (gImpl && magic)
    gImpl->onEvent(op, pdu, reinterpret_cast<uint64_t>(magic));
  return 1;
}

void destroyEngine()
{
  engineInstance().reset();
}

}  // namespace

QxSnmpEngine::QxSnmpEngine() : d(std::make_unique<Impl>(this))
{
  gImpl = d.get();
  gEngine = this;
}

QxSnmpEngine::~QxSnmpEngine()
{
  gEngine = nullptr;
  d.reset();
  gImpl = nullptr;
}

bool QxSnmpEngine::Open()
{
  static const bool opened = [] {
    if (!InitNetsnmp())
      return false;
    engineInstance().reset(new QxSnmpEngine());
    if (QCoreApplication::instance())
      qAddPostRoutine(destroyEngine);
    return true;
  }();
  return opened && gEngine;
}

QxSnmpEngine* QxSnmpEngine::Instance()
{
  return gEngine;
}

void QxSnmpEngine::SetLocalEngine(const QByteArray& engineId, uint32_t boots)
{
  SetLocalEngineIdentity(engineId, boots);
}

int QxSnmpEngine::SendAsync(const QxSnmpTarget& target, const QxSnmpPdu& pdu, Completion completion)
{
  return d->submit(target, pdu, std::move(completion), nullptr);
}

QxSnmpAnswer QxSnmpEngine::SendSync(const QxSnmpTarget& target, const QxSnmpPdu& pdu)
{
  // With a user interface the wait runs the event loop, and the answer
  // comes in through the pump like any other; without one the engine waits
  // on its sockets.
  const bool eventLoop = d->pumpEnabled && QxSyncWait::runsEventLoop();
  auto slot = std::make_shared<std::optional<QxSnmpAnswer>>();
  const int status = d->submit(target, pdu, nullptr, slot, eventLoop);
  if (status != ENGINE_OK)
    return d->failedAnswer(status, target, pdu);

  // net-snmp ends every request by its own time-out; the bound only guards
  // against a request it lost (a discovery plus the request itself).
  const qint64 attempts = std::max(0, target.retries) + 1;
  const qint64 boundMs = 2 * attempts * std::max(1, target.timeout) * 10 + 2000;
  QElapsedTimer clock;
  clock.start();
  if (eventLoop) {
    QxSyncWait::wait([&slot, &clock, boundMs] { return slot->has_value() || clock.elapsed() >= boundMs; });
  } else {
    while (!slot->has_value() && clock.elapsed() < boundMs)
      d->waitOnce(static_cast<int>(std::min<qint64>(boundMs - clock.elapsed(), 1000)));
  }
  if (!slot->has_value()) {
    qCWarning(lcSnmp) << "no time-out from net-snmp for a request; given up";
    for (auto it = d->outstanding.begin(); it != d->outstanding.end(); ++it) {
      if (it->second.syncSlot == slot) {
        d->finish(it, d->failedAnswer(ENGINE_TIMEOUT, target, pdu));
        break;
      }
    }
  }
  d->rearm();
  if (!slot->has_value())
    return d->failedAnswer(ENGINE_TIMEOUT, target, pdu);
  return std::move(**slot);
}

int QxSnmpEngine::RoundTripMs(const QString& address, uint16_t port) const
{
  const auto it = d->roundTrips.find(address + QLatin1Char(':') + QString::number(port));
  return it == d->roundTrips.end() ? -1 : static_cast<int>(it->second + 0.5);
}

void QxSnmpEngine::Post(std::function<void()> fn)
{
  QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void QxSnmpEngine::SetPumpEnabled(bool enabled)
{
  d->pumpEnabled = enabled;
  for (SessionHandle* h : d->handles())
    if (h->notifier)
      h->notifier->setEnabled(enabled);
  if (enabled) {
    // Answers that arrived while the pump was stopped wait in their sockets.
    for (SessionHandle* h : d->handles()) {
      pollfd p{h->fd, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN))
        Impl::readSession(h->session, h->fd);
    }
    d->processTimeouts();
    d->settle();
    d->postDrain();
  } else {
    d->timer.stop();
  }
}

bool QxSnmpEngine::PumpEnabled() const
{
  return d->pumpEnabled;
}

int QxSnmpEngine::OpenSessionCount() const
{
  return static_cast<int>(d->handles().size());
}
