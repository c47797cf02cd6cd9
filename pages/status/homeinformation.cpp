#include "homeinformation.h"

#include "deviceobjects.h"
#include "ui_homeinformation.h"

using namespace std::chrono_literals;

namespace {

const QxSNMPVarDef kHomeTable[] = {
    dev::hModelName, dev::hSystemTime, dev::hSysUpTime, dev::hFirmVersion, dev::hIPAddress, {},
};

// A short wait: the page shows what it has rather than hold the module.
constexpr auto kHomeTimeout = 5s;
// The device's clock and up time change every second.
constexpr int kClockMs = 1000;

}  // namespace

TFM_HomeInformation::TFM_HomeInformation(QWidget* parent)
    : QxPage(parent), ui_(std::make_unique<Ui::TFM_HomeInformation>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar1);
  // Nothing is written; the fields show what a failed read left in them
  // (a synchronous read fills them with its markers).
  setReadFailure(ReadFailure::KeepApply);
  home_ = &declare(qap::table(kHomeTable)
              .synchronous()
              .timeout(kHomeTimeout)
              .edit(0, "edtmodelname")
              .edit(1, "edtsystemtime")
              .edit(2, "edtuptime")
              .edit(3, "edtfirmversion")
              .edit(4, "edtIPaddress"));
  clockTimer_.setObjectName(QStringLiteral("Timer1"));
  clockTimer_.setInterval(kClockMs);
  connect(&clockTimer_, &QTimer::timeout, this, &TFM_HomeInformation::readAgain);
  clockTimer_.start();
}

void TFM_HomeInformation::readAgain()
{
  // The last read is still out, or the device did not answer: nothing more.
  if (busy() || deviceSilent())
    return;
  sendRead(*home_);
}

TFM_HomeInformation::~TFM_HomeInformation() = default;
