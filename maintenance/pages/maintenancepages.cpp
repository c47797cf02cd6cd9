#include "maintenancepages.h"

#include "cfghis.h"
#include "firmware.h"
#include "system.h"

namespace qap {

PageEntries maintenancePages()
{
  static const PageEntry entries[] = {
      {Page::Firmware, &createPage<TFM_Firmware>},
      {Page::ConfigFile, &createPage<TFM_CfgFile>},
      {Page::System, &createPage<TFM_Sytem>},
  };
  return entries;
}

}  // namespace qap
