#include "pagelibraries.h"

// Each page library lists its own pages; a build without a library
// (QAP_PARTS) leaves that library's menu items disabled.
#ifdef QAP_HAVE_CONFIG_PAGES
#include "configpages.h"
#endif
#ifdef QAP_HAVE_STATUS_PAGES
#include "statuspages.h"
#endif
#ifdef QAP_HAVE_MAINTENANCE_PAGES
#include "maintenancepages.h"
#endif

#include <vector>

namespace qap {

PageEntries pageLibraries()
{
  static const std::vector<PageEntry> all = [] {
    std::vector<PageEntry> entries;
    const PageEntries libraries[] = {
#ifdef QAP_HAVE_CONFIG_PAGES
        configPages(),
#endif
#ifdef QAP_HAVE_STATUS_PAGES
        statusPages(),
#endif
#ifdef QAP_HAVE_MAINTENANCE_PAGES
        maintenancePages(),
#endif
        PageEntries{},
    };
    for (const PageEntries library : libraries)
      entries.insert(entries.end(), library.begin(), library.end());
    return entries;
  }();
  return all;
}

}  // namespace qap
