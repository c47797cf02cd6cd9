/*
 * Asks whether to back up the device's configuration file, asks where, and runs a configuration
 * file page as a modal dialog to save it; true lets the caller's operation go on.
 */
#include "backupoffer.h"

#include "configfile.h"
#include "prompter.h"

namespace qap {

namespace {
const QString kCaption = QStringLiteral("Configuration File");
}  // namespace

bool offerConfigurationBackup(QWidget* parent)
{
  QxPrompter& prompter = QxPrompter::Current();
  if (prompter.Message(parent, kCaption,
                       QStringLiteral("Save the device's current configuration file before you go on?"),
                       QxPrompter::Buttons::YesNo, QxPrompter::Icon::Question)
      != QxPrompter::Button::Yes)
    return true;
  const QString path =
      prompter.SaveFileName(parent, QStringLiteral("Save Configuration File"), QString(), QStringLiteral("All files (*)"));
  if (path.isEmpty())
    return false;

  TFM_CfgFile page(parent);
  bool saved = false;
  // When the page's server is not listening nothing is saved, and the operator gets the second
  // question below.
  if (page.transferReady()) {
    page.startBackup(path);
    saved = page.exec() == QDialog::Accepted;
  }
  if (saved)
    return true;
  return prompter.Message(parent, kCaption,
                          QStringLiteral("The configuration file was not saved. Go on all the same?"),
                          QxPrompter::Buttons::YesNo, QxPrompter::Icon::Warning)
      == QxPrompter::Button::Yes;
}

}  // namespace qap
