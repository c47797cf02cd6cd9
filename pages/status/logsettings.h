#pragma once
// TLogSetForm, "Status \  Log Setting": which kinds of events the device
// logs, the remote log server, and the e-mail notification (SMTP server,
// sender, recipient). The log settings are written first; the mail
// settings follow only when they went through, and their outcome is shown
// when the device has answered them.

#include "page.h"

#include <memory>

namespace Ui {
class TLogSetForm;
}
class QxSNMPRequest2Edits;

class TLogSetForm : public QxPage {
  Q_OBJECT
public:
  explicit TLogSetForm(QWidget* parent = nullptr);
  ~TLogSetForm() override;

protected:
  // Server, sender and recipient are editable only while mail is enabled.
  void pageRules() override;

private:
  void Bt_ApplyClick();
  // Refuses the first invalid entry with its message; true when all are valid.
  bool checkEntries();

  std::unique_ptr<Ui::TLogSetForm> ui_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* log_;
  QxSNMPRequest2Edits* smtp_;
  // The remote log server as the last read showed it, and the device's
  // switch of remote logging with it.
  QString serverAsRead_;
  QString remoteAsRead_;
};
