#include "logview.h"

#include "deviceobjects.h"
#include "keypick.h"
#include "listsearch.h"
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
#include <QLineEdit>

using namespace std::chrono_literals;

namespace {

const QxOptionList kGetLogOptions{{1, "Get"}, {2, "Nothing"}};
const QxOptionList kClearOptions{{2, "Nothing"}, {1, "Clear"}};

const QxSNMPVarDef kTransferTable[] = {
    dev::logTftpServerIP, dev::logFileName, withOptions(dev::getLog, &kGetLogOptions), {},
};
enum TransferVar { ServerVar, FileNameVar, GetLogVar };

const QxSNMPVarDef kClearTable[] = {withOptions(dev::clearLocalLog, &kClearOptions), {}};

const QString kLogFile = QStringLiteral("LogFile.RD");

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
  hideControls({ui_->ServerEdit, ui_->FileNameEdit, ui_->GetCoBox, ui_->Bt_Clear, ui_->GetBtn});
  ApplyReportStyle(ui_->ViewListView);

  // Both are commands, read once when the page opens. A failed read of the
  // transfer settings says "Get file fail!" and keeps "Clear" usable.
  transfer_ = &declare(qap::table(kTransferTable).timeout(kFetchTimeout).command().outsideApply());
  clear_ = &declare(qap::table(kClearTable).command());

  connect(&log_, &qap::FileFromDevice::received, this, &TLogForm::logReceived);
  connect(ui_->GetBtn, &QPushButton::clicked, this, &TLogForm::fetchLog);
  connect(ui_->Clear_Btn, &QPushButton::clicked, this, &TLogForm::Clear_BtnClick);
  connect(ui_->CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The person's tools: fetch the log again, find a text in it, sort it.
  connect(ui_->Bt_Refresh, &QPushButton::clicked, this, &TLogForm::fetchAgain);
  setIdleControls({ui_->Bt_Refresh});
  connect(ui_->Bt_Find, &QPushButton::clicked, this, &TLogForm::findNext);
  qap::runOnReturn(ui_->ED_Find, [this] { findNext(); });
  qap::sortOnHeaderClick(ui_->ViewListView);
}

void TLogForm::fetchAgain()
{
  showStatus(qap::texts::Refreshing);
  // After a time-out the person's "Refresh" sends again.
  resumeReads();
  // The fetch writes the transfer settings, so it follows their read.
  sendRead(*transfer_, [this](const qap::Outcome& outcome) {
    if (outcome.ok())
      fetchLog();
    else
      showStatus(kGetFail);
  });
}

void TLogForm::findNext()
{
  const QString wanted = ui_->ED_Find->text();
  if (wanted.isEmpty())
    return;
  showStatus(qap::findNextRow(ui_->ViewListView, wanted) ? QString() : QStringLiteral("\"%1\" not found.").arg(wanted));
}

TLogForm::~TLogForm() = default;

void TLogForm::opening()
{
  // Without its TFTP server the page cannot receive the log: it says so and
  // closes before it sends anything.
  if (!log_.listen()) {
    warn(log_.transfer().initErrorText());
    reject();
    return;
  }
  fetchAgain();
  sendRead(*clear_);
}

void TLogForm::showEvent(QShowEvent* event)
{
  QxPage::showEvent(event);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TLogForm::fetchLog()
{
  if (log_.isWaiting())
    return;
  const qap::MainWindowAccess* main = qap::mainWindow();
  QString server;
  if (!PickServerAddress(server, main ? main->deviceAddress() : QString(), main ? main->subnetMask() : QString(),
                         [this](const QString& message) { warn(message); })) {
    showStatus(kGetFail);
    return;
  }
  // The last log's file goes first, so that it can never pass for this one.
  if (!log_.expect(QxSNMPDevice.Address, kLogFile, kFetchTimeout)) {
    showStatus(log_.transfer().errorMessage());
    return;
  }
  sendWrite(*transfer_, qap::Only{ServerVar, FileNameVar, GetLogVar},
            qap::Values{server, kLogFile, QStringLiteral("Get")},
            [this](const qap::Outcome& outcome) { fetchAnswered(outcome); });
}

void TLogForm::fetchAnswered(const qap::Outcome& outcome)
{
  // A log that already came is shown whatever the answer says.
  if (!log_.isWaiting())
    return;
  if (!outcome.ok()) {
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
  qap::addRows(view, rows);
  // Messages are shown whole; a long one scrolls sideways.
  for (int column = 0; column < view->columnCount(); ++column)
    view->resizeColumnToContents(column);
}

void TLogForm::Clear_BtnClick()
{
  // The device's log is erased for good: nothing goes out unless the person agrees.
  if (!confirm(QStringLiteral("The device's log will be erased. Continue?")))
    return;
  // The view empties at once; the device's answer only tells whether its log did.
  ui_->ViewListView->clear();
  sendWrite(*clear_, qap::Only{0}, qap::Values{QStringLiteral("Clear")}, [this](const qap::Outcome& outcome) {
    if (!outcome.ok())
      showStatus(QStringLiteral("Clear log fail!"));
  });
}
