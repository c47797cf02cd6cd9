/*
 * Defines the page base's logging category, showing only warnings and above by default.
 */
#include "pagelog.h"

Q_LOGGING_CATEGORY(lcPageBase, "qap.pages.base", QtWarningMsg)
