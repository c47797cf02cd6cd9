/*
 * Stands in for the installed prompter while it lives: construction installs it and keeps the one
 * it displaced, and destruction reinstalls that one, so nested instances must end in reverse
 * order. Message records each box, calls onMessage, then answers from the queue or with a
 * declining default. The file dialogs record caption, path and filter and return the next queued
 * name.
 */
#include "scriptedprompter.h"

QxScriptedPrompter::QxScriptedPrompter() : previous_(QxPrompter::Install(this)) {}

QxScriptedPrompter::~QxScriptedPrompter()
{
  QxPrompter::Install(previous_);
}

QStringList QxScriptedPrompter::texts() const
{
  QStringList all;
  for (const Shown& s : shown)
    all << s.text;
  return all;
}

void QxScriptedPrompter::clear()
{
  shown.clear();
  fileDialogCaptions.clear();
  fileDialogPaths.clear();
  fileDialogFilters.clear();
  beeps.clear();
  // Queued answers and file names survive this; only the records and the unscripted count start
  // over.
  unscripted = 0;
}

QxPrompter::Button QxScriptedPrompter::Message(QWidget* parent, const QString& caption, const QString& text,
                                               Buttons buttons, Icon icon)
{
  shown.append({parent, caption, text, buttons, icon});
  if (onMessage)
    onMessage(shown.last());
  // A queued answer is taken by any box, even one that offers only Ok.
  if (!answers_.isEmpty())
    return answers_.takeFirst();
  // A box with only Ok offers no choice, so it never counts as unscripted.
  if (buttons == Buttons::Ok)
    return Button::Ok;
  ++unscripted;
  switch (buttons) {
  case Buttons::Ok:
    return Button::Ok;
  case Buttons::OkCancel:
    return Button::Cancel;
  case Buttons::YesNo:
    return Button::No;
  case Buttons::YesNoCancel:
    return Button::Cancel;
  }
  return Button::Cancel;
}

QString QxScriptedPrompter::nextFileName(const QString& caption, const QString& path)
{
  fileDialogCaptions << caption;
  fileDialogPaths << path;
  return fileNames_.isEmpty() ? QString() : fileNames_.takeFirst();
}

QString QxScriptedPrompter::OpenFileName(QWidget*, const QString& caption, const QString& directory,
                                         const QString& filter)
{
  fileDialogFilters << filter;
  return nextFileName(caption, directory);
}

QString QxScriptedPrompter::SaveFileName(QWidget*, const QString& caption, const QString& directory,
                                         const QString& filter)
{
  fileDialogFilters << filter;
  return nextFileName(caption, directory);
}

void QxScriptedPrompter::Beep(int frequencyHz, int durationMs)
{
  beeps.append({frequencyHz, durationMs});
}
