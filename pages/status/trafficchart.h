#pragma once
// QxTrafficChart: a band's transmit and receive rate in frames per second
// over the last ten minutes, drawn from a TrafficHistory. Each run of rates
// without a gap is a line of its own, so a failed read or a restart of the
// device shows as a gap. The time axis ends at the latest read and moves
// with every update.

#include "trafficrates.h"

#include <QtCharts/QChartView>

class QDateTimeAxis;
class QValueAxis;

class QxTrafficChart : public QChartView {
  Q_OBJECT

public:
  explicit QxTrafficChart(QWidget* parent = nullptr);

  // The name read out for the chart ("802.11a traffic").
  void setCaption(const QString& caption);

  void addSample(const qap::TrafficSample& sample);
  void addFailure(qint64 atMs);

  const qap::TrafficHistory& history() const { return history_; }

private:
  void redraw(qint64 endMs);

  qap::TrafficHistory history_;
  QDateTimeAxis* timeAxis_ = nullptr;
  QValueAxis* rateAxis_ = nullptr;
};
