#pragma once
// Everything in the module that blocks a person goes through one prompter:
// message boxes, file dialogs and the beep. The program uses the Qt prompter;
// tests install a scripted one that answers from a queue and records what
// was shown, so that page tests can run unattended and check the texts.

#include <QString>

class QWidget;

class QxPrompter {
public:
  enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
  enum class Button { Ok, Cancel, Yes, No };
  enum class Icon { None, Information, Warning, Critical, Question };

  virtual ~QxPrompter() = default;

  // A modal message box; returns the button the person pressed (closing the
  // box without a button counts as Cancel or No).
  virtual Button Message(QWidget* parent, const QString& caption, const QString& text,
                         Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;
  // File dialogs; the empty text when the person cancels.
  virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                               const QString& filter) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                               const QString& filter) = 0;
  virtual void Beep(int frequencyHz, int durationMs) = 0;

  // The prompter in use: the one installed last, else the Qt prompter.
  static QxPrompter& Current();
  // Installs a prompter the caller keeps alive; nullptr restores the Qt prompter.
  // Returns the one installed before (nullptr for the Qt prompter).
  static QxPrompter* Install(QxPrompter* prompter);
};

// The caption of the library's own message boxes: the program's file name.
QString ProgramFileName();
