#include "deviceinfo.h"

#include "macrange.h"
#include "optionlist.h"
#include "request2edits.h"
#include "ui_deviceinfo.h"

#include <QLabel>

namespace {

const QxOptionList kGetIPFromOptions{{1, "Manual"}, {2, "Dynamic"}};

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

// One row of each radio band's table; the band's instance completes the OIDs.
const QxSNMPVarDef kBandColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.1", "stSSID", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.2", "stChannel", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.3", "stDataRate", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.4", "stSecLevelAuth", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.1.2.1.5", "stSecLevelPriv", SYN_DISPLAYSTR, ACC_READONLY},
    {},
};

// Each radio's secondary addresses follow its first one.
constexpr int kSecondaryMacCount = 6;

}  // namespace

TFM_DevInfo::TFM_DevInfo(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_DevInfo>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar);
  // A read-only page: what a failed read leaves in a field is all it shows.
  setReadFailure(ReadFailure::KeepApply);
  bands_.a = {ui_->TabSheetA, ui_->Ed_SSIDa,      ui_->Ed_Channela, ui_->Ed_DatRata,
              ui_->Ed_SecLevAutha, ui_->Ed_SecLevPria, ui_->Bt_Refa};
  bands_.g = {ui_->TabSheetG, ui_->Ed_SSIDg,      ui_->Ed_Channelg, ui_->Ed_DatRatg,
              ui_->Ed_SecLevAuthg, ui_->Ed_SecLevPrig, ui_->Bt_Refg};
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

QxSNMPRequest2Edits& TFM_DevInfo::addBandBinding(qap::Band band, bool asynchronous)
{
  qap::BindingSettings settings = qap::table(kBandColumns).rows(MVT_SV).band(band).statusTarget(ui_->StatusBar);
  if (!asynchronous)
    settings.synchronous();
  QxSNMPRequest2Edits& binding = addBinding(settings);
  const BandControls& c = bands_[band];
  const QString format = QStringLiteral("%s");
  binding.BindEdit(0, format, {c.ssid});
  binding.BindEdit(1, format, {c.channel});
  binding.BindEdit(2, format, {c.dataRate});
  binding.BindEdit(3, format, {c.authentication});
  binding.BindEdit(4, format, {c.privacy});
  return binding;
}

void TFM_DevInfo::FormCreate()
{
  guarded("device information", [this] {
    // Band a is read before the page opens, band g while it opens.
    for (const qap::Band band : qap::Bands) {
      QWidget* const sheet = bands_[band].sheet;
      if (!isTabShown(sheet))
        continue;
      ui_->PC_WirlessTraffic->setTabText(ui_->PC_WirlessTraffic->indexOf(sheet), qap::bandCaption(band));
      bandBindings_[band] = &addBandBinding(band, band == qap::Band::G);
      bandBindings_[band]->Refresh();
    }

    device_ = &addBinding(qap::table(kDeviceTable).synchronous());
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

    ui_->Ed_SMac->setText(ui_->Ed_PMac->text());
    showMacRangeEnds();
  });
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
    if (range.overflow)
      warn(QStringLiteral("Invalid MAC!"));
  }
}

void TFM_DevInfo::refreshBand(qap::Band band)
{
  QxSNMPRequest2Edits* const binding = bandBindings_[band];
  if (!binding)
    return;
  resumeReads();
  guarded("device information, band refresh", [binding] { binding->Refresh(); });
}

void TFM_DevInfo::Bt_RefaClick()
{
  refreshBand(qap::Band::A);
}

void TFM_DevInfo::Bt_RefgClick()
{
  refreshBand(qap::Band::G);
}
