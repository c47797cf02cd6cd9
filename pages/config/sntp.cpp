#include "sntp.h"

#include "hostaddress.h"
#include "mainwindowaccess.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "pickserveraddress.h"
#include "request2edits.h"
#include "snmpsession.h"
#include "ui_sntp.h"

#include <QFile>
#include <QScopeGuard>

using namespace std::chrono_literals;

namespace {

const QxOptionList kDaylightOptions{{0, "Disable"}, {1, "Enable"}};
const QxOptionList kGetListOptions{{0, "Nothing"}, {1, "Get"}};

const QxSNMPVarDef kSntpTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.4.1", "sntpServerIP", SYN_IPADDRESS, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.4.2", "sntpTZoneIdx", SYN_INTEGER, ACC_READWRITE, &qap::TimeZoneOptions},
    {"1.3.6.1.4.1.171.11.37.4.4.4.4", "dayLightSaving", SYN_INTEGER, ACC_READWRITE, &kDaylightOptions},
    {"1.3.6.1.4.1.171.11.37.4.4.4.5", "timeOfDay", SYN_DISPLAYSTR, ACC_READONLY},
    {},
};
enum SntpVar { ServerVar, TimeZoneVar, DaylightVar, TimeOfDayVar };

const QxSNMPVarDef kZoneListTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.4.4.6.1", "sntpTFTPServerIP", SYN_IPADDRESS, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.4.6.2", "sntpListFileName", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.4.4.6.3", "sntpGetList", SYN_INTEGER, ACC_READWRITE, &kGetListOptions},
    {},
};
enum ZoneListVar { TftpServerVar, FileNameVar, GetListVar };

const QString kZoneListFile = QStringLiteral("SNTPFile.RD");
constexpr int kGetIndex = 1;

constexpr auto kSntpTimeout = 10s;

const QString kNoAddress = QStringLiteral("0.0.0.0");

}  // namespace

TFM_SNTP::TFM_SNTP(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_SNTP>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar1, {ui_->Bt_Apply});
  for (QWidget* hidden : std::initializer_list<QWidget*>{ui_->Ed_TFTPServ, ui_->Ed_FileName, ui_->CB_Get})
    hidden->hide();
  // Apply waits for the zone list, which decides the daylight box.
  setApplyEnabled(false);
  connect(&zoneList_, &qap::FileFromDevice::received, this, &TFM_SNTP::zoneListReceived);
  connect(ui_->CB_WSNTPTimeZone, &QComboBox::activated, this, &TFM_SNTP::CB_WSNTPTimeZoneChange);
  connect(ui_->Bt_Apply, &QPushButton::clicked, this, &TFM_SNTP::Bt_ApplyClick);
  connect(ui_->Bt_Cancel, &QPushButton::clicked, this, &TFM_SNTP::Bt_CancelClick);
  FormCreate();
}

TFM_SNTP::~TFM_SNTP() = default;

void TFM_SNTP::FormCreate()
{
  // Without its TFTP server the page cannot learn the zone list: it says so
  // and closes before it reads anything.
  if (!zoneList_.listen()) {
    warn(zoneList_.transfer().initErrorText());
    closeAtOnce_ = true;
    return;
  }

  showStatus(QStringLiteral("Getting..."));
  guarded("SNTP page", [this] {
    sntp_ = &addBinding(qap::table(kSntpTable).timeout(kSntpTimeout));
    sntp_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { SntpReadDone(result); };
    sntp_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { SntpWriteDone(result); };
    sntp_->BindEdit(ServerVar, QStringLiteral("%s"), {ui_->Ed_WSNTPServ});
    sntp_->BindControl(TimeZoneVar, ui_->CB_WSNTPTimeZone);
    sntp_->BindControl(DaylightVar, ui_->CHB_DayLight);
    sntp_->BindEdit(TimeOfDayVar, QStringLiteral("%s"), {ui_->LabRLocalTime});
    sntp_->Refresh();

    list_ = &addBinding(qap::table(kZoneListTable).timeout(kSntpTimeout).command());
    list_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { ListWriteDone(result); };
    list_->BindEdit(TftpServerVar, QStringLiteral("%s"), {ui_->Ed_TFTPServ});
    list_->BindEdit(FileNameVar, QStringLiteral("%s"), {ui_->Ed_FileName});
    list_->BindControl(GetListVar, ui_->CB_Get);
  });
  if (!list_)
    return;
  if (!requestZoneList()) {
    // Without the list "Apply" stays disabled for the life of the window.
    warn(QStringLiteral("Get IP Error!"));
  }
}

