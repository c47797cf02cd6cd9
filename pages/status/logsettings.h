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
struct QxSNMPError;

class TLogSetForm : public QxPage {
  Q_OBJECT
public:
  explicit TLogSetForm(QWidget* parent = nullptr);
  ~TLogSetForm() override;

protected:
  // Server, sender and recipient are editable only while mail is enabled.
  void pageRules() override;

private:
  void FormCreate();
  void CB_SMTPStatusClick();
  void Bt_ApplyClick();
  void Bt_CancelClick();
  void smtpWriteDone(const QxSNMPError& result);

  // Refuses the first invalid entry with its message; true when all are valid.
  bool checkEntries();
  // The device's "no server" is shown as an empty field.
  void showNoServerEmpty();
  void setMaxLengths();

  std::unique_ptr<Ui::TLogSetForm> ui_;
  // Owned by the page base.
  QxSNMPRequest2Edits* log_ = nullptr;
  QxSNMPRequest2Edits* smtp_ = nullptr;
};
