#pragma once
// TFM_CfgFile, "Tool \ Configuration File": moves the device's configuration
// file between the device and the operator's disk through the module's TFTP
// server. "Update" offers a local file that the device fetches ("Get") and
// then takes over ("Configsave", a restart); "Save" lets the device deliver
// its file ("Put"), which is then written to the file the operator chose.
//
// A sequence counts as done only when the device has answered the transfer
// command and the server has reported that very transfer complete; until
// then both OK buttons stay disabled and the page stays open.

#include "page.h"
#include "pagetransfer.h"

#include <memory>
#include <optional>

namespace Ui {
class TFM_CfgFile;
}
class QxSNMPRequest2Edits;
class QxSNMPRequest2Controls;
struct QxSNMPError;

class TFM_CfgFile : public QxPage {
  Q_OBJECT
public:
  explicit TFM_CfgFile(QWidget* parent = nullptr);
  ~TFM_CfgFile() override;

  // Saves the device's configuration file to `path` as the save button does,
  // then closes the page: accepted when the file was saved. The page must
  // have opened its TFTP server (see transferReady()).
  void startBackup(const QString& path);
  // Whether the page's TFTP server listens; when it cannot, the page has said
  // so and closes.
  bool transferReady() const { return transfer_.isListening(); }

protected:
  bool closeQuery() override;

private:
  enum class Sequence { None, Update, Save };

  void FormCreate();
  void Bt_BrowseClick();
  void Bt_SavBrwClick();
  void Bt_OKClick();
  void Bt_UploadClick();
  // The end of the tftpcommand write, successful or not.
  void commandDone(const QxSNMPError& result);

  // Puts the local TFTP server address into Ed_TfpSrv; false (the operator
  // has been told) when no local address is on the device's network.
  bool pickServerAddress();
  // The folder and bare name of a local path; false when it has no folder.
  static bool splitPath(const QString& path, QString& name);
  // Writes remotesrvip and remotefilename (= name); Ed_UpgFile shows the name
  // only while it is written.
  bool writeTarget(const QString& name);
  void startCommand(Sequence sequence, int commandIndex);
  // Acts once both the device's answer and the server's report are in.
  void settle();
  void finishUpdate(bool transferred);
  void finishSave(bool transferred);
  void endBackup(bool saved);
  void tell(const QString& caption, const QString& text);

  std::unique_ptr<Ui::TFM_CfgFile> ui_;
  qap::PageTransfer transfer_;
  // Owned by the page base.
  QxSNMPRequest2Edits* target_ = nullptr;
  QxSNMPRequest2Edits* upgrade_ = nullptr;
  QxSNMPRequest2Edits* command_ = nullptr;

  // The sequence whose outcome is awaited, and what is known of it.
  Sequence sequence_ = Sequence::None;
  std::optional<bool> commandAnswered_;
  QString saveTarget_;  // the operator's file
  QString saveName_;    // the name the device delivers it under
  bool backup_ = false;
};
