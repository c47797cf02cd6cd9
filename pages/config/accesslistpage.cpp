#include "accesslistpage.h"

#include "errors.h"
#include "hostaddress.h"
#include "newreq2edit.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "request2edits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QxOptionList kModeOptions{{0, "Disable"}, {1, "Accept"}, {2, "Reject"}};
constexpr int kDisableIndex = 0;

// The columns of an address table: the slot number, then the address.
constexpr int kSlotColumn = 0;
constexpr int kAddressColumn = 1;
// Room beside a cell's text for the grid and the cell's margins.
constexpr int kCellPadding = 16;

const QString kSetOk = QStringLiteral("Set OK!");
const QString kSetError = QStringLiteral("Set error!");
const QString kMacLength = QStringLiteral("The length is 12 in MAC Address.");
const QString kMacInvalid = QStringLiteral("Please input a valid MAC Address.");
const QString kIpInvalid = QStringLiteral("Please input valid IP Address.");
// A read that failed leaves nothing the page could safely write.
const QString kNotRead =
    QStringLiteral("The list could not be read from the device, so nothing was written. Open the page again.");
const QString kListFull = QStringLiteral("Reject: The list is full. Delete an address first.");
const QString kNoLongerListed =
    QStringLiteral("The address is no longer in the device's table, so nothing was written.");

}  // namespace

const QxOptionList* QxAccessListPage::modeOptions()
{
  return &kModeOptions;
}

QxAccessListPage::QxAccessListPage(QWidget* parent, const Kind& kind) : QxPage(parent), kind_(kind) {}

QxAccessListPage::~QxAccessListPage() = default;

void QxAccessListPage::setUpList(const Controls& controls)
{
  controls_ = controls;
  setUpPage(controls.statusBar, {controls.apply, controls.remove});
  // Apply and Delete refuse with a status text when their filter's read
  // failed; a failed read of one band must not stop the other band's.
  setReadFailure(ReadFailure::KeepApply);
  controls.entry->setMaxLength(kind_.maxLength);
  // The slot store and the selected slot only carry what a write sends.
  for (QWidget* hidden : std::initializer_list<QWidget*>{controls.slotStore, controls.slotIndex, controls.slotAddress})
    hidden->hide();
  connect(controls.mode, &QComboBox::activated, this, &QxAccessListPage::CB_FilterCtrlChange);
  connect(controls.apply, &QPushButton::clicked, this, &QxAccessListPage::Bt_ApplyClick);
  connect(controls.remove, &QPushButton::clicked, this, &QxAccessListPage::Bt_DelClick);
}

void QxAccessListPage::addInputRule(const qap::BindingSettings& addressTable)
{
  QxSNMPRequest2Edits& input = addBinding(addressTable);
  input.BindEdit(kAddressColumn, kind_.format, {controls_.entry});
}

void QxAccessListPage::addFilter(Filter& filter, qap::BindingSettings mode, qap::BindingSettings addressTable)
{
  filter.mode = &addBinding(mode.synchronous());
  filter.mode->BindControl(0, controls_.mode);

  addressTable.rows(MVT_UMV, 1);
  filter.slotBinding = &addBinding(addressTable);
  filter.slotBinding->OnReadDone = [this, &filter](QxSNMPRequest2Controls*, const QxSNMPError& result) {
    slotsReadDone(filter, result);
  };
  filter.slotBinding->OnWriteDone = [this, &filter](QxSNMPRequest2Controls*, const QxSNMPError& result) {
    slotWriteDone(filter, result);
  };
  filter.slotBinding->BindListView(controls_.slotStore);
  filter.slotBinding->BindControl(kSlotColumn, controls_.slotIndex);
  filter.slotBinding->BindEdit(kAddressColumn, kind_.format, {controls_.slotAddress});

  filter.list = &addBinding<New_req2Edit>(addressTable);
  filter.list->BindListView(controls_.list);
  fitAddressColumn();
}

void QxAccessListPage::fitAddressColumn()
{
  // The longest address shows whole.
  QTreeWidget* const list = controls_.list;
  const QString longest = kind_.address == qap::AccessAddressKind::Mac ? QStringLiteral("DDDDDDDDDDDD")
                                                                       : QStringLiteral("255.255.255.255");
  const int needed = list->fontMetrics().horizontalAdvance(longest) + kCellPadding;
  if (list->columnWidth(kAddressColumn) < needed)
    list->setColumnWidth(kAddressColumn, needed);
}

void QxAccessListPage::refreshFilter(Filter& filter)
{
  setBusy(true);
  showStatus(qap::texts::Refreshing);
  const bool sent = guarded("access list, read", [this, &filter] {
    filter.modeRead = filter.mode->Refresh();
    filter.modeError = filter.modeRead ? QString() : filter.mode->Request.LastError.Message;
    readAddresses(filter);
  });
  if (!sent)
    setBusy(false);
  pageRules();
}

