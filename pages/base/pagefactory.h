#pragma once
// How the main window's menu finds its pages. Each page library lists its
// pages in one table of factories (configpages.cpp, statuspages.cpp,
// maintenancepages.cpp); the shell asks the libraries for their tables and
// never includes a page's header. Adding a page to a library is one line:
//
//   {qap::Page::Lan, &qap::createPage<TFM_LanCfg>},

#include <QDialog>
#include <memory>
#include <span>

namespace qap {

enum class Page {
  HomeInformation,
  Wireless,
  Lan,
  Performance,
  Grouping,
  MultiSSID,
  EthernetFilter,
  WirelessMacAcl,
  WirelessIpAcl,
  WirelessPartition,
  Admin,
  Firmware,
  ConfigFile,
  Sntp,
  DeviceInfo,
  Indication,
  ClientInfo,
  WdsInfo,
  Stats,
  ViewLog,
  LogSetting,
  System,
};

// Creates the page as a modal window of `parent`; the caller owns it.
using PageFactory = std::unique_ptr<QDialog> (*)(QWidget* parent);

struct PageEntry {
  Page page;
  PageFactory create;
};
using PageEntries = std::span<const PageEntry>;

template <class PageClass>
std::unique_ptr<QDialog> createPage(QWidget* parent)
{
  return std::make_unique<PageClass>(parent);
}

// The factory of `page` among the entries, or nullptr.
inline PageFactory findPage(PageEntries entries, Page page)
{
  for (const PageEntry& entry : entries)
    if (entry.page == page)
      return entry.create;
  return nullptr;
}

}  // namespace qap
