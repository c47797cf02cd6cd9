// Choosing the local address that the device should use to reach the TFTP server.

#include "pickserveraddress.h"

#include <QtTest>

// Each row turns "address/netmask" strings into QxLocalInterface values and checks which local
// address PickServerAddress writes into the edit, and what it shows; the last test passes an empty
// list and expects this machine's own interfaces to be used.
class TestPickServerAddress : public QObject {
  Q_OBJECT

private slots:
  void pick_data();
  void pick();
  void pickOverMachineInterfaces();
};

void TestPickServerAddress::pick_data()
{
  QTest::addColumn<QString>("deviceAddress");
  QTest::addColumn<QString>("deviceMask");
  QTest::addColumn<QStringList>("interfaces");  // "address/netmask"
  QTest::addColumn<QString>("expected");

  const QStringList twoInterfaces = {"10.1.1.5/255.0.0.0", "192.168.0.7/255.255.255.0"};
  QTest::newRow("device on the second interface's network")
      << "192.168.0.50" << "255.255.255.0" << twoInterfaces << "192.168.0.7";
  QTest::newRow("no interface on the device's network")
      << "192.168.1.50" << "255.255.255.0" << twoInterfaces << "";
  QTest::newRow("the first matching interface wins")
      << "192.168.0.50" << "255.255.255.0"
      << QStringList{"192.168.0.7/255.255.255.0", "192.168.0.8/255.255.255.0"} << "192.168.0.7";
  QTest::newRow("an octet that does not parse counts as 0")
      << "192.168.x.50" << "255.255.255.0" << twoInterfaces << "192.168.0.7";
  // An interface without a netmask would otherwise match a device whose
  // address is not known yet.
  QTest::newRow("device address not yet known")
      << "0.0.0.0" << "0.0.0.0" << QStringList{"10.0.0.1/", "192.168.0.7/255.255.255.0"} << "";
}

void TestPickServerAddress::pick()
{
  QFETCH(QString, deviceAddress);
  QFETCH(QString, deviceMask);
  QFETCH(QStringList, interfaces);
  QFETCH(QString, expected);
  QList<QxLocalInterface> locals;
  for (const QString& entry : interfaces)
    locals.append({entry.section('/', 0, 0), entry.section('/', 1, 1)});
  QStringList shown;

  QString edit;
  // The callback collects every message the pick shows.
  const bool found = PickServerAddress(edit, deviceAddress, deviceMask, locals,
                                       [&](const QString& text) { shown.append(text); });

  QCOMPARE(edit, expected);
  QCOMPARE(found, !expected.isEmpty());
  // A failed pick must show exactly this one message, and a successful pick must show none.
  QCOMPARE(shown, expected.isEmpty() ? QStringList{"Invalid Server IP Address or SNMP timed out!"} : QStringList{});
}

void TestPickServerAddress::pickOverMachineInterfaces()
{
  // Every machine has its loopback interface, 127.0.0.1 in 127.0.0.0/8.
  QString edit;
  // The empty list and the four-argument form, with no message callback, leave only the machine's
  // real interfaces to match against.
  QVERIFY(PickServerAddress(edit, "127.0.0.9", "255.0.0.0", {}));
  QCOMPARE(edit, QStringLiteral("127.0.0.1"));
}

QTEST_GUILESS_MAIN(TestPickServerAddress)
#include "tst_pickserveraddress.moc"
