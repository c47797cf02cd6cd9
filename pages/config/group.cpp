/*
 * Binds the grouping settings (load balancing, user limit and link integration) to the page's
 * controls and writes them on Apply. pageRules makes the user-limit field read-only unless load
 * balancing is chosen. Apply first checks the limit with isUserLimit and writes nothing when it
 * refuses.
 */
#include "group.h"

#include "commonoptions.h"
#include "deviceobjects.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "ui_group.h"

#include <QPalette>

namespace {

const QxSNMPVarDef kGroupingTable[] = {
    withOptions(dev::adLoadBalance, &qap::DisableEnableOptions), dev::adUserLimit,
    withOptions(dev::adLinkIntegrate, &qap::DisableEnableOptions), {},
};
// Row indexes into kGroupingTable, in its order; the control and edit bindings in the constructor
// depend on it.
enum GroupingVar { LoadBalanceVar, UserLimitVar, LinkIntegrateVar };

constexpr int kLoadBalanceOn = 1;
constexpr int kUserLimitMax = 64;
constexpr int kUserLimitLength = 2;

// A user limit is one or two decimal digits, 0 to 64.
bool isUserLimit(const QString& text)
{
  if (text.isEmpty())
    return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  // Only digits pass, so signs and blanks are refused; with the field limited to two characters,
  // "64" passes, "65" and "99" fail, and "07" counts as 7.
  return text.toInt() <= kUserLimitMax;
}

}  // namespace

TFM_Group::TFM_Group(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Group>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Bt_Apply});
  ui_->Ed_UsrL->setMaxLength(kUserLimitLength);

  grouping_ = &declare(qap::table(kGroupingTable)
                           .synchronous()
                           .statusTarget(statusPanel())
                           .control(LoadBalanceVar, "CB_LoadB")
                           .edit(UserLimitVar, "Ed_UsrL", QStringLiteral("%u"))
                           .control(LinkIntegrateVar, "CB_LinkInt"));

  connect(ui_->CB_LoadB, &QComboBox::activated, this, &TFM_Group::pageRules);
  connect(ui_->Bt_Apply, &QPushButton::clicked, this, &TFM_Group::Bt_ApplyClick);
  connect(ui_->Bt_Refresh, &QPushButton::clicked, this, &TFM_Group::refreshPage);
  connect(ui_->Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFM_Group::~TFM_Group() = default;

void TFM_Group::pageRules()
{
  // The field keeps showing the device's value either way.
  const bool editable = ui_->CB_LoadB->currentIndex() == kLoadBalanceOn;
  QLineEdit* limit = ui_->Ed_UsrL;
  limit->setReadOnly(!editable);
  QPalette palette = limit->palette();
  // A fresh QPalette gives the application's default colours, so a read-only field takes the
  // button colour and an editable one gets the normal base back.
  palette.setColor(QPalette::Base, editable ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button));
  limit->setPalette(palette);
}

void TFM_Group::Bt_ApplyClick()
{
  if (!isUserLimit(ui_->Ed_UsrL->text())) {
    refuse(ui_->Ed_UsrL, QStringLiteral("Please input a number between 0 and 64."), ClearField | FocusField,
           qap::texts::Error);
    return;
  }
  showStatus(write(*grouping_) ? qap::texts::SettingOk : qap::texts::SettingError);
}
