#pragma once
// The status pages of this library, for the main window's menu.
#include "pagefactory.h"

namespace qap {
PageEntries statusPages();
}
