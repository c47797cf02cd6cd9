#include "maintenancepages.h"

namespace qap {

PageEntries maintenancePages()
{
  // One row per page: {Page::System, &createPage<TFM_System>},
  static const std::span<const PageEntry> entries;
  return entries;
}

}  // namespace qap
