// The baseline of the idle benchmark: a bare Qt Widgets window with one
// 9 x 9 lamp over a picture, linked with net-snmp, that does what the
// module's main window does while nobody touches it:
//   - reads stLED every 3 s and bGetIPFrom, bIPAddress, bSubnetMask and
//     bDefaultGateway every 2 s (asynchronous requests, answers taken when
//     their datagram arrives);
//   - blinks its lamp every 500 ms while stLED says the power or a radio lamp
//     blinks, every 100 ms while the LAN lamp blinks, and not at all otherwise.
// A blink repaints the lamp's 9 x 9 pixels and nothing else; the lamp's two
// pictures and the requests' object names are made once.
//
//   qap5100-bareblink <address> <port> <community>
// prints "first answer <value>" on standard error, then idles until killed.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <vector>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace {

constexpr int kLedPollMs = 3000;
constexpr int kAddressPollMs = 2000;
constexpr int kSlowBlinkMs = 500;
constexpr int kFastBlinkMs = 100;
constexpr long kLanBlink = 0x08;
constexpr long kOtherBlinks = 0x02 | 0x20 | 0x80;

constexpr const char* kLedOid = ".1.3.6.1.4.1.171.11.37.4.6.6.0";
constexpr const char* kAddressOids[] = {
  ".1.3.6.1.4.1.171.11.37.4.2.2.1.0",
  ".1.3.6.1.4.1.171.11.37.4.2.2.2.0",
  ".1.3.6.1.4.1.171.11.37.4.2.2.3.0",
  ".1.3.6.1.4.1.171.11.37.4.2.2.4.0",
};

// The lamp is drawn once per colour; a blink copies 9 x 9 pixels.
class Lamp : public QWidget {
public:
  explicit Lamp(QWidget* parent) : QWidget(parent), on_(draw(QColor(0, 255, 0))), off_(draw(QColor(0, 0, 0)))
  {
    setFixedSize(9, 9);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void toggle()
  {
    lit_ = !lit_;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.drawPixmap(0, 0, lit_ ? on_ : off_);
  }

private:
  static QPixmap draw(const QColor& color)
  {
    QPixmap image(9, 9);
    image.fill(QColor(60, 60, 60));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 9, 9).adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
  }

  QPixmap on_;
  QPixmap off_;
  bool lit_ = false;
};

// An object name parsed once.
struct Name {
  explicit Name(const char* text) { read_objid(text, id, &length); }
  oid id[MAX_OID_LEN];
  size_t length = MAX_OID_LEN;
};

class Window : public QMainWindow {
public:
  Window(void* session, QLabel* status) : session_(session), status_(status)
  {
    auto* panel = new QLabel(this);
    QPixmap picture(390, 94);
    picture.fill(QColor(60, 60, 60));
    panel->setPixmap(picture);
    panel->setFixedSize(390, 94);
    setCentralWidget(panel);
    lamp_ = new Lamp(panel);
    lamp_->move(183, 53);
    statusBar()->addWidget(status_, 1);

    const int fd = snmp_sess_transport(session_)->sock;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this, fd] {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      snmp_sess_read(session_, &set);
    });

    for (QTimer* timer : {&ledPoll_, &addressPoll_, &slowBlink_, &fastBlink_})
      timer->setParent(this);
    ledPoll_.setInterval(kLedPollMs);
    addressPoll_.setInterval(kAddressPollMs);
    slowBlink_.setInterval(kSlowBlinkMs);
    fastBlink_.setInterval(kFastBlinkMs);
    led_.emplace_back(kLedOid);
    for (const char* text : kAddressOids)
      address_.emplace_back(text);
    connect(&ledPoll_, &QTimer::timeout, this, [this] { send(led_, true); });
    connect(&addressPoll_, &QTimer::timeout, this, [this] { send(address_, false); });
    connect(&slowBlink_, &QTimer::timeout, lamp_, &Lamp::toggle);
    connect(&fastBlink_, &QTimer::timeout, lamp_, &Lamp::toggle);
    send(led_, true);
    send(address_, false);
    ledPoll_.start();
    addressPoll_.start();
  }

  // The answer of a request; `led` tells the lamp poll from the address poll.
  void answered(netsnmp_pdu* response, bool led)
  {
    if (!led || !response->variables || response->variables->type != ASN_INTEGER)
      return;
    const long value = *response->variables->val.integer;
    if (!answered_) {
      answered_ = true;
      status_->setText(QStringLiteral("Ready. "));
      std::fprintf(stderr, "first answer %ld\n", value);
      std::fflush(stderr);
    }
    setBlinking(slowBlink_, (value & kOtherBlinks) != 0);
    setBlinking(fastBlink_, (value & kLanBlink) != 0);
  }

private:
  static void setBlinking(QTimer& timer, bool blink)
  {
    if (blink && !timer.isActive())
      timer.start();
    else if (!blink)
      timer.stop();
  }

  void send(const std::vector<Name>& names, bool led)
  {
    netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
    for (const Name& name : names)
      snmp_add_null_var(request, name.id, name.length);
    if (!snmp_sess_async_send(session_, request, &Window::callback, led ? &ledTag_ : &addressTag_))
      snmp_free_pdu(request);
  }

  static int callback(int operation, netsnmp_session*, int, netsnmp_pdu* response, void* magic)
  {
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE) {
      auto* tag = static_cast<Tag*>(magic);
      tag->window->answered(response, tag->led);
    }
    return 1;
  }

  struct Tag {
    Window* window;
    bool led;
  };

  void* session_;
  QLabel* status_;
  Lamp* lamp_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
  QTimer ledPoll_;
  QTimer addressPoll_;
  QTimer slowBlink_;
  QTimer fastBlink_;
  std::vector<Name> led_;
  std::vector<Name> address_;
  Tag ledTag_{this, true};
  Tag addressTag_{this, false};
  bool answered_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s address port community\n", argv[0]);
    return 2;
  }
  init_snmp("qap5100-bareblink");
  const QByteArray peer = QByteArray(argv[1]) + ':' + argv[2];
  const QByteArray community(argv[3]);

  netsnmp_session settings;
  snmp_sess_init(&settings);
  settings.peername = const_cast<char*>(peer.constData());
  settings.version = SNMP_VERSION_2c;
  settings.community = reinterpret_cast<u_char*>(const_cast<char*>(community.constData()));
  settings.community_len = static_cast<size_t>(community.size());
  settings.timeout = 6000000;
  settings.retries = 0;
  void* session = snmp_sess_open(&settings);
  if (!session) {
    std::fprintf(stderr, "no session\n");
    return 1;
  }

  Window window(session, new QLabel(QStringLiteral("...")));
  window.show();
  const int status = app.exec();
  snmp_sess_close(session);
  return status;
}
