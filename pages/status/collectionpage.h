#pragma once
// The pages that list what is associated with the radios (clients, WDS
// partners). The device keeps no such list ready: the page writes a trigger
// per band, and once that write has completed it reads the counts and walks
// the table the device collected. A collection starts when the page opens
// (after a first read of the counts), every ten seconds while it is shown,
// and on "Refresh".
//
// The walked table fills a list view that is never seen; the list the
// operator sees takes its rows after each good walk, numbered 1, 2, 3 ...
// without the empty slots (MAC "000000000000"). Its rows are replaced in
// place: the list keeps what it shows while a collection runs (and when one
// fails), the selected row stays selected while its MAC is listed, and the
// list keeps its scroll position.
//
// A collection never overlaps another: a timer tick while one runs is
// skipped, and a walk asked for while the table is being walked waits for
// that walk to end. The page does not close while a collection runs; a
// close asked for meanwhile stops the periodic collection.
//
// A device that does not answer is asked again at a slower pace (see
// QxPollPace) and the page says so; the first answer brings the normal pace
// back. "Refresh" asks at once.

#include "band.h"
#include "page.h"
#include "pollpace.h"

#include <QTimer>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QxSNMPRequest2Edits;
struct QxSNMPError;
struct QxSNMPVarDef;

class QxCollectionPage : public QxPage {
  Q_OBJECT

public:
  // Whether a collection (trigger write, count read, table walk) runs.
  bool collecting() const { return collection_.active(); }

protected:
  // What the device collects: each table's OIDs without the band instance
  // (counts and trigger) or the walked table with its key first.
  struct CollectionTables {
    const QxSNMPVarDef* counts = nullptr;
    const QxSNMPVarDef* trigger = nullptr;
    const QxSNMPVarDef* table = nullptr;
    int macColumn = 0;  // the table's column that marks empty slots
  };

  explicit QxCollectionPage(QWidget* parent);

  // After setupUi and setUpPage: the collection's bindings over the
  // controls both pages name alike (ClientNum_a/_g, ClientListView,
  // User_ListView, Bt_Rfrsh, Bt_Close, StatusBar).
  void declareCollection(const CollectionTables& tables);

  // The columns of the visible list for one row of the walked table.
  virtual QStringList visibleRow(const QTreeWidgetItem& row, int number) const = 0;

  // Whether the device answered a read of the counts in this opening but
  // has never given a count: both count labels are empty.
  bool answeredWithoutCounts() const;
  // Stops the periodic collection (a refused close).
  virtual void stopCollecting();
  // Closes now, giving up the running collection; its answers are let in
  // after the window has gone.
  void closeWithoutWaiting();

  // Reads the counts, then collects.
  void opening() override;
  bool closeQuery() override;
  void showEvent(QShowEvent* event) override;

private:
  static constexpr int kCollectionMs = 10000;

  void refreshClicked();
  void collectionTick();
  void startCollection();
  void triggerWritten(const qap::Outcome& outcome);
  void walkForCollection();
  // Shows the outcome of a walk and the list it brought.
  void showWalk(const qap::Outcome& outcome);
  void countsRead(const QxSNMPError& result);
  void rebuildVisibleList();
  QString selectedMac() const;

  qap::PerBand<QLabel*> countLabels_;
  QTreeWidget* walkedList_ = nullptr;    // bound to the walked table, never shown
  QTreeWidget* visibleList_ = nullptr;  // the list the operator sees
  int macColumn_ = 0;
  // Declared in declareCollection, owned by the page base.
  QxSNMPRequest2Edits* counts_ = nullptr;
  QxSNMPRequest2Edits* trigger_ = nullptr;
  QxSNMPRequest2Edits* table_ = nullptr;
  BusyHold collection_;
  bool walkWaiting_ = false;  // the collection's walk waits for the running one
  bool countsSeen_ = false;
  bool countsAnswered_ = false;  // a read of the counts got an answer
  QTimer collectionTimer_{this};
  QxPollPace pace_{kCollectionMs};
};
