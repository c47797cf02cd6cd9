#pragma once
// TLogForm, "Status \ Log": the device's log, delivered by the device to the
// module's TFTP server when the page opens and shown as rows of time, type
// and message. "Clear" has the device empty its log, once the person has
// confirmed it.

#include "filefromdevice.h"
#include "page.h"

#include <memory>

namespace Ui {
class TLogForm;
}
class QxSNMPRequest2Edits;

class TLogForm : public QxPage {
  Q_OBJECT
public:
  explicit TLogForm(QWidget* parent = nullptr);
  ~TLogForm() override;

protected:
  // Opens the page's TFTP server (without it the page says why and closes),
  // reads the transfer settings and fetches the log.
  void opening() override;
  // The window may grow (long messages) once it has its first size.
  void showEvent(QShowEvent* event) override;

private:
  // Asks the device to send its log to the page's server.
  void fetchLog();
  void fetchAnswered(const qap::Outcome& outcome);
  void Clear_BtnClick();
  // "Refresh": the log fetched again. "Find Next": the next row with the text.
  void fetchAgain();
  void findNext();

  // The fetch's outcome: the log as the server received it, or "Get file
  // fail!" when the transfer failed or did not come.
  void logReceived(bool complete);
  void showLog(const QByteArray& content);

  std::unique_ptr<Ui::TLogForm> ui_;
  qap::FileFromDevice log_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* transfer_;
  QxSNMPRequest2Edits* clear_;
};
