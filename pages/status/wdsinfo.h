#pragma once
// TFM_WdsInfo, "Status \ WDS Information": the WDS partners of both bands,
// collected by the device on request (see QxCollectionPage).

#include "collectionpage.h"

#include <memory>

namespace Ui {
class TFM_WdsInfo;
}

class TFM_WdsInfo : public QxCollectionPage {
  Q_OBJECT
public:
  explicit TFM_WdsInfo(QWidget* parent = nullptr);
  ~TFM_WdsInfo() override;

private:
  QStringList visibleRow(const QTreeWidgetItem& row, int number) const override;

  std::unique_ptr<Ui::TFM_WdsInfo> ui_;
};
