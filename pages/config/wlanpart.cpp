#include "wlanpart.h"

#include "commonoptions.h"
#include "deviceobjects.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "ui_wlanpart.h"

#include <QLabel>

namespace {

// Column c of 1.3.6.1.4.1.171.11.37.4.3.2.4.1.c.<band>.
const QxSNMPVarDef kPartitionColumns[] = {
    withOptions(dev::adInternalStationConnection, &qap::DisableEnableOptions),
    withOptions(dev::adEthernet2WLANAccess, &qap::DisableEnableOptions),
    withOptions(dev::adInternalStationConnectionBetweenag, &qap::DisableEnableOptions), {},
};
enum PartitionColumn { StationsColumn, EthernetColumn, BetweenBandsColumn, kColumnsPerBand };

// A band's three variables in the list of both bands: band a's columns, then band g's.
qap::Only columnsOf(qap::Band band)
{
  const int first = (qap::instanceOf(band) - qap::instanceOf(qap::Band::A)) * kColumnsPerBand;
  return qap::Only{first + StationsColumn, first + EthernetColumn, first + BetweenBandsColumn};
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
  CB_WbandChange();

  partition_ = &declare(qap::table(kPartitionColumns)
                            .bothBands()
                            .synchronous()
                            .control(StationsColumn, {"CB_statconneta", "CB_statconnetg"})
                            .control(EthernetColumn, {"CB_WLANAccessa", "CB_WLANAccessg"})
                            .control(BetweenBandsColumn, {"CB_StationConnecta", "CB_StationConnectg"}));

  connect(ui_->CB_Wband, &QComboBox::activated, this, &TFM_WLANPart::CB_WbandChange);
  connect(ui_->BT_Apply, &QPushButton::clicked, this, &TFM_WLANPart::BT_ApplyClick);
  connect(ui_->BT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFM_WLANPart::~TFM_WLANPart() = default;

qap::Band TFM_WLANPart::shownBand() const
{
  // The list holds the bands in their order, one always chosen.
  return qap::Bands[ui_->CB_Wband->currentIndex()];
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
  // Only the band shown is written.
  showStatus(write(*partition_, columnsOf(shownBand())) ? qap::texts::SettingOk : qap::texts::SettingError);
}
