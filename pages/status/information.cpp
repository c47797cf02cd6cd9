/*
 * Shows the device's model name, system time, up time, firmware version and IP address in a
 * dialog. The constructor builds the UI and then FormCreate reads all five values once. Each value
 * is bound to its own field by its index in the table. done releases the request before the dialog
 * closes.
 */
#include "information.h"

#include "errors.h"
#include "mainwindowaccess.h"
#include "request2edits.h"
#include "statuslog.h"
#include "ui_information.h"

namespace {

// The empty entry ends the table. Rows 0 to 4 are the indexes BindEdit uses below, so reordering
// rows changes which field shows which value.
const QxSNMPVarDef kHomeTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.1.1", "hModelName", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.1.2", "hSystemTime", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.1.3", "hSysUpTime", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.1.4", "hFirmVersion", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.1.5", "hIPAddress", SYN_IPADDRESS, ACC_READONLY},
    {},
};

constexpr int kHomeTimeout = 500;

}  // namespace

TFM_HomeInformation::TFM_HomeInformation(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFM_HomeInformation>())
{
  ui_->setupUi(this);
  // Each dimension is fixed at the larger of the designed size and the size hint, so the dialog
  // cannot be resized.
  setFixedSize(size().expandedTo(sizeHint()));
  qap::centreOnMainWindow(this);
  FormCreate();
}

TFM_HomeInformation::~TFM_HomeInformation() = default;

void TFM_HomeInformation::FormCreate()
{
  // The page opens whatever happens here; the fields show what was read.
  try {
    home_ = std::make_unique<QxSNMPRequest2Edits>(this);
    home_->Request.Vars.Assign(QxSNMPVarList(kHomeTable, SVT_SV, 0));
    home_->Asynchronous = false;
    home_->Request.Timeout = kHomeTimeout;
    home_->BindEdit(0, QStringLiteral("%s"), {ui_->edtmodelname});
    home_->BindEdit(1, QStringLiteral("%s"), {ui_->edtsystemtime});
    home_->BindEdit(2, QStringLiteral("%s"), {ui_->edtuptime});
    home_->BindEdit(3, QStringLiteral("%s"), {ui_->edtfirmversion});
    home_->BindEdit(4, QStringLiteral("%s"), {ui_->edtIPaddress});
    // A failed read is only logged at debug level, and the page still opens.
    if (!home_->Refresh())
      qCDebug(lcStatusPages) << "home information: the read failed";
  } catch (const QxException& e) {
    qCWarning(lcStatusPages) << "home information:" << e.message();
  }
}

void TFM_HomeInformation::done(int result)
{
  // The request is released as soon as the dialog is done, not when the dialog is destroyed.
  home_.reset();
  QDialog::done(result);
}
