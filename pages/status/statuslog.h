#pragma once
// Logging of the status pages; off below warnings by default, enable with
// QT_LOGGING_RULES="qap.pages.status.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStatusPages)
