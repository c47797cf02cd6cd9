#pragma once
// A page's wait for one file that the device delivers on request (the log,
// the time-zone list). The file counts as received only when the module's
// TFTP server reports that very transfer complete. Once the device has
// acknowledged the request, a short countdown is the longest wait for a
// transfer that has not begun; a transfer under way gets its own outcome.
//
//   qap::FileFromDevice log_;                       // a member of the page
//   if (!log_.listen()) ... log_.transfer().initErrorText()
//   log_.expect(deviceAddress, "LogFile.RD", 10s);  // before the request
//   ... the request's answer: log_.acknowledged(), or log_.abandon() on failure
//   on received(true): read log_.filePath()

#include "pagetransfer.h"

#include <QObject>
#include <QTimer>
#include <chrono>

namespace qap {

class FileFromDevice : public QObject {
  Q_OBJECT

public:
  // The wait after the device's acknowledgement for a transfer to begin.
  static constexpr std::chrono::milliseconds Countdown{3000};

  explicit FileFromDevice(QObject* parent = nullptr);

  PageTransfer& transfer() { return transfer_; }
  // Opens the server on the well-known port (see PageTransfer::listen) with
  // the wait for the device of these pages: 50 s for each packet, three sends.
  bool listen();

  // Expects `fileName` from the device at `deviceAddress`, whose answer to
  // the request may take up to `requestTimeout`. A file of that name from an
  // earlier transfer is removed first. False (see transfer().errorMessage())
  // when the file cannot be expected.
  bool expect(const QString& deviceAddress, const QString& fileName, std::chrono::milliseconds requestTimeout);
  // The device accepted the request: the countdown begins.
  void acknowledged();
  // The request failed: the file is no longer expected, and no outcome follows.
  void abandon();

  bool isWaiting() const { return waiting_; }
  // Where the received file lies.
  QString filePath() const { return transfer_.filePath(fileName_); }

signals:
  // Once per expectation: whether the file came complete.
  void received(bool complete);

private:
  void countdownEnded();
  void finish(bool complete);

  PageTransfer transfer_;
  QTimer countdown_;
  QString fileName_;
  bool waiting_ = false;
};

}  // namespace qap