void QxAccessListPage::readAddresses(Filter& filter)
{
  filter.slotsRead = false;
  filter.slotBinding->Refresh();
  // Not sent (the device stopped answering in this opening): no read handler
  // will run to end the busy state.
  if (!filter.slotBinding->Busy)
    setBusy(false);
  filter.list->RowNumber = 1;
  filter.list->SkipText = qap::emptyAccessAddress(kind_.address);
  filter.list->SkipIndex = kAddressColumn;
  filter.list->Refresh();
}

void QxAccessListPage::slotsReadDone(Filter& filter, const QxSNMPError& result)
{
  filter.slotsRead = result.Code == QX_OK;
  if (!filter.slotsRead)
    showStatus(result.Message);
  else if (!filter.modeRead)
    showStatus(filter.modeError);
  else
    showStatus(qap::texts::GetOk);
  setBusy(false);
}

void QxAccessListPage::slotWriteDone(Filter& filter, const QxSNMPError& result)
{
  if (result.Code != QX_OK) {
    showStatus(result.Message);
    setBusy(false);
    return;
  }
  showStatus(qap::texts::Refreshing);
  if (!guarded("access list, read after write", [this, &filter] { readAddresses(filter); }))
    setBusy(false);
}

void QxAccessListPage::setBusy(bool busy)
{
  busy_ = busy;
  setApplyEnabled(!busy);
  busyChanged(busy);
}

void QxAccessListPage::pageRules()
{
  controls_.entry->setEnabled(controls_.mode->currentIndex() > kDisableIndex);
}

bool QxAccessListPage::closeQuery()
{
  return !busy_;
}

void QxAccessListPage::CB_FilterCtrlChange()
{
  pageRules();
}

bool QxAccessListPage::addingAddress() const
{
  return controls_.mode->currentIndex() != kDisableIndex && !controls_.entry->text().isEmpty();
}

bool QxAccessListPage::checkAddress(const QString& address)
{
  if (kind_.address == qap::AccessAddressKind::Ipv4) {
    if (!qap::IsValidHostAddress(address))
      return refuse(controls_.entry, kIpInvalid, FocusField);
    return true;
  }
  if (address.size() != kind_.maxLength)
    return refuse(controls_.entry, kMacLength, FocusField, qap::texts::Error);
  // The input rule lets hexadecimal digits alone into the field.
  if (qap::sameAccessAddress(kind_.address, address, qap::emptyAccessAddress(kind_.address)))
    return refuse(controls_.entry, kMacInvalid, FocusField);
  return true;
}

QTreeWidgetItem* QxAccessListPage::slotHolding(const QString& address) const
{
  const QTreeWidget* store = controls_.slotStore;
  for (int row = 0; row < store->topLevelItemCount(); ++row) {
    QTreeWidgetItem* slot = store->topLevelItem(row);
    if (qap::sameAccessAddress(kind_.address, slot->text(kAddressColumn), address))
      return slot;
  }
  return nullptr;
}

void QxAccessListPage::Bt_ApplyClick()
{
  if (busy_ || !currentFilter().mode)
    return;
  Filter& filter = currentFilter();
  if (!filter.modeRead) {
    showStatus(kNotRead);
    return;
  }
  // Every check runs before the mode is written: a refused address must not
  // switch a filter on that could then lock stations or the operator out.
  const bool adding = addingAddress();
  const QString address = controls_.entry->text();
  QTreeWidgetItem* freeSlot = nullptr;
  if (adding) {
    if (!filter.slotsRead) {
      showStatus(kNotRead);
      return;
    }
    if (!checkAddress(address))
      return;
    if (slotHolding(address)) {
      warn(kind_.duplicateMessage);
      return;
    }
    freeSlot = slotHolding(qap::emptyAccessAddress(kind_.address));
    if (!freeSlot) {
      warn(kListFull);
      return;
    }
  }

  bool written = false;
  guarded("access list, mode", [&filter, &written] { written = filter.mode->Apply(); });
  if (!written) {
    showStatus(kSetError);
    return;
  }
  if (!adding) {
    showStatus(kSetOk);
    return;
  }
  writeSlot(filter, freeSlot, address);
}

void QxAccessListPage::Bt_DelClick()
{
  if (busy_ || !currentFilter().slotBinding)
    return;
  const QList<QTreeWidgetItem*> selected = controls_.list->selectedItems();
  if (selected.isEmpty())
    return;
  Filter& filter = currentFilter();
  if (!filter.slotsRead) {
    showStatus(kNotRead);
    return;
  }
  QTreeWidgetItem* const slot = slotHolding(selected.first()->text(kAddressColumn));
  if (!slot) {
    showStatus(kNoLongerListed);
    return;
  }
  writeSlot(filter, slot, qap::emptyAccessAddress(kind_.address));
}

void QxAccessListPage::writeSlot(Filter& filter, QTreeWidgetItem* slot, const QString& address)
{
  // Selecting the slot copies its number and address into the variables
  // and the hidden fields; the address to write replaces the latter.
  controls_.slotStore->setCurrentItem(slot);
  controls_.slotAddress->setText(address);
  setBusy(true);
  // Written alone; the write handler reads the table again.
  const bool sent = guarded("access list, slot", [&filter] { filter.slotBinding->Apply(false); });
  if (!sent || !filter.slotBinding->Busy)
    setBusy(false);
}
