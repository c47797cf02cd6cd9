/*
 * Builds value/text option lists from brace-initialised arrays and converts between a device value
 * and the text the user sees. Each option becomes a QxOption holding a value and a text. For
 * integer lists the number is also kept in intValues_, index for index with items_, so value
 * lookups compare integers rather than texts. Every lookup scans in list order and takes the first
 * match, so an earlier duplicate hides a later one. Prefix lists (kind 3) match only leading
 * characters and carry the rest of the text through a conversion unchanged.
 */
#include "optionlist.h"

#include <QStringList>

// An integer option list is always kind 1, whatever its options hold.
QxOptionList::QxOptionList(std::initializer_list<QxIntOption> options, bool caseSensitive)
  : kind_(IntegerValues), caseSensitive_(caseSensitive)
{
  AddArray(options);
}

QxOptionList::QxOptionList(Kind kind, std::initializer_list<QxTextOption> options, bool caseSensitive)
  : kind_(kind), caseSensitive_(caseSensitive)
{
  AddArray(options);
}

void QxOptionList::AddArray(std::initializer_list<QxIntOption> options)
{
  for (const QxIntOption& o : options) {
    // An option with a null text ends the list, and the options after it are dropped.
    if (!o.text)
      break;
    items_.push_back({QString::number(o.value), QString::fromUtf8(o.text)});
    // Keeps intValues_ the same length as items_ and in the same order, so an index found in one
    // is valid in the other.
    intValues_.push_back(o.value);
  }
}

void QxOptionList::AddArray(std::initializer_list<QxTextOption> options)
{
  for (const QxTextOption& o : options) {
    if (!o.text)
      break;
    // A null value is stored as an empty value. The 0 pushed here only keeps the two vectors
    // aligned, because intValues_ is read for kind 1 alone.
    items_.push_back({QString::fromUtf8(o.value ? o.value : ""), QString::fromUtf8(o.text)});
    intValues_.push_back(0);
  }
}

QStringList QxOptionList::Texts() const
{
  QStringList texts;
  for (const QxOption& o : items_)
    texts << o.Text;
  return texts;
}

// Whole texts for kinds 1 and 2; for prefix lists the option against the same
// number of leading characters of a text at least as long.
bool QxOptionList::matches(const QString& option, const QString& text) const
{
  const Qt::CaseSensitivity cs = caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (kind_ != PrefixValues)
    return QString::compare(option, text, cs) == 0;
  // A text shorter than the option cannot start with it. For example, the option "ab" never
  // matches the text "a".
  if (text.size() < option.size())
    return false;
  return QStringView(text).left(option.size()).compare(option, cs) == 0;
}

int QxOptionList::IndexOfText(const QString& text) const
{
  // Texts are compared with the list's case rule, and the first match in list order wins.
  for (size_t i = 0; i < items_.size(); ++i)
    if (matches(items_[i].Text, text))
      return static_cast<int>(i);
  return -1;
}

int QxOptionList::IndexOfValue(const QString& text) const
{
  if (kind_ == IntegerValues) {
    bool ok = false;
    // Blanks around the number are ignored, so " 1 " finds the option whose value is 1. Any text
    // that is not a whole integer finds nothing.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
      return -1;  // also "(NULL)"
    for (size_t i = 0; i < intValues_.size(); ++i)
      if (intValues_[i] == value)
        return static_cast<int>(i);
    return -1;
  }
  // Text and prefix kinds compare values as texts, using the same case rule and prefix rule as
  // text lookups.
  for (size_t i = 0; i < items_.size(); ++i)
    if (matches(items_[i].Value, text))
      return static_cast<int>(i);
  return -1;
}

QString QxOptionList::ValueToText(const QString& text) const
{
  const int i = IndexOfValue(text);
  if (i < 0)
    return text;
  const QxOption& o = items_[static_cast<size_t>(i)];
  if (kind_ == PrefixValues)
    return o.Text + text.mid(o.Value.size());
  return o.Text;
}

QString QxOptionList::TextToValue(const QString& text) const
{
  const int i = IndexOfText(text);
  if (i < 0)
    return text;
  const QxOption& o = items_[static_cast<size_t>(i)];
  // This is the reverse of the prefix case in ValueToText: the matched text prefix becomes the
  // value, and the remainder follows unchanged.
  if (kind_ == PrefixValues)
    return o.Value + text.mid(o.Text.size());
  return o.Value;
}

int QxOptionList::IndexOfTextOrValue(const QString& text) const
{
  // Texts are tried first. A text that equals one option's text and another option's value
  // resolves to the option with that text.
  const int index = IndexOfText(text);
  return index >= 0 ? index : IndexOfValue(text);
}
