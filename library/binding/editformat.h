#pragma once
// The format texts of constrained edits ("%s", "%h{l12f}", "%u{n1x65535}",
// "%n.{l4f}", ...) and the two checks they drive: which typed characters are
// allowed, and whether a text may be left when the person leaves the edit.
// Toolkit-free, so the rules can be tested without widgets.

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

enum QxEditFlag : uint16_t {
  EF_AUTOADVANCE = 1,  // the focus moves on once the text has `Length` characters
  EF_EXACT = 2,        // `Length` is exact, not a maximum
  EF_REQUIRED = 4,     // the empty text is refused
};

struct QxEditFormat {
  QChar Conversion;       // 's' text, 'h' hex, 'i' signed, 'u' unsigned, 'f' decimal, 'n' delimited numbers
  QChar NumberDelimiter;  // for 'n'
  double Minimum = 0;
  double Maximum = 0;
  int Length = 0;         // 0: no limit
  uint16_t Flags = 0;
  QChar AdvanceChar;      // null: none
  int Width = 0;          // pixels; 0 keeps the edit's width
};

// Parses the format of one edit. Throws QxException(-2, common family) for a
// malformed format.
QxEditFormat ParseEditFormat(const QString& format);

// Cuts the format of several edits before every "%" except one at its start.
QStringList SplitEditFormats(const QString& format);

// Position of the first character the format does not allow, or -1.
int FirstRefusedChar(const QxEditFormat& format, const QString& text);

// Why the text may not be left: the common-family code and its message with
// the placeholders replaced. Nothing when the text is accepted.
struct QxEditRefusal {
  int code;
  QString message;
};
std::optional<QxEditRefusal> CheckExitText(const QxEditFormat& format, const QString& text);

// The bounds of delimited numbers ("n"). The numbers are unsigned 32-bit, so
// the bounds are the format's, truncated to integers and kept within
// 0..4294967295; without an "x" option the upper bound is therefore 4294967295.
uint32_t NumberListMinimum(const QxEditFormat& format);
uint32_t NumberListMaximum(const QxEditFormat& format);
