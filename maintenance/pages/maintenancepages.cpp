#include "maintenancepages.h"

#include "system.h"

namespace qap {

PageEntries maintenancePages()
{
  static const PageEntry entries[] = {
      {Page::System, &createPage<TFM_Sytem>},
  };
  return entries;
}

}  // namespace qap
