#pragma once
// Option lists that several configuration pages share.

#include "optionlist.h"

namespace qap {

// 0 "Disable", 1 "Enable": a feature switched off or on.
extern const QxOptionList DisableEnableOptions;

}  // namespace qap
