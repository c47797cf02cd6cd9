#pragma once
// The two small expression languages of variable lists: logic conditions
// (row filters) and arithmetic (derived values).

#include <QString>

// Operators from the weakest: "|", "&", a leading "!", one comparison of
// "<>", ">=", "<=", ">", "<", "="; parentheses group; double quotes protect a
// text. Comparisons compare texts byte by byte. Throws QxException(-1) for an
// operand that is neither a comparison nor "true"/"false".
bool EvaluateLogic(const QString& text);

// "+", "-", "*", "/" with the usual precedence and left to right; parentheses
// group; operands are decimal numbers (their leading number, 0 if none) or NOW.
double EvaluateArithmetic(const QString& text);
