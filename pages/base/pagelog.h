#pragma once
// Logging of the page base; off below warnings by default, enable with
// QT_LOGGING_RULES="qap.pages.base.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPageBase)
