#pragma once
// How the main window's menu finds its pages. Each page library lists its
// pages in one table (configpages.cpp, statuspages.cpp,
// maintenancepages.cpp); the program hands the tables to the main window,
// which never includes a page's header. Adding a page to a library is one row:
//
//   {"bLan1", "menuBasic", "LAN", &qap::createPage<TFM_LanCfg>},
//
// The row names the menu item by its object name. The main window's layout
// already holds the items of the existing pages; an item it does not hold is
// added at the end of the named menu with the row's caption.

#include <QDialog>
#include <memory>
#include <span>

namespace qap {

// Creates the page as a modal window of `parent`; the caller owns it.
using PageFactory = std::unique_ptr<QDialog> (*)(QWidget* parent);

struct PageEntry {
  const char* action;   // the menu item's object name
  const char* menu;     // the object name of the menu it belongs to
  const char* caption;  // the item's text
  PageFactory create;
};
using PageEntries = std::span<const PageEntry>;

template <class PageClass>
std::unique_ptr<QDialog> createPage(QWidget* parent)
{
  return std::make_unique<PageClass>(parent);
}

}  // namespace qap
