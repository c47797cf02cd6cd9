#include "configpages.h"

#include "admin.h"
#include "ethfilter.h"
#include "group.h"
#include "lan.h"
#include "multissid.h"
#include "performace.h"
#include "sntp.h"
#include "wipacl.h"
#include "wlanpart.h"
#include "wmacacl.h"
#include "wirless.h"

namespace qap {

PageEntries configPages()
{
  static const PageEntry entries[] = {
      {Page::Lan, &createPage<TFM_LanCfg>},
      {Page::Performance, &createPage<TFM_Performace>},
      {Page::WirelessPartition, &createPage<TFM_WLANPart>},
      {Page::Grouping, &createPage<TFM_Group>},
      {Page::Admin, &createPage<TFM_Admin>},
      {Page::MultiSSID, &createPage<TFM_MultiForm>},
      {Page::EthernetFilter, &createPage<TFM_EthernetFilter>},
      {Page::WirelessMacAcl, &createPage<TFM_WMACACL>},
      {Page::WirelessIpAcl, &createPage<TFM_WIPACL>},
      {Page::Sntp, &createPage<TFM_SNTP>},
      {Page::Wireless, &createPage<TFM_Wirless>},
  };
  return entries;
}

}  // namespace qap
