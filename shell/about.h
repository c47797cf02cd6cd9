#pragma once
// TAboutForm: the module's title and release. The release date label stays
// hidden unless Shift+Alt+F3 is pressed while the OK button has the focus.

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutForm;
}

class TAboutForm : public QDialog {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* parent = nullptr);
  ~TAboutForm() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BT_OkClick();

  std::unique_ptr<Ui::TAboutForm> ui_;
};
