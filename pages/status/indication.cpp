#include "indication.h"

#include "deviceobjects.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "statuslog.h"
#include "ui_indication.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

#include <optional>

namespace {

const QxOptionList kModeOptions{{1, "Access Point"}, {2, "WDS with AP"}, {3, "WDS"}};
const QxOptionList kTriggerOptions{{0, "Nothing"}, {1, "Get"}};
const QxOptionList kBandOptions{{0, "A"}, {1, "B"}, {2, "G"}};

const QxSNMPVarDef kTemperature[] = {dev::sysTemperature, {}};
// Read only here; the wireless settings write it.
const QxSNMPVarDef kModeColumn[] = {withOptions(dev::bopMode, &kModeOptions), {}};
const QxSNMPVarDef kTriggerColumn[] = {withOptions(dev::wdsGet, &kTriggerOptions), {}};
// Rows are keyed by the band's interface (1 band a, 2 band g) and the
// partner's number (1 to 8).
enum WdsColumn { BandKey, PartnerNumber, PartnerBand, PartnerMac, PartnerRssi };
const QxSNMPVarDef kWdsSignalTable[] = {
    {"1.3.6.1.2.1.2.2.1.1", "ifIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.6.3.3.1.1", "wdsIndex", SYN_INTEGER, ACC_NOTACCESS},
    withOptions(dev::wdsBand, &kBandOptions), dev::wdsMAC, dev::wdsRSSI, {},
};

// Mode index 0 is "Access Point"; 1 and 2 are the WDS modes.
constexpr int kAccessPointIndex = 0;
// The trigger's value that asks the device to measure the partners' signals.
const QString kGet = QStringLiteral("Get");
// A temperature read out longer than this says "Refresh...".
constexpr int kSlowReadMs = 500;

// A band's partners: in the rows of its interface, with its band letter.
const qap::PerBand<QString> kPartnerBand{QStringLiteral("A"), QStringLiteral("G")};
// The suffix of a band's partner places ("LA_MACa1").
const qap::PerBand<QString> kPlaceSuffix{QStringLiteral("a"), QStringLiteral("g")};

const QString kUnknown = QStringLiteral("Unknown");

std::optional<int> numberOf(const QString& text)
{
  bool ok = false;
  const int number = text.toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

void setBar(QProgressBar* bar, int value)
{
  bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}

}  // namespace

TFM_Indication::TFM_Indication(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Indication>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar1);
  // Nothing here writes settings; the page shows its own texts for failures.
  setReadFailure(ReadFailure::KeepApply);
  setAfterTimeout(AfterTimeout::KeepPolling);
  setSilentText(pace_.silentText());
  for (const qap::Band band : qap::Bands)
    partners_[band] = partnerEntries(kPlaceSuffix[band]);
  groups_ = {ui_->GroupBox2, ui_->GroupBox3};
  modes_ = {ui_->ED_APModeComboBox_a, ui_->ED_APModeComboBox_g};

  temperature_ = &declare(qap::table(kTemperature).control(0, "LA_Tempteration"));
  modeBinding_ = &declare(
      qap::table(kModeColumn).bothBands().synchronous().control(0, {"ED_APModeComboBox_a", "ED_APModeComboBox_g"}));
  wdsTrigger_ = &declare(qap::table(kTriggerColumn).bothBands().command());
  wdsTable_ = &declare(qap::table(kWdsSignalTable).rows(MVT_UMV, 2).notReadWithPage().list("LV_Wds", false));
  connect(temperature_, &QxSNMPRequest2Controls::readFinished, this, &TFM_Indication::showTemperature);

  temperatureTimer_.setObjectName(QStringLiteral("Timer1"));
  temperatureTimer_.setInterval(kTemperatureMs);
  connect(&temperatureTimer_, &QTimer::timeout, this, &TFM_Indication::readTemperature);
  temperatureTimer_.start();
  slowReadTimer_.setSingleShot(true);
  slowReadTimer_.setInterval(kSlowReadMs);
  connect(&slowReadTimer_, &QTimer::timeout, this, &TFM_Indication::showSlowRead);
}

TFM_Indication::~TFM_Indication() = default;

TFM_Indication::PartnerEntries TFM_Indication::partnerEntries(const QString& suffix) const
{
  PartnerEntries entries;
  for (int k = 1; k <= kPartnersPerBand; ++k) {
    const QString place = suffix + QString::number(k);
    PartnerEntry& e = entries[static_cast<size_t>(k - 1)];
    e.entry = findChild<QWidget*>(QStringLiteral("WdsEntry") + place);
    e.mac = findChild<QLabel*>(QStringLiteral("LA_MAC") + place);
    e.bar = findChild<QProgressBar*>(QStringLiteral("PB_RSSI") + place);
    e.rssi = findChild<QLabel*>(QStringLiteral("LA_RSSIIndication") + place);
    e.bar->setAccessibleName(QStringLiteral("Signal of MAC%1").arg(k));
  }
  return entries;
}

