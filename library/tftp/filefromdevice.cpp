#include "filefromdevice.h"

namespace qap {

FileFromDevice::FileFromDevice(QObject* parent) : QObject(parent)
{
  countdown_.setSingleShot(true);
  countdown_.setInterval(Countdown);
  connect(&countdown_, &QTimer::timeout, this, &FileFromDevice::countdownEnded);
  connect(&transfer_, &PageTransfer::finished, this,
          [this](PageTransfer::State state) { finish(state == PageTransfer::State::Complete); });
}

bool FileFromDevice::listen()
{
  // The server's wait for the device in units of 10 ms, and its sends of one block.
  constexpr int timeout = 5000;
  constexpr int sends = 3;
  transfer_.setTimeout(timeout, sends);
  return transfer_.listen();
}

bool FileFromDevice::expect(const QString& deviceAddress, const QString& fileName,
                            std::chrono::milliseconds requestTimeout)
{
  abandon();
  fileName_ = fileName;
  // The server's own bound: the request's answer and the countdown after it.
  if (!transfer_.expectFromDevice(deviceAddress, fileName, requestTimeout + Countdown))
    return false;
  waiting_ = true;
  return true;
}

void FileFromDevice::acknowledged()
{
  if (waiting_)
    countdown_.start();
}

void FileFromDevice::abandon()
{
  waiting_ = false;
  countdown_.stop();
  transfer_.cancel();
}

void FileFromDevice::countdownEnded()
{
  // A transfer the server has accepted ends with its own outcome (the
  // server bounds it), even before its first data block has arrived.
  if (transfer_.isWaiting() && transfer_.hasStarted())
    return;
  transfer_.cancel();
  finish(false);
}

void FileFromDevice::finish(bool complete)
{
  if (!waiting_)
    return;
  waiting_ = false;
  countdown_.stop();
  emit received(complete);
}

}  // namespace qap
