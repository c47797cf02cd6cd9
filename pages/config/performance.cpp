#include "performance.h"

#include "commonoptions.h"
#include "datarates.h"
#include "deviceobjects.h"
#include "modelconstants.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "ui_performance.h"

#include <QEvent>
#include <QFocusEvent>

namespace {

const QxOptionList kTransmitPowerOptions{
    {1, "Full"}, {2, "Half(-3dB)"}, {3, "Quarter(-6dB)"}, {4, "Eighth(-9dB)"}, {5, "Min"}};
const QxOptionList kRadioOptions{{0, "OFF"}, {1, "ON"}};
const QxOptionList kBgModeOptions{{0, "Mixed"}, {1, "11b only"}, {2, "11g only"}};

// The performance table of a band: column c of 1.3.6.1.4.1.171.11.37.4.3.1.1.c.<band>.
const QxSNMPVarDef kPerformanceColumns[] = {
    dev::adFrequency, dev::adChannel, dev::adChannelList, dev::adDataRate, dev::adDataRateList,
    dev::adBeaconInterval, dev::adDTIM, dev::adFragmentLength, dev::adRTSLength,
    withOptions(dev::adTransmitPower, &kTransmitPowerOptions), withOptions(dev::adRadioWave, &kRadioOptions),
    withOptions(dev::adWMM, &qap::DisableEnableOptions), {},
};
enum PerformanceColumn {
  FrequencyVar,
  ChannelVar,
  ChannelListVar,
  DataRateVar,
  DataRateListVar,
  BeaconIntervalVar,
  DtimVar,
  FragmentLengthVar,
  RtsLengthVar,
  TransmitPowerVar,
  RadioVar,
  WmmVar,
};

// What a band's Apply writes: every setting of the tab. The channel and the
// data rate come first, from their selectors.
const qap::Only kBandSettings{ChannelVar,   DataRateVar,      BeaconIntervalVar, DtimVar, FragmentLengthVar,
                              RtsLengthVar, TransmitPowerVar, RadioVar,          WmmVar};

// The control of each column on each band's tab; an edit has its format.
struct ColumnControl {
  int column;
  qap::PerBand<const char*> names;
  const char* editFormat;  // none for a list
};
const ColumnControl kPerformanceControls[] = {
    {FrequencyVar, {"Ed_Freqa", "Ed_Freqg"}, "%s"},
    {ChannelVar, {"Ed_Chana", "Ed_Chang"}, "%s"},
    {ChannelListVar, {"Ed_ChLista", "Ed_ChListg"}, "%s"},
    {DataRateVar, {"Ed_DtRta", "Ed_DtRtg"}, "%s"},
    {DataRateListVar, {"Ed_DtLista", "Ed_DtListg"}, "%s"},
    {BeaconIntervalVar, {"Ed_BeInta", "Ed_BeIntg"}, "%u"},
    {DtimVar, {"Ed_DTIMa", "Ed_DTIMg"}, "%u"},
    {FragmentLengthVar, {"Ed_FragLena", "Ed_FragLeng"}, "%u"},
    {RtsLengthVar, {"Ed_RTSa", "Ed_RTSg"}, "%u"},
    {TransmitPowerVar, {"CB_TranPa", "CB_TranPg"}, nullptr},
    {RadioVar, {"CB_Radioa", "CB_Radiog"}, nullptr},
    {WmmVar, {"CB_WMMa", "CB_WMMg"}, nullptr},
};

const QxSNMPVarDef kBgModeColumn[] = {withOptions(dev::adbgMode, &kBgModeOptions), {}};

// Columns of the wireless band table that this page only reads.
const QxSNMPVarDef kOperatingModeColumn[] = {
    withAccess(withOptions(dev::bopMode, &qap::ApModeOptions), ACC_READONLY), {},
};
const QxSNMPVarDef kWdsChannelListColumn[] = {dev::bwdsChannelList, {}};
const QxSNMPVarDef kAutoChannelScanColumn[] = {
    withAccess(withOptions(dev::bAutoChannelScan, &qap::DisableEnableOptions), ACC_READONLY), {},
};

// Index 0 of the operating mode is the plain access point; the others are WDS modes.
constexpr int kAccessPointIndex = 0;
constexpr int kScanDisabledIndex = 0;

const qap::PerBand<const char*> kSettingSuccess{qap::Band11aSettingSuccess, qap::Band11gSettingSuccess};
const qap::PerBand<const char*> kSettingError{qap::Band11aSettingError, qap::Band11gSettingError};
// Band g offers its rates in ascending order; band a keeps the device's order.
const qap::PerBand<bool> kSortedRates{false, true};

QString rangeMessage(int low, int high)
{
  return QStringLiteral("Please input a number between %1 and %2.").arg(low).arg(high);
}

// The number of an edit as the checks see it: a text that is not a number counts as 0.
int numberOf(const QLineEdit* edit)
{
  bool ok = false;
  const int value = edit->text().toInt(&ok);
  return ok ? value : 0;
}

bool inRange(const QLineEdit* edit, int low, int high)
{
  if (edit->text().isEmpty())
    return false;
  const int value = numberOf(edit);
  return value >= low && value <= high;
}

// Leaving an edit means moving the focus to another control of the window.
bool isExit(const QFocusEvent* event)
{
  const Qt::FocusReason reason = event->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
      && reason != Qt::MenuBarFocusReason;
}

}  // namespace

