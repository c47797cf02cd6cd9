/*
 * Defines the configuration pages' logging category, showing warnings and above by default.
 */
#include "configlog.h"

Q_LOGGING_CATEGORY(lcConfigPages, "qap.pages.config", QtWarningMsg)
