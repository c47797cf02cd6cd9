/*
 * Gives a tree widget a read-only, flat report look: single whole-row selection, grid lines drawn
 * by a delegate, a selection that keeps its colour when the view is inactive, and freely sized
 * header sections. It then hands the view to EnableTableCopy.
 */
#include "reportview.h"

#include "tablecopy.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

class GridLineDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Paints the cell as usual, then its right and bottom edges in the palette's Mid colour, so
  // neighbouring cells together form a grid.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }
};

}  // namespace

void ApplyReportStyle(QTreeWidget* listView)
{
  listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView->setSelectionMode(QAbstractItemView::SingleSelection);
  listView->setRootIsDecorated(false);
  listView->setItemsExpandable(false);
  listView->setUniformRowHeights(true);
  listView->setAllColumnsShowFocus(true);
  // Styling the same view again keeps its grid delegate instead of setting a second one.
  if (!dynamic_cast<GridLineDelegate*>(listView->itemDelegate()))
    listView->setItemDelegate(new GridLineDelegate(listView));
  // The inactive selection colours the same as the active one.
  QPalette palette = listView->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  listView->setPalette(palette);
  QHeaderView* header = listView->header();
  // A minimum of 0 lets a column shrink to nothing, and without a stretched last section each
  // column keeps the width set for it.
  header->setMinimumSectionSize(0);
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  EnableTableCopy(listView);
}
