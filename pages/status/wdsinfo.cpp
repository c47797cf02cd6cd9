/*
 * Shows the WDS partners in a collection page. The count column, the trigger column and the WDS
 * table are handed to the collection base in one declaration, and visibleRow turns each stored row
 * into the columns shown.
 */
#include "wdsinfo.h"

#include "deviceobjects.h"
#include "optionlist.h"
#include "snmpvar.h"
#include "ui_wdsinfo.h"

namespace {

// The numbers are the device's band values, shown as the letters.
const QxOptionList kBandOptions{{0, "A"}, {1, "B"}, {2, "G"}};
// The WDS table numbers its methods from 0, in an order of its own.
const QxOptionList kWdsAuthenticationOptions{
    {0, "Open System"},   {1, "Shared Key"},    {2, "WPA-Enterprise"},      {3, "WPA-Personal"},
    {4, "Open System / Shared Key"}, {5, "WPA2-Enterprise"}, {6, "WPA2-Personal"}, {7, "WPA-Auto-Enterprise"},
    {8, "WPA-Auto-Personal"}};
// Only these two values of the trigger are named, with 2 before 1.
const QxOptionList kTriggerOptions{{2, "Nothing"}, {1, "Get"}};

const QxSNMPVarDef kCountColumn[] = {dev::wdsClientNum, {}};
const QxSNMPVarDef kTriggerColumn[] = {withOptions(dev::wdsClientinfoGet, &kTriggerOptions), {}};
// The enum must follow the order of kWdsTable, because visibleRow reads each cell by these
// numbers.
enum WdsColumn { Index, Ssid, Mac, Band, Authentication, Rssi, Channel };
const QxSNMPVarDef kWdsTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.7.2.1.1", "Index", SYN_INTEGER, ACC_NOTACCESS},
    dev::SSID, dev::MAC, withOptions(dev::Band, &kBandOptions),
    withOptions(dev::wdsClientinfoAuth, &kWdsAuthenticationOptions), dev::wdsClientinfoRSSI,
    dev::wdsClientinfoChannel, {},
};

}  // namespace

TFM_WdsInfo::TFM_WdsInfo(QWidget* parent) : QxCollectionPage(parent), ui_(std::make_unique<Ui::TFM_WdsInfo>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar);
  // Mac is passed as the enum's column number of the MAC address within kWdsTable.
  declareCollection({kCountColumn, kTriggerColumn, kWdsTable, Mac});
}

TFM_WdsInfo::~TFM_WdsInfo() = default;

QStringList TFM_WdsInfo::visibleRow(const QTreeWidgetItem& row, int number) const
{
  // The device's Index column is replaced by the row's running number, and the RSSI gets a percent
  // sign after two spaces.
  return {QString::number(number), row.text(Ssid), row.text(Mac), row.text(Band), row.text(Authentication),
          row.text(Rssi) + QStringLiteral("  %"), row.text(Channel)};
}
