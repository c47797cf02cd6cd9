#pragma once
// TFM_WIPACL, "Advanced \ Wireless IP ACL": which wireless stations the
// access point accepts or rejects, by IPv4 address.

#include "accesslistpage.h"

#include <memory>

namespace Ui {
class TFM_WIPACL;
}

class TFM_WIPACL : public QxAccessListPage {
  Q_OBJECT
public:
  explicit TFM_WIPACL(QWidget* parent = nullptr);
  ~TFM_WIPACL() override;

protected:
  Filter& currentFilter() override { return filter_; }

private:
  std::unique_ptr<Ui::TFM_WIPACL> ui_;
  Filter filter_;
};
