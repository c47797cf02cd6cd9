// The main window as pages see it, for page tests that start no main window:
// the device's address and mask as the address poll would have read them, and
// status panel 0 as the lamp poll leaves it ("Ready. " while the device
// answers), which the waiting dialog watches. Constructing one registers it;
// destroying it takes the registration back.
//
//   MainWindowStandIn main;          // the simulator's address, 127.0.0.1/8
//   auto page = fx.open<TFM_CfgFile>();
#pragma once

#include "mainwindowaccess.h"
#include "modelconstants.h"

#include <QString>
#include <QWidget>

namespace qaptest {

class MainWindowStandIn final : public qap::MainWindowAccess {
public:
    QString address = QStringLiteral("127.0.0.1");
    QString mask = QStringLiteral("255.0.0.0");
    QString status = QString::fromLatin1(qap::ReadyText);
    bool enabled = true;

    QString deviceAddress() const override { return address; }
    QString subnetMask() const override { return mask; }
    QString statusText() const override { return status; }
    void setMainWindowEnabled(bool enable) override { enabled = enable; }
    QWidget* widget() override { return &window_; }

private:
    QWidget window_;
};

}  // namespace qaptest
