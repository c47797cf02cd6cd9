/*
 * Evaluates two small expression languages over text. The logic side rewrites the text
 * recursively: the first parenthesised part becomes true or false, then the text is split at |,
 * then at &, runs of ! are handled, and finally two sides are compared as texts or a literal is
 * read. The arithmetic side is a recursive-descent parser over one position. In both, NOW stands
 * for the current date-time as a serial number.
 */
#include "expression.h"

#include "errors.h"
#include "qxdatetime.h"
#include "valueconversion.h"

#include <vector>

namespace {

// ---- Logic ---------------------------------------------------------------

// Marks the characters that lie inside a pair of double quotes (the quotes
// included), so that operators in quoted texts do not count.
std::vector<bool> quotedMask(const QString& text)
{
  std::vector<bool> mask(static_cast<size_t>(text.size()), false);
  // A quote with no partner leaves everything after it unmasked.
  qsizetype open = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('"'))
      continue;
    if (open < 0) {
      open = i;
    } else {
      for (qsizetype k = open; k <= i; ++k)
        mask[static_cast<size_t>(k)] = true;
      open = -1;
    }
  }
  return mask;
}

qsizetype findOutside(const QString& text, const std::vector<bool>& mask, const QString& what, qsizetype from = 0)
{
  for (qsizetype i = text.indexOf(what, from); i >= 0; i = text.indexOf(what, i + 1))
    if (!mask[static_cast<size_t>(i)])
      return i;
  return -1;
}

QString operandText(QString side)
{
  side = side.trimmed();
  // Surrounding quotes are stripped, so "abc" and abc compare equal.
  if (side.size() >= 2 && side.startsWith(QLatin1Char('"')) && side.endsWith(QLatin1Char('"')))
    side = side.mid(1, side.size() - 2);
  if (side.compare(QLatin1String("NOW"), Qt::CaseInsensitive) == 0)
    side = DoubleToText(NowSerial());
  return side;
}

bool compareTexts(const QString& op, const QString& left, const QString& right)
{
  // Sides compare as UTF-8 bytes, not as numbers, so 10 < 9 is true because 1 sorts before 9.
  const int c = operandText(left).toUtf8().compare(operandText(right).toUtf8());
  if (op == QLatin1String("<>"))
    return c != 0;
  if (op == QLatin1String(">="))
    return c >= 0;
  if (op == QLatin1String("<="))
    return c <= 0;
  if (op == QLatin1String(">"))
    return c > 0;
  if (op == QLatin1String("<"))
    return c < 0;
  return c == 0;
}

