#pragma once
// TLogForm, "Status \ Log": the device's log, delivered by the device to the
// module's TFTP server when the page opens and shown as rows of time, type
// and message. "Clear" has the device empty its log.

#include "filefromdevice.h"
#include "page.h"

#include <memory>

namespace Ui {
class TLogForm;
}
class QxSNMPRequest2Edits;
struct QxSNMPError;

class TLogForm : public QxPage {
  Q_OBJECT
public:
  explicit TLogForm(QWidget* parent = nullptr);
  ~TLogForm() override;

protected:
  // The window may grow (long messages) once it has its first size.
  void showEvent(QShowEvent* event) override;

private:
  void FormCreate();
  void TransferReadDone(const QxSNMPError& result);
  void GetBtnClick();
  void FetchWriteDone(const QxSNMPError& result);
  void Clear_BtnClick();
  void ClearWriteDone(const QxSNMPError& result);
  void CloseBtnClick();

  // The fetch's outcome: the log as the server received it, or "Get file
  // fail!" when the transfer failed or did not come.
  void logReceived(bool complete);
  void showLog(const QByteArray& content);

  std::unique_ptr<Ui::TLogForm> ui_;
  qap::FileFromDevice log_;
  bool closeAtOnce_ = false;
  // Owned by the page base.
  QxSNMPRequest2Edits* fetch_ = nullptr;
  QxSNMPRequest2Edits* clear_ = nullptr;
};
