/*
 * Lists the status pages for the main window's menu. Each entry pairs a menu item name and its
 * menu with a caption and a factory that builds the page class.
 */
#include "statuspages.h"

#include "clientinfo.h"
#include "deviceinfo.h"
#include "indication.h"
#include "homeinformation.h"
#include "logsettings.h"
#include "statistics.h"
#include "logview.h"
#include "wdsinfo.h"

namespace qap {

// The table is a function-local static, so it is built once on the first call and outlives every
// call that returns it.
PageEntries statusPages()
{
  // Menu item, its menu, caption, page.
  static const PageEntry entries[] = {
      {"hInformation1", "menuHome", "Information", &createPage<TFM_HomeInformation>},
      {"stDeviceInfo2", "menuStatus", "Device Information", &createPage<TFM_DevInfo>},
      {"stIndication1", "menuStatus", "Indication", &createPage<TFM_Indication>},
      {"stClient1", "menuStatus", "Client Information", &createPage<TFM_ClientInfo>},
      {"WDSInformation1", "menuStatus", "WDS Information", &createPage<TFM_WdsInfo>},
      {"stStats1", "menuStatus", "Stats", &createPage<TFM_Static>},
      {"stViewLog1", "menuLog", "View Log", &createPage<TLogForm>},
      {"stLogSetting1", "menuLog", "Log Setting", &createPage<TLogSetForm>},
  };
  return entries;
}

}  // namespace qap
