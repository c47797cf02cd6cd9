#include "performance.h"

#include "commonoptions.h"
#include "datarates.h"
#include "request2edits.h"
#include "modelconstants.h"
#include "ui_performance.h"

#include <QEvent>
#include <QFocusEvent>

namespace {

const QxOptionList kTransmitPowerOptions{
    {1, "Full"}, {2, "Half(-3dB)"}, {3, "Quarter(-6dB)"}, {4, "Eighth(-9dB)"}, {5, "Min"}};
const QxOptionList kRadioOptions{{0, "OFF"}, {1, "ON"}};
const QxOptionList kBgModeOptions{{0, "Mixed"}, {1, "11b only"}, {2, "11g only"}};
const QxOptionList kOperatingModeOptions{{1, "Access Point"}, {2, "WDS with AP"}, {3, "WDS"}};

// The performance table of a band: column c of 1.3.6.1.4.1.171.11.37.4.3.1.1.c.<band>.
const QxSNMPVarDef kPerformanceColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.1", "adFrequency", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.2", "adChannel", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.3", "adChannelList", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.4", "adDataRate", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.5", "adDataRateList", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.6", "adBeaconInterval", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.7", "adDTIM", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.8", "adFragmentLength", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.9", "adRTSLength", SYN_INTEGER, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.10", "adTransmitPower", SYN_INTEGER, ACC_READWRITE, &kTransmitPowerOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.11", "adRadioWave", SYN_INTEGER, ACC_READWRITE, &kRadioOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.12", "adWMM", SYN_INTEGER, ACC_READWRITE, &qap::DisableEnableOptions},
    {},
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

const QxSNMPVarDef kBgModeColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.1.1.14", "adbgMode", SYN_INTEGER, ACC_READWRITE, &kBgModeOptions},
    {},
};

// Columns of the wireless band table that this page only reads.
const QxSNMPVarDef kOperatingModeColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.7", "bopMode", SYN_INTEGER, ACC_READONLY, &kOperatingModeOptions},
    {},
};
const QxSNMPVarDef kWdsChannelListColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.6", "bwdsChannelList", SYN_DISPLAYSTR, ACC_READONLY},
    {},
};
const QxSNMPVarDef kAutoChannelScanColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.16", "bAutoChannelScan", SYN_INTEGER, ACC_READONLY,
     &qap::DisableEnableOptions},
    {},
};

// Index 0 of the operating mode is the plain access point; the others are WDS modes.
constexpr int kAccessPointIndex = 0;
constexpr int kScanDisabledIndex = 0;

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

