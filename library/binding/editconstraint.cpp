#include "editconstraint.h"

#include "bindinglog.h"
#include "prompter.h"
#include "valueconversion.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QValidator>
#include <utility>

namespace {

constexpr int kBeepHz = 1000;
constexpr int kBeepMs = 200;

// Limits what the person can type to `length` characters. QLineEdit's own
// maximum length would also cut a longer text that a program puts into the
// edit (a device value, say); a validator leaves such a text whole, so the
// exit check can refuse it instead of silently losing its end.
class LengthValidator final : public QValidator {
public:
  LengthValidator(int length, QObject* parent) : QValidator(parent), length_(length) {}
  State validate(QString& input, int& /*pos*/) const override
  {
    return input.size() <= length_ ? Acceptable : Invalid;
  }

private:
  int length_;
};

// One exit check at a time: its message box and the focus it gives back
// must not start the exit checks of other edits.
bool exitCheckRunning = false;

bool isMarker(const QString& text)
{
  return text == kNullText || text == kNotDoneText;
}

// Leaving an edit means moving the focus to another control of the window;
// the window losing activation or a popup menu opening is no exit.
bool isExit(const QFocusEvent* event)
{
  const Qt::FocusReason reason = event->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
      && reason != Qt::MenuBarFocusReason;
}

}  // namespace

void FocusNextControl(QWidget* widget)
{
  if (!widget)
    return;
  QWidget* window = widget->window();
  for (QWidget* w = widget->nextInFocusChain(); w && w != widget; w = w->nextInFocusChain()) {
    if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
        && w->isEnabled() && w->isVisibleTo(window)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

QxEditConstraint::QxEditConstraint(QWidget* owner, bool keepAccepted, QObject* parent)
    : QObject(parent), owner_(owner), keepAccepted_(keepAccepted)
{
}

QxEditConstraint::~QxEditConstraint() = default;

void QxEditConstraint::AddFormat(const QString& format, const std::vector<QLineEdit*>& edits)
{
  const QStringList pieces = SplitEditFormats(format);
  for (size_t k = 0; k < edits.size() && k < static_cast<size_t>(pieces.size()); ++k)
    Add(pieces[static_cast<qsizetype>(k)], edits[k]);
}

void QxEditConstraint::Add(const QString& format, QLineEdit* edit)
{
  const QxEditFormat parsed = ParseEditFormat(format);
  if (!edit)
    return;
  EditConstraint_s* r = Find(edit);
  if (!r) {
    records_.push_back(std::make_unique<EditConstraint_s>());
    r = records_.back().get();
    r->Edit = edit;
    connect(edit, &QLineEdit::textEdited, this, [r] { r->userEditPending = true; });
    connect(edit, &QLineEdit::textChanged, this, [this, r] { textChanged(*r); });
    edit->installEventFilter(this);
  }
  r->Format = parsed;
  if (r->lengthLimit && edit->validator() == r->lengthLimit)
    edit->setValidator(nullptr);
  delete r->lengthLimit;
  if (parsed.Length > 0) {
    r->lengthLimit = new LengthValidator(parsed.Length, this);
    edit->setValidator(r->lengthLimit);
  }
  if (parsed.Width > 0)
    edit->setFixedWidth(parsed.Width);
}

void QxEditConstraint::SetChangeHandler(QLineEdit* edit, QxEditHandler handler)
{
  if (EditConstraint_s* r = Find(edit))
    r->ChangeHandler = std::move(handler);
}

void QxEditConstraint::SetExitHandler(QLineEdit* edit, QxEditHandler handler)
{
  if (EditConstraint_s* r = Find(edit))
    r->ExitHandler = std::move(handler);
}

void QxEditConstraint::SetAcceptedText(QLineEdit* edit, const QString& text)
{
  if (EditConstraint_s* r = Find(edit))
    r->AcceptedText = text;
}

EditConstraint_s* QxEditConstraint::Find(const QLineEdit* edit) const
{
  for (const auto& r : records_)
    if (r->Edit == edit)
      return r.get();
  return nullptr;
}

bool QxEditConstraint::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::FocusOut && isExit(static_cast<QFocusEvent*>(event))) {
    for (const auto& r : records_) {
      if (r->Edit == watched) {
        leave(*r);
        break;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void QxEditConstraint::putBack(EditConstraint_s& record, const QString& text, int cursor, bool userEdit)
{
  // The corrected text is the person's edit too, for the handlers that its
  // own change notification runs.
  record.userEditPending = userEdit;
  record.Edit->setText(text);
  record.userEditPending = false;
  record.Edit->setCursorPosition(cursor);
}

void QxEditConstraint::textChanged(EditConstraint_s& record)
{
  QLineEdit* edit = record.Edit;
  if (!edit)
    return;
  // Focus moves and the page's handler follow the person's typing only: a
  // binding filling the edit must not move the focus or run page logic.
  const bool userEdit = std::exchange(record.userEditPending, false);
  QString text = edit->text();
  if (text.isEmpty() || isMarker(text))
    return;

  const QxEditFormat& f = record.Format;
  if (!f.AdvanceChar.isNull()) {
    const qsizetype at = text.indexOf(f.AdvanceChar);
    if (at >= 0) {
      putBack(record, text.remove(at, 1), static_cast<int>(at), userEdit);
      if (userEdit)
        FocusNextControl(edit);
      return;
    }
  }

  const int refused = FirstRefusedChar(f, text);
  if (refused >= 0) {
    qCDebug(lcBinding) << "refused character" << text.at(refused) << "in" << edit->objectName();
    putBack(record, text.remove(refused, 1), refused, userEdit);
    QxPrompter::Current().Beep(kBeepHz, kBeepMs);
    return;
  }

  if (!userEdit)
    return;
  if (record.ChangeHandler && !record.ChangeHandler(edit))
    return;
  if ((f.Flags & EF_AUTOADVANCE) && f.Length > 0 && text.size() == f.Length)
    FocusNextControl(edit);
}

void QxEditConstraint::leave(EditConstraint_s& record)
{
  QLineEdit* edit = record.Edit;
  if (!edit || exitCheckRunning)
    return;
  const QString text = edit->text();
  if (isMarker(text))
    return;

  struct Running {
    Running() { exitCheckRunning = true; }
    ~Running() { exitCheckRunning = false; }
  } running;
  const QPointer<QxEditConstraint> alive(this);
  if (const auto refusal = CheckExitText(record.Format, text)) {
    qCDebug(lcBinding) << "exit refused" << edit->objectName() << refusal->code;
    QxPrompter::Current().Message(owner_, ProgramFileName(), refusal->message, QxPrompter::Buttons::Ok,
                                  QxPrompter::Icon::Warning);
    if (alive && record.Edit) {
      record.Edit->setText(record.AcceptedText);
      record.Edit->setFocus(Qt::OtherFocusReason);
    }
  } else if (!text.isEmpty()) {
    const bool accepted = !record.ExitHandler || record.ExitHandler(edit);
    if (alive && record.Edit) {
      if (!accepted)
        record.Edit->setText(record.AcceptedText);
      else if (keepAccepted_)
        record.AcceptedText = text;
    }
  }
}
