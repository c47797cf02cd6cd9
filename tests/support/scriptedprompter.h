#pragma once
// A prompter for tests: answers message boxes and file dialogs from queues
// and records everything it was asked to show. Constructing one installs it;
// destroying it puts the previous prompter back.

#include "prompter.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QxScriptedPrompter final : public QxPrompter {
public:
  struct Shown {
    QPointer<QWidget> parent;
    QString caption;
    QString text;
    Buttons buttons;
    Icon icon;
  };
  struct Beeped {
    int frequencyHz;
    int durationMs;
  };

  QxScriptedPrompter();
  ~QxScriptedPrompter() override;
  QxScriptedPrompter(const QxScriptedPrompter&) = delete;
  QxScriptedPrompter& operator=(const QxScriptedPrompter&) = delete;

  // Answers for the next message boxes, in order. A box shown with no answer
  // queued gets the safe choice (Ok, Cancel or No); a question (a box with two
  // buttons) answered that way counts as unscripted.
  void queueAnswers(std::initializer_list<Button> answers) { answers_.append(answers); }
  // Names the next file dialogs return; none queued returns the empty text.
  void queueFileNames(const QStringList& names) { fileNames_.append(names); }

  QList<Shown> shown;
  QStringList fileDialogCaptions;
  // The folder or proposed file each file dialog was opened with.
  QStringList fileDialogPaths;
  // The filter each file dialog was opened with ("Images (*.tfp);;All files (*)").
  QStringList fileDialogFilters;
  QList<Beeped> beeps;
  int unscripted = 0;
  // Runs while a message box is "open", e.g. to look at the focus or at what
  // the page shows behind the box.
  std::function<void(const Shown&)> onMessage;

  QStringList texts() const;
  void clear();

  Button Message(QWidget* parent, const QString& caption, const QString& text, Buttons buttons,
                 Icon icon) override;
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter) override;
  void Beep(int frequencyHz, int durationMs) override;

private:
  QString nextFileName(const QString& caption, const QString& path);

  QList<Button> answers_;
  QStringList fileNames_;
  QxPrompter* previous_;
};
