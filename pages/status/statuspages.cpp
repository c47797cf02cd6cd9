#include "statuspages.h"

#include "devinfo.h"
#include "information.h"

namespace qap {

PageEntries statusPages()
{
  static const PageEntry entries[] = {
      {Page::HomeInformation, &createPage<TFM_HomeInformation>},
      {Page::DeviceInfo, &createPage<TFM_DevInfo>},
  };
  return entries;
}

}  // namespace qap
