#include "logview.h"

#include "logparser.h"
#include "mainwindowaccess.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "pickserveraddress.h"
#include "reportview.h"
#include "request2edits.h"
#include "snmpsession.h"
#include "ui_logview.h"

#include <QFile>

using namespace std::chrono_literals;

namespace {

const QxOptionList kGetLogOptions{{1, "Get"}, {2, "Nothing"}};
const QxOptionList kClearOptions{{2, "Nothing"}, {1, "Clear"}};

const QxSNMPVarDef kTransferTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.5.1.1", "logTftpServerIP", SYN_IPADDRESS, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.6.5.1.2", "logFileName", SYN_DISPLAYSTR, ACC_READWRITE},
    {"1.3.6.1.4.1.171.11.37.4.6.5.1.3", "getLog", SYN_INTEGER, ACC_READWRITE, &kGetLogOptions},
    {},
};
enum TransferVar { ServerVar, FileNameVar, GetLogVar };

const QxSNMPVarDef kClearTable[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.5.2.6", "clearLocalLog", SYN_INTEGER, ACC_READWRITE, &kClearOptions},
    {},
};

const QString kLogFile = QStringLiteral("LogFile.RD");
constexpr int kGetIndex = 0;
constexpr int kClearIndex = 1;

// The device may answer the request only once it has sent the log.
constexpr auto kFetchTimeout = 10s;

const QString kGetFail = QStringLiteral("Get file fail!");

}  // namespace

TLogForm::TLogForm(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TLogForm>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar1, {ui_->Clear_Btn});
  // Closing never waits for the device: the page only fetches and clears.
  setCloseRule(CloseRule::FinishThenClose);
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{ui_->ServerEdit, ui_->FileNameEdit, ui_->GetCoBox, ui_->Bt_Clear, ui_->GetBtn})
    hidden->hide();
  ApplyReportStyle(ui_->ViewListView);
  connect(&log_, &qap::FileFromDevice::received, this, &TLogForm::logReceived);
  connect(ui_->GetBtn, &QPushButton::clicked, this, &TLogForm::GetBtnClick);
  connect(ui_->Clear_Btn, &QPushButton::clicked, this, &TLogForm::Clear_BtnClick);
  connect(ui_->CloseBtn, &QPushButton::clicked, this, &TLogForm::CloseBtnClick);
  FormCreate();
}

TLogForm::~TLogForm() = default;

void TLogForm::FormCreate()
{
  // Without its TFTP server the page cannot receive the log: it says so and
  // closes before it sends anything.
  if (!log_.listen()) {
    warn(log_.transfer().initErrorText());
    closeAtOnce_ = true;
    return;
  }

  showStatus(qap::texts::Refreshing);
  guarded("log view", [this] {
    // A failed read of the transfer settings says "Get file fail!" and keeps "Clear" usable.
    fetch_ = &addBinding(qap::table(kTransferTable).timeout(kFetchTimeout).command().outsideApply());
    fetch_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { TransferReadDone(result); };
    fetch_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { FetchWriteDone(result); };
    fetch_->BindEdit(ServerVar, QStringLiteral("%s"), {ui_->ServerEdit});
    fetch_->BindEdit(FileNameVar, QStringLiteral("%s"), {ui_->FileNameEdit});
    fetch_->BindControl(GetLogVar, ui_->GetCoBox);
    fetch_->Refresh();

    clear_ = &addBinding(qap::table(kClearTable).command());
    clear_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { ClearWriteDone(result); };
    clear_->BindControl(0, ui_->Bt_Clear);
    clear_->Refresh();
  });
}

void TLogForm::showEvent(QShowEvent* event)
{
  QxPage::showEvent(event);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (closeAtOnce_)
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TLogForm::TransferReadDone(const QxSNMPError& result)
{
  // The fetch writes the same binding, so it follows the read.
  if (result.Code != QX_OK) {
    showStatus(kGetFail);
    return;
  }
  GetBtnClick();
}

void TLogForm::GetBtnClick()
{
  if (!fetch_ || log_.isWaiting())
    return;
  ui_->FileNameEdit->setText(kLogFile);
  ui_->ServerEdit->clear();
  const qap::MainWindowAccess* main = qap::mainWindow();
  QString server;
  if (!PickServerAddress(server, main ? main->deviceAddress() : QString(), main ? main->subnetMask() : QString(),
                         [this](const QString& message) { warn(message); })) {
    showStatus(kGetFail);
    return;
  }
  ui_->ServerEdit->setText(server);
  // The last log's file goes first, so that it can never pass for this one.
  if (!log_.expect(QxSNMPDevice.Address, kLogFile, kFetchTimeout)) {
    showStatus(log_.transfer().errorMessage());
    return;
  }
  ui_->GetCoBox->setCurrentIndex(kGetIndex);
  guarded("log view, fetch", [this] { fetch_->Apply(); });
  if (!fetch_->Busy) {
    log_.abandon();
    showStatus(kGetFail);
  }
}

void TLogForm::FetchWriteDone(const QxSNMPError& result)
{
  // A log that already came is shown whatever the answer says.
  if (!log_.isWaiting())
    return;
  if (result.Code != QX_OK) {
    log_.abandon();
    showStatus(kGetFail);
    return;
  }
  log_.acknowledged();
}

void TLogForm::logReceived(bool complete)
{
  QFile file(log_.filePath());
  if (!complete || !file.open(QIODevice::ReadOnly)) {
    showStatus(kGetFail);
    return;
  }
  showLog(file.readAll());
  showStatus(qap::texts::GetOk);
}

void TLogForm::showLog(const QByteArray& content)
{
  QTreeWidget* view = ui_->ViewListView;
  view->clear();
  QList<QTreeWidgetItem*> rows;
  for (const qap::LogEntry& entry : qap::ParseLog(content))
    rows.append(new QTreeWidgetItem(QStringList{entry.time, entry.type, entry.message}));
  view->addTopLevelItems(rows);
  // Messages are shown whole; a long one scrolls sideways.
  for (int column = 0; column < view->columnCount(); ++column)
    view->resizeColumnToContents(column);
}

void TLogForm::Clear_BtnClick()
{
  if (!clear_)
    return;
  ui_->Bt_Clear->setCurrentIndex(kClearIndex);
  // The view empties at once; the device's answer only tells whether its log did.
  ui_->ViewListView->clear();
  setApplyEnabled(false);
  guarded("log view, clear", [this] { clear_->Apply(); });
  if (!clear_->Busy)
    setApplyEnabled(true);
}

void TLogForm::ClearWriteDone(const QxSNMPError& result)
{
  setApplyEnabled(true);
  if (result.Code != QX_OK)
    showStatus(QStringLiteral("Clear log fail!"));
}

void TLogForm::CloseBtnClick()
{
  close();
}
