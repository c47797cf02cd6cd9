/*
 * Defines the two shell logging categories; each shows warnings and above unless logging rules
 * enable more.
 */
#include "shelllog.h"

Q_LOGGING_CATEGORY(lcShell, "qap.shell", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStartup, "qap.shell.startup", QtWarningMsg)
