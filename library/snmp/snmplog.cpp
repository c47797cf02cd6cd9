#include "snmplog.h"

// Warnings (malformed answers, unexpected engine state) stay visible; the
// per-request trace is debug output and therefore off by default.
Q_LOGGING_CATEGORY(lcSnmp, "qap.snmp", QtWarningMsg)