QString settingText(qap::Band band, bool success)
{
  if (band == qap::Band::A)
    return QString::fromLatin1(success ? qap::Band11aSettingSuccess : qap::Band11aSettingError);
  return QString::fromLatin1(success ? qap::Band11gSettingSuccess : qap::Band11gSettingError);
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
  bands_.a = {ui_->Ed_Freqa,   ui_->CB_Chana,   ui_->Ed_Chana,   ui_->Ed_ChLista, ui_->Ed_WdsChLista,
              ui_->CB_DtRta,   ui_->Ed_DtRta,   ui_->Ed_DtLista, ui_->Ed_BeInta,  ui_->Ed_DTIMa,
              ui_->Ed_FragLena, ui_->Ed_RTSa,   ui_->CB_TranPa,  ui_->CB_Radioa,  ui_->CB_WMMa,
              ui_->CBXApmodea, ui_->CB_Scana,   ui_->Bt_Apply_a, ui_->Bt_Refresh_a};
  bands_.g = {ui_->Ed_Freqg,   ui_->CB_Chang,   ui_->Ed_Chang,   ui_->Ed_ChListg, ui_->Ed_WdsChListg,
              ui_->CB_DtRtg,   ui_->Ed_DtRtg,   ui_->Ed_DtListg, ui_->Ed_BeIntg,  ui_->Ed_DTIMg,
              ui_->Ed_FragLeng, ui_->Ed_RTSg,   ui_->CB_TranPg,  ui_->CB_Radiog,  ui_->CB_WMMg,
              ui_->CBXApmodeg, ui_->CB_Scang,   ui_->Bt_Apply_g, ui_->Bt_Refresh_g};
  for (const qap::Band band : qap::Bands) {
    const BandControls& c = bands_[band];
    connect(c.apply, &QPushButton::clicked, this, [this, band] { Bt_ApplyClick(band); });
    connect(c.refresh, &QPushButton::clicked, this, [this, band] { Bt_RefreshClick(band); });
    connect(c.channel, &QComboBox::activated, this, [this, band] { CB_ChanChange(band); });
    for (const NumberField& field : numberFields(band))
      field.edit->installEventFilter(this);
  }
  FormCreate();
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

void TFM_Performace::FormCreate()
{
  guarded("performance page", [this] {
    mode_ = &addBinding(qap::table(kOperatingModeColumn).rows(MVT_SV).instances({"1", "2"}).synchronous());
    mode_->BindControl(0, bands_.a.operatingMode);
    mode_->BindControl(1, bands_.g.operatingMode);
    mode_->Refresh();

    wdsChannels_ = &addBinding(qap::table(kWdsChannelListColumn).rows(MVT_SV).instances({"1", "2"}).synchronous());
    wdsChannels_->BindEdit(0, QStringLiteral("%s"), {bands_.a.wdsChannelList});
    wdsChannels_->BindEdit(1, QStringLiteral("%s"), {bands_.g.wdsChannelList});
    wdsChannels_->Refresh();

    for (const qap::Band band : qap::Bands) {
      const BandControls& c = bands_[band];
      QxSNMPRequest2Edits& b =
          addBinding(qap::table(kPerformanceColumns).rows(MVT_SV).band(band).synchronous().statusTarget(statusPanel()));
      performance_[band] = &b;
      b.BindEdit(FrequencyVar, QStringLiteral("%s"), {c.frequency});
      b.BindEdit(ChannelVar, QStringLiteral("%s"), {c.channelValue});
      b.BindEdit(ChannelListVar, QStringLiteral("%s"), {c.channelList});
      b.BindEdit(DataRateVar, QStringLiteral("%s"), {c.dataRateValue});
      b.BindEdit(DataRateListVar, QStringLiteral("%s"), {c.dataRateList});
      b.BindEdit(BeaconIntervalVar, QStringLiteral("%u"), {c.beaconInterval});
      b.BindEdit(DtimVar, QStringLiteral("%u"), {c.dtim});
      b.BindEdit(FragmentLengthVar, QStringLiteral("%u"), {c.fragmentLength});
      b.BindEdit(RtsLengthVar, QStringLiteral("%u"), {c.rtsLength});
      b.BindControl(TransmitPowerVar, c.transmitPower);
      b.BindControl(RadioVar, c.radio);
      b.BindControl(WmmVar, c.wmm);
      readBand(band, c.operatingMode->currentIndex() > kAccessPointIndex);
    }

    // Only band g has a B/G mode; its selector on tab a stays hidden.
    bgMode_ = &addBinding(qap::table(kBgModeColumn).rows(MVT_SV).band(qap::Band::G).synchronous());
    bgMode_->BindControl(0, ui_->CB_bgModeg);
    ui_->Lab_bgModea->hide();
    ui_->CB_bgModea->hide();
    bgMode_->Refresh();

    // Whether the device scans for a channel only enables the channel
    // selectors; a failed read of it keeps the page from nothing.
    autoScan_ = &addBinding(qap::table(kAutoChannelScanColumn).rows(MVT_SV).instances({"1", "2"}).outsideApply());
    autoScan_->BindControl(0, bands_.a.autoChannelScan);
    autoScan_->BindControl(1, bands_.g.autoChannelScan);
    readAutoChannelScan();
  });
  pageRules();
}

void TFM_Performace::readBand(qap::Band band, bool wdsChannels)
{
  const BandControls& c = bands_[band];
  performance_[band]->Refresh();
  fillChannels(band, wdsChannels ? c.wdsChannelList->text() : c.channelList->text());
  fillDataRates(band);
}

void TFM_Performace::readAutoChannelScan()
{
  // A read still under way brings the current setting as well.
  if (!autoScan_->Busy)
    autoScan_->Refresh();
}

void TFM_Performace::pageRules()
{
  for (const qap::Band band : qap::Bands) {
    const BandControls& c = bands_[band];
    c.rtsLength->setEnabled(c.operatingMode->currentIndex() <= kAccessPointIndex);
    c.channel->setEnabled(c.autoChannelScan->currentIndex() <= kScanDisabledIndex);
  }
}

void TFM_Performace::fillChannels(qap::Band band, const QString& list)
{
  const BandControls& c = bands_[band];
  c.channel->clear();
  c.channel->addItems(list.split(QLatin1Char(' '), Qt::SkipEmptyParts));
  // A channel that is not in the list leaves the selector empty.
  c.channel->setCurrentIndex(c.channel->findText(c.channelValue->text()));
}

void TFM_Performace::fillDataRates(qap::Band band)
{
  const BandControls& c = bands_[band];
  c.dataRate->clear();
  c.dataRate->addItems(qap::dataRateItems(c.dataRateList->text(), band == qap::Band::G));
  const int index = c.dataRate->findText(qap::dataRateItem(c.dataRateValue->text()));
  c.dataRate->setCurrentIndex(index >= 0 ? index : 0);
}

void TFM_Performace::CB_ChanChange(qap::Band band)
{
  bands_[band].channelValue->setText(bands_[band].channel->currentText());
}

void TFM_Performace::refreshBand(qap::Band band)
{
  guarded("performance page, refresh", [this, band] {
    readBand(band, false);
    bgMode_->Refresh();
    readAutoChannelScan();
  });
}

void TFM_Performace::Bt_RefreshClick(qap::Band band)
{
  if (!performance_[band] || !bgMode_ || !autoScan_)
    return;
  resumeReads();
  refreshBand(band);
}

bool TFM_Performace::checkNumbers(qap::Band band)
{
  for (const NumberField& field : numberFields(band))
    if (!inRange(field.edit, field.low, field.high))
      return refuse(field.edit, rangeMessage(field.low, field.high), ClearField | FocusField,
                    QStringLiteral("Error"));
  return true;
}

void TFM_Performace::takeSelections(qap::Band band)
{
  const BandControls& c = bands_[band];
  // With no channel chosen (the device's channel is not in the list shown)
  // the channel read is written back, never an empty one.
  if (c.channel->currentIndex() >= 0)
    c.channelValue->setText(c.channel->currentText());
  c.dataRateValue->setText(qap::dataRateOfItem(c.dataRate->currentText()));
}

void TFM_Performace::Bt_ApplyClick(qap::Band band)
{
  if (!performance_[band] || !bgMode_ || !autoScan_)
    return;
  if (!checkNumbers(band))
    return;
  takeSelections(band);
  bool written = false;
  const bool ran = guarded("performance page, apply", [this, band, &written] {
    written = performance_[band]->Apply() && bgMode_->Apply();
  });
  if (!ran)
    return;
  showStatus(settingText(band, written));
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
