#pragma once
// QxAccessListPage: what the three access control list pages share. A filter
// has a mode ("Disable", "Accept", "Reject") and a table of addresses that
// the device keeps as a fixed set of numbered slots, an empty slot holding
// the all-zero address. Each filter is read through three bindings:
//
// - the mode binding, synchronous, bound to CB_FilterCtrl;
// - the slot binding, every slot of the table in the hidden slot store
//   (LV_GetMAC / LV_GetIP), the selected slot's number in LA_Index and its
//   address in Ed_MACAddr / Ed_IPAddr, which is what a write sends;
// - the list binding, the addresses in use numbered 1, 2, 3 ... in the list
//   the operator sees.
//
// "Apply" checks the typed address (form, duplicate, a free slot) before
// anything is written, then writes the mode and fills the first free slot;
// "Delete" empties the slot of the address selected in the list. Both write
// only to a slot of a table that was read successfully. While a slot is
// being read or written the page is busy: its buttons are disabled and it
// refuses to close.

#include "accessaddress.h"
#include "page.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class QxOptionList;
class QxSNMPRequest2Edits;
class New_req2Edit;
struct QxSNMPError;

class QxAccessListPage : public QxPage {
  Q_OBJECT

public:
  // "Disable", "Accept", "Reject": the options of every filter's mode.
  static const QxOptionList* modeOptions();

protected:
  // What differs between the lists besides their tables.
  struct Kind {
    qap::AccessAddressKind address;
    QString format;            // of the address edits: "%h" or "%s"
    int maxLength;             // of the typed address
    QString duplicateMessage;  // "Reject: The MAC already exists "
  };

  // The controls every list page has, by their names on the page.
  struct Controls {
    QComboBox* mode = nullptr;          // CB_FilterCtrl
    QLineEdit* entry = nullptr;         // Ed_MacAdd / Ed_IPAdd
    QTreeWidget* list = nullptr;        // LV_UerMACAddress / LV_UerIPAddress
    QTreeWidget* slotStore = nullptr;   // LV_GetMAC / LV_GetIP
    QLabel* slotIndex = nullptr;        // LA_Index
    QLineEdit* slotAddress = nullptr;   // Ed_MACAddr / Ed_IPAddr
    QPushButton* apply = nullptr;       // Bt_Apply
    QPushButton* remove = nullptr;      // Bt_Del
    QStatusBar* statusBar = nullptr;    // StatusBar1
  };

  // One filter: its bindings (owned by the page base) and what their reads gave.
  struct Filter {
    QxSNMPRequest2Edits* mode = nullptr;
    QxSNMPRequest2Edits* slotBinding = nullptr;
    New_req2Edit* list = nullptr;
    bool modeRead = false;
    QString modeError;
    bool slotsRead = false;
  };

  QxAccessListPage(QWidget* parent, const Kind& kind);
  ~QxAccessListPage() override;

  // After setupUi: the controls, their limits and handlers.
  void setUpList(const Controls& controls);
  // The binding that gives the typed address its input rule; never read or written.
  void addInputRule(const qap::BindingSettings& addressTable);
  // Creates the three bindings of a filter over its mode and address tables
  // (the address table's columns: slot number, address).
  void addFilter(Filter& filter, qap::BindingSettings mode, qap::BindingSettings addressTable);
  // Reads the filter's mode, then its slots and list (asynchronously).
  void refreshFilter(Filter& filter);

  // The filter that "Apply" and "Delete" work on.
  virtual Filter& currentFilter() = 0;
  // Called when the busy state changes, for controls beyond the two buttons.
  virtual void busyChanged(bool /*busy*/) {}

  bool busy() const { return busy_; }
  // The address field is enabled for "Accept" and "Reject" only.
  void pageRules() override;
  bool closeQuery() override;

  void Bt_ApplyClick();
  void Bt_DelClick();
  void CB_FilterCtrlChange();

private:
  void setBusy(bool busy);
  void fitAddressColumn();
  void readAddresses(Filter& filter);
  void slotsReadDone(Filter& filter, const QxSNMPError& result);
  void slotWriteDone(Filter& filter, const QxSNMPError& result);
  // Refuses the typed address with its message box; true when it may be added.
  bool checkAddress(const QString& address);
  bool addingAddress() const;
  // The first row of the slot store that holds `address`, or nullptr.
  QTreeWidgetItem* slotHolding(const QString& address) const;
  void writeSlot(Filter& filter, QTreeWidgetItem* slot, const QString& address);

  const Kind kind_;
  Controls controls_;
  bool busy_ = false;
};
