#pragma once
// TFM_Static, "Status \ Stats": the radio counters of each band (rates in
// percent, RTS counts, transmitted, received and WEP frame counts), read when
// the page opens, with every read of the charts and with each band's
// "Refresh". Below them, each band's traffic chart: the transmit and receive
// frame rates of the last ten minutes, from the frame counters read every few
// seconds. Writes nothing.
//
// A device that stops answering is asked again at a slower pace (see
// QxPollPace; only the charts' counters are read meanwhile) and the page says
// so; the first answer brings the normal pace back.

#include "band.h"
#include "page.h"
#include "pollpace.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace Ui {
class TFM_Static;
}
class QxSNMPRequest2Controls;
class QxSNMPRequest2Edits;
class QxTrafficChart;
struct QxSNMPError;

class TFM_Static : public QxPage {
  Q_OBJECT
public:
  explicit TFM_Static(QWidget* parent = nullptr);
  ~TFM_Static() override;

private:
  static constexpr int kTrafficPollMs = 3000;

  bool isTabShown(qap::Band band) const;
  void refreshBand(qap::Band band);
  void readTraffic();
  void trafficRead(const QxSNMPError& result);
  void noteRead(const QxSNMPRequest2Controls* binding, const QxSNMPError& result);
  // Milliseconds on a clock that never goes back, near the wall clock.
  qint64 nowMs() const;

  std::unique_ptr<Ui::TFM_Static> ui_;
  qap::PerBand<QWidget*> sheets_;
  qap::PerBand<QxTrafficChart*> charts_;
  // Owned by the page base; none for a band whose tab is not shown (nor
  // is its "Refresh" connected).
  qap::PerBand<QxSNMPRequest2Edits*> bandBindings_;
  QxSNMPRequest2Edits* traffic_;
  const QxSNMPRequest2Controls* failureShownFor_ = nullptr;
  QTimer trafficTimer_{this};
  QxPollPace pace_{kTrafficPollMs};
  QElapsedTimer clock_;
  qint64 openedAtMs_ = 0;
};
