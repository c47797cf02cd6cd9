#pragma once
// One value shown over several edits (an address over four, a MAC address
// over six, a date over ten) and joined back.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Fills `edits` (their current texts, one entry per edit) from the value.
// Throws QxException(-522) when there are too few edits.
void SplitToEdits(int syntax, const QString& text, const QByteArray& bytes, QStringList& edits);
QString JoinFromEdits(int syntax, const QStringList& edits);
