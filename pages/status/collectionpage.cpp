#include "collectionpage.h"

#include "pagetexts.h"
#include "reportview.h"
#include "request2edits.h"
#include "statuslog.h"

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
// The trigger's value that asks the device to collect ("acquire", "Get").
const QString kCollect = QStringLiteral("1");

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
  collectionTimer_.setObjectName(QStringLiteral("Timer1"));
  collectionTimer_.setInterval(kCollectionMs);
  connect(&collectionTimer_, &QTimer::timeout, this, &QxCollectionPage::startCollection);
}

void QxCollectionPage::declareCollection(const CollectionTables& tables)
{
  macColumn_ = tables.macColumn;
  counts_ = &declare(
      qap::table(tables.counts).bothBands().notReadWithPage().control(0, {"ClientNum_a", "ClientNum_g"}));
  trigger_ = &declare(qap::table(tables.trigger).bothBands().command());
  table_ = &declare(qap::table(tables.table)
                       .rows(MVT_UMV, 1)
                       .notReadWithPage()
                       .statusTarget(findChild<QStatusBar*>(QStringLiteral("StatusBar")))
                       .list("ClientListView", false));
  connect(counts_, &QxSNMPRequest2Controls::readFinished, this, &QxCollectionPage::countsRead);

  countLabels_ = {findChild<QLabel*>(QStringLiteral("ClientNum_a")), findChild<QLabel*>(QStringLiteral("ClientNum_g"))};
  walkedList_ = findChild<QTreeWidget*>(QStringLiteral("ClientListView"));
  visibleList_ = findChild<QTreeWidget*>(QStringLiteral("User_ListView"));
  ApplyReportStyle(visibleList_);
  visibleList_->header()->resizeSection(0, 0);
  visibleList_->clear();
  connect(findChild<QPushButton*>(QStringLiteral("Bt_Rfrsh")), &QPushButton::clicked, this,
          &QxCollectionPage::refreshClicked);
  connect(findChild<QPushButton*>(QStringLiteral("Bt_Close")), &QPushButton::clicked, this, &QDialog::reject);
}

void QxCollectionPage::opening()
{
  sendRead(*counts_, [this](const qap::Outcome&) { startCollection(); });
}

void QxCollectionPage::showEvent(QShowEvent* event)
{
  QxPage::showEvent(event);
  // The list grows with the window.
  setMinimumSize(minimumSizeHint());
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (!collectionTimer_.isActive())
    collectionTimer_.start();
}

bool QxCollectionPage::noCountsRead() const
{
  return !countsSeen_ && countLabels_.a->text().isEmpty() && countLabels_.g->text().isEmpty();
}

void QxCollectionPage::stopCollecting()
{
  collectionTimer_.stop();
}

void QxCollectionPage::closeWithoutWaiting()
{
  stopCollecting();
  collection_.release();
  setCloseRule(CloseRule::FinishThenClose);
  close();
}

bool QxCollectionPage::closeQuery()
{
  // The page base refuses the close while the collection runs; the operator
  // closes again once it has ended, and no further one starts meanwhile.
  if (collecting()) {
    qCDebug(lcStatusPages).noquote() << objectName() << "close refused while collecting";
    stopCollecting();
  }
  return true;
}

void QxCollectionPage::refreshClicked()
{
  resumeReads();
  // The table as the device holds it now, then a new collection.
  if (!table_->Busy)
    sendRead(*table_, [this](const qap::Outcome& outcome) {
      showWalk(outcome);
      if (walkWaiting_)
        walkForCollection();
    });
  startCollection();
}

void QxCollectionPage::startCollection()
{
  if (deviceSilent())
    return;
  if (collecting()) {
    qCDebug(lcStatusPages).noquote() << objectName() << "collection skipped: the last one still runs";
    return;
  }
  if (visibleList_->topLevelItemCount() > 0)
    keptSelection_ = selectedMac();
  visibleList_->clear();
  collection_ = holdBusy(QStringLiteral("a collection is running"));
  showStatus(qap::texts::Refreshing);
  sendWrite(*trigger_, qap::Only{0, 1}, qap::Values{kCollect, kCollect},
            [this](const qap::Outcome& outcome) { triggerWritten(outcome); });
}

void QxCollectionPage::triggerWritten(const qap::Outcome& outcome)
{
  if (!outcome.ok()) {
    collection_.release();
    // Nothing went out: the device fell silent, or the write could not be made.
    if (outcome.sent)
      showStatus(outcome.result.Message);
    return;
  }
  sendRead(*counts_, [this](const qap::Outcome&) { walkForCollection(); });
}

void QxCollectionPage::walkForCollection()
{
  walkWaiting_ = table_->Busy;
  if (walkWaiting_)
    return;
  sendRead(*table_, [this](const qap::Outcome& outcome) {
    showWalk(outcome);
    collection_.release();
  });
}

void QxCollectionPage::showWalk(const qap::Outcome& outcome)
{
  if (!outcome.sent)
    return;
  showStatus(outcome.result.Message);
  if (outcome.ok())
    rebuildVisibleList();
}

void QxCollectionPage::countsRead(const QxSNMPError& result)
{
  // A device that gives no count has none to show: no marker, no old number.
  for (QLabel* label : {countLabels_.a, countLabels_.g}) {
    if (result.Code == QX_OK && isCount(label->text()))
      countsSeen_ = true;
    else
      label->clear();
  }
}

QString QxCollectionPage::selectedMac() const
{
  const QList<QTreeWidgetItem*> selected = visibleList_->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->data(0, Qt::UserRole).toString();
}

void QxCollectionPage::rebuildVisibleList()
{
  const QString keep = visibleList_->topLevelItemCount() > 0 ? selectedMac() : keptSelection_;
  visibleList_->clear();
  int number = 1;
  for (int i = 0; i < walkedList_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& row = *walkedList_->topLevelItem(i);
    const QString mac = row.text(macColumn_);
    if (mac == kEmptySlot)
      continue;
    auto* item = new QTreeWidgetItem(visibleList_, visibleRow(row, number++));
    item->setData(0, Qt::UserRole, mac);
    if (!keep.isEmpty() && mac == keep)
      item->setSelected(true);
  }
  // Columns widen to what they show (never narrower than the operator made
  // them); the running number stays hidden.
  const QAbstractItemView* view = visibleList_;
  for (int column = 1; column < visibleList_->columnCount(); ++column) {
    const int needed = std::max(view->sizeHintForColumn(column), visibleList_->header()->sectionSizeHint(column));
    if (visibleList_->columnWidth(column) < needed)
      visibleList_->setColumnWidth(column, needed);
  }
}
