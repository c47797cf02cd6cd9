/*
 * Defines the status pages' logging category; messages below warning are off unless a logging rule
 * enables them.
 */
#include "statuslog.h"

Q_LOGGING_CATEGORY(lcStatusPages, "qap.pages.status", QtWarningMsg)
