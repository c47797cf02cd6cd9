#pragma once
// The pages that list what is associated with the radios (clients, WDS
// partners). The device keeps no such list ready: the page writes a trigger
// per band, and once that write has completed it reads the counts and walks
// the table the device collected. A collection starts when the page opens,
// every ten seconds while it is shown, and on "Refresh".
//
// The walked table fills a list view that is never seen; the list the
// operator sees is rebuilt from it after each walk, numbered 1, 2, 3 ...
// without the empty slots (MAC "000000000000"). The selected row stays
// selected across collections while its MAC is listed.
//
// A collection never overlaps another: a timer tick while one runs is
// skipped, and a walk asked for while the table is being walked waits for
// that walk to end. The page does not close while a collection runs.

#include "page.h"

#include <QTimer>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class QxSNMPRequest2Edits;
struct QxSNMPError;
struct QxSNMPVarDef;

class QxCollectionPage : public QxPage {
  Q_OBJECT

public:
  // Whether a collection (trigger write, then table walk) is running.
  bool collecting() const { return busy_; }

protected:
  struct Controls {
    QLabel* countA = nullptr;
    QLabel* countG = nullptr;
    QTreeWidget* table = nullptr;    // bound to the walked table, never shown
    QTreeWidget* visible = nullptr;  // the list the operator sees
    QComboBox* triggerA = nullptr;
    QComboBox* triggerG = nullptr;
    QPushButton* refresh = nullptr;
    QPushButton* close = nullptr;
    QStatusBar* statusBar = nullptr;  // the walk's own status lines
  };
  struct Tables {
    const QxSNMPVarDef* counts = nullptr;   // one column; band instances are appended
    const QxSNMPVarDef* trigger = nullptr;  // one column; band instances are appended
    const QxSNMPVarDef* table = nullptr;    // the walked table, its key first
    int macColumn = 0;                      // the table's column that marks empty slots
  };

  explicit QxCollectionPage(QWidget* parent);

  // After setUpPage: creates the bindings and starts the first collection.
  void FormCreate(const Controls& controls, const Tables& tables);

  // The columns of the visible list for one row of the walked table.
  virtual QStringList visibleRow(const QTreeWidgetItem& row, int number) const = 0;

  // Whether no count could be read in this opening: both count labels are
  // empty and have never shown a number.
  bool noCountsRead() const;
  // Stops the periodic collection (a refused close).
  virtual void stopCollecting();
  bool closeQuery() override;
  void showEvent(QShowEvent* event) override;

  QTimer Timer1{this};

private:
  void Timer1Timer();
  void Bt_RfrshClick();
  void startCollection();
  void triggerDone(const QxSNMPError& result);
  void startCollectionWalk();
  void tableDone(const QxSNMPError& result);
  void readCounts();
  void rebuildVisibleList();
  QString selectedMac() const;

  Controls controls_;
  int macColumn_ = 0;
  QxSNMPRequest2Edits* counts_ = nullptr;
  QxSNMPRequest2Edits* trigger_ = nullptr;
  QxSNMPRequest2Edits* table_ = nullptr;
  bool busy_ = false;
  bool collectionWalking_ = false;  // the running walk belongs to the collection
  bool walkPending_ = false;        // the collection's walk waits for the running one
  bool countsSeen_ = false;
  QString keptSelection_;           // MAC of the row selected before the list was cleared
};
