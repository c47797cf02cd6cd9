/*
 * Shows the pending changes as a four-column table under a summary line, rebuilding both from the
 * referenced PendingChanges whenever it emits changed. The window only reads that object, which
 * must outlive it. rowTexts flattens the table back into text rows, one per change.
 */
#include "pendingchangeswindow.h"

#include "pendingchanges.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TPendingChangesForm::TPendingChangesForm(const qap::PendingChanges& changes, QWidget* parent)
    : QDialog(parent), changes_(changes)
{
  setObjectName(QStringLiteral("TPendingChangesForm"));
  setWindowTitle(QLatin1String(Caption));
  auto* layout = new QVBoxLayout(this);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("LB_Summary"));
  summary_->setWordWrap(true);
  layout->addWidget(summary_);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("LV_Changes"));
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setHeaderLabels({QStringLiteral("Page"), QStringLiteral("Setting"), QStringLiteral("Before"),
                          QStringLiteral("After")});
  list_->setAccessibleName(QStringLiteral("Changes not yet saved"));
  summary_->setBuddy(list_);
  layout->addWidget(list_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("Bt_Close"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  resize(560, 300);
  // Each later change refills the whole table; Qt drops the connection when either object is
  // destroyed.
  connect(&changes_, &qap::PendingChanges::changed, this, &TPendingChangesForm::fill);
  fill();
}

void TPendingChangesForm::fill()
{
  // Clearing first keeps rows from doubling, since each fill rebuilds every row rather than
  // patching them.
  list_->clear();
  for (const qap::PendingChange& change : changes_.changes()) {
    auto* row = new QTreeWidgetItem(list_, {change.page, change.setting, change.before, change.after});
    // Only the Setting column carries a tooltip, repeating its full text.
    row->setToolTip(1, change.setting);
  }
  for (int column = 0; column < list_->columnCount(); ++column)
    list_->resizeColumnToContents(column);
  const int count = changes_.count();
  // With three changes the text is countText(3) followed by the on-device sentence; zero gives the
  // fixed no-changes sentence instead.
  summary_->setText(count == 0 ? QStringLiteral("The device has no changes from this module that are not saved.")
                               : QStringLiteral("%1 on the device. Save and Activate keeps the changes; "
                                                "Discard Changes throws them away.")
                                     .arg(qap::PendingChanges::countText(count)));
}

QStringList TPendingChangesForm::rowTexts() const
{
  QStringList rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list_->topLevelItem(i);
    // Cells are joined with '|', and a '|' inside a cell is not escaped.
    rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(QLatin1Char('|'));
  }
  return rows;
}
