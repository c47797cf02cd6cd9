#pragma once
// TFM_Firmware, "Tool \ Firmware and SSL": the device fetches a new firmware
// image, or an SSL certificate with its key, from the operator's FTP server.
// The page writes the FTP server, user and password, then the file names and
// the update command; the device answers the command once it has the files.
// A successful update restarts the device, with the waiting dialog shown
// until it answers again. Before a firmware update the page offers to save
// the device's configuration file.
//
// The update command goes out only after the FTP settings were written, and
// only once; the page stays open until the update's outcome is known.

#include "configtransfer.h"

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>

namespace Ui {
class TFM_Firmware;
}
class QLineEdit;
class QxSNMPRequest2Edits;
class TFM_Waiting;

class TFM_Firmware : public QxConfigTransferPage {
  Q_OBJECT
public:
  explicit TFM_Firmware(QWidget* parent = nullptr);
  ~TFM_Firmware() override;

private:
  // The file dialog for the field, offering the files the device takes first.
  void browse(QLineEdit* field, const QString& filter);
  void Bt_UploadClick();
  void Bt_CUploadClick();
  bool checkFtpServer();
  bool checkFtpTexts();
  // The FTP server, user and password as checked.
  qap::Values ftpEntries() const;

  // Writes the FTP settings, then the update; `done` gets the update's
  // outcome, or the failure of the FTP settings (then no update is sent).
  void startUpdate(const qap::Values& ftp, QxSNMPRequest2Edits& update, std::chrono::milliseconds timeout,
                   const qap::Only& vars, const qap::Values& values, Done done);
  void firmwareAnswered(const qap::Outcome& outcome);
  void certificateAnswered(const qap::Outcome& outcome);
  void firmwareFailed(const QString& why);
  void certificateFailed(const QString& why);
  // A while after the device took the new firmware: the restart.
  void restartAfterFirmware();
  void restartDevice();

  std::unique_ptr<Ui::TFM_Firmware> ui_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* ftp_;
  QxSNMPRequest2Edits* version_;
  QxSNMPRequest2Edits* firmware_;
  QxSNMPRequest2Edits* certificate_;
  QxSNMPRequest2Edits* restart_;

  // While an update runs, from the first write until its outcome is known.
  BusyHold update_;
  QTimer restartDelay_{this};
  // The update's waiting dialog, open while the device fetches the files and
  // restarts.
  QPointer<TFM_Waiting> waiting_;
};
