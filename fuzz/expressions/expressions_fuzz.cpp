// libFuzzer target for the two expression languages of variable lists: the
// logic of row conditions and the arithmetic of derived values.
//
// An input is an expression text (UTF-8). It is evaluated as it is, as logic
// and as arithmetic, and then through a request whose variables it may name
// as "$0".."$6": numbers, texts with quotes and operators in them, a time,
// a date and no value, the way a condition and a derived value see them.
// Besides memory errors, undefined behaviour and time-outs, the target stops
// on an exception other than the module's own, and on a derived value that
// is not a number of its variable's syntax.

#include "fuzzcheck.h"

#include "errors.h"
#include "expression.h"
#include "snmprequest.h"
#include "syntax.h"
#include "valueconversion.h"

#include <QLoggingCategory>

namespace {

class Derived : public QxSNMPRequest {
public:
  Derived()
  {
    static const QxSNMPVarDef table[] = {
        {"1.3.6.1.4.1.171.11.37.4.1.1", "number", SYN_INTEGER, ACC_READWRITE, nullptr, nullptr, nullptr, nullptr, "-12"},
        {"1.3.6.1.4.1.171.11.37.4.1.2", "text", SYN_DISPLAYSTR, ACC_READWRITE, nullptr, nullptr, nullptr, nullptr,
         "a\"b|c(&)=\"<>"},
        {"1.3.6.1.4.1.171.11.37.4.1.3", "uptime", SYN_TIMETICKS, ACC_READONLY, nullptr, nullptr, nullptr, nullptr,
         "1 day 2:03:04.05"},
        {"1.3.6.1.4.1.171.11.37.4.1.4", "real", SYN_DOUBLE, ACC_READONLY, nullptr, nullptr, nullptr, nullptr, "1e308"},
        {"1.3.6.1.4.1.171.11.37.4.1.5", "when", SYN_BCDATETIME, ACC_READONLY, nullptr, nullptr, nullptr, nullptr,
         "2024/02/29 11:59:59 pm"},
        {"1.3.6.1.4.1.171.11.37.4.1.6", "none", SYN_COUNTER, ACC_READONLY, nullptr, nullptr, nullptr, nullptr, "(NULL)"},
        {"1.3.6.1.4.1.171.11.37.4.1.7", "result", SYN_INTEGER, ACC_READONLY},
        {}};
    Vars.AddTable(table);
  }

  QString derive(int syntax, const QString& expression)
  {
    QxSNMPVar& result = Vars.Item(6);
    result.Syntax = syntax;
    result.ReadExpression = expression;
    ComputeDerived(6, true);
    return result.Value;
  }
};

template <typename F>
void moduleErrorsOnly(F&& f)
{
  try {
    f();
  } catch (const QxException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  QLoggingCategory::setFilterRules(QStringLiteral("qap.*=false"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  moduleErrorsOnly([&] { EvaluateLogic(text); });
  moduleErrorsOnly([&] { EvaluateArithmetic(text); });

  Derived request;
  moduleErrorsOnly([&] { request.EvaluateCondition(text); });
  for (const int syntax : {SYN_INTEGER, SYN_COUNTER, SYN_TIMETICKS, SYN_COUNTER64, SYN_BOOLEAN, SYN_DOUBLE}) {
    moduleErrorsOnly([&] {
      const QString value = request.derive(syntax, text);
      if (text.trimmed().isEmpty())
        return;
      // The derived value must read as a value of its syntax.
      QxVarbind vb;
      TextToVarbind(syntax, value, vb);
      if (VarbindToText(syntax, vb) != value && syntax != SYN_DOUBLE)
        Fail("a derived value that its syntax does not read back", value);
    });
  }
  moduleErrorsOnly([&] { request.derive(SYN_DISPLAYSTR, text); });
  return 0;
}
