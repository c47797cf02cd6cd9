/*
 * Shows the about box with the model name and the icon from the resources. The release label
 * starts hidden. An event filter on the OK button shows that label on a key combination, and
 * clicking OK accepts the dialog.
 */
#include "about.h"

#include "mainwindowaccess.h"
#include "modelconstants.h"
#include "ui_about.h"

#include <QKeyEvent>

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TAboutForm>())
{
  ui_->setupUi(this);
  ui_->Label1->setText(QLatin1String(qap::ModelName) + QLatin1String(" Management Module"));
  ui_->Image1->setPixmap(QPixmap(QStringLiteral(":/qap5100/qap5100.png")));
  ui_->Label4->setVisible(false);
  // The size is fixed no smaller than the size hint, so the longer model title is not cut off.
  setFixedSize(size().expandedTo(sizeHint()));
  qap::centreOnMainWindow(this);
  ui_->BT_Ok->installEventFilter(this);
  connect(ui_->BT_Ok, &QPushButton::clicked, this, &TAboutForm::BT_OkClick);
}

TAboutForm::~TAboutForm() = default;

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == ui_->BT_Ok && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers wanted = Qt::ShiftModifier | Qt::AltModifier;
    // The masked test means extra modifiers such as Ctrl do not block the combination, as long as
    // Shift and Alt are held.
    if (key->key() == Qt::Key_F3 && (key->modifiers() & wanted) == wanted)
      ui_->Label4->setVisible(true);
  }
  // The key press is always passed on, so the button still handles it.
  return QDialog::eventFilter(watched, event);
}

void TAboutForm::BT_OkClick()
{
  accept();
}
