#include "wlanpart.h"

#include "commonoptions.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "ui_wlanpart.h"

#include <QLabel>

namespace {

// Column c of 1.3.6.1.4.1.171.11.37.4.3.2.4.1.c.<band>; the page switches
// the records in itself.
const QxSNMPVarDef kPartitionColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.3.2.4.1.1", "adInternalStationConnection", SYN_INTEGER, ACC_INVALID,
     &qap::DisableEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.2.4.1.2", "adEthernet2WLANAccess", SYN_INTEGER, ACC_INVALID,
     &qap::DisableEnableOptions},
    {"1.3.6.1.4.1.171.11.37.4.3.2.4.1.3", "adInternalStationConnectionBetweenag", SYN_INTEGER, ACC_INVALID,
     &qap::DisableEnableOptions},
    {},
};
constexpr int kColumnsPerBand = 3;

// The first record of a band in the list of both bands.
int firstRecordOf(qap::Band band)
{
  return band == qap::Band::A ? 0 : kColumnsPerBand;
}

}  // namespace

TFM_WLANPart::TFM_WLANPart(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_WLANPart>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->BT_Apply});
  boxes_.a = {ui_->CB_statconneta, ui_->CB_WLANAccessa, ui_->CB_StationConnecta};
  boxes_.g = {ui_->CB_statconnetg, ui_->CB_WLANAccessg, ui_->CB_StationConnectg};
  // Each band's boxes share the same three places; the band list shows one band.
  for (const qap::Band band : qap::Bands)
    ui_->CB_Wband->addItem(qap::bandCaption(band));
  ui_->CB_Wband->setCurrentIndex(0);
  connect(ui_->CB_Wband, &QComboBox::activated, this, &TFM_WLANPart::CB_WbandChange);
  connect(ui_->BT_Apply, &QPushButton::clicked, this, &TFM_WLANPart::BT_ApplyClick);
  connect(ui_->BT_Cancel, &QPushButton::clicked, this, &TFM_WLANPart::BT_CancelClick);
  CB_WbandChange();
  FormCreate();
}

TFM_WLANPart::~TFM_WLANPart() = default;

void TFM_WLANPart::FormCreate()
{
  guarded("WLAN partition page", [this] {
    partition_ = &addBinding(qap::table(kPartitionColumns).rows(MVT_SV).instances({"1", "2"}).synchronous());
    for (const qap::Band band : qap::Bands) {
      for (int column = 0; column < kColumnsPerBand; ++column) {
        const int record = firstRecordOf(band) + column;
        partition_->BindControl(record, boxes_[band][column]);
        partition_->Request.Vars.Item(record).Access = ACC_READWRITE;
      }
    }
    partition_->Refresh();
  });
}

qap::Band TFM_WLANPart::shownBand() const
{
  return ui_->CB_Wband->currentIndex() == 1 ? qap::Band::G : qap::Band::A;
}

void TFM_WLANPart::CB_WbandChange()
{
  const qap::Band shown = shownBand();
  QLabel* const labels[] = {ui_->Label2, ui_->Label3, ui_->Label4};
  for (const qap::Band band : qap::Bands)
    for (QCheckBox* box : boxes_[band])
      box->setVisible(band == shown);
  // The row labels name the boxes of the band shown for a screen reader.
  for (int column = 0; column < kColumnsPerBand; ++column)
    labels[column]->setBuddy(boxes_[shown][column]);
}

void TFM_WLANPart::BT_ApplyClick()
{
  if (!partition_)
    return;
  // Only the band shown is written.
  QxSNMPVarList& vars = partition_->Request.Vars;
  const int first = firstRecordOf(shownBand());
  for (int record = 0; record < vars.Count(); ++record) {
    const bool shown = record >= first && record < first + kColumnsPerBand;
    vars.Item(record).Access = shown ? ACC_READWRITE : ACC_INVALID;
  }
  bool written = false;
  if (guarded("WLAN partition page, apply", [this, &written] { written = partition_->Apply(); }))
    showStatus(written ? qap::texts::SettingOk : qap::texts::SettingError);
}

void TFM_WLANPart::BT_CancelClick()
{
  reject();
}
