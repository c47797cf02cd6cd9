/*
 * Lists the wireless clients on top of the collection page base, which is given the count, trigger
 * and client tables and turns each walked row into the visible columns. A one-second support check
 * runs alongside. It starts when the page is shown and stops with the periodic collection. It
 * closes the page with a warning once a count read was answered but no count was ever given.
 */
#include "clientinfo.h"

#include "deviceobjects.h"
#include "optionlist.h"
#include "snmpvar.h"
#include "ui_clientinfo.h"

namespace {

// The authentication methods as the wireless security settings number them.
const QxOptionList kAuthenticationOptions{
    {1, "Open System"},     {2, "Shared Key"},    {3, "Open System / Shared Key"}, {4, "WPA-Enterprise"},
    {5, "WPA-Personal"},    {6, "WPA2-Enterprise"}, {7, "WPA2-Personal"},        {8, "WPA-Auto-Enterprise"},
    {9, "WPA-Auto-Personal"}, {10, "802.1x"}};
const QxOptionList kTriggerOptions{{0, "nothing"}, {1, "acquire"}};

// Single-column tables closed by an empty definition; the base binds each of them to both bands.
const QxSNMPVarDef kCountColumn[] = {dev::stClientNum, {}};
const QxSNMPVarDef kTriggerColumn[] = {withOptions(dev::stGetClient, &kTriggerOptions), {}};
// Column numbers of kClientTable in its order; Mac is also the column the base tests for empty
// slots.
enum ClientColumn { Index, Mac, Band, Authentication, Rssi, PowerSaving, Ssid };
const QxSNMPVarDef kClientTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.4.2.1.1", "stClientIndex", SYN_INTEGER, ACC_NOTACCESS},
    dev::stClientMAC, dev::stClientBand, withOptions(dev::stClientAuth, &kAuthenticationOptions),
    dev::stClientRSSI, dev::stClientPSM, dev::stSSIDIndex, {},
};

// The count check ticks every second and speaks from its third tick on.
constexpr int kSupportCheckMs = 1000;

const QString kUnsupported =
    QStringLiteral("Maybe this firmware is so old that client info function is not supported.");

// Band number 0 gives A, 1 gives B and 2 gives G; anything else, such as 3 or a text that is no
// number, gives a blank.
QString bandLetter(const QString& band)
{
  static const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("G")};
  bool ok = false;
  const int number = band.toInt(&ok);
  return ok && number >= 0 && number < letters.size() ? letters.at(number) : QStringLiteral(" ");
}

QString powerSaving(const QString& mode)
{
  if (mode == QLatin1String("0"))
    return QStringLiteral("Off");
  if (mode == QLatin1String("1"))
    return QStringLiteral("On");
  return QStringLiteral(" ");
}

}  // namespace

TFM_ClientInfo::TFM_ClientInfo(QWidget* parent) : QxCollectionPage(parent), ui_(std::make_unique<Ui::TFM_ClientInfo>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar);
  declareCollection({kCountColumn, kTriggerColumn, kClientTable, Mac});
  supportCheckTimer_.setInterval(kSupportCheckMs);
  connect(&supportCheckTimer_, &QTimer::timeout, this, &TFM_ClientInfo::checkSupport);
}

TFM_ClientInfo::~TFM_ClientInfo() = default;

// The number counts only the non-empty slots listed so far; it fills column 0, which the base
// keeps hidden. The RSSI gets its percent sign here, so 40 shows as "40  %".
QStringList TFM_ClientInfo::visibleRow(const QTreeWidgetItem& row, int number) const
{
  return {QString::number(number),          row.text(Mac),
          bandLetter(row.text(Band)),       row.text(Authentication),
          row.text(Rssi) + QStringLiteral("  %"), powerSaving(row.text(PowerSaving)),
          row.text(Ssid)};
}

void TFM_ClientInfo::showEvent(QShowEvent* event)
{
  QxCollectionPage::showEvent(event);
  if (!supportCheckTimer_.isActive())
    supportCheckTimer_.start();
}

void TFM_ClientInfo::stopCollecting()
{
  QxCollectionPage::stopCollecting();
  supportCheckTimer_.stop();
}

void TFM_ClientInfo::checkSupport()
{
  // The countdown starts at 2, and ticks one and two bring it to 1 and 0. From the third tick (-1)
  // on, every tick checks, so a device that gives a count before the check passes is never closed.
  --startupCountdown_;
  // A device that did not answer at all is not one without the function.
  if (startupCountdown_ >= 0 || !answeredWithoutCounts())
    return;
  supportCheckTimer_.stop();
  warn(kUnsupported);
  closeWithoutWaiting();
}
