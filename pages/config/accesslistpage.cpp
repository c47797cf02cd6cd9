#include "accesslistpage.h"

#include "errors.h"
#include "hostaddress.h"
#include "newreq2edit.h"
#include "optionlist.h"
#include "pagetexts.h"
#include "request2edits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

struct QxAccessListPage::Kind {
  qap::AccessAddressKind address;
  const char* entry;      // the typed address
  const char* list;       // the addresses in use, numbered
  const char* slotStore;  // every slot of the table, hidden
  QString format;         // of the typed address
  int maxLength;          // of the typed address
  QString widest;         // the address the list must show whole
  QString duplicateMessage;
};

namespace {

const QxOptionList kModeOptions{{0, "Disable"}, {1, "Accept"}, {2, "Reject"}};
constexpr int kDisableIndex = 0;

// The address column of an address table; the slot number comes before it.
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

// A control every list page has; its absence is a fault of the page's layout.
template <class Control>
Control* required(const QWidget& page, const char* name)
{
  auto* control = page.findChild<Control*>(QLatin1String(name));
  if (!control)
    qFatal("%s: no control %s on the page", qPrintable(page.objectName()), name);
  return control;
}

}  // namespace

const QxOptionList* QxAccessListPage::modeOptions()
{
  return &kModeOptions;
}

QxAccessListPage::QxAccessListPage(QWidget* parent, qap::AccessAddressKind kind)
    : QxPage(parent), kind_(kindOf(kind))
{
}

QxAccessListPage::~QxAccessListPage() = default;

const QxAccessListPage::Kind& QxAccessListPage::kindOf(qap::AccessAddressKind address)
{
  static const Kind mac{.address = qap::AccessAddressKind::Mac, .entry = "Ed_MacAdd", .list = "LV_UerMACAddress",
                        .slotStore = "LV_GetMAC", .format = QStringLiteral("%h"), .maxLength = 12,
                        .widest = QStringLiteral("DDDDDDDDDDDD"),
                        .duplicateMessage = QStringLiteral("Reject: The MAC already exists ")};
  // The longest dotted address has 15 characters.
  static const Kind ipv4{.address = qap::AccessAddressKind::Ipv4, .entry = "Ed_IPAdd", .list = "LV_UerIPAddress",
                         .slotStore = "LV_GetIP", .format = QStringLiteral("%s"), .maxLength = 15,
                         .widest = QStringLiteral("255.255.255.255"),
                         .duplicateMessage = QStringLiteral("Reject: The IP already exists ")};
  return address == qap::AccessAddressKind::Mac ? mac : ipv4;
}

void QxAccessListPage::setUpList(qap::BindingSettings addressTable)
{
  auto* const apply = required<QPushButton>(*this, "Bt_Apply");
  auto* const remove = required<QPushButton>(*this, "Bt_Del");
  setUpPage(required<QStatusBar>(*this, "StatusBar1"), {apply, remove});
  // Apply and Delete refuse with a status text when their filter's read
  // failed; a failed read of one band must not stop the other band's.
  setReadFailure(ReadFailure::KeepApply);
  mode_ = required<QComboBox>(*this, "CB_FilterCtrl");
  entry_ = required<QLineEdit>(*this, kind_.entry);
  list_ = required<QTreeWidget>(*this, kind_.list);
  slotStore_ = required<QTreeWidget>(*this, kind_.slotStore);
  entry_->setMaxLength(kind_.maxLength);
  declare(addressTable.rows(MVT_UMV, 1).notReadWithPage().edit(kAddressColumn, kind_.entry, kind_.format));

  connect(mode_, &QComboBox::activated, this, &QxAccessListPage::pageRules);
  connect(apply, &QPushButton::clicked, this, &QxAccessListPage::Bt_ApplyClick);
  connect(remove, &QPushButton::clicked, this, &QxAccessListPage::Bt_DelClick);
}