TFM_Performace::TFM_Performace(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Performace>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Bt_Apply_a, ui_->Bt_Apply_g});
  bands_.a = {ui_->CB_Chana,  ui_->Ed_Chana,  ui_->Ed_ChLista,   ui_->Ed_WdsChLista, ui_->CB_DtRta,
              ui_->Ed_DtRta,  ui_->Ed_DtLista, ui_->Ed_BeInta,  ui_->Ed_DTIMa,      ui_->Ed_FragLena,
              ui_->Ed_RTSa,   ui_->CBXApmodea, ui_->CB_Scana};
  bands_.g = {ui_->CB_Chang,  ui_->Ed_Chang,  ui_->Ed_ChListg,   ui_->Ed_WdsChListg, ui_->CB_DtRtg,
              ui_->Ed_DtRtg,  ui_->Ed_DtListg, ui_->Ed_BeIntg,  ui_->Ed_DTIMg,      ui_->Ed_FragLeng,
              ui_->Ed_RTSg,   ui_->CBXApmodeg, ui_->CB_Scang};
  // Only band g has a B/G mode; its selector on tab a stays hidden.
  ui_->Lab_bgModea->hide();
  ui_->CB_bgModea->hide();

  // Read in this order as the page opens: the modes and WDS channel lists
  // decide which channels each band offers.
  mode_ = &declare(qap::table(kOperatingModeColumn).bothBands().synchronous().control(0, {"CBXApmodea", "CBXApmodeg"}));
  wdsChannels_ = &declare(
      qap::table(kWdsChannelListColumn).bothBands().synchronous().edit(0, {"Ed_WdsChLista", "Ed_WdsChListg"}));
  for (const qap::Band band : qap::Bands) {
    qap::BindingSettings settings = qap::table(kPerformanceColumns).rows(MVT_SV).band(band).synchronous().statusTarget(statusPanel());
    for (const ColumnControl& c : kPerformanceControls) {
      if (c.editFormat)
        settings.edit(c.column, c.names[band], QLatin1String(c.editFormat));
      else
        settings.control(c.column, c.names[band]);
    }
    performance_[band] = &declare(settings);
  }
  bgMode_ = &declare(qap::table(kBgModeColumn).rows(MVT_SV).band(qap::Band::G).synchronous().control(0, "CB_bgModeg"));
  // Whether the device scans for a channel only enables the channel
  // selectors; a failed read of it keeps the page from nothing.
  autoScan_ = &declare(
      qap::table(kAutoChannelScanColumn).bothBands().outsideApply().control(0, {"CB_Scana", "CB_Scang"}));

  const qap::PerBand<QPushButton*> apply{ui_->Bt_Apply_a, ui_->Bt_Apply_g};
  const qap::PerBand<QPushButton*> refresh{ui_->Bt_Refresh_a, ui_->Bt_Refresh_g};
  for (const qap::Band band : qap::Bands) {
    connect(apply[band], &QPushButton::clicked, this, [this, band] { Bt_ApplyClick(band); });
    connect(refresh[band], &QPushButton::clicked, this, [this, band] { Bt_RefreshClick(band); });
    for (const NumberField& field : numberFields(band))
      field.edit->installEventFilter(this);
  }
}

