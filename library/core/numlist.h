#pragma once
// Small parsed lists of numbers: write selections ("0,2,5") and the values of
// delimited-number edits ("1.2.3.4").

#include <QChar>
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

template <typename Number>
class QxNumListT {
public:
  QChar Delimiter = QLatin1Char('.');

  int Count() const { return static_cast<int>(numbers_.size()); }
  Number operator[](int i) const { return numbers_[static_cast<size_t>(i)]; }
  const std::vector<Number>& numbers() const { return numbers_; }

  // Parses leniently: every character that is not the delimiter or a fraction
  // point counts as a decimal digit, so callers check the text first. Digits
  // after a "." are read but leave the integer unchanged.
  void Parse(const QString& text)
  {
    numbers_.clear();
    if (text.isEmpty())
      return;
    numbers_.assign(static_cast<size_t>(text.count(Delimiter)) + 1, 0);
    size_t pos = 0;
    bool fraction = false;
    double scale = 1.0;
    for (const QChar c : text) {
      if (c == Delimiter) {
        ++pos;
        fraction = false;
        continue;
      }
      const int digit = c.unicode() - '0';
      if (c == QLatin1Char('.')) {
        fraction = true;
        scale = 1.0;
      } else if (fraction) {
        scale /= 10.0;
        numbers_[pos] = static_cast<Number>(std::trunc(static_cast<double>(numbers_[pos]) + digit * scale));
      } else {
        // Wrap like 32-bit arithmetic instead of overflowing.
        numbers_[pos] = static_cast<Number>(static_cast<uint32_t>(numbers_[pos]) * 10u + static_cast<uint32_t>(digit));
      }
    }
  }

  int IndexOf(Number n) const
  {
    for (size_t i = 0; i < numbers_.size(); ++i)
      if (numbers_[i] == n)
        return static_cast<int>(i);
    return -1;
  }

  bool AllInRange(Number minimum, Number maximum) const
  {
    for (const Number n : numbers_)
      if (n < minimum || n > maximum)
        return false;
    return true;
  }

private:
  std::vector<Number> numbers_;
};

using QxNumList = QxNumListT<int32_t>;
using QxUNumList = QxNumListT<uint32_t>;
