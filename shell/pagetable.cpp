#include "pagetable.h"

// Adding a page: include its header and put `&make<TFM_Name>` in its row.

namespace qap {
namespace {

template <class PageClass>
std::unique_ptr<QDialog> make(QWidget* parent)
{
  return std::make_unique<PageClass>(parent);
}

}  // namespace

PageFactory pageFactory(Page page)
{
  switch (page) {
  case Page::HomeInformation: return nullptr;
  case Page::Wireless: return nullptr;
  case Page::Lan: return nullptr;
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
  case Page::DeviceInfo: return nullptr;
  case Page::Indication: return nullptr;
  case Page::ClientInfo: return nullptr;
  case Page::WdsInfo: return nullptr;
  case Page::Stats: return nullptr;
  case Page::ViewLog: return nullptr;
  case Page::LogSetting: return nullptr;
  case Page::System: return nullptr;
  }
  return nullptr;
}

}  // namespace qap
