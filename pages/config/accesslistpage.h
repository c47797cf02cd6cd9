#pragma once
// QxAccessListPage: what the three access control list pages share. A filter
// has a mode ("Disable", "Accept", "Reject") and a table of addresses that
// the device keeps as a fixed set of numbered slots, an empty slot holding
// the all-zero address. Each filter is read through three bindings:
//
// - the mode binding, synchronous, bound to CB_FilterCtrl;
// - the slot binding, every slot of the table in the hidden slot store
//   (LV_GetMAC / LV_GetIP); a write selects its slot's row there and
//   carries the address;
// - the list binding, the addresses in use numbered 1, 2, 3 ... in the list
//   the operator sees.
//
// The page reads the filter it shows, and only that one: the mode first,
// then the slot store and the list together (each walks the table).
// "Apply" checks the typed address (form, duplicate, a free slot) before
// anything is written, then writes the mode and fills the first free slot;
// "Delete" empties the slot of the address selected in the list. Both write
// only to a slot of a table that was read successfully. A slot write reads
// the table again; the page is busy until the table is in.

#include "accessaddress.h"
#include "page.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QxOptionList;
class QxSNMPRequest2Edits;
class New_req2Edit;

class QxAccessListPage : public QxPage {
  Q_OBJECT

public:
  // "Disable", "Accept", "Reject": the options of every filter's mode.
  static const QxOptionList* modeOptions();

protected:
  // One filter: its bindings (owned by the page base) and what their reads gave.
  struct Filter {
    QxSNMPRequest2Edits* mode = nullptr;
    QxSNMPRequest2Edits* slotTable = nullptr;
    New_req2Edit* list = nullptr;
    bool modeRead = false;
    QString modeError;
    bool slotsRead = false;
  };

  QxAccessListPage(QWidget* parent, qap::AccessAddressKind kind);
  ~QxAccessListPage() override;

  // After setupUi: the controls every list page has, by their names, and the
  // typed address's input rule, the address column's format over
  // `addressTable` (a binding never read or written).
  void setUpList(qap::BindingSettings addressTable);
  // Declares the filter's bindings over its mode and address tables (the
  // address table's columns: slot number, address).
  void declareFilter(Filter& filter, qap::BindingSettings mode, qap::BindingSettings addressTable);
  // Reads the filter's mode, then its slots and list (asynchronously).
  void readFilter(Filter& filter);

  // The filter shown, which "Apply" and "Delete" work on.
  virtual Filter& currentFilter() = 0;
  // Reads the filter shown.
  void opening() override;
  // The address field is enabled for "Accept" and "Reject" only.
  void pageRules() override;

private:
  // What differs between MAC and IP lists: control names, format, messages.
  struct Kind;
  static const Kind& kindOf(qap::AccessAddressKind address);

  void Bt_ApplyClick();
  void Bt_DelClick();
  void fitAddressColumn();
  void readAddresses(Filter& filter);
  void slotTableRead(Filter& filter, const qap::Outcome& outcome);
  void slotWritten(Filter& filter, const qap::Outcome& outcome);
  // Refuses the typed address with its message box; true when it may be added.
  bool checkAddress(const QString& address);
  bool addingAddress() const;
  // The first row of the slot store that holds `address`, or nullptr.
  QTreeWidgetItem* slotHolding(const QString& address) const;
  void writeSlot(Filter& filter, QTreeWidgetItem* slot, const QString& address);

  const Kind& kind_;
  QComboBox* mode_ = nullptr;       // CB_FilterCtrl
  QLineEdit* entry_ = nullptr;      // Ed_MacAdd / Ed_IPAdd
  QTreeWidget* list_ = nullptr;     // LV_UerMACAddress / LV_UerIPAddress
  QTreeWidget* slotStore_ = nullptr;  // LV_GetMAC / LV_GetIP
};
