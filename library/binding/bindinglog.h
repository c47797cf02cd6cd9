#pragma once
// Logging of the binding layer: page events, fills and collects, refusals.
// Off by default; QT_LOGGING_RULES="qap.binding.debug=true" turns it on.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBinding)
