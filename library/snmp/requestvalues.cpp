// Values of a request's variables: storing and loading varbinds, derived
// values and the expressions they come from.

#include "expression.h"
#include "optionlist.h"
#include "qxdatetime.h"
#include "snmprequest.h"
#include "valueconversion.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void raise(int code)
{
  throw QxException::fromCode(code);
}

// Truncation toward zero that cannot overflow.
int64_t truncated(double value)
{
  // NaN becomes 0 rather than reaching an undefined conversion.
  if (std::isnan(value))
    return 0;
  const double t = std::trunc(value);
  // The limits sit just inside int64's range of about ±9.22e18, so the cast below cannot overflow.
  if (t >= 9.2e18)
    return std::numeric_limits<int64_t>::max();
  if (t <= -9.2e18)
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(t);
}

QString numberText(int syntax, double value)
{
  switch (syntax) {
  case SYN_BOOLEAN:
    return value != 0 ? QStringLiteral("true") : QStringLiteral("false");
  case SYN_INTEGER:
    return QString::number(static_cast<int32_t>(truncated(value)));
  case SYN_COUNTER:
  case SYN_GUAGE:
  case SYN_UINTEGER:
    // Values are truncated, then wrapped into 32 bits. For example, 3.9 gives "3", and -1 gives
    // "4294967295".
    return QString::number(static_cast<uint32_t>(truncated(value)));
  case SYN_TIMETICKS:
    return TicksToText(static_cast<uint32_t>(truncated(value)));
  case SYN_COUNTER64:
    return QString::number(static_cast<uint64_t>(truncated(value)));
  case SYN_DOUBLE:
    return DoubleToText(value);
  case SYN_BCDATETIME:
    return SerialToText(value);
  default:
    // Syntaxes without a numeric form, such as strings or OIDs, cannot hold an expression's
    // result.
    raise(QX_ERR_SYNTAX_IN_EXPR);
  }
}

}  // namespace

void QxSNMPRequest::StoreValue(int index, const QxVarbind& vb)
{
  QxSNMPVar& var = Vars.Item(index);
  // The varbind is first turned into text by the variable's syntax, then passed through its
  // Options.
  var.Value = ValueToText(var.Options, VarbindToText(var.Syntax, vb));
}

void QxSNMPRequest::LoadValue(int index, QxVarbind& vb)
{
  const QxSNMPVar& var = Vars.Item(index);
  // The reverse of StoreValue: the stored text goes back through Options before it becomes a
  // varbind.
  TextToVarbind(var.Syntax, TextToValue(var.Options, var.Value), vb);
}

void QxSNMPRequest::ComputeDerived(int index, bool afterRead)
{
  QxSNMPVar& var = Vars.Item(index);
  const std::optional<QString>& expression = afterRead ? var.ReadExpression : var.WriteExpression;
  // An empty expression is treated as none: it would otherwise set the value to 0.
  if (!expression || expression->trimmed().isEmpty())
    return;
  // Operands are not quoted here, so a `$n` that refers to a text variable raises
  // QX_ERR_SYNTAX_IN_EXPR.
  const double value = EvaluateArithmetic(ExpandExpression(*expression, QStringLiteral("$"), false));
  var.Value = ValueToText(var.Options, numberText(var.Syntax, value));
}

bool QxSNMPRequest::EvaluateCondition(const QString& text)
{
  // An empty condition always holds.
  if (text.isEmpty())
    return true;
  // Texts are quoted here, so conditions can compare strings.
  return EvaluateLogic(ExpandExpression(text, QStringLiteral("$"), true));
}

QString QxSNMPRequest::ExpandExpression(const QString& text, const QString& marker, bool quoteTexts)
{
  // With an empty marker there is nothing to search for.
  if (marker.isEmpty())
    return text;
  QString result = text;
  // Scanning goes on after each inserted operand: a value that contains the
  // marker itself (a device string "$0") is not expanded again, which would
  // never end.
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = result.indexOf(marker, from);
    if (at < 0)
      break;
    qsizetype end = at + marker.size();
    int index = 0;
    // A marker followed by no digits refers to variable 0. Digits stop counting at 100000, so the
    // int cannot overflow.
    while (end < result.size() && result[end].isDigit() && index < 100000)
      index = index * 10 + (result[end++].unicode() - '0');
    // Any remaining digits are still consumed, so they become part of the reference, which is then
    // out of range and raises.
    while (end < result.size() && result[end].isDigit())
      ++end;
    // A reference beyond the list has no value to give.
    if (index >= Vars.Count())
      raise(QX_ERR_NULL_IN_EXPR);
    const QxSNMPVar& var = Vars.Item(index);
    // For example, with "$0*2" and variable 0 an INTEGER holding "5", the text becomes "5*2".
    const QString value = TextToValue(var.Options, var.Value);
    if (value == kNullText)
      raise(QX_ERR_NULL_IN_EXPR);
    QString operand;
    switch (var.Syntax) {
    case SYN_BOOLEAN:
    case SYN_BOOL8:
    case SYN_BOOL16:
      operand = value == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
      break;
    case SYN_INTEGER:
    case SYN_COUNTER:
    case SYN_GUAGE:
    case SYN_COUNTER64:
    case SYN_UINTEGER:
    case SYN_DOUBLE:
    case SYN_INT8:
    case SYN_UINT8:
    case SYN_INT16:
    case SYN_UINT16:
      operand = value;
      break;
    case SYN_TIMETICKS:
      // Time ticks are expanded as their raw tick count rather than their display text.
      operand = QString::number(TextToTicks(value));
      break;
    case SYN_BCDATETIME: {
      double serial = 0;
      TextToSerial(value, serial);
      operand = DoubleToText(serial);
      break;
    }
    default:
      if (!quoteTexts)
        raise(QX_ERR_SYNTAX_IN_EXPR);
      // Any syntax not listed above is quoted only when texts are allowed. Otherwise it raises.
      operand = QLatin1Char('"') + value + QLatin1Char('"');
      break;
    }
    result.replace(at, end - at, operand);
    from = at + operand.size();
  }
  return result;
}
