#include "collectionpage.h"

#include "pagetexts.h"
#include "reportview.h"
#include "request2edits.h"
#include "statuslog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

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
  setAfterTimeout(AfterTimeout::KeepPolling);
  setSilentText(pace_.silentText());
  // A collection every ten seconds while the page is shown.
  collectionTimer_.setObjectName(QStringLiteral("Timer1"));
  collectionTimer_.setInterval(kCollectionMs);
  connect(&collectionTimer_, &QTimer::timeout, this, &QxCollectionPage::collectionTick);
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
  // A silent device costs one time-out here; the timer asks again.
  sendRead(*counts_, [this](const qap::Outcome&) {
    if (!deviceSilent())
      startCollection();
  });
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

bool QxCollectionPage::answeredWithoutCounts() const
{
  return countsAnswered_ && !countsSeen_ && countLabels_.a->text().isEmpty() && countLabels_.g->text().isEmpty();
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
  // The table as the device holds it now, then a new collection.
  if (!table_->Busy)
    sendRead(*table_, [this](const qap::Outcome& outcome) {
      showWalk(outcome);
      if (walkWaiting_)
        walkForCollection();
    });
  startCollection();
}

void QxCollectionPage::collectionTick()
{
  if (pace_.due(deviceSilent()))
    startCollection();
}

void QxCollectionPage::startCollection()
{
  if (collecting()) {
    qCDebug(lcStatusPages).noquote() << objectName() << "collection skipped: the last one still runs";
    return;
  }
  collection_ = holdBusy(QStringLiteral("a collection is running"));
  // While the device is silent the status keeps saying so.
  if (!deviceSilent())
    showStatus(qap::texts::Refreshing);
  sendWrite(*trigger_, qap::Only{0, 1}, qap::Values{kCollect, kCollect},
            [this](const qap::Outcome& outcome) { triggerWritten(outcome); });
}

void QxCollectionPage::triggerWritten(const qap::Outcome& outcome)
{
  if (!outcome.ok()) {
    collection_.release();
    // Nothing went out (the write could not be made), or the device did not
    // answer: the page base says so.
    if (outcome.sent && outcome.result.Code != QX_ERR_TIMEOUT)
      showStatus(outcome.result.Message);
    return;
  }
  sendRead(*counts_, [this](const qap::Outcome& counts) {
    // The device fell silent after the trigger: no walk to wait out as well.
    if (counts.sent && counts.result.Code == QX_ERR_TIMEOUT) {
      collection_.release();
      return;
    }
    walkForCollection();
  });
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
  // Nothing went out, or the device did not answer (the page base says so).
  if (!outcome.sent || outcome.result.Code == QX_ERR_TIMEOUT)
    return;
  showStatus(outcome.result.Message);
  if (outcome.ok())
    rebuildVisibleList();
}

void QxCollectionPage::countsRead(const QxSNMPError& result)
{
  if (result.Code != QX_ERR_TIMEOUT)
    countsAnswered_ = true;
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
  const QString keep = selectedMac();
  const int scrolled = visibleList_->verticalScrollBar()->value();
  QList<QStringList> shown;
  QStringList macs;
  for (int i = 0; i < walkedList_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& row = *walkedList_->topLevelItem(i);
    const QString mac = row.text(macColumn_);
    if (mac == kEmptySlot)
      continue;
    macs << mac;
    shown << visibleRow(row, int(macs.size()));
  }
  // Row i takes the i-th client's texts; rows beyond the clients go.
  while (visibleList_->topLevelItemCount() > shown.size())
    delete visibleList_->takeTopLevelItem(visibleList_->topLevelItemCount() - 1);
  QTreeWidgetItem* kept = nullptr;
  for (int i = 0; i < shown.size(); ++i) {
    QTreeWidgetItem* item = visibleList_->topLevelItem(i);
    if (!item)
      item = new QTreeWidgetItem(visibleList_);
    const QStringList& cells = shown.at(i);
    for (int column = 0; column < cells.size(); ++column)
      if (item->text(column) != cells.at(column))
        item->setText(column, cells.at(column));
    item->setData(0, Qt::UserRole, macs.at(i));
    if (!keep.isEmpty() && macs.at(i) == keep)
      kept = item;
  }
  // The selection follows its client to its row, or goes with it.
  for (QTreeWidgetItem* item : visibleList_->selectedItems())
    if (item != kept)
      item->setSelected(false);
  if (kept && !kept->isSelected())
    kept->setSelected(true);
  if (kept && visibleList_->currentItem() != kept)
    visibleList_->setCurrentItem(kept, 0, QItemSelectionModel::NoUpdate);
  // Columns widen to what they show (never narrower than the operator made
  // them); the running number stays hidden.
  const QAbstractItemView* view = visibleList_;
  for (int column = 1; column < visibleList_->columnCount(); ++column) {
    const int needed = std::max(view->sizeHintForColumn(column), visibleList_->header()->sectionSizeHint(column));
    if (visibleList_->columnWidth(column) < needed)
      visibleList_->setColumnWidth(column, needed);
  }
  // The rows and the scroll bars as they now are, then the place the
  // operator had scrolled to.
  visibleList_->doItemsLayout();
  visibleList_->verticalScrollBar()->setValue(scrolled);
}
