#pragma once
// Logging category of the SNMP layer: every request sent and every answer,
// off unless enabled with QT_LOGGING_RULES="qap.snmp.debug=true".
// Communities, pass phrases and keys are never logged.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSnmp)
