#pragma once
// TFM_ClientInfo, "Status \ Client Information": the wireless stations
// associated with either band, collected by the device on request (see
// QxCollectionPage). A device that gives no client counts at all has
// firmware without this function: after about three seconds the page says so
// and closes.

#include "collectionpage.h"

#include <memory>

namespace Ui {
class TFM_ClientInfo;
}

class TFM_ClientInfo : public QxCollectionPage {
  Q_OBJECT
public:
  explicit TFM_ClientInfo(QWidget* parent = nullptr);
  ~TFM_ClientInfo() override;

private:
  QStringList visibleRow(const QTreeWidgetItem& row, int number) const override;
  void stopCollecting() override;
  void showEvent(QShowEvent* event) override;
  void checkSupport();

  std::unique_ptr<Ui::TFM_ClientInfo> ui_;
  QTimer supportCheckTimer_{this};
  int startupCountdown_ = 2;
};
