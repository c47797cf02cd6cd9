/*
 * Shows the same device and band information as a plain dialog that builds and drives its own
 * bindings. FormCreate, run from the constructor, reads the 802.11a band synchronously and starts
 * the 802.11g read asynchronously. It then reads the device table synchronously and fills the
 * second radio's primary address and the address-block ends from the fields just read. The Refresh
 * buttons read a band again. done refuses to close while the 802.11g read runs; otherwise it
 * destroys all three bindings before the dialog finishes.
 */
#include "devinfo.h"

#include "errors.h"
#include "macrange.h"
#include "mainwindowaccess.h"
#include "optionlist.h"
#include "prompter.h"
#include "request2edits.h"
#include "shellconstants.h"
#include "statuslog.h"
#include "ui_devinfo.h"

#include <QLabel>

namespace {

const QxOptionList kGetIPFromOptions{{1, "Manual"}, {2, "Dynamic"}};

// Nine columns, bound in FormCreate by position: 0 to 6 to edits, 7 and 8 to the address labels.
const QxSNMPVarDef kDeviceTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.1", "stFirmwareVersion", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.2", "stMACAddress", SYN_MACADDRESS, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.3", "stGetIPFrom", SYN_INTEGER, ACC_READONLY, &kGetIPFromOptions},
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.4", "stIPAddress", SYN_IPADDRESS, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.5", "stSubnetMask", SYN_IPADDRESS, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.6", "stDefaultGateway", SYN_IPADDRESS, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.7", "stEthMACAddress", SYN_MACADDRESS, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.8", "stWlan1MACAddress", SYN_MACADDRESS, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.1.9", "stWlan0MACAddress", SYN_MACADDRESS, ACC_READONLY},
    {},
};

// The band tables name explicit instances: 1 is the 802.11a radio, 2 the 802.11g radio.
const QxSNMPVarDef kBand11aTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.1.1", "stSSID", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.2.1", "stChannel", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.3.1", "stDataRate", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.4.1", "stSecLevelAuth", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.5.1", "stSecLevelPriv", SYN_DISPLAYSTR, ACC_READONLY},
    {},
};
const QxSNMPVarDef kBand11gTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.1.2", "stSSID", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.2.2", "stChannel", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.3.2", "stDataRate", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.4.2", "stSecLevelAuth", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.5.2", "stSecLevelPriv", SYN_DISPLAYSTR, ACC_READONLY},
    {},
};

// Each radio's secondary addresses follow its first one.
constexpr int kSecondaryMacCount = 6;

}  // namespace

TFM_DevInfo::TFM_DevInfo(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFM_DevInfo>())
{
  ui_->setupUi(this);
  // Each dimension is the larger of the designed size and the size hint, and the dialog cannot be
  // resized.
  setFixedSize(size().expandedTo(sizeHint()));
  qap::centreOnMainWindow(this);
  connect(ui_->Bt_Refa, &QPushButton::clicked, this, &TFM_DevInfo::Bt_RefaClick);
  connect(ui_->Bt_Refg, &QPushButton::clicked, this, &TFM_DevInfo::Bt_RefgClick);
  FormCreate();
}

TFM_DevInfo::~TFM_DevInfo() = default;

bool TFM_DevInfo::isTabShown(QWidget* sheet) const
{
  const int index = ui_->PC_WirlessTraffic->indexOf(sheet);
  return index >= 0 && ui_->PC_WirlessTraffic->isTabVisible(index);
}

std::unique_ptr<QxSNMPRequest2Edits> TFM_DevInfo::createBandBinding(int instance, bool asynchronous)
{
  // Any instance other than 1 selects the 802.11g table and edits; the callers pass 1 and 2.
  const bool bandA = instance == 1;
  auto band = std::make_unique<QxSNMPRequest2Edits>(this);
  band->Request.Vars.Assign(QxSNMPVarList(bandA ? kBand11aTable : kBand11gTable, MVT_SV, 0));
  band->Asynchronous = asynchronous;
  const QString format = QStringLiteral("%s");
  // Columns bind by position to the band's edits, from column 0 (SSID) to column 4 (privacy
  // level), each with a plain %s format.
  band->BindEdit(0, format, {bandA ? ui_->Ed_SSIDa : ui_->Ed_SSIDg});
  band->BindEdit(1, format, {bandA ? ui_->Ed_Channela : ui_->Ed_Channelg});
  band->BindEdit(2, format, {bandA ? ui_->Ed_DatRata : ui_->Ed_DatRatg});
  band->BindEdit(3, format, {bandA ? ui_->Ed_SecLevAutha : ui_->Ed_SecLevAuthg});
  band->BindEdit(4, format, {bandA ? ui_->Ed_SecLevPria : ui_->Ed_SecLevPrig});
  band->SetStatusTarget(ui_->StatusBar);
  return band;
}

