/*
 * Defines the binding layer's logging category, enabled from warnings up by default.
 */
#include "bindinglog.h"

Q_LOGGING_CATEGORY(lcBinding, "qap.binding", QtWarningMsg)
