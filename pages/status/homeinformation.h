#pragma once
// TFM_HomeInformation, "Home \ Information": model, system time, up time,
// firmware version and IP address of the device, read when the page opens
// and again every second while it is open, so that the time and the up time
// stay current. Read-only; a failed read leaves what the read put in the
// fields, and once the device is silent the page asks no more.

#include "page.h"

#include <QTimer>
#include <memory>

namespace Ui {
class TFM_HomeInformation;
}

class TFM_HomeInformation : public QxPage {
  Q_OBJECT
public:
  explicit TFM_HomeInformation(QWidget* parent = nullptr);
  ~TFM_HomeInformation() override;

private:
  void readAgain();

  std::unique_ptr<Ui::TFM_HomeInformation> ui_;
  QxSNMPRequest2Edits* home_ = nullptr;
  QTimer clockTimer_{this};
};
