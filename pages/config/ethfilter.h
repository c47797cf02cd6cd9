#pragma once
// TFM_EthernetFilter, "Advanced \ Ethernet MAC ACL": which stations on the
// wired port the access point accepts or rejects, by MAC address.

#include "accesslistpage.h"

#include <memory>

namespace Ui {
class TFM_EthernetFilter;
}

class TFM_EthernetFilter : public QxAccessListPage {
  Q_OBJECT
public:
  explicit TFM_EthernetFilter(QWidget* parent = nullptr);
  ~TFM_EthernetFilter() override;

protected:
  Filter& currentFilter() override { return filter_; }

private:
  std::unique_ptr<Ui::TFM_EthernetFilter> ui_;
  Filter filter_;
};
