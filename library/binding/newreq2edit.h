#pragma once
// A table binding whose list rows are numbered 1, 2, 3 ... and which leaves
// out the rows that mark empty table entries: a row whose variable
// `SkipIndex` reads `SkipText` is neither shown nor counted.

#include "request2edits.h"

class New_req2Edit : public QxSNMPRequest2Edits {
  Q_OBJECT

public:
  int32_t RowNumber = 1;  // pages reset it to 1 before each read
  QString SkipText = QStringLiteral("0");
  int32_t SkipIndex = 1;

  explicit New_req2Edit(QWidget* owner);
  ~New_req2Edit() override;

  // As AddRow, with RowNumber as the row's caption.
  virtual void AddNumberedRow();

protected:
  void AcceptResult() override;
};
