#pragma once
// The configuration pages of this library, for the main window's menu.
#include "pagefactory.h"

namespace qap {
PageEntries configPages();
}
