/*
 * Shows the device group and one tab per radio band through bindings declared with the page base.
 * Each band whose tab is shown is bound: band a is read synchronously, band g alongside it, and
 * then the device table is read synchronously. Once the reads are done, afterReads derives the
 * second radio's primary address and the end of each address block from the fields just filled.
 * Each band's Refresh reads that band again in the same manner.
 */
#include "deviceinfo.h"

#include "deviceobjects.h"
#include "macrange.h"
#include "optionlist.h"
#include "request2edits.h"
#include "ui_deviceinfo.h"

#include <QLabel>

namespace {

const QxOptionList kGetIPFromOptions{{1, "Manual"}, {2, "Dynamic"}};

const QxSNMPVarDef kDeviceTable[] = {
    dev::stFirmwareVersion, dev::stMACAddress, withOptions(dev::stGetIPFrom, &kGetIPFromOptions),
    dev::stIPAddress, dev::stSubnetMask, dev::stDefaultGateway, dev::stEthMACAddress, dev::stWlan1MACAddress,
    dev::stWlan0MACAddress, {},
};

// One row of each radio band's table; the band's instance completes the OIDs.
const QxSNMPVarDef kBandColumns[] = {
    dev::stSSID, dev::stChannel, dev::stDataRate, dev::stSecLevelAuth, dev::stSecLevelPriv, {},
};
// The edits of the band columns on each band's tab.
const qap::PerBand<const char*> kBandEdits[] = {
    {"Ed_SSIDa", "Ed_SSIDg"},           {"Ed_Channela", "Ed_Channelg"},       {"Ed_DatRata", "Ed_DatRatg"},
    {"Ed_SecLevAutha", "Ed_SecLevAuthg"}, {"Ed_SecLevPria", "Ed_SecLevPrig"},
};

// Band a is read before the page goes on, band g alongside; its "Refresh"
// reads the same way.
const qap::PerBand<bool> kWaitForBand{true, false};

// Each radio's secondary addresses follow its first one.
constexpr int kSecondaryMacCount = 6;

}  // namespace

TFM_DevInfo::TFM_DevInfo(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_DevInfo>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar);
  // A read-only page: what a failed read leaves in a field is all it shows.
  setReadFailure(ReadFailure::KeepApply);
  setSilentText(QStringLiteral("The device did not answer. \"Refresh\" on a band's tab asks again."));
  sheets_ = {ui_->TabSheetA, ui_->TabSheetG};
  const qap::PerBand<QPushButton*> refresh{ui_->Bt_Refa, ui_->Bt_Refg};

  for (const qap::Band band : qap::Bands) {
    // A hidden tab gets no binding and no Refresh connection; its bandBindings_ entry stays null.
    if (!isTabShown(band))
      continue;
    ui_->PC_WirlessTraffic->setTabText(ui_->PC_WirlessTraffic->indexOf(sheets_[band]), qap::bandCaption(band));
    qap::BindingSettings settings = qap::table(kBandColumns).rows(MVT_SV).band(band).statusTarget(ui_->StatusBar);
    if (kWaitForBand[band])
      settings.synchronous();
    // Each band column goes to that band's edit; for example, column 2 (data rate) of band g goes
    // to Ed_DatRatg.
    for (int column = 0; column < static_cast<int>(std::size(kBandEdits)); ++column)
      settings.edit(column, kBandEdits[column][band]);
    bandBindings_[band] = &declare(settings);
    connect(refresh[band], &QPushButton::clicked, this, [this, band] { refreshBand(band); });
  }

  // Columns 7 and 8, the two radios' MAC addresses, fill labels rather than edits, and afterReads
  // reads their texts back as block starts.
  declare(qap::table(kDeviceTable)
              .synchronous()
              .edit(0, "Ed_Firmware")
              .edit(1, "Ed_Mac")
              .edit(2, "Ed_GetIP")
              .edit(3, "Ed_IPaddr")
              .edit(4, "Ed_SubMask")
              .edit(5, "Ed_Gate")
              .edit(6, "Ed_PMac")
              .control(7, "Lab_Lan1Mac")
              .control(8, "Lab_Lan0Mac"));
}

TFM_DevInfo::~TFM_DevInfo() = default;

bool TFM_DevInfo::isTabShown(qap::Band band) const
{
  const int index = ui_->PC_WirlessTraffic->indexOf(sheets_[band]);
  return index >= 0 && ui_->PC_WirlessTraffic->isTabVisible(index);
}

void TFM_DevInfo::afterReads()
{
  // The second radio's primary address is taken from the Ethernet MAC the device table put in
  // Ed_PMac.
  ui_->Ed_SMac->setText(ui_->Ed_PMac->text());
  const std::pair<QLabel*, QLabel*> ranges[] = {
      {ui_->Lab_Lan0Mac, ui_->Lab_Lan0MacEnd},
      {ui_->Lab_Lan1Mac, ui_->Lab_Lan1MacEnd},
  };
  for (const auto& [start, end] : ranges) {
    // Each block's start label, as the device table filled it, gives its end label's text. When
    // macRangeEnd reports an overflow, a warning follows, once for each block that overflows.
    const qap::MacRangeEnd range = qap::macRangeEnd(start->text(), kSecondaryMacCount);
    end->setText(range.text);
    if (range.overflow)
      warn(QStringLiteral("Invalid MAC!"));
  }
}

void TFM_DevInfo::refreshBand(qap::Band band)
{
  resumeReads();
  // Band a waits for its answer and band g's read is only sent, as when the page opened.
  if (kWaitForBand[band])
    read(*bandBindings_[band]);
  else
    sendRead(*bandBindings_[band]);
}
