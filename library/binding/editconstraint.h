#pragma once
// Input constraints of edits. While the person types, characters that the
// edit's format does not allow are removed with a beep; when the person
// leaves the edit, length, count and range are checked and a refusal is
// explained in a message box, after which the last accepted text comes back.
//
// The constraint listens to the edit's own signals: textChanged for every
// change (also a fill by a binding), textEdited to know which changes the
// person made, and the focus-out event for leaving. A page chains its own
// checks through SetChangeHandler/SetExitHandler; a handler that returns
// false refuses the change or the exit.

#include "editformat.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include <QLineEdit>
#include <QValidator>
class QWidget;

// Returns false to refuse: a change handler stops the constraint's further
// steps, an exit handler makes the edit take its last accepted text again.
using QxEditHandler = std::function<bool(QLineEdit*)>;

struct EditConstraint_s {
  QPointer<QLineEdit> Edit;
  QxEditFormat Format;
  QString AcceptedText;
  QxEditHandler ChangeHandler;
  QxEditHandler ExitHandler;
  bool userEditPending = false;       // the next textChanged comes from the person's typing
  QPointer<QValidator> lengthLimit;   // set while the format has a length
};

class QxEditConstraint : public QObject {
  Q_OBJECT

public:
  QxEditConstraint(QWidget* owner, bool keepAccepted, QObject* parent = nullptr);
  ~QxEditConstraint() override;

  // One format per edit: piece k of the format (cut before every "%" but the
  // first) constrains edit k. Throws QxException(-2) for a bad piece; the
  // edits before it stay constrained.
  void AddFormat(const QString& format, const std::vector<QLineEdit*>& edits);
  // Constrains one edit; adding an edit again replaces its format and keeps
  // its handlers and accepted text. Throws QxException(-2).
  void Add(const QString& format, QLineEdit* edit);

  void SetChangeHandler(QLineEdit* edit, QxEditHandler handler);
  void SetExitHandler(QLineEdit* edit, QxEditHandler handler);
  // The text a refused exit restores; a binding sets it when it fills the edit.
  void SetAcceptedText(QLineEdit* edit, const QString& text);

  EditConstraint_s* Find(const QLineEdit* edit) const;
  const std::vector<std::unique_ptr<EditConstraint_s>>& Records() const { return records_; }
  QWidget* Owner() const { return owner_; }
  bool KeepAccepted() const { return keepAccepted_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void textChanged(EditConstraint_s& record);
  void leave(EditConstraint_s& record);
  void putBack(EditConstraint_s& record, const QString& text, int cursor, bool userEdit);

  QPointer<QWidget> owner_;
  bool keepAccepted_;
  std::vector<std::unique_ptr<EditConstraint_s>> records_;
};

// Moves the focus to the control after `widget` in its window's tab order.
void FocusNextControl(QWidget* widget);
