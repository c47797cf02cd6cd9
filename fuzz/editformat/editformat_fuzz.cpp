// libFuzzer target for the format texts of constrained edits and the checks
// they drive.
//
// An input is a format text, a line feed and a typed text (UTF-8; without a
// line feed the typed text is empty). The format is parsed whole and, cut
// into the formats of several edits, piece by piece; every format that
// parses checks the typed text key by key and on leaving the edit. Besides
// memory errors, undefined behaviour and time-outs, the target stops on an
// exception other than the module's own, a refused character outside the
// text, a refusal without its message, a text kept that is longer than its
// limit, and bounds of delimited numbers in the wrong order for a format
// whose own bounds are in order.

#include "fuzzcheck.h"

#include "editformat.h"
#include "errors.h"

namespace {

void check(const QString& format, const QString& typed)
{
  QxEditFormat f;
  try {
    f = ParseEditFormat(format);
  } catch (const QxException&) {
    return;
  }
  const int refused = FirstRefusedChar(f, typed);
  if (refused < -1 || refused >= typed.size())
    Fail("a refused character outside the text", QString::number(refused));
  // What is typed key by key: each prefix, and the prefix up to the refused character.
  for (qsizetype n = 0; n <= typed.size() && n <= 64; ++n) {
    const int r = FirstRefusedChar(f, typed.left(n));
    if (refused >= 0 && refused < n && r != refused)
      Fail("a character refused in the whole text but not when typed");
  }
  const std::optional<QxEditRefusal> refusal = CheckExitText(f, typed);
  if (refusal && refusal->message.isEmpty())
    Fail("a refusal without a message", QString::number(refusal->code));
  if (!refusal && (f.Conversion == QLatin1Char('s') || f.Conversion == QLatin1Char('h')) && f.Length > 0
      && typed.size() > f.Length && typed != QStringLiteral("(NULL)") && typed != QStringLiteral("(NOTDONE)"))
    Fail("a text longer than its limit kept");
  if (f.Conversion == QLatin1Char('n') && f.Minimum <= f.Maximum && NumberListMinimum(f) > NumberListMaximum(f))
    Fail("bounds of delimited numbers out of order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qsizetype cut = input.indexOf(QLatin1Char('\n'));
  const QString format = cut < 0 ? input : input.left(cut);
  const QString typed = cut < 0 ? QString() : input.mid(cut + 1);
  try {
    check(format, typed);
    for (const QString& piece : SplitEditFormats(format))
      check(piece, typed);
  } catch (const QxException&) {
    Fail("an edit check raised an error");
  }
  return 0;
}
