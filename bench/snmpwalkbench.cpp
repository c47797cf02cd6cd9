// Table walk speed on loopback: the request engine walking synchronously,
// walking asynchronously (answers delivered by the event loop), and a bare
// net-snmp GET-NEXT loop on the same agent and table, several rounds each,
// interleaved. Prints rows per second of each and the time ratios, then
// "FIGURE engine_walk_over_bare <x>" and "FIGURE async_walk_over_sync <x>".
//
// Usage: qap5100-bench-snmpwalk <port> <rows> [rounds]
// The agent serves the table under 1.3.6.1.4.1.171.11.37.4.99.2.1 (columns
// 2 and 3, rows 1..<rows>) to the community "gauzet".

#include "snmprequest.h"
#include "snmpsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char kColumn2[] = "1.3.6.1.4.1.171.11.37.4.99.2.1.2";
const char kColumn3[] = "1.3.6.1.4.1.171.11.37.4.99.2.1.3";

const QxSNMPVarDef kTable[] = {
  {"1.3.6.1.4.1.171.11.37.4.99.2.1.1", "index", SYN_INTEGER, ACC_NOTACCESS},
  {kColumn2, "name", SYN_DISPLAYSTR, ACC_READONLY},
  {kColumn3, "value", SYN_INTEGER, ACC_READONLY},
  {},
};

void prepare(QxSNMPRequest& request, uint16_t port)
{
  request.Address = QStringLiteral("127.0.0.1");
  request.Port = port;
  request.Version = SNMP_V2C;
  request.Timeout = 200;
  request.Retries = 1;
  request.Vars.Assign(QxSNMPVarList(kTable, MVT_UMV, 1));
}

int syncWalk(uint16_t port)
{
  QxSNMPRequest request;
  prepare(request, port);
  bool ok = true;
  int rows = 0;
  for (bool first = true; request.Read(first, ok); first = false)
    ++rows;
  return ok ? rows : -1;
}

int asyncWalk(uint16_t port)
{
  QxSNMPRequest request;
  prepare(request, port);
  QEventLoop loop;
  int rows = 0;
  bool failed = false;
  QxSNMPCompletion next = [&](void*, const QxSNMPError& e, QxSNMPVarList&) {
    if (e.Code != 0 || e.Done) {
      failed = e.Code != 0;
      loop.quit();
      return;
    }
    ++rows;
    request.ReadAsync(next, nullptr, false);
  };
  request.ReadAsync(next, nullptr, true);
  loop.exec();
  return failed ? -1 : rows;
}

// The same walk written directly on net-snmp: one GET-NEXT of both columns
// per row, synchronously, until the first column leaves its subtree.
int bareWalk(uint16_t port)
{
  netsnmp_session s;
  snmp_sess_init(&s);
  QByteArray peer = "udp:127.0.0.1:" + QByteArray::number(port);
  QByteArray community = "gauzet";
  s.peername = peer.data();
  s.version = SNMP_VERSION_2c;
  s.community = reinterpret_cast<u_char*>(community.data());
  s.community_len = static_cast<size_t>(community.size());
  s.timeout = 2000000;
  s.retries = 1;
  void* session = snmp_sess_open(&s);
  if (!session)
    return -1;

  oid base2[MAX_OID_LEN];
  oid base3[MAX_OID_LEN];
  size_t base2Length = MAX_OID_LEN;
  size_t base3Length = MAX_OID_LEN;
  read_objid(kColumn2, base2, &base2Length);
  read_objid(kColumn3, base3, &base3Length);
  std::vector<oid> next2(base2, base2 + base2Length);
  std::vector<oid> next3(base3, base3 + base3Length);

  int rows = 0;
  for (;;) {
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GETNEXT);
    snmp_add_null_var(pdu, next2.data(), next2.size());
    snmp_add_null_var(pdu, next3.data(), next3.size());
    netsnmp_pdu* response = nullptr;
    const int status = snmp_sess_synch_response(session, pdu, &response);
    if (status != STAT_SUCCESS || !response || response->errstat != SNMP_ERR_NOERROR) {
      if (response)
        snmp_free_pdu(response);
      rows = -1;
      break;
    }
    const netsnmp_variable_list* v2 = response->variables;
    const netsnmp_variable_list* v3 = v2 ? v2->next_variable : nullptr;
    const bool inTable = v2 && v3 && v2->name_length > base2Length
        && snmp_oid_ncompare(v2->name, v2->name_length, base2, base2Length, base2Length) == 0
        && v2->type != SNMP_ENDOFMIBVIEW;
    if (inTable) {
      ++rows;
      next2.assign(v2->name, v2->name + v2->name_length);
      next3.assign(v3->name, v3->name + v3->name_length);
    }
    snmp_free_pdu(response);
    if (!inTable)
      break;
  }
  snmp_sess_close(session);
  return rows;
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <port> <rows> [rounds]\n", argv[0]);
    return 2;
  }
  const auto port = static_cast<uint16_t>(std::atoi(argv[1]));
  const int expected = std::atoi(argv[2]);
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;

  QTemporaryDir data;
  StartSession(data.path());

  struct Method {
    const char* name;
    int (*walk)(uint16_t);
    std::vector<double> seconds;
  };
  Method methods[] = {{"bare net-snmp GET-NEXT loop", bareWalk, {}},
      {"engine, synchronous", syncWalk, {}}, {"engine, asynchronous", asyncWalk, {}}};

  // One warm-up walk each, then the rounds, the methods in turns that change
  // from round to round so that no method always follows the same one.
  std::vector<double> engineOverBare;
  std::vector<double> asyncOverSync;
  const int methodCount = static_cast<int>(std::size(methods));
  for (int round = -1; round < rounds; ++round) {
    double seconds[3] = {};
    for (int k = 0; k < methodCount; ++k) {
      const int index = (k + std::max(round, 0)) % methodCount;
      Method& m = methods[index];
      QElapsedTimer clock;
      clock.start();
      const int rows = m.walk(port);
      seconds[index] = static_cast<double>(clock.nsecsElapsed()) / 1e9;
      if (rows != expected) {
        std::fprintf(stderr, "%s walked %d rows, not %d\n", m.name, rows, expected);
        return 1;
      }
    }
    if (round < 0)
      continue;
    for (int i = 0; i < methodCount; ++i)
      methods[i].seconds.push_back(seconds[i]);
    engineOverBare.push_back(seconds[1] / seconds[0]);
    asyncOverSync.push_back(seconds[2] / seconds[1]);
  }

  std::printf("Walk of a %d-row table (2 columns, one GET-NEXT per row) on loopback, %d rounds:\n", expected, rounds);
  std::printf("  %-30s %10s %10s %12s\n", "", "median ms", "best ms", "rows/s");
  for (const Method& m : methods) {
    const double s = median(m.seconds);
    std::printf("  %-30s %10.1f %10.1f %12.0f\n", m.name, s * 1000,
        *std::min_element(m.seconds.begin(), m.seconds.end()) * 1000, expected / s);
  }
  // Ratios are taken within each round (same machine load) and their median reported.
  const double engineRatio = median(engineOverBare);
  const double asyncRatio = median(asyncOverSync);
  std::printf("Time ratios, median over rounds (lower is better; targets at most 1.10):\n");
  std::printf("  engine synchronous walk / bare net-snmp loop:    %.3f\n", engineRatio);
  std::printf("  engine asynchronous walk / synchronous walk:     %.3f\n", asyncRatio);
  std::printf("FIGURE engine_walk_over_bare %.3f\n", engineRatio);
  std::printf("FIGURE async_walk_over_sync %.3f\n", asyncRatio);
  return 0;
}
