#pragma once
// Option lists shown in selectors: the items of a combo box or radio group
// are the option texts, and a value or text selects its option.

class QComboBox;
class QString;
class QxOptionList;
class QxRadioGroup;

// The control's items become the option texts in list order.
void FillItems(const QxOptionList& options, QComboBox* combo);
void FillItems(const QxOptionList& options, QxRadioGroup* group);
// Selects the option whose text is `text`, else the one whose value is; no
// match leaves nothing selected. Emits no user signal.
void SelectItem(const QxOptionList& options, QComboBox* combo, const QString& text);
void SelectItem(const QxOptionList& options, QxRadioGroup* group, const QString& text);