void QxAccessListPage::declareFilter(Filter& filter, qap::BindingSettings mode, qap::BindingSettings addressTable)
{
  filter.mode = &declare(mode.synchronous().notReadWithPage().control(0, "CB_FilterCtrl"));
  addressTable.rows(MVT_UMV, 1).notReadWithPage();
  // The page reads the table again itself once a slot is written.
  filter.slotTable = &declare(qap::BindingSettings(addressTable).noRereadAfterWrite().list(kind_.slotStore));
  filter.list = &declare<New_req2Edit>(addressTable.list(kind_.list));
  filter.list->SkipText = qap::emptyAccessAddress(kind_.address);
  filter.list->SkipIndex = kAddressColumn;
  fitAddressColumn();
}

void QxAccessListPage::fitAddressColumn()
{
  const int needed = list_->fontMetrics().horizontalAdvance(kind_.widest) + kCellPadding;
  if (list_->columnWidth(kAddressColumn) < needed)
    list_->setColumnWidth(kAddressColumn, needed);
}

void QxAccessListPage::opening()
{
  readFilter(currentFilter());
}

void QxAccessListPage::readFilter(Filter& filter)
{
  showStatus(qap::texts::Refreshing);
  filter.modeRead = read(*filter.mode);
  filter.modeError = filter.modeRead ? QString() : filter.mode->Request.LastError.Message;
  readAddresses(filter);
}

void QxAccessListPage::readAddresses(Filter& filter)
{
  // The slot store and the list walk the same table, each for itself.
  filter.slotsRead = false;
  sendRead(*filter.slotTable, [this, &filter](const qap::Outcome& outcome) { slotTableRead(filter, outcome); });
  filter.list->RowNumber = 1;
  // The list reports nothing of its own.
  sendRead(*filter.list, [](const qap::Outcome&) {});
}

void QxAccessListPage::slotTableRead(Filter& filter, const qap::Outcome& outcome)
{
  filter.slotsRead = outcome.ok();
  // Once the device has stopped answering in this opening nothing is read,
  // and the page says so in place of the refresh it started.
  if (deviceSilent()) {
    showStatus(qap::texts::DeviceSilent);
    return;
  }
  if (!outcome.ok())
    showStatus(outcome.result.Message);
  else if (!filter.modeRead)
    showStatus(filter.modeError);
  else
    showStatus(qap::texts::GetOk);
}

void QxAccessListPage::slotWritten(Filter& filter, const qap::Outcome& outcome)
{
  if (!outcome.ok()) {
    showStatus(outcome.result.Message);
    return;
  }
  showStatus(qap::texts::Refreshing);
  readAddresses(filter);
}

void QxAccessListPage::pageRules()
{
  entry_->setEnabled(mode_->currentIndex() > kDisableIndex);
}

bool QxAccessListPage::addingAddress() const
{
  return mode_->currentIndex() != kDisableIndex && !entry_->text().isEmpty();
}

bool QxAccessListPage::checkAddress(const QString& address)
{
  if (kind_.address == qap::AccessAddressKind::Ipv4) {
    if (!qap::IsValidHostAddress(address))
      return refuse(entry_, kIpInvalid, FocusField);
    return true;
  }
  if (address.size() != kind_.maxLength)
    return refuse(entry_, kMacLength, FocusField, qap::texts::Error);
  // The input rule lets hexadecimal digits alone into the field.
  if (qap::sameAccessAddress(kind_.address, address, qap::emptyAccessAddress(kind_.address)))
    return refuse(entry_, kMacInvalid, FocusField);
  return true;
}

QTreeWidgetItem* QxAccessListPage::slotHolding(const QString& address) const
{
  for (int row = 0; row < slotStore_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* slot = slotStore_->topLevelItem(row);
    if (qap::sameAccessAddress(kind_.address, slot->text(kAddressColumn), address))
      return slot;
  }
  return nullptr;
}

void QxAccessListPage::Bt_ApplyClick()
{
  Filter& filter = currentFilter();
  if (!filter.modeRead) {
    showStatus(kNotRead);
    return;
  }
  // Every check runs before the mode is written: a refused address must not
  // switch a filter on that could then lock stations or the operator out.
  const bool adding = addingAddress();
  const QString address = entry_->text();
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

  if (!write(*filter.mode)) {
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
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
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
  // The selected row of the slot store names the slot written.
  slotStore_->setCurrentItem(slot);
  sendWrite(*filter.slotTable, qap::Only{kAddressColumn}, qap::Values{address},
            [this, &filter](const qap::Outcome& outcome) { slotWritten(filter, outcome); });
}
