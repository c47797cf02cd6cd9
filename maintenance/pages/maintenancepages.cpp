/*
 * Lists the maintenance pages for the menus: each entry gives a menu item, its menu, a caption and
 * the function that creates the page.
 */
#include "maintenancepages.h"

#include "configfile.h"
#include "firmware.h"
#include "system.h"

namespace qap {

PageEntries maintenancePages()
{
  // Menu item, its menu, caption, page.
  static const PageEntry entries[] = {
      {"tFirmware1", "menuTool", "Firmware and SSL", &createPage<TFM_Firmware>},
      {"tUpdate1", "menuTool", "Configuration File", &createPage<TFM_CfgFile>},
      {"sySystemSetting1", "menuSystem", "System Setting", &createPage<TFM_Sytem>},
  };
  return entries;
}

}  // namespace qap
