#include "collectionpage.h"

#include "pagetexts.h"
#include "reportview.h"
#include "request2edits.h"
#include "statuslog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

// A collection every ten seconds while the page is shown.
constexpr int kCollectionMs = 10000;
// The MAC text of an empty table slot.
const QString kEmptySlot = QStringLiteral("000000000000");
// Trigger value index of "acquire" / "Get".
constexpr int kAcquireIndex = 1;

const QStringList kBandInstances{QStringLiteral("1"), QStringLiteral("2")};

bool isCount(const QString& text)
{
  bool ok = false;
  text.toUInt(&ok);
  return ok;
}

}  // namespace

QxCollectionPage::QxCollectionPage(QWidget* parent) : QxPage(parent)
{
  // The page writes nothing but its triggers and shows its outcome texts itself.
  setReadFailure(ReadFailure::KeepApply);
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(kCollectionMs);
  connect(&Timer1, &QTimer::timeout, this, &QxCollectionPage::Timer1Timer);
}

void QxCollectionPage::FormCreate(const Controls& controls, const Tables& tables)
{
  controls_ = controls;
  macColumn_ = tables.macColumn;
  connect(controls.refresh, &QPushButton::clicked, this, &QxCollectionPage::Bt_RfrshClick);
  connect(controls.close, &QPushButton::clicked, this, &QDialog::reject);
  ApplyReportStyle(controls.visible);
  controls.visible->header()->resizeSection(0, 0);
  controls.visible->clear();

  guarded("collection, open", [&] {
    counts_ = &addBinding(qap::table(tables.counts).rows(MVT_SV).instances(kBandInstances).synchronous());
    counts_->BindControl(0, controls.countA);
    counts_->BindControl(1, controls.countG);
    readCounts();

    trigger_ = &addBinding(qap::table(tables.trigger).rows(MVT_SV).instances(kBandInstances).command());
    trigger_->BindControl(0, controls.triggerA);
    trigger_->BindControl(1, controls.triggerG);
    trigger_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { triggerDone(result); };

    table_ = &addBinding(qap::table(tables.table).rows(MVT_UMV, 1).statusTarget(controls.statusBar));
    table_->BindListView(controls.table, false);
    table_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { tableDone(result); };
  });
  startCollection();
}

void QxCollectionPage::showEvent(QShowEvent* event)
{
  QxPage::showEvent(event);
  // The list grows with the window.
  setMinimumSize(minimumSizeHint());
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (!Timer1.isActive())
    Timer1.start();
}

bool QxCollectionPage::noCountsRead() const
{
  return !countsSeen_ && controls_.countA->text().isEmpty() && controls_.countG->text().isEmpty();
}

void QxCollectionPage::stopCollecting()
{
  Timer1.stop();
}

bool QxCollectionPage::closeQuery()
{
  if (!busy_)
    return true;
  // The operator closes again once the running collection has ended; no
  // further one starts meanwhile.
  qCDebug(lcStatusPages).noquote() << objectName() << "close refused while collecting";
  stopCollecting();
  return false;
}

void QxCollectionPage::Timer1Timer()
{
  startCollection();
}

void QxCollectionPage::Bt_RfrshClick()
{
  resumeReads();
  // The table as the device holds it now, then a new collection.
  if (table_ && !table_->Busy)
    guarded("collection, refresh", [this] { table_->Refresh(); });
  startCollection();
}

void QxCollectionPage::startCollection()
{
  if (!trigger_ || !table_ || deviceSilent())
    return;
  if (busy_) {
    qCDebug(lcStatusPages).noquote() << objectName() << "collection skipped: the last one still runs";
    return;
  }
  if (controls_.visible->topLevelItemCount() > 0)
    keptSelection_ = selectedMac();
  controls_.visible->clear();
  controls_.triggerA->setCurrentIndex(kAcquireIndex);
  controls_.triggerG->setCurrentIndex(kAcquireIndex);
  for (int i = 0; i < trigger_->Request.Vars.Count(); ++i)
    trigger_->Request.Vars.Item(i).Access = ACC_READWRITE;
  busy_ = true;
  showStatus(qap::texts::Refreshing);
  guarded("collection, trigger", [this] { trigger_->Apply(false); });
  // Nothing was sent (the device fell silent, or the write could not be made).
  if (!trigger_->Busy)
    busy_ = false;
}

void QxCollectionPage::triggerDone(const QxSNMPError& result)
{
  if (result.Code != QX_OK) {
    busy_ = false;
    showStatus(result.Message);
    return;
  }
  readCounts();
  startCollectionWalk();
}

void QxCollectionPage::startCollectionWalk()
{
  walkPending_ = table_->Busy;
  if (walkPending_)
    return;
  guarded("collection, walk", [this] { table_->Refresh(); });
  collectionWalking_ = table_->Busy;
  if (!collectionWalking_)
    busy_ = false;
}

void QxCollectionPage::tableDone(const QxSNMPError& result)
{
  showStatus(result.Message);
  if (result.Code == QX_OK)
    rebuildVisibleList();
  if (collectionWalking_) {
    collectionWalking_ = false;
    busy_ = false;
  } else if (walkPending_) {
    startCollectionWalk();
  }
}

void QxCollectionPage::readCounts()
{
  if (!counts_)
    return;
  guarded("collection, counts", [this] { counts_->Refresh(); });
  // A device that gives no count has none to show: no marker, no old number.
  for (QLabel* label : {controls_.countA, controls_.countG}) {
    if (isCount(label->text()))
      countsSeen_ = true;
    else
      label->clear();
  }
}

QString QxCollectionPage::selectedMac() const
{
  const QList<QTreeWidgetItem*> selected = controls_.visible->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->data(0, Qt::UserRole).toString();
}

void QxCollectionPage::rebuildVisibleList()
{
  QTreeWidget* const visible = controls_.visible;
  const QString keep = visible->topLevelItemCount() > 0 ? selectedMac() : keptSelection_;
  visible->clear();
  int number = 1;
  for (int i = 0; i < controls_.table->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& row = *controls_.table->topLevelItem(i);
    const QString mac = row.text(macColumn_);
    if (mac == kEmptySlot)
      continue;
    auto* item = new QTreeWidgetItem(visible, visibleRow(row, number++));
    item->setData(0, Qt::UserRole, mac);
    if (!keep.isEmpty() && mac == keep)
      item->setSelected(true);
  }
  // Columns widen to what they show (never narrower than the operator made
  // them); the running number stays hidden.
  const QAbstractItemView* view = visible;
  for (int column = 1; column < visible->columnCount(); ++column) {
    const int needed = std::max(view->sizeHintForColumn(column), visible->header()->sectionSizeHint(column));
    if (visible->columnWidth(column) < needed)
      visible->setColumnWidth(column, needed);
  }
}
