#pragma once
// Texts that several pages show in their status bar or message boxes. Each
// page uses the texts its own rules name; they differ from page to page
// ("Set Error!", "Setting Error!", "Setting error!") and are kept as they are.

#include <QString>

namespace qap::texts {

inline const QString Warning = QStringLiteral("Warning");
inline const QString Error = QStringLiteral("Error");

inline const QString SetSuccess = QStringLiteral("Set Success!");
inline const QString SetError = QStringLiteral("Set Error!");
inline const QString SettingSuccess = QStringLiteral("Setting Success!");
inline const QString SettingError = QStringLiteral("Setting Error!");
inline const QString SettingOk = QStringLiteral("Setting OK!");
inline const QString GetOk = QStringLiteral("Get OK!");
inline const QString Refreshing = QStringLiteral("Refresh...");
inline const QString Sending = QStringLiteral("Send SNMP packet,Please wait!");
inline const QString ServerOrTimeout = QStringLiteral("Invalid Server IP Address or SNMP timed out!");

// Status panel 0 once a read of the page has timed out: the page sends no
// further reads in this opening and keeps its writing controls disabled.
inline const QString DeviceSilent =
    QStringLiteral("The device did not answer. Nothing can be written until a read succeeds.");
// The same on a page that writes nothing.
inline const QString DeviceSilentReadOnly = QStringLiteral("The device did not answer.");
// A monitoring page that keeps trying at a slower pace.
inline QString deviceSilentRetrying(int seconds)
{
  return QStringLiteral("The device did not answer. Trying again every %1 s.").arg(seconds);
}
// A character of an entry that the device cannot store (one byte a character).
inline const QString NotByteText =
    QStringLiteral("The text contains characters the device cannot store. Use Latin-1 characters only.");

// Before edits the person made and did not apply are thrown away (Close,
// Escape, Refresh, a switch that fills the fields anew).
inline const QString DiscardEdits =
    QStringLiteral("The changes on this page have not been applied and will be lost. Continue?");
// Status panel 0 when the page refuses to close.
inline QString cannotClose(const QString& why)
{
  return QStringLiteral("The page cannot close now: %1.").arg(why);
}
inline const QString WaitingForAnswer = QStringLiteral("it waits for the device's answer");

}  // namespace qap::texts
