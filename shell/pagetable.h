#pragma once
// The pages the main window's menu opens, from the tables of the page
// libraries that are part of the build. Each page is a modal QDialog that
// the menu creates on every opening and destroys when it closes.

#include "pagefactory.h"

namespace qap {

// The page's factory, or nullptr while the page is not part of the build
// (its menu item is then disabled).
PageFactory pageFactory(Page page);

}  // namespace qap
