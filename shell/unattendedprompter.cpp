/*
 * Answers every prompter call without a person present. A message goes to standard error with its
 * caption and gets a fixed answer that declines whenever declining is possible, file dialogs
 * return an empty name, and beeps make no sound.
 */
#include "unattendedprompter.h"

#include <cstdio>

namespace qap {

QxPrompter::Button UnattendedPrompter::Message(QWidget*, const QString& caption, const QString& text,
                                               Buttons buttons, Icon)
{
  std::fprintf(stderr, "qap5100: %s: %s\n", qPrintable(caption), qPrintable(text));
  // Flushed so the line is out before the caller acts on the answer.
  std::fflush(stderr);
  switch (buttons) {
  case Buttons::Ok: return Button::Ok;
  case Buttons::OkCancel: return Button::Cancel;
  case Buttons::YesNo: return Button::No;
  case Buttons::YesNoCancel: return Button::No;
  }
  // Reached only for a Buttons value outside the four listed.
  return Button::Cancel;
}

QString UnattendedPrompter::OpenFileName(QWidget*, const QString&, const QString&, const QString&)
{
  return {};
}

QString UnattendedPrompter::SaveFileName(QWidget*, const QString&, const QString&, const QString&)
{
  return {};
}

void UnattendedPrompter::Beep(int, int) {}

}  // namespace qap
