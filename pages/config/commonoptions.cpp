#include "commonoptions.h"

namespace qap {

const QxOptionList DisableEnableOptions{{0, "Disable"}, {1, "Enable"}};

}  // namespace qap
