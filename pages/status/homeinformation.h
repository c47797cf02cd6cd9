#pragma once
// TFM_HomeInformation, "Home \ Information": model, system time, up time,
// firmware version and IP address of the device, read once when the page
// opens. Read-only; a failed read leaves what the read put in the fields.

#include "page.h"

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
  std::unique_ptr<Ui::TFM_HomeInformation> ui_;
};
