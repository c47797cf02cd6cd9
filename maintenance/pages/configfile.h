#pragma once
// TFM_CfgFile, "Tool \ Configuration File": moves the device's configuration
// file between the device and the operator's disk through the module's TFTP
// server. "Update" offers a local file that the device fetches ("Get") and
// then takes over ("Configsave", a restart) once the person has confirmed
// it; "Save" lets the device deliver its file ("Put"), which is then written
// to the file the operator chose.
//
// A sequence counts as done only when the device has answered the transfer
// command and the server has reported that very transfer complete; until
// then both OK buttons stay disabled and the page stays open.

#include "configtransfer.h"

#include <memory>

namespace Ui {
class TFM_CfgFile;
}
class QxSNMPRequest2Edits;

class TFM_CfgFile : public QxConfigTransferPage {
  Q_OBJECT
public:
  explicit TFM_CfgFile(QWidget* parent = nullptr);
  ~TFM_CfgFile() override;

protected:
  // The page's TFTP server listens while the page is open; without it the
  // page says why and closes. The page reads nothing.
  void opening() override;

private:
  void Bt_BrowseClick();
  void Bt_SavBrwClick();
  void Bt_OKClick();
  void Bt_UploadClick();
  // The device has the file (or not): it takes it over and restarts.
  void finishUpdate(bool transferred);

  std::unique_ptr<Ui::TFM_CfgFile> ui_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* upgrade_;
};
