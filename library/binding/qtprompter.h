#pragma once
// The prompter of the running program: QMessageBox, QFileDialog and the
// application beep.

#include "prompter.h"

class QxQtPrompter final : public QxPrompter {
public:
  Button Message(QWidget* parent, const QString& caption, const QString& text, Buttons buttons,
                 Icon icon) override;
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter) override;
  // The desktop beep has no pitch or length of its own; both are ignored.
  void Beep(int frequencyHz, int durationMs) override;
};
