#pragma once
// TFM_SNTP, "Tool \ SNTP": the device's time source (SNTP/NTP server), its
// time zone and whether daylight saving time applies, with the device's
// local time. Which zones observe daylight saving time is the device's own
// knowledge: when the page opens, the device delivers its zone list to the
// module's TFTP server, and the daylight box is enabled only for the zones
// the list marks.

#include "filefromdevice.h"
#include "page.h"
#include "timezones.h"

#include <memory>
#include <optional>

namespace Ui {
class TFM_SNTP;
}
class QxSNMPRequest2Edits;

class TFM_SNTP : public QxPage {
  Q_OBJECT
public:
  explicit TFM_SNTP(QWidget* parent = nullptr);
  ~TFM_SNTP() override;

protected:
  // The TFTP server first (without it the page closes before it reads
  // anything), then the settings read and the zone list asked for together.
  void opening() override;
  // The daylight rule for the zone read.
  void pageRules() override;

private:
  void Bt_ApplyClick();

  // Asks the device for its zone list; false when it cannot be asked.
  bool requestZoneList();
  void zoneListRequestAnswered(const qap::Outcome& outcome);
  // The zone list's outcome: the list as the server received it, or none
  // when the transfer failed or did not come.
  void zoneListReceived(bool complete);
  // Enables the daylight box for a zone the list marks; unchecks and
  // disables it for any other. Without a list the box keeps the device's value.
  void applyDaylightRule();

  std::unique_ptr<Ui::TFM_SNTP> ui_;
  qap::FileFromDevice zoneList_;
  // The zones the device's list marks; none until a list was received.
  std::optional<qap::DaylightZones> daylight_;
  // Declared in the constructor, owned by the page base.
  QxSNMPRequest2Edits* sntp_;
  QxSNMPRequest2Edits* list_;
};
