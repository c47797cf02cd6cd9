#pragma once
// The pages of every page library that is part of the build, for the main
// window's menu.

#include "pagefactory.h"

namespace qap {

PageEntries pageLibraries();

}  // namespace qap
