#pragma once
// The prompter of a module that runs without a person in front of it
// (QAP5100_UNATTENDED=1: hosts that start modules headless, and the process
// tests). Every message is written to standard error instead of a box and
// answered with the safe choice: OK where it is the only button, otherwise
// Cancel or No. File dialogs are cancelled.

#include "prompter.h"

namespace qap {

class UnattendedPrompter final : public QxPrompter {
public:
  Button Message(QWidget* parent, const QString& caption, const QString& text, Buttons buttons,
                 Icon icon) override;
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter) override;
  void Beep(int frequencyHz, int durationMs) override;
};

}  // namespace qap
