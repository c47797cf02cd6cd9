/*
 * Turns a line edit into a secret field. A dynamic property marks the field, and a checkable
 * action at its trailing end switches the echo mode between dots and plain text; the action
 * answers a click, or revealKey() while the field has the focus. showCharacters keeps the echo
 * mode, the action's text, its tooltip and the eye icon in step, so the caption and icon always
 * name what the action will do next. isSecretField checks the mark first, so a field still counts
 * as secret while its characters are shown.
 */
#include "secretfield.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qap {
namespace {

constexpr char SecretProperty[] = "qapSecret";
constexpr char RevealActionName[] = "revealSecret";
constexpr int IconSize = 16;

// An eye; crossed out while the characters are shown (the action then hides them).
QIcon eyeIcon(bool crossed)
{
  // The pixmap is drawn at twice its logical size with a device pixel ratio of 2, so the 16 x 16
  // icon holds 32 x 32 pixels.
  const qreal ratio = 2.0;  // sharp on screens scaled up to 200%
  QPixmap pixmap(QSize(IconSize, IconSize) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(64, 64, 64), 1.4));
  QPainterPath outline;
  // Two quadratic curves from (1.5, 8) to (14.5, 8), one bowing up and one down, form the eye's
  // outline; the filled circle at the centre is the pupil.
  outline.moveTo(1.5, 8);
  outline.quadTo(8, 1.5, 14.5, 8);
  outline.quadTo(8, 14.5, 1.5, 8);
  painter.drawPath(outline);
  painter.setBrush(QColor(64, 64, 64));
  painter.drawEllipse(QPointF(8, 8), 2.2, 2.2);
  if (crossed) {
    painter.setPen(QPen(QColor(64, 64, 64), 1.6));
    painter.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
  }
  return QIcon(pixmap);
}

void showCharacters(QLineEdit* field, QAction* action, bool shown)
{
  field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  action->setText(shown ? QStringLiteral("Hide characters") : QStringLiteral("Show characters"));
  action->setToolTip(action->text() + QStringLiteral(" (") + revealKey().toString(QKeySequence::NativeText)
                     + QLatin1Char(')'));
  action->setIcon(eyeIcon(shown));
}

}  // namespace

QAction* makeSecretField(QLineEdit* field)
{
  // A second call returns the action already added, so the field never gets two eyes or two
  // shortcuts.
  if (auto* existing = field->findChild<QAction*>(QLatin1String(RevealActionName), Qt::FindDirectChildrenOnly))
    return existing;
  field->setProperty(SecretProperty, true);
  auto* action = new QAction(field);
  action->setObjectName(QLatin1String(RevealActionName));
  action->setCheckable(true);
  action->setShortcut(revealKey());
  // Only the focused field answers the key.
  action->setShortcutContext(Qt::WidgetShortcut);
  // Starts with dots, matching the action's unchecked state.
  showCharacters(field, action, false);
  QObject::connect(action, &QAction::toggled, field,
                   [field, action](bool shown) { showCharacters(field, action, shown); });
  field->addAction(action, QLineEdit::TrailingPosition);
  const QString hint = QStringLiteral("%1 shows or hides the characters.")
                           .arg(revealKey().toString(QKeySequence::NativeText));
  // The hint is appended to an existing description instead of replacing it.
  field->setAccessibleDescription(field->accessibleDescription().isEmpty()
                                      ? hint
                                      : field->accessibleDescription() + QLatin1Char(' ') + hint);
  return action;
}

bool isSecretField(const QWidget* field)
{
  if (!field)
    return false;
  if (field->property(SecretProperty).toBool())
    return true;
  // An unmarked field still counts as secret while it echoes anything other than Normal, such as
  // Password or NoEcho.
  const auto* edit = qobject_cast<const QLineEdit*>(field);
  return edit && edit->echoMode() != QLineEdit::Normal;
}

}  // namespace qap
