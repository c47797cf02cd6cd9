#include "optionitems.h"

#include "optionlist.h"
#include "radiogroup.h"

#include <QComboBox>

namespace {

int optionIndex(const QxOptionList& options, const QString& text)
{
  const int index = options.IndexOfText(text);
  return index >= 0 ? index : options.IndexOfValue(text);
}

}  // namespace

void FillItems(const QxOptionList& options, QComboBox* combo)
{
  combo->clear();
  combo->addItems(options.Texts());
}

void FillItems(const QxOptionList& options, QxRadioGroup* group)
{
  group->setItems(options.Texts());
}

void SelectItem(const QxOptionList& options, QComboBox* combo, const QString& text)
{
  combo->setCurrentIndex(optionIndex(options, text));
}

void SelectItem(const QxOptionList& options, QxRadioGroup* group, const QString& text)
{
  group->setItemIndex(optionIndex(options, text));
}