TFM_Performace::~TFM_Performace() = default;

std::vector<TFM_Performace::NumberField> TFM_Performace::numberFields(qap::Band band) const
{
  const BandControls& c = bands_[band];
  return {{c.beaconInterval, 20, 1000, false},
          {c.dtim, 1, 255, false},
          {c.fragmentLength, 256, 2346, false},
          {c.rtsLength, 1, 2346, true}};
}

void TFM_Performace::afterReads()
{
  // A band in a WDS mode offers the channels of its WDS links.
  for (const qap::Band band : qap::Bands) {
    const BandControls& c = bands_[band];
    const bool wds = c.operatingMode->currentIndex() > kAccessPointIndex;
    fillSelectors(band, wds ? c.wdsChannelList->text() : c.channelList->text());
  }
}

void TFM_Performace::pageRules()
{
  for (const qap::Band band : qap::Bands) {
    const BandControls& c = bands_[band];
    c.rtsLength->setEnabled(c.operatingMode->currentIndex() <= kAccessPointIndex);
    c.channel->setEnabled(c.autoChannelScan->currentIndex() <= kScanDisabledIndex);
  }
}

void TFM_Performace::fillSelectors(qap::Band band, const QString& channelList)
{
  const BandControls& c = bands_[band];
  c.channel->clear();
  c.channel->addItems(channelList.split(QLatin1Char(' '), Qt::SkipEmptyParts));
  // A channel that is not in the list leaves the selector empty.
  c.channel->setCurrentIndex(c.channel->findText(c.channelRead->text()));

  c.dataRate->clear();
  c.dataRate->addItems(qap::dataRateItems(c.dataRateList->text(), kSortedRates[band]));
  // Likewise a rate that is not in the list: the device's rate is kept.
  c.dataRate->setCurrentIndex(c.dataRate->findText(qap::dataRateItem(c.dataRateRead->text())));
}

void TFM_Performace::refreshBand(qap::Band band)
{
  read(*performance_[band]);
  // The normal channel list, in every mode.
  fillSelectors(band, bands_[band].channelList->text());
  read(*bgMode_);
  // A read still under way brings the current setting as well.
  sendRead(*autoScan_);
}

void TFM_Performace::Bt_RefreshClick(qap::Band band)
{
  if (!mayDiscardEdits())
    return;
  resumeReads();
  refreshBand(band);
}

bool TFM_Performace::checkNumbers(qap::Band band)
{
  for (const NumberField& field : numberFields(band))
    if (!inRange(field.edit, field.low, field.high))
      return refuse(field.edit, rangeMessage(field.low, field.high), ClearField | FocusField, qap::texts::Error);
  return true;
}

void TFM_Performace::Bt_ApplyClick(qap::Band band)
{
  if (!checkNumbers(band))
    return;
  const BandControls& c = bands_[band];
  // With no channel or rate chosen (the device's is not in the list shown)
  // the one read is written back, never an empty one nor another.
  const QString channel = c.channel->currentIndex() >= 0 ? c.channel->currentText() : c.channelRead->text();
  const QString rate =
      c.dataRate->currentIndex() >= 0 ? qap::dataRateOfItem(c.dataRate->currentText()) : c.dataRateRead->text();
  const qap::Values chosen{channel, rate};
  // The B/G mode of band g follows every band's write.
  const bool written = write(*performance_[band], kBandSettings, chosen) && write(*bgMode_);
  showStatus(QString::fromLatin1(written ? kSettingSuccess[band] : kSettingError[band]));
  if (written)
    refreshBand(band);
}

bool TFM_Performace::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::FocusOut || !isExit(static_cast<QFocusEvent*>(event)))
    return QxPage::eventFilter(watched, event);
  for (const qap::Band band : qap::Bands) {
    for (const NumberField& field : numberFields(band)) {
      // A tab that was switched away hides its edits: the apply checks them.
      if (field.edit != watched || !field.edit->isVisible() || inRange(field.edit, field.low, field.high))
        continue;
      refuse(field.edit, rangeMessage(field.low, field.high), field.clearedOnExit ? ClearField | FocusField : FocusField);
    }
  }
  return QxPage::eventFilter(watched, event);
}
