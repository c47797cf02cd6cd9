/*
 * Supplies the Qt prompter and the switch to an installed one. Current() reads the installed
 * pointer on every call and otherwise falls back to a function-local QxQtPrompter, built on first
 * use, so tests can swap prompters through Install at any time. QxQtPrompter maps the library's
 * buttons and icons onto QMessageBox and forwards file dialogs and the beep to Qt.
 */
#include "qtprompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QMessageBox::Icon toQtIcon(QxPrompter::Icon icon)
{
  switch (icon) {
  case QxPrompter::Icon::Information:
    return QMessageBox::Information;
  case QxPrompter::Icon::Warning:
    return QMessageBox::Warning;
  case QxPrompter::Icon::Critical:
    return QMessageBox::Critical;
  case QxPrompter::Icon::Question:
    return QMessageBox::Question;
  case QxPrompter::Icon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

QxQtPrompter& qtPrompter()
{
  static QxQtPrompter prompter;
  return prompter;
}

// Returns a reference to the static so Install can overwrite it in place.
QxPrompter*& installed()
{
  static QxPrompter* prompter = nullptr;
  return prompter;
}

}  // namespace

QxPrompter& QxPrompter::Current()
{
  QxPrompter* prompter = installed();
  return prompter ? *prompter : qtPrompter();
}

QxPrompter* QxPrompter::Install(QxPrompter* prompter)
{
  QxPrompter* previous = installed();
  installed() = prompter;
  return previous;
}

QString ProgramFileName()
{
  // Without an application object there is no file path; the application name serves then, and
  // also when the path has no file name.
  if (QCoreApplication::instance()) {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!name.isEmpty())
      return name;
  }
  return QCoreApplication::applicationName();
}

QxPrompter::Button QxQtPrompter::Message(QWidget* parent, const QString& caption, const QString& text,
                                         Buttons buttons, Icon icon)
{
  // The box starts without buttons; the switch below adds the set that `buttons` asks for.
  QMessageBox box(toQtIcon(icon), caption, text, QMessageBox::NoButton, parent);
  switch (buttons) {
  case Buttons::Ok:
    box.setStandardButtons(QMessageBox::Ok);
    break;
  case Buttons::OkCancel:
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    break;
  case Buttons::YesNo:
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    break;
  case Buttons::YesNoCancel:
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Escape in a three-button box then returns Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    break;
  }
  switch (box.exec()) {
  case QMessageBox::Ok:
    return Button::Ok;
  case QMessageBox::Yes:
    return Button::Yes;
  case QMessageBox::No:
    return Button::No;
  default:
    // Any other result, such as a closed box, counts as No for a yes/no box and as Cancel
    // otherwise, even for a plain OK box.
    return buttons == Buttons::YesNo ? Button::No : Button::Cancel;
  }
}

QString QxQtPrompter::OpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
{
  return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString QxQtPrompter::SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
{
  return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

void QxQtPrompter::Beep(int /*frequencyHz*/, int /*durationMs*/)
{
  QApplication::beep();
}
