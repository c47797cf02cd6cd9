/*
 * Puts option texts into combo boxes and radio groups and selects an item through the option
 * list's lookup by text or value.
 */
#include "optionitems.h"

#include "optionlist.h"
#include "radiogroup.h"

#include <QComboBox>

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
  combo->setCurrentIndex(options.IndexOfTextOrValue(text));
}

void SelectItem(const QxOptionList& options, QxRadioGroup* group, const QString& text)
{
  group->setItemIndex(options.IndexOfTextOrValue(text));
}
