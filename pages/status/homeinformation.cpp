#include "homeinformation.h"

#include "request2edits.h"
#include "statuslog.h"
#include "ui_homeinformation.h"

using namespace std::chrono_literals;

namespace {

const QxSNMPVarDef kHomeTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.1.1", "hModelName", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.1.2", "hSystemTime", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.1.3", "hSysUpTime", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.1.4", "hFirmVersion", SYN_DISPLAYSTR, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.1.5", "hIPAddress", SYN_IPADDRESS, ACC_READONLY},
    {},
};

// A short wait: the page shows what it has rather than hold the module.
constexpr auto kHomeTimeout = 5s;

}  // namespace

TFM_HomeInformation::TFM_HomeInformation(QWidget* parent)
    : QxPage(parent), ui_(std::make_unique<Ui::TFM_HomeInformation>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar1);
  setReadFailure(ReadFailure::KeepApply);
  FormCreate();
}

TFM_HomeInformation::~TFM_HomeInformation() = default;

void TFM_HomeInformation::FormCreate()
{
  // The page opens whatever happens here; the fields show what was read.
  guarded("home information", [this] {
    QxSNMPRequest2Edits& home = addBinding(qap::table(kHomeTable).synchronous().timeout(kHomeTimeout));
    home.BindEdit(0, QStringLiteral("%s"), {ui_->edtmodelname});
    home.BindEdit(1, QStringLiteral("%s"), {ui_->edtsystemtime});
    home.BindEdit(2, QStringLiteral("%s"), {ui_->edtuptime});
    home.BindEdit(3, QStringLiteral("%s"), {ui_->edtfirmversion});
    home.BindEdit(4, QStringLiteral("%s"), {ui_->edtIPaddress});
    if (!home.Refresh())
      qCDebug(lcStatusPages) << "home information: the read failed";
  });
}
