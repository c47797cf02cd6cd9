#pragma once
// Value/text option lists: the values a device object takes and the texts
// the user sees ("0" and "Disable", "1" and "Enable").

#include <QString>
#include <initializer_list>
#include <vector>

struct QxIntOption {
  int value;
  const char* text;
};
struct QxTextOption {
  const char* value;
  const char* text;
};

struct QxOption {
  QString Value;  // decimal text for kind 1
  QString Text;
};

class QxOptionList {
public:
  enum Kind { IntegerValues = 1, TextValues = 2, PrefixValues = 3 };

  QxOptionList(std::initializer_list<QxIntOption> options, bool caseSensitive = false);
  QxOptionList(Kind kind, std::initializer_list<QxTextOption> options, bool caseSensitive = false);

  void AddArray(std::initializer_list<QxIntOption> options);
  void AddArray(std::initializer_list<QxTextOption> options);

  Kind kind() const { return kind_; }
  bool caseSensitive() const { return caseSensitive_; }
  int Count() const { return static_cast<int>(items_.size()); }
  const QxOption& ItemAt(int index) const { return items_.at(static_cast<size_t>(index)); }
  QStringList Texts() const;

  int IndexOfText(const QString& text) const;
  int IndexOfValue(const QString& text) const;
  // The option whose text is `text`, else the one whose value is; -1 for none.
  int IndexOfTextOrValue(const QString& text) const;
  // A value's text, or the value unchanged when no option has it.
  QString ValueToText(const QString& text) const;
  // An option text's value, or the text unchanged when no option has it.
  QString TextToValue(const QString& text) const;

private:
  bool matches(const QString& option, const QString& text) const;

  Kind kind_;
  bool caseSensitive_;
  std::vector<QxOption> items_;
  std::vector<int> intValues_;  // kind 1: the integer of each option
};

// Converts through an optional list (variables without options pass texts as they are).
inline QString ValueToText(const QxOptionList* options, const QString& text)
{
  return options ? options->ValueToText(text) : text;
}
inline QString TextToValue(const QxOptionList* options, const QString& text)
{
  return options ? options->TextToValue(text) : text;
}