void TFM_DevInfo::FormCreate()
{
  try {
    // A hidden tab's band is neither bound nor read, so its pointer stays null, which refreshBand
    // then ignores.
    if (isTabShown(ui_->TabSheetA)) {
      ui_->PC_WirlessTraffic->setTabText(ui_->PC_WirlessTraffic->indexOf(ui_->TabSheetA),
                                         QString::fromLatin1(qap::Band11aCaption));
      // Band a is read synchronously, so its edits are filled before the device table is read.
      // Band g's read is only sent and may still be running when FormCreate ends.
      band11a_ = createBandBinding(1, false);
      band11a_->Refresh();
    }
    if (isTabShown(ui_->TabSheetG)) {
      band11g_ = createBandBinding(2, true);
      band11g_->Refresh();
    }

    device_ = std::make_unique<QxSNMPRequest2Edits>(this);
    device_->Request.Vars.Assign(QxSNMPVarList(kDeviceTable, SVT_SV, 0));
    device_->Asynchronous = false;
    const QString format = QStringLiteral("%s");
    device_->BindEdit(0, format, {ui_->Ed_Firmware});
    device_->BindEdit(1, format, {ui_->Ed_Mac});
    device_->BindEdit(2, format, {ui_->Ed_GetIP});
    device_->BindEdit(3, format, {ui_->Ed_IPaddr});
    device_->BindEdit(4, format, {ui_->Ed_SubMask});
    device_->BindEdit(5, format, {ui_->Ed_Gate});
    device_->BindEdit(6, format, {ui_->Ed_PMac});
    device_->BindControl(7, ui_->Lab_Lan1Mac);
    device_->BindControl(8, ui_->Lab_Lan0Mac);
    device_->Refresh();

    // Comes after the synchronous device read, so Ed_PMac and both address labels already hold the
    // device's answers.
    ui_->Ed_SMac->setText(ui_->Ed_PMac->text());
    showMacRangeEnds();
  } catch (const QxException& e) {
    qCWarning(lcStatusPages) << "device information:" << e.message();
    ui_->StatusBar->showMessage(e.message());
  }
}

void TFM_DevInfo::showMacRangeEnds()
{
  const std::pair<QLabel*, QLabel*> ranges[] = {
      {ui_->Lab_Lan0Mac, ui_->Lab_Lan0MacEnd},
      {ui_->Lab_Lan1Mac, ui_->Lab_Lan1MacEnd},
  };
  for (const auto& [start, end] : ranges) {
    const qap::MacRangeEnd range = qap::macRangeEnd(start->text(), kSecondaryMacCount);
    end->setText(range.text);
    // Each block whose end overflows shows its own modal warning.
    if (range.overflow)
      QxPrompter::Current().Message(this, QStringLiteral("Warning"), QStringLiteral("Invalid MAC!"),
                                    QxPrompter::Buttons::Ok, QxPrompter::Icon::Warning);
  }
}

void TFM_DevInfo::refreshBand(QxSNMPRequest2Edits* band)
{
  // Null when the band's tab is hidden; the button then does nothing.
  if (!band)
    return;
  try {
    band->Refresh();
  } catch (const QxException& e) {
    qCWarning(lcStatusPages) << "device information, band refresh:" << e.message();
    ui_->StatusBar->showMessage(e.message());
  }
}

void TFM_DevInfo::Bt_RefaClick()
{
  refreshBand(band11a_.get());
}

void TFM_DevInfo::Bt_RefgClick()
{
  refreshBand(band11g_.get());
}

void TFM_DevInfo::done(int result)
{
  // Band a is read synchronously, so only the 802.11g read can still be under way. Apart from a
  // debug line, the refused close is silent.
  if (band11g_ && band11g_->Busy) {
    qCDebug(lcStatusPages) << "device information: close refused while the 802.11g read runs";
    return;
  }
  // The bindings are destroyed before the dialog finishes, and later Refresh clicks find them
  // null.
  band11a_.reset();
  band11g_.reset();
  device_.reset();
  QDialog::done(result);
}
