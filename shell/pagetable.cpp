/*
 * Maps each menu page to a factory that builds that page's dialog on the given parent, or to
 * nullptr when no page class is linked in for it. HomeInformation and DeviceInfo get factories
 * only when information.h is found at compile time, Lan only when lan.h is found; every other page
 * always returns nullptr.
 */
#include "pagetable.h"

// Adding a page: include its header and put `&make<TFM_Name>` in its row.

// A build without a page library (QAP_PARTS) leaves its menu items disabled.
#if __has_include("information.h")
#include "devinfo.h"
#include "information.h"
#define QAP_STATUS_PAGE(name) &make<name>
#else
#define QAP_STATUS_PAGE(name) nullptr
#endif
#if __has_include("lan.h")
#include "lan.h"
#define QAP_CONFIG_PAGE(name) &make<name>
#else
#define QAP_CONFIG_PAGE(name) nullptr
#endif

namespace qap {
namespace {

// One instantiation per page class; the caller owns the dialog it returns.
template <class PageClass>
std::unique_ptr<QDialog> make(QWidget* parent)
{
  return std::make_unique<PageClass>(parent);
}

}  // namespace

PageFactory pageFactory(Page page)
{
  switch (page) {
  case Page::HomeInformation: return QAP_STATUS_PAGE(TFM_HomeInformation);
  case Page::Wireless: return nullptr;
  case Page::Lan: return QAP_CONFIG_PAGE(TFM_LanCfg);
  case Page::Performance: return nullptr;
  case Page::Grouping: return nullptr;
  case Page::MultiSSID: return nullptr;
  case Page::EthernetFilter: return nullptr;
  case Page::WirelessMacAcl: return nullptr;
  case Page::WirelessIpAcl: return nullptr;
  case Page::WirelessPartition: return nullptr;
  case Page::Admin: return nullptr;
  case Page::Firmware: return nullptr;
  case Page::ConfigFile: return nullptr;
  case Page::Sntp: return nullptr;
  case Page::DeviceInfo: return QAP_STATUS_PAGE(TFM_DevInfo);
  case Page::Indication: return nullptr;
  case Page::ClientInfo: return nullptr;
  case Page::WdsInfo: return nullptr;
  case Page::Stats: return nullptr;
  case Page::ViewLog: return nullptr;
  case Page::LogSetting: return nullptr;
  case Page::System: return nullptr;
  }
  // Reached only for a value outside the listed enumerators, such as a cast integer.
  return nullptr;
}

}  // namespace qap
