#include "statuspages.h"

#include "clientinfo.h"
#include "devinfo.h"
#include "indication.h"
#include "information.h"
#include "logset.h"
#include "static.h"
#include "systemlog.h"
#include "wdsinfo.h"

namespace qap {

PageEntries statusPages()
{
  static const PageEntry entries[] = {
      {Page::HomeInformation, &createPage<TFM_HomeInformation>},
      {Page::DeviceInfo, &createPage<TFM_DevInfo>},
      {Page::Indication, &createPage<TFM_Indication>},
      {Page::ClientInfo, &createPage<TFM_ClientInfo>},
      {Page::WdsInfo, &createPage<TFM_WdsInfo>},
      {Page::Stats, &createPage<TFM_Static>},
      {Page::ViewLog, &createPage<TLogForm>},
      {Page::LogSetting, &createPage<TLogSetForm>},
  };
  return entries;
}

}  // namespace qap
