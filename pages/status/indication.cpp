#include "indication.h"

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

const QxSNMPVarDef kTemperature[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.3.1", "sysTemperature", SYN_INTEGER, ACC_READONLY},
    {},
};
// Read only here; the wireless settings write it.
const QxSNMPVarDef kModeColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.2.1.1.1.7", "bopMode", SYN_INTEGER, ACC_READWRITE, &kModeOptions},
    {},
};
const QxSNMPVarDef kTriggerColumn[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.3.2.1.1", "wdsGet", SYN_INTEGER, ACC_READWRITE, &kTriggerOptions},
    {},
};
// Rows are keyed by the band's interface (1 band a, 2 band g) and the
// partner's number (1 to 8).
enum WdsColumn { BandKey, PartnerNumber, PartnerBand, PartnerMac, PartnerRssi };
const QxSNMPVarDef kWdsSignalTable[] = {
    {"1.3.6.1.2.1.2.2.1.1", "ifIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.6.3.3.1.1", "wdsIndex", SYN_INTEGER, ACC_NOTACCESS},
    {"1.3.6.1.4.1.171.11.37.4.6.3.3.1.2", "wdsBand", SYN_INTEGER, ACC_READONLY, &kBandOptions},
    {"1.3.6.1.4.1.171.11.37.4.6.3.3.1.3", "wdsMAC", SYN_MACADDRESS, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.3.3.1.4", "wdsRSSI", SYN_INTEGER, ACC_READONLY},
    {},
};

const QStringList kBandInstances{QStringLiteral("1"), QStringLiteral("2")};
// Mode index 0 is "Access Point"; 1 and 2 are the WDS modes.
constexpr int kAccessPointIndex = 0;
constexpr int kGetIndex = 1;
constexpr int kTemperatureMs = 1000;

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
  partners_.a = partnerEntries(QStringLiteral("a"));
  partners_.g = partnerEntries(QStringLiteral("g"));
  groups_ = {ui_->GroupBox2, ui_->GroupBox3};
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(kTemperatureMs);
  connect(&Timer1, &QTimer::timeout, this, &TFM_Indication::Timer1Timer);
  FormCreate();
  Timer1.start();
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

void TFM_Indication::FormCreate()
{
  guarded("indication, temperature", [this] {
    temperature_ = &addBinding(qap::table(kTemperature));
    temperature_->BindControl(0, ui_->LA_Tempteration);
    temperature_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { OnEndingGet(result); };
  });
  readTemperature();
  readPartners();
  applyLayout();
}

void TFM_Indication::readPartners()
{
  // Whatever fails here leaves the partners hidden.
  guarded("indication, WDS partners", [this] {
    modes_ = &addBinding(qap::table(kModeColumn).rows(MVT_SV).instances(kBandInstances).synchronous());
    modes_->BindControl(0, ui_->ED_APModeComboBox_a);
    modes_->BindControl(1, ui_->ED_APModeComboBox_g);
    modes_->Refresh();

    QxSNMPRequest2Edits& trigger =
        addBinding(qap::table(kTriggerColumn).rows(MVT_SV).instances(kBandInstances).synchronous().command());
    trigger.BindControl(0, ui_->ED_wdsGetComboBoxa);
    trigger.BindControl(1, ui_->ED_wdsGetComboBoxg);
    ui_->ED_wdsGetComboBoxa->setCurrentIndex(kGetIndex);
    ui_->ED_wdsGetComboBoxg->setCurrentIndex(kGetIndex);
    if (!trigger.Apply(false))
      qCDebug(lcStatusPages) << "indication: the WDS signal trigger failed";

    wdsTable_ = &addBinding(qap::table(kWdsSignalTable).rows(MVT_UMV, 2).synchronous());
    wdsTable_->BindListView(ui_->LV_Wds, false);
    if (wdsTable_->Refresh())
      fillPartners();
  });
}

bool TFM_Indication::inWdsMode(qap::Band band) const
{
  const QComboBox* mode = band == qap::Band::A ? ui_->ED_APModeComboBox_a : ui_->ED_APModeComboBox_g;
  return mode->currentIndex() > kAccessPointIndex;
}

void TFM_Indication::fillPartners()
{
  const QTreeWidget* list = ui_->LV_Wds;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list->topLevelItem(i);
    const std::optional<int> key = numberOf(row->text(BandKey));
    const std::optional<int> number = numberOf(row->text(PartnerNumber));
    const QString bandText = row->text(PartnerBand);
    // Band a lists its 802.11a partners, band g its 802.11g ones; anything
    // else (an 802.11b partner, a number beyond the eight places) is not shown.
    std::optional<qap::Band> band;
    if (key == qap::instanceOf(qap::Band::A) && bandText == QLatin1String("A"))
      band = qap::Band::A;
    else if (key == qap::instanceOf(qap::Band::G) && bandText == QLatin1String("G"))
      band = qap::Band::G;
    if (!band || !number || *number < 1 || *number > kPartnersPerBand)
      continue;
    const PartnerEntry& e = partners_[*band][static_cast<size_t>(*number - 1)];
    e.mac->setText(row->text(PartnerMac));
    e.rssi->setText(row->text(PartnerRssi));
    setBar(e.bar, numberOf(row->text(PartnerRssi)).value_or(0));
    e.entry->setVisible(true);
  }
}

void TFM_Indication::applyLayout()
{
  // Each group holds its partners at their places; a place left empty takes
  // no room, so every partner up to the highest number shown fits its group.
  for (const qap::Band band : qap::Bands)
    groups_[band]->setVisible(modes_ && inWdsMode(band));
  refitWindow();
}

void TFM_Indication::readTemperature()
{
  if (!temperature_)
    return;
  temperatureIdle_ = false;
  guarded("indication, temperature", [this] { temperature_->Refresh(); });
  // Nothing was sent (the device fell silent).
  if (!temperature_->Busy)
    temperatureIdle_ = true;
}

void TFM_Indication::showUnknownTemperature()
{
  ui_->LA_Tempteration->setText(kUnknown);
  ui_->LA_TemperationH->setText(kUnknown);
  ui_->ProgressBar1->reset();
}

void TFM_Indication::OnEndingGet(const QxSNMPError& result)
{
  temperatureIdle_ = true;
  // A failed read leaves the last value in the variable: it is not shown as
  // the temperature now, and neither is a missing one.
  const std::optional<int> celsius =
      result.Code == QX_OK ? numberOf(temperature_->Request.Vars.Item(0).Value) : std::nullopt;
  if (!celsius) {
    showUnknownTemperature();
    if (result.Code != QX_OK && result.Code != QX_ERR_TIMEOUT)
      showStatus(result.Message);
    return;
  }
  setBar(ui_->ProgressBar1, *celsius);
  ui_->LA_TemperationH->setText(QString::number(*celsius * 9 / 5 + 32));
}

void TFM_Indication::Timer1Timer()
{
  // After a time-out nothing is sent in this opening; the status says so.
  if (deviceSilent())
    return;
  // The last read is still out.
  if (!temperatureIdle_)
    return;
  showStatus(qap::texts::Refreshing);
  ui_->ProgressBar1->setValue(ui_->ProgressBar1->minimum());
  readTemperature();
}
