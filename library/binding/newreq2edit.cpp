/*
 * Adds each accepted result as a list row captioned RowNumber, which advances only for shown rows;
 * a result whose SkipIndex variable equals SkipText is dropped, and without a list
 * FillControls(-1) runs instead.
 */
#include "newreq2edit.h"

New_req2Edit::New_req2Edit(QWidget* owner) : QxSNMPRequest2Edits(owner) {}

New_req2Edit::~New_req2Edit() = default;

void New_req2Edit::AcceptResult()
{
  if (!ListView) {
    FillControls(-1);
    return;
  }
  if (SkipIndex >= 0 && SkipIndex < Request.Vars.Count() && Request.Vars.Item(SkipIndex).Value == SkipText)
    return;
  AddNumberedRow();
  ++RowNumber;
}

void New_req2Edit::AddNumberedRow()
{
  QStringList texts = RowTexts();
  if (texts.isEmpty())
    texts << QString();
  texts[0] = QString::number(RowNumber);
  AddRowTexts(texts);
}
