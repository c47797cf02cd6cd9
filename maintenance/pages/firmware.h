#pragma once
// TFM_Firmware, "Tool \ Firmware and SSL": the device fetches a new firmware
// image, or an SSL certificate with its key, from the operator's FTP server.
// The page writes the FTP server, user and password, then the file names and
// the update command; the device answers the command once it has the files.
// A successful update restarts the device, with the waiting dialog shown
// until it answers again.
//
// The update command goes out only after the FTP settings were written, and
// only once; the page stays open until the update's outcome is known.

#include "page.h"

#include <QPointer>
#include <memory>

namespace Ui {
class TFM_Firmware;
}
class QLineEdit;
class QxSNMPRequest2Edits;
class TFM_Waiting;
struct QxSNMPError;

class TFM_Firmware : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Firmware(QWidget* parent = nullptr);
  ~TFM_Firmware() override;

protected:
  bool closeQuery() override;

private:
  enum class Update { None, Firmware, Certificate };

  void FormCreate();
  void browse(QLineEdit* field);
  void Bt_UploadClick();
  void Bt_CUploadClick();
  // The FTP settings are written; the update command follows only on success.
  void ftpWritten(const QxSNMPError& result);
  void firmwareDone(const QxSNMPError& result);
  void certificateDone(const QxSNMPError& result);
  void firmwareFailed();
  void certificateFailed();
  void restartDevice();
  bool checkFtpServer();
  bool checkFtpTexts();

  std::unique_ptr<Ui::TFM_Firmware> ui_;
  // Owned by the page base.
  QxSNMPRequest2Edits* ftp_ = nullptr;
  QxSNMPRequest2Edits* version_ = nullptr;
  QxSNMPRequest2Edits* firmware_ = nullptr;
  QxSNMPRequest2Edits* certificate_ = nullptr;
  QxSNMPRequest2Edits* restart_ = nullptr;

  Update update_ = Update::None;
  // The firmware update's waiting dialog, open while the device fetches the image.
  QPointer<TFM_Waiting> waiting_;
};
