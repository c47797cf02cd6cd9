#pragma once
// Logging categories of the shell, off below warnings by default; enable with
// QT_LOGGING_RULES="qap.shell*.debug=true". Passwords, pass phrases and
// communities are never logged.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)    // "qap.shell": lamps, polls, menu, dialogs
Q_DECLARE_LOGGING_CATEGORY(lcStartup)  // "qap.shell.startup": switches, profile, registry, catalogs
