#pragma once
// QxConfigTransferPage: a page that moves the device's configuration file
// through the module's TFTP server. The page tells the device the server's
// address and the file name, then the transfer command: "Get" has the
// device fetch a file the server offers, "Put" has it deliver its own file.
// A transfer counts as done only when the device has answered the command
// and the server has reported that very transfer complete; until then the
// page is busy (its writing controls disabled, it stays open) and the
// waiting dialog shows what moves, for how long and how many bytes. The
// person may stop waiting: the file is withdrawn from the server (a request
// for it is refused, a transfer under way cancelled at its next packet) and
// nothing of the transfer follows when the device answers after all.
//
// Saving the device's configuration file to a local file is one sequence
// here: the configuration file page's Save, and the backup that the firmware
// and system pages offer before an operation that replaces the device's
// settings. The server listens from the first transfer on; the backup closes
// it again when it opened it.

#include "page.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace qap {
class PageTransfer;
}
class QxSNMPRequest2Edits;
class TFM_Waiting;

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

  // Whether the person stopped waiting for the last transfer: its Ended then
  // runs at once with false, and nothing of the transfer follows.
  bool transferStopped() const { return stopped_; }
  // While a transfer's Ended runs: its waiting dialog, handed over for a
  // wait that follows (the device taking the file over). A dialog not taken
  // closes when Ended returns.
  TFM_Waiting* takeTransferWait();
  // While a transfer's Ended runs: closes its waiting dialog now (before an
  // outcome box).
  void closeTransferWait();

private:
  // Acts once both the device's answer and the server's report are in.
  void settle();
  void saveEnded(const QString& path, const QString& name, bool transferred, const Ended& saved);
  // The waiting dialog of a transfer: what moves, the bytes so far, and the
  // offer to stop.
  void showTransferWait(bool put);
  // What the dialog says once one of the two outcomes is in.
  void noteTransferProgress();
  // The person stops waiting: the file is withdrawn, the transfer ends here.
  void leaveTransfer();

  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* target_;
  QxSNMPRequest2Edits* command_;
  std::unique_ptr<qap::PageTransfer> transfer_;

  // The transfer whose outcome is awaited, and what is known of it.
  BusyHold running_;
  Ended ended_;
  std::optional<bool> commandAnswered_;
  bool stopped_ = false;
  // What the status says of a stopped transfer, without and with the note
  // that the device's answer is still out.
  QString stoppedText_;
  QString stoppedWaitingText_;
  // The transfer's waiting dialog (a child of the page) while it is shown,
  // and while its Ended runs.
  QPointer<TFM_Waiting> waiting_;
  QPointer<TFM_Waiting> handedOver_;
};
