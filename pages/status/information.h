#pragma once
// TFM_HomeInformation, "Home \ Information": model, system time, up time,
// firmware version and IP address of the device, read once when the page
// opens. Read-only; a failed read leaves what the read put in the fields.

#include <QDialog>
#include <memory>

namespace Ui {
class TFM_HomeInformation;
}
class QxSNMPRequest2Edits;

class TFM_HomeInformation : public QDialog {
  Q_OBJECT
public:
  explicit TFM_HomeInformation(QWidget* parent = nullptr);
  ~TFM_HomeInformation() override;

  void done(int result) override;

private:
  void FormCreate();

  std::unique_ptr<Ui::TFM_HomeInformation> ui_;
  std::unique_ptr<QxSNMPRequest2Edits> home_;
};