bool evaluateLogic(const QString& text)
{
  const std::vector<bool> mask = quotedMask(text);

  // Innermost rule first: a parenthesised part becomes "true" or "false".
  const qsizetype open = findOutside(text, mask, QStringLiteral("("));
  // A ( with no matching ) falls through to the rules below with the parenthesis still in the
  // text.
  if (open >= 0) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
      if (mask[static_cast<size_t>(i)])
        continue;
      if (text[i] == QLatin1Char('('))
        ++depth;
      else if (text[i] == QLatin1Char(')') && --depth == 0) {
        const bool inner = evaluateLogic(text.mid(open + 1, i - open - 1));
        return evaluateLogic(text.left(open) + (inner ? QStringLiteral("true") : QStringLiteral("false"))
                             + text.mid(i + 1));
      }
    }
  }
  // Splitting at the first | makes & bind tighter, so a|b&c is a or (b and c). With || the right
  // side is not evaluated, and its errors are not thrown, when the left side is true.
  if (const qsizetype at = findOutside(text, mask, QStringLiteral("|")); at >= 0)
    return evaluateLogic(text.left(at)) || evaluateLogic(text.mid(at + 1));
  if (const qsizetype at = findOutside(text, mask, QStringLiteral("&")); at >= 0)
    return evaluateLogic(text.left(at)) && evaluateLogic(text.mid(at + 1));
  const QString trimmed = text.trimmed();
  if (trimmed.startsWith(QLatin1Char('!'))) {
    // A run of "!" is counted rather than taken one call at a time, which
    // would go as deep as the run is long.
    qsizetype bangs = 0;
    while (bangs < trimmed.size() && (trimmed[bangs] == QLatin1Char('!') || trimmed[bangs].isSpace()))
      ++bangs;
    const qsizetype count = trimmed.left(bangs).count(QLatin1Char('!'));
    // An odd count flips the result: !! x is x, and ! ! ! x is not x. Because | and & were split
    // earlier, !a|b means (not a) or b.
    return evaluateLogic(trimmed.mid(bangs)) != (count % 2 == 1);
  }
  // Longer operators are tried first, so a>=b is not split at > with =b left as the right side.
  for (const char* op : {"<>", ">=", "<=", ">", "<", "="}) {
    const QString o = QString::fromLatin1(op);
    if (const qsizetype at = findOutside(text, mask, o); at >= 0)
      return compareTexts(o, text.left(at), text.mid(at + o.size()));
  }
  const QString operand = operandText(text);
  if (operand.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  if (operand.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  throw QxException::fromCommonCode(QC_BAD_LOGIC_OPERAND);
}

// ---- Arithmetic ------------------------------------------------------------

// expression := term (("+" | "-") term)*
// term       := factor (("*" | "/") factor)*
// factor     := ("+" | "-") factor | "(" expression [")"] | operand
class Arithmetic {
public:
  explicit Arithmetic(const QString& text) : t_(text) {}

  double expression()
  {
    double value = term();
    for (;;) {
      skipBlanks();
      if (peek('+')) {
        ++i_;
        value += term();
      } else if (peek('-')) {
        ++i_;
        value -= term();
      } else {
        return value;
      }
    }
  }

private:
  double term()
  {
    double value = factor();
    for (;;) {
      skipBlanks();
      if (peek('*')) {
        ++i_;
        value *= factor();
      } else if (peek('/')) {
        ++i_;
        value /= factor();
      } else {
        return value;
      }
    }
  }

  double factor()
  {
    skipBlanks();
    if (peek('-')) {
      ++i_;
      return -factor();
    }
    if (peek('+')) {
      ++i_;
      return factor();
    }
    if (peek('(')) {
      ++i_;
      const double value = expression();
      skipBlanks();
      // A missing ) is tolerated, so (1+2 gives 3.
      if (peek(')'))
        ++i_;
      return value;
    }
    return operand();
  }

  // An operand runs to the next operator; its value is its leading decimal
  // number (0 when there is none), or the current date-time for NOW.
  double operand()
  {
    const qsizetype start = i_;
    // A number may carry an exponent with a sign ("1e-05"): take it whole.
    const double number = LeadingDouble(t_.mid(start));
    qsizetype end = start;
    while (end < t_.size() && (t_[end].isDigit() || t_[end] == QLatin1Char('.')))
      ++end;
    // In 2e-3+1 the exponent scan moves the end past 2e-3, so the - is not taken as subtraction
    // and the operand then stops at +.
    if (end < t_.size() && end > start && (t_[end] == QLatin1Char('e') || t_[end] == QLatin1Char('E'))) {
      qsizetype e = end + 1;
      if (e < t_.size() && (t_[e] == QLatin1Char('+') || t_[e] == QLatin1Char('-')))
        ++e;
      if (e < t_.size() && t_[e].isDigit()) {
        end = e;
        while (end < t_.size() && t_[end].isDigit())
          ++end;
      }
    }
    // Any other text up to the next operator, such as a unit after the number, belongs to this
    // operand and is skipped.
    while (end < t_.size() && !isOperator(t_[end]))
      ++end;
    const QString word = t_.mid(start, end - start).trimmed();
    i_ = end;
    if (word.compare(QLatin1String("NOW"), Qt::CaseInsensitive) == 0)
      return NowSerial();
    return number;
  }

  static bool isOperator(QChar c)
  {
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/')
        || c == QLatin1Char('(') || c == QLatin1Char(')');
  }
  bool peek(char c) const { return i_ < t_.size() && t_[i_] == QLatin1Char(c); }
  void skipBlanks()
  {
    while (i_ < t_.size() && t_[i_].isSpace())
      ++i_;
  }

  // This refers to the caller's string, so an Arithmetic must not outlive the text it was given.
  const QString& t_;
  qsizetype i_ = 0;
};

}  // namespace

bool EvaluateLogic(const QString& text)
{
  return evaluateLogic(text);
}

double EvaluateArithmetic(const QString& text)
{
  // Text left after the last term, such as a stray ), is ignored, so 2)3 gives 2.
  return Arithmetic(text).expression();
}
