// What the pages that receive a file from the device need in a test: the
// simulated device sends its files to the port the module's TFTP server
// takes for the well-known port (QAP5100_TFTP_PORT, a free port chosen
// here), and a main window that knows the device's address and mask, so
// that the page finds the local address to announce.
#pragma once

#include "mainwindowaccess.h"
#include "pagefixture.h"

#include <QByteArray>
#include <QTest>
#include <QUdpSocket>
#include <QtGlobal>

namespace qaptest {

// The main window as far as pages see it: the simulator's address on 127.0.0.0/8.
class DeviceOnLoopback : public qap::MainWindowAccess {
public:
  QString deviceAddress() const override { return QStringLiteral("127.0.0.1"); }
  QString subnetMask() const override { return QStringLiteral("255.0.0.0"); }
  QString statusText() const override { return QStringLiteral("Ready. "); }
  void setMainWindowEnabled(bool) override {}
  QWidget* widget() override { return nullptr; }
};

class TransferPageFixture : public PageFixture {
public:
  DeviceOnLoopback main;

  ~TransferPageFixture() { qunsetenv("QAP5100_TFTP_PORT"); }

  // Starts the simulator with a scenario; its transfers go to the module's
  // port, or to `devicePort` when it is set (a device that sends elsewhere).
  bool startWithTransfers(const QString& scenario, quint16 devicePort = 0)
  {
    const quint16 port = freeUdpPort();
    qputenv("QAP5100_TFTP_PORT", QByteArray::number(port));
    SimulatorFixture::Options options;
    options.scenario = scenario;
    options.tftpPort = devicePort ? devicePort : port;
    return start(options);
  }
};

// Opens the page while another program holds the module's TFTP port: the
// page says why its server cannot listen, closes, and asks nothing of the device.
template <class Page>
void verifyClosesWithoutServer()
{
  TransferPageFixture fx;
  QUdpSocket occupant;
  QVERIFY(occupant.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  qputenv("QAP5100_TFTP_PORT", QByteArray::number(occupant.localPort()));
  QVERIFY2(fx.start(), qPrintable(fx.error()));
  auto page = fx.open<Page>();

  const QStringList shown = fx.messages();
  QCOMPARE(shown.size(), 1);
  QVERIFY2(shown[0].startsWith(QStringLiteral("Warning: TFTP Service Init Error:(QxTFTP) Fail to open socket!Please "
                                              "check if the network is ready.\n")),
           qPrintable(shown[0]));
  QTRY_VERIFY(page->isHidden());
  QCOMPARE(fx.sim.journal().size(), 0);
}

}  // namespace qaptest
