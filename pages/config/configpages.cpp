#include "configpages.h"

#include "lan.h"
#include "performace.h"

namespace qap {

PageEntries configPages()
{
  static const PageEntry entries[] = {
      {Page::Lan, &createPage<TFM_LanCfg>},
      {Page::Performance, &createPage<TFM_Performace>},
  };
  return entries;
}

}  // namespace qap
