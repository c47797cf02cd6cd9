#pragma once
// Fields that hold a secret (pass phrase, RADIUS secret, WEP key,
// password) show dots; a person may show the characters on request and hide
// them again: an action in the field (an eye at its end) and, while the
// field has the focus, the key Ctrl+Shift+H. The field stays marked as a
// secret whatever it shows, so that its value is never logged or listed in
// clear.

#include <QKeySequence>

class QAction;
class QLineEdit;
class QWidget;

namespace qap {

// The key that shows or hides the characters of the focused secret field.
inline QKeySequence revealKey()
{
  return QKeySequence(QStringLiteral("Ctrl+Shift+H"));
}

// Marks the field as a secret and gives it the show/hide action (once).
// Returns the action.
QAction* makeSecretField(QLineEdit* field);
// Whether the field was marked as a secret, or shows dots now.
bool isSecretField(const QWidget* field);

}  // namespace qap