void TFM_Indication::afterReads()
{
  // The device measures the partners' signals when asked; whatever fails
  // here leaves the partners hidden. A silent device costs one time-out:
  // the partners are read once it answers again.
  // The trigger is sent once: its lost answer may be one lost datagram of a
  // device that has just answered, and the table's read, sent again when
  // lost, tells whether the device is still there.
  if (!deviceSilent()) {
    if (!write(*wdsTrigger_, qap::Only{0, 1}, qap::Values{kGet, kGet}))
      qCDebug(lcStatusPages) << "indication: the WDS signal trigger failed";
    if (read(*wdsTable_))
      fillPartners();
  }
  partnersPending_ = deviceSilent();
  // Each group holds its partners at their places; a place left empty takes
  // no room, so every partner up to the highest number shown fits its group.
  refitWindow();
}

void TFM_Indication::readPartners()
{
  partnersPending_ = false;
  // Nothing went out, or the device fell silent again: the next answer tries again.
  const auto silentAgain = [this](const qap::Outcome& outcome) {
    if (outcome.sent && outcome.result.Code != QX_ERR_TIMEOUT)
      return false;
    partnersPending_ = true;
    return true;
  };
  sendRead(*modeBinding_, [this, silentAgain](const qap::Outcome& modes) {
    if (silentAgain(modes))
      return;
    sendWrite(*wdsTrigger_, qap::Only{0, 1}, qap::Values{kGet, kGet}, [this, silentAgain](const qap::Outcome& trigger) {
      if (silentAgain(trigger))
        return;
      if (!trigger.ok())
        qCDebug(lcStatusPages) << "indication: the WDS signal trigger failed";
      sendRead(*wdsTable_, [this, silentAgain](const qap::Outcome& table) {
        if (silentAgain(table))
          return;
        if (table.ok())
          fillPartners();
        refitWindow();
      });
    });
  });
}

void TFM_Indication::pageRules()
{
  for (const qap::Band band : qap::Bands)
    groups_[band]->setVisible(modes_[band]->currentIndex() > kAccessPointIndex);
}

void TFM_Indication::fillPartners()
{
  const QTreeWidget* list = ui_->LV_Wds;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list->topLevelItem(i);
    const std::optional<int> key = numberOf(row->text(BandKey));
    const std::optional<int> number = numberOf(row->text(PartnerNumber));
    // Band a lists its 802.11a partners, band g its 802.11g ones; anything
    // else (an 802.11b partner, a number beyond the eight places) is not shown.
    for (const qap::Band band : qap::Bands) {
      if (key != qap::instanceOf(band) || row->text(PartnerBand) != kPartnerBand[band])
        continue;
      if (!number || *number < 1 || *number > kPartnersPerBand)
        continue;
      const PartnerEntry& e = partners_[band][static_cast<size_t>(*number - 1)];
      e.mac->setText(row->text(PartnerMac));
      e.rssi->setText(row->text(PartnerRssi));
      setBar(e.bar, numberOf(row->text(PartnerRssi)).value_or(0));
      e.entry->setVisible(true);
    }
  }
}

void TFM_Indication::readTemperature()
{
  // A silent device is asked at a slower pace; the status says so.
  if (!pace_.due(deviceSilent()))
    return;
  // The last read is still out.
  if (temperature_->Busy)
    return;
  // The bar and the labels keep the last temperature until the answer.
  sendRead(*temperature_);
  if (!deviceSilent())
    slowReadTimer_.start();
}

void TFM_Indication::showSlowRead()
{
  if (temperature_->Busy && !deviceSilent())
    showOwnStatus(qap::texts::Refreshing);
}

void TFM_Indication::showOwnStatus(const QString& text)
{
  ownStatus_ = text;
  showStatus(text);
}

void TFM_Indication::clearOwnStatus()
{
  if (!ownStatus_.isEmpty() && statusText() == ownStatus_)
    showStatus({});
  ownStatus_.clear();
}

void TFM_Indication::showUnknownTemperature()
{
  ui_->LA_Tempteration->setText(kUnknown);
  ui_->LA_TemperationH->setText(kUnknown);
  ui_->ProgressBar1->reset();
}

void TFM_Indication::showTemperature(const QxSNMPError& result)
{
  slowReadTimer_.stop();
  if (result.Code == QX_OK) {
    clearOwnStatus();
    if (partnersPending_)
      readPartners();
  } else if (result.Code != QX_ERR_TIMEOUT) {
    showOwnStatus(result.Message);
  }
  // A failed read leaves the last value in the variable: it is not shown as
  // the temperature now, and neither is a missing one.
  const std::optional<int> celsius =
      result.Code == QX_OK ? numberOf(temperature_->Request.Vars.Item(0).Value) : std::nullopt;
  if (!celsius) {
    showUnknownTemperature();
    return;
  }
  setBar(ui_->ProgressBar1, *celsius);
  ui_->LA_TemperationH->setText(QString::number(*celsius * 9 / 5 + 32));
}
