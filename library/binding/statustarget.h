#pragma once
// Where a binding's status line goes: a status bar (its single text), one
// panel of a status bar (a QLabel placed in the bar), or a multi-line text
// box (a new line each time).

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTime>

class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QTextEdit;

class QxStatusTarget {
public:
  QxStatusTarget() = default;
  QxStatusTarget(QStatusBar* bar);
  QxStatusTarget(QLabel* panel);
  QxStatusTarget(QPlainTextEdit* lines);
  QxStatusTarget(QTextEdit* lines);

  // Whether a target was given and still exists.
  bool IsSet() const;
  void Show(const QString& text) const;

private:
  QPointer<QStatusBar> bar_;
  QPointer<QLabel> panel_;
  QPointer<QPlainTextEdit> plainLines_;
  QPointer<QTextEdit> richLines_;
};

// Panel `index` of a status bar: the bar's index-th panel label, created (and
// the ones before it) when missing. Panels are QLabels named "panel0", ...
QLabel* StatusPanel(QStatusBar* bar, int index = 0);

// "hh:nn:ss AM": two-digit 12-hour hour, minutes, seconds, a blank and the
// locale's AM or PM text.
QString StatusTimeText(const QTime& time, const QLocale& locale = QLocale());

// The status line of a read (kind 0) or a write (kind 1): the status format
// of the message catalog with the error text, the list's name and the time.
// Without a list name the " Request:[VARLIST]" part is left out.
QString FormatStatusLine(int messageKind, const QString& errorText, const QString& listName,
                         const QTime& time, const QLocale& locale = QLocale());
