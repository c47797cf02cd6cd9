#include "configpages.h"

#include "admin.h"
#include "group.h"
#include "lan.h"
#include "performace.h"
#include "wlanpart.h"
#include "multissid.h"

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
  };
  return entries;
}

}  // namespace qap
