/*
 * Builds the configuration pages' menu table, where each entry ties a main-window menu item and
 * its menu to a caption and a function that creates the page.
 */
#include "configpages.h"

#include "admin.h"
#include "ethfilter.h"
#include "group.h"
#include "lan.h"
#include "multissid.h"
#include "performance.h"
#include "sntp.h"
#include "wipacl.h"
#include "wlanpart.h"
#include "wmacacl.h"
#include "wireless.h"

namespace qap {

PageEntries configPages()
{
  // Menu item, its menu, caption, page.
  static const PageEntry entries[] = {
      {"bLan1", "menuBasic", "LAN", &createPage<TFM_LanCfg>},
      {"bWireless1", "menuBasic", "Wireless", &createPage<TFM_Wirless>},
      {"adPerformance1", "menuAdvanced", "Performance", &createPage<TFM_Performace>},
      {"adGrouping1", "menuAdvanced", "Grouping", &createPage<TFM_Group>},
      {"adMultiSSID1", "menuAdvanced", "Multi-SSID", &createPage<TFM_MultiForm>},
      {"adEthernetFilters1", "menuFilters", "Ethernet MAC ACL", &createPage<TFM_EthernetFilter>},
      {"adWirelessMACACL1", "menuFilters", "Wireless MAC ACL", &createPage<TFM_WMACACL>},
      {"adWirelessIPACL1", "menuFilters", "Wireless IP ACL", &createPage<TFM_WIPACL>},
      {"adWirelessPartition1", "menuFilters", "Wireless Partition", &createPage<TFM_WLANPart>},
      {"tAdmin2", "menuTool", "Administrator Settings", &createPage<TFM_Admin>},
      {"tSNTP1", "menuTool", "SNTP", &createPage<TFM_SNTP>},
  };
  // The array is static, so the entries handed back outlive the call, and a page is created only
  // when its createPage function is called.
  return entries;
}

}  // namespace qap
