#include "sntp.h"

#include "deviceobjects.h"
#include "hostaddress.h"
#include "mainwindowaccess.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "pickserveraddress.h"
#include "request2edits.h"
#include "snmpsession.h"
#include "ui_sntp.h"

#include <QFile>

using namespace std::chrono_literals;

namespace {

const QxOptionList kDaylightOptions{{0, "Disable"}, {1, "Enable"}};
const QxOptionList kGetListOptions{{0, "Nothing"}, {1, "Get"}};

const QxSNMPVarDef kSntpTable[] = {
    dev::sntpServerIP, withOptions(dev::sntpTZoneIdx, &qap::TimeZoneOptions),
    withOptions(dev::dayLightSaving, &kDaylightOptions), dev::timeOfDay, {},
};
enum SntpVar { ServerVar, TimeZoneVar, DaylightVar, TimeOfDayVar };

const QxSNMPVarDef kZoneListTable[] = {
    dev::sntpTFTPServerIP, dev::sntpListFileName, withOptions(dev::sntpGetList, &kGetListOptions), {},
};
enum ZoneListVar { TftpServerVar, FileNameVar, GetListVar };

const QString kZoneListFile = QStringLiteral("SNTPFile.RD");
const QString kGetList = QStringLiteral("Get");

constexpr auto kSntpTimeout = 10s;

const QString kNoAddress = QStringLiteral("0.0.0.0");

}  // namespace

TFM_SNTP::TFM_SNTP(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_SNTP>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar1, {ui_->Bt_Apply});
  hideControls({ui_->Ed_TFTPServ, ui_->Ed_FileName, ui_->CB_Get});
  // Apply waits for the zone list, which decides the daylight box.
  setApplyEnabled(false);

  sntp_ = &declare(qap::table(kSntpTable)
                       .timeout(kSntpTimeout)
                       .edit(ServerVar, "Ed_WSNTPServ")
                       .emptyMeans(kNoAddress)
                       .control(TimeZoneVar, "CB_WSNTPTimeZone")
                       .control(DaylightVar, "CHB_DayLight")
                       .edit(TimeOfDayVar, "LabRLocalTime"));
  list_ = &declare(qap::table(kZoneListTable).timeout(kSntpTimeout).command());

  // The settings as read stay shown beside the fields; they are not read back after Apply.
  connect(sntp_, &QxSNMPRequest2Controls::readFinished, this, [this](const QxSNMPError& result) {
    if (result.Code != QX_OK)
      return;
    ui_->LabRSNTPServ->setText(ui_->Ed_WSNTPServ->text());
    ui_->LabRSNTPTimeZone->setText(ui_->CB_WSNTPTimeZone->currentText());
  });
  connect(&zoneList_, &qap::FileFromDevice::received, this, &TFM_SNTP::zoneListReceived);
  connect(ui_->CB_WSNTPTimeZone, &QComboBox::activated, this, &TFM_SNTP::applyDaylightRule);
  connect(ui_->Bt_Apply, &QPushButton::clicked, this, &TFM_SNTP::Bt_ApplyClick);
  connect(ui_->Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFM_SNTP::~TFM_SNTP() = default;

void TFM_SNTP::opening()
{
  if (!zoneList_.listen()) {
    warn(zoneList_.transfer().initErrorText());
    reject();
    return;
  }
  ui_->Bt_Cancel->setFocus();
  showStatus(QStringLiteral("Getting..."));
  readPage();
  // Without the list "Apply" stays disabled for the life of the window.
  if (!requestZoneList())
    warn(QStringLiteral("Get IP Error!"));
}

bool TFM_SNTP::requestZoneList()
{
  const qap::MainWindowAccess* main = qap::mainWindow();
  QString server;
  if (!PickServerAddress(server, main ? main->deviceAddress() : QString(), main ? main->subnetMask() : QString(),
                         [this](const QString& message) { warn(message); }))
    return false;
  if (!zoneList_.expect(QxSNMPDevice.Address, kZoneListFile, kSntpTimeout)) {
    showStatus(zoneList_.transfer().errorMessage());
    return true;
  }
  sendWrite(*list_, qap::Only{TftpServerVar, FileNameVar, GetListVar}, qap::Values{server, kZoneListFile, kGetList},
            [this](const qap::Outcome& outcome) { zoneListRequestAnswered(outcome); });
  return true;
}

void TFM_SNTP::zoneListRequestAnswered(const qap::Outcome& outcome)
{
  // A list that already came is taken whatever the answer says.
  if (!zoneList_.isWaiting())
    return;
  if (!outcome.ok()) {
    // The device refused to send its list, or the request never went out:
    // "Apply" stays disabled.
    zoneList_.abandon();
    showStatus(outcome.result.Message);
    return;
  }
  zoneList_.acknowledged();
}

void TFM_SNTP::zoneListReceived(bool complete)
{
  if (complete) {
    QFile file(zoneList_.filePath());
    if (file.open(QIODevice::ReadOnly))
      daylight_ = qap::ReadDaylightZones(file.readAll());
  }
  applyDaylightRule();
  // A failed read of the settings keeps its text: it says why Apply stays disabled.
  if (readsAllowWriting())
    showStatus(daylight_ ? QStringLiteral("Get OK.") : QStringLiteral("Get file fail!"));
  setApplyEnabled(true);
}

void TFM_SNTP::applyDaylightRule()
{
  const int zone = ui_->CB_WSNTPTimeZone->currentIndex();
  if (zone < 0 || zone >= qap::kTimeZoneCount || !daylight_)
    return;
  const bool observed = (*daylight_)[static_cast<size_t>(zone)];
  if (!observed)
    ui_->CHB_DayLight->setChecked(false);
  ui_->CHB_DayLight->setEnabled(observed);
}

void TFM_SNTP::pageRules()
{
  // The zone may arrive after the list.
  applyDaylightRule();
}

void TFM_SNTP::Bt_ApplyClick()
{
  const QString server = ui_->Ed_WSNTPServ->text();
  if (!server.isEmpty() && !qap::IsValidHostAddress(server)) {
    refuse(ui_->Ed_WSNTPServ, QStringLiteral("Please input valid IP address"), ClearField | FocusField,
           QStringLiteral("Waring"));
    return;
  }
  showStatus(QStringLiteral("Set..."));
  // An empty field is written as the device's "no server". The page is busy,
  // and Apply disabled, until the answer is in.
  sendWrite(*sntp_, [this](const qap::Outcome& outcome) {
    if (!outcome.sent)
      showStatus(outcome.result.Message);
    else
      showStatus(outcome.ok() ? QStringLiteral("Setting success!") : QStringLiteral("Setting error!"));
  });
}
