#pragma once
// QxConfigTransferPage: a page that moves the device's configuration file
// through the module's TFTP server. The page tells the device the server's
// address and the file name, then the transfer command: "Get" has the
// device fetch a file the server offers, "Put" has it deliver its own file.
// A transfer counts as done only when the device has answered the command
// and the server has reported that very transfer complete; until then the
// page is busy (its writing controls disabled, it stays open).
//
// Saving the device's configuration file to a local file is one sequence
// here: the configuration file page's Save, and the backup that the firmware
// and system pages offer before an operation that replaces the device's
// settings. The server listens from the first transfer on; the backup closes
// it again when it opened it.

#include "page.h"

#include <functional>
#include <memory>
#include <optional>

namespace qap {
class PageTransfer;
}
class QxSNMPRequest2Edits;

class QxConfigTransferPage : public QxPage {
  Q_OBJECT

public:
  ~QxConfigTransferPage() override;

  // Whether the page's TFTP server listens.
  bool transferReady() const;

protected:
  // Whether the file went through (a transfer), was saved (a save).
  using Ended = std::function<void(bool)>;

  explicit QxConfigTransferPage(QWidget* parent);

  // Opens the TFTP server unless it listens; when it cannot, the operator is
  // told why and the result is false.
  bool listenForTransfers();

  // The checks of a local path, each refusal on `field` (a box only without
  // one): a path is given; its bare name, as the device is told it, has a
  // folder before it, is no folder itself and can be stored by the device.
  bool checkPathGiven(QWidget* field, const QString& path);
  bool checkTransferName(QWidget* field, const QString& path, QString& name);
  // The local address on the device's network that the device reaches the
  // server at; false, the operator told, when there is none.
  bool pickServerAddress(QString& address);

  // The server offers a copy of the local file at `path`, taken now, under
  // `name`; false (status panel 0 says why) when it cannot.
  bool offerToDevice(const QString& path, const QString& name);
  // Tells the device where the server and the file are, then sends the
  // transfer command ("Get" or "Put"); `ended(transferred)` runs once the
  // outcome is known. False, and the file no longer expected, when the
  // device did not take the server and the name.
  bool startTransfer(const QString& command, const QString& server, const QString& name, Ended ended);

  // Saves the device's configuration file to `path`: the checks (refusals
  // on `field`), the transfer, the received file written over `path` as a
  // whole, and the outcome box. `saved(bool)` runs once the sequence has
  // ended, at once when it stopped before the device was asked. Returns
  // whether the device was asked.
  bool saveConfiguration(const QString& path, QWidget* field, const Ended& saved = {});

  // Asks whether to save the device's configuration file first; on "Yes"
  // asks where and saves it (the outcome box shown). Returns whether the
  // operation may go on: the file was saved, or the operator declined the
  // offer, or the save failed and the operator chose to go on all the same.
  // False when the operator cancelled the choice of a file or chose to stop
  // after a failed save. The page stays busy while the file is saved.
  bool offerConfigurationBackup();

  // The outcome box of a failed transfer, caption "ERROR".
  void tellFailure(const QString& text);

private:
  // Acts once both the device's answer and the server's report are in.
  void settle();
  void saveEnded(const QString& path, const QString& name, bool transferred, const Ended& saved);

  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* target_;
  QxSNMPRequest2Edits* command_;
  std::unique_ptr<qap::PageTransfer> transfer_;

  // The transfer whose outcome is awaited, and what is known of it.
  BusyHold running_;
  Ended ended_;
  std::optional<bool> commandAnswered_;
};
