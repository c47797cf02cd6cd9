#pragma once
// Logging of the configuration pages; off below warnings by default, enable
// with QT_LOGGING_RULES="qap.pages.config.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcConfigPages)
