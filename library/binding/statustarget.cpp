/*
 * Sends a binding's status line to one widget and builds that line. A QxStatusTarget is built
 * around one of four widget kinds, and Show writes to that widget while it still exists.
 * StatusPanel finds or adds numbered labels in a status bar, and FormatStatusLine fills the
 * catalog's status format with the error, the list name and the clock text from StatusTimeText.
 */
#include "statustarget.h"

#include "errors.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>

QxStatusTarget::QxStatusTarget(QStatusBar* bar) : bar_(bar) {}
QxStatusTarget::QxStatusTarget(QLabel* panel) : panel_(panel) {}
QxStatusTarget::QxStatusTarget(QPlainTextEdit* lines) : plainLines_(lines) {}
QxStatusTarget::QxStatusTarget(QTextEdit* lines) : richLines_(lines) {}

bool QxStatusTarget::IsSet() const
{
  return bar_ || panel_ || plainLines_ || richLines_;
}

void QxStatusTarget::Show(const QString& text) const
{
  if (bar_)
    bar_->showMessage(text);
  else if (panel_)
    panel_->setText(text);
  else if (plainLines_)
    plainLines_->appendPlainText(text);
  else if (richLines_)
    richLines_->append(text.toHtmlEscaped());
}

QLabel* StatusPanel(QStatusBar* bar, int index)
{
  if (!bar || index < 0)
    return nullptr;
  QLabel* panel = nullptr;
  // Each panel up to index is looked up or created in turn. Asking for index 2 when only panel0
  // exists adds panel1 and panel2 and returns panel2.
  for (int i = 0; i <= index; ++i) {
    const QString name = QStringLiteral("panel%1").arg(i);
    panel = bar->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    if (!panel) {
      panel = new QLabel(bar);
      panel->setObjectName(name);
      bar->addWidget(panel);
    }
  }
  return panel;
}

QString StatusTimeText(const QTime& time, const QLocale& locale)
{
  // Hour 0 gives 12 (AM), and hour 13 gives 1, padded to 01 (PM).
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  return QStringLiteral("%1:%2:%3 %4")
      .arg(hour12, 2, 10, QLatin1Char('0'))
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(time.second(), 2, 10, QLatin1Char('0'))
      .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

QString FormatStatusLine(int messageKind, const QString& errorText, const QString& listName,
                         const QTime& time, const QLocale& locale)
{
  static const QString error = QStringLiteral("[ERROR]");
  static const QString varList = QStringLiteral("[VARLIST]");
  // Kind 1 picks the write format; any other kind falls back to the read format.
  QString line = MessageText(QxFamily::StatusFormat, messageKind == 1 ? 1 : 0);
  const qsizetype errorAt = line.indexOf(error);
  const qsizetype listAt = line.indexOf(varList);
  // Both positions are taken before any replacement, so the cut runs first and drops everything
  // from just after [ERROR] through the end of [VARLIST]. If either placeholder is missing or
  // [VARLIST] comes first, [VARLIST] is simply replaced, with the empty text when there is no
  // name.
  if (listName.isEmpty() && errorAt >= 0 && listAt >= errorAt) {
    const qsizetype from = errorAt + error.size();
    line.remove(from, listAt + varList.size() - from);
  } else {
    line = ReplacePlaceholder(line, varList, listName);
  }
  line = ReplacePlaceholder(line, error, errorText);
  return ReplacePlaceholder(line, QStringLiteral("[TIME]"), StatusTimeText(time, locale));
}
