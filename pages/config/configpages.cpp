#include "configpages.h"

#include "lan.h"

namespace qap {

PageEntries configPages()
{
  static const PageEntry entries[] = {
      {Page::Lan, &createPage<TFM_LanCfg>},
  };
  return entries;
}

}  // namespace qap
