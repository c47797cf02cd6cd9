// The baseline of the start-up benchmark: a bare Qt Widgets window linked
// with net-snmp that shows itself, reads stLED once and reports when the
// answer is in. The module is measured against it.
//
//   qap5100-barewindow <address> <port> <community>
// prints "first answer <value>" on standard error, then idles until killed.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace {

QString readLed(const QByteArray& peer, const QByteArray& community)
{
  netsnmp_session settings;
  snmp_sess_init(&settings);
  settings.peername = const_cast<char*>(peer.constData());
  settings.version = SNMP_VERSION_2c;
  settings.community = reinterpret_cast<u_char*>(const_cast<char*>(community.constData()));
  settings.community_len = static_cast<size_t>(community.size());
  settings.timeout = 6000000;
  settings.retries = 0;
  netsnmp_session* session = snmp_open(&settings);
  if (!session)
    return QStringLiteral("no session");
  oid name[MAX_OID_LEN];
  size_t length = MAX_OID_LEN;
  read_objid(".1.3.6.1.4.1.171.11.37.4.6.6.0", name, &length);
  netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
  snmp_add_null_var(request, name, length);
  netsnmp_pdu* response = nullptr;
  QString result = QStringLiteral("no answer");
  if (snmp_synch_response(session, request, &response) == STAT_SUCCESS && response && response->variables
      && response->variables->type == ASN_INTEGER)
    result = QString::number(*response->variables->val.integer);
  if (response)
    snmp_free_pdu(response);
  snmp_close(session);
  return result;
}

}  // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s address port community\n", argv[0]);
    return 2;
  }
  init_snmp("qap5100-barewindow");
  const QByteArray peer = QByteArray(argv[1]) + ':' + argv[2];
  const QByteArray community(argv[3]);

  QMainWindow window;
  auto* picture = new QLabel(&window);
  picture->setFixedSize(390, 94);
  window.setCentralWidget(picture);
  window.statusBar()->showMessage(QStringLiteral("..."));
  window.show();
  QTimer::singleShot(0, &window, [&] {
    const QString led = readLed(peer, community);
    window.statusBar()->showMessage(led);
    std::fprintf(stderr, "first answer %s\n", qPrintable(led));
    std::fflush(stderr);
  });
  return app.exec();
}
