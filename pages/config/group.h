#pragma once
// TFM_Group, "Advanced \ Grouping": load balancing between grouped access
// points, its user limit, and link integration.

#include "page.h"

#include <memory>

namespace Ui {
class TFM_Group;
}
class QxSNMPRequest2Edits;

class TFM_Group : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Group(QWidget* parent = nullptr);
  ~TFM_Group() override;

protected:
  // The user limit can be edited while load balancing is on.
  void pageRules() override;

private:
  void Bt_ApplyClick();

  std::unique_ptr<Ui::TFM_Group> ui_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* grouping_;
};