void TFM_SNTP::showEvent(QShowEvent* event)
{
  QxPage::showEvent(event);
  ui_->Bt_Cancel->setFocus();
  if (closeAtOnce_)
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool TFM_SNTP::requestZoneList()
{
  const qap::MainWindowAccess* main = qap::mainWindow();
  QString server;
  if (!PickServerAddress(server, main ? main->deviceAddress() : QString(), main ? main->subnetMask() : QString(),
                         [this](const QString& message) { warn(message); }))
    return false;
  ui_->Ed_TFTPServ->setText(server);
  ui_->Ed_FileName->setText(kZoneListFile);
  ui_->CB_Get->setCurrentIndex(kGetIndex);
  if (!zoneList_.expect(QxSNMPDevice.Address, kZoneListFile, kSntpTimeout)) {
    showStatus(zoneList_.transfer().errorMessage());
    return true;
  }
  guarded("SNTP page, zone list", [this] { list_->Apply(); });
  if (!list_->Busy)
    zoneList_.abandon();
  return true;
}

void TFM_SNTP::SntpReadDone(const QxSNMPError& result)
{
  if (ui_->Ed_WSNTPServ->text() == kNoAddress)
    ui_->Ed_WSNTPServ->clear();
  if (result.Code != QX_OK)
    return;
  ui_->LabRSNTPServ->setText(ui_->Ed_WSNTPServ->text());
  ui_->LabRSNTPTimeZone->setText(ui_->CB_WSNTPTimeZone->currentText());
}

void TFM_SNTP::ListWriteDone(const QxSNMPError& result)
{
  // A list that already came is taken whatever the answer says.
  if (!zoneList_.isWaiting())
    return;
  if (result.Code != QX_OK) {
    // The device refused to send its list: "Apply" stays disabled.
    zoneList_.abandon();
    showStatus(result.Message);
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

void TFM_SNTP::CB_WSNTPTimeZoneChange()
{
  applyDaylightRule();
}

void TFM_SNTP::Bt_ApplyClick()
{
  if (!sntp_)
    return;
  const QString server = ui_->Ed_WSNTPServ->text();
  if (!server.isEmpty() && !qap::IsValidHostAddress(server)) {
    refuse(ui_->Ed_WSNTPServ, QStringLiteral("Please input valid IP address"), ClearField | FocusField,
           QStringLiteral("Waring"));
    return;
  }
  showStatus(QStringLiteral("Set..."));
  setApplyEnabled(false);
  guarded("SNTP page, apply", [this, &server] {
    // No server is written as the device's "no server"; the field shows it
    // empty again at once (the write has taken its values).
    if (server.isEmpty())
      ui_->Ed_WSNTPServ->setText(kNoAddress);
    const auto showEmpty = qScopeGuard([this, &server] {
      if (server.isEmpty())
        ui_->Ed_WSNTPServ->clear();
    });
    sntp_->Apply();
  });
  // Nothing went out (an error, or the device is silent): no answer will come.
  if (!sntp_->Busy)
    setApplyEnabled(true);
}

void TFM_SNTP::SntpWriteDone(const QxSNMPError& result)
{
  showStatus(result.Code == QX_OK ? QStringLiteral("Setting success!") : QStringLiteral("Setting error!"));
  setApplyEnabled(true);
}

void TFM_SNTP::Bt_CancelClick()
{
  reject();
}
