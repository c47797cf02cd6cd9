/*
 * Draws one band's transmit and receive rates as a chart widget. Each sample or failure is first
 * added to the TrafficHistory, and then redraw rebuilds every line from that history. Two axes
 * made once in the constructor are reused: a time axis covering the history's span up to the
 * latest update, and a rate axis rounded up above the highest rate shown. The accessible
 * description is set again on every redraw so a screen reader hears the latest rates.
 */
#include "trafficchart.h"

#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QDateTime>
#include <QPainter>
#include <cmath>

namespace {

const QString kTransmit = QStringLiteral("Transmit");
const QString kReceive = QStringLiteral("Receive");

// A round top for the rate axis above the highest rate.
double axisTop(double highest)
{
  // With no rate above zero, the axis still gets a range of 0 to 10.
  if (highest <= 0)
    return 10;
  // Works from the highest rate's power of ten and takes the first of 1, 2, 5 or 10 times it that
  // leaves 10% headroom. For example, 37 gives a magnitude of 10, and 50 is the first step at or
  // above 40.7.
  const double magnitude = std::pow(10.0, std::floor(std::log10(highest)));
  for (const double step : {1.0, 2.0, 5.0, 10.0})
    if (step * magnitude >= highest * 1.1)
      return step * magnitude;
  return 10 * magnitude;
}

// Rounds the newest rate, which is the last point of the last segment. forget drops empty
// segments, so a non-empty list always ends in a point.
QString rateText(const std::vector<qap::RateSegment>& segments)
{
  if (segments.empty())
    return QStringLiteral("unknown");
  return QStringLiteral("%1 frames/s").arg(qRound64(segments.back().back().framesPerSecond));
}

}  // namespace

// The view owns the chart it is made with.
QxTrafficChart::QxTrafficChart(QWidget* parent) : QChartView(new QChart, parent)
{
  // The axes are children of the chart, and the redraw with the current time gives an empty chart
  // a valid ten-minute time range.
  setRenderHint(QPainter::Antialiasing);
  QChart* const chart = this->chart();
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->legend()->setAlignment(Qt::AlignTop);
  timeAxis_ = new QDateTimeAxis(chart);
  timeAxis_->setFormat(QStringLiteral("hh:mm:ss"));
  timeAxis_->setTickCount(6);
  rateAxis_ = new QValueAxis(chart);
  rateAxis_->setTitleText(QStringLiteral("frames/s"));
  rateAxis_->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(timeAxis_, Qt::AlignBottom);
  chart->addAxis(rateAxis_, Qt::AlignLeft);
  redraw(QDateTime::currentMSecsSinceEpoch());
}

void QxTrafficChart::setCaption(const QString& caption)
{
  setAccessibleName(caption);
}

void QxTrafficChart::addSample(const qap::TrafficSample& sample)
{
  history_.add(sample);
  redraw(sample.atMs);
}

void QxTrafficChart::addFailure(qint64 atMs)
{
  history_.addFailure(atMs);
  redraw(atMs);
}

void QxTrafficChart::redraw(qint64 endMs)
{
  QChart* const chart = this->chart();
  // The series are rebuilt from scratch on each update, so a line appears and disappears exactly
  // as the history's segments do.
  chart->removeAllSeries();
  double highest = 0;
  // The highest rate is gathered over both directions so they share one rate axis.
  const auto addLines = [&](const std::vector<qap::RateSegment>& segments, const QString& name, const QColor& colour) {
    bool named = false;
    for (const qap::RateSegment& segment : segments) {
      auto* line = new QLineSeries;
      line->setName(name);
      line->setColor(colour);
      for (const qap::RatePoint& point : segment) {
        line->append(double(point.atMs), point.framesPerSecond);
        highest = std::max(highest, point.framesPerSecond);
      }
      chart->addSeries(line);
      line->attachAxis(timeAxis_);
      line->attachAxis(rateAxis_);
      // One legend entry per direction, however many gaps it has.
      for (QLegendMarker* marker : chart->legend()->markers(line))
        marker->setVisible(!named);
      named = true;
    }
  };
  addLines(history_.transmit(), kTransmit, QColor(0x1f, 0x77, 0xb4));
  addLines(history_.receive(), kReceive, QColor(0xd6, 0x27, 0x28));
  // The window always ends at the given time, so the axis moves even when a failure adds no point.
  const qint64 startMs = endMs - history_.span().count();
  timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(startMs), QDateTime::fromMSecsSinceEpoch(endMs));
  rateAxis_->setRange(0, axisTop(highest));
  setAccessibleDescription(QStringLiteral("%1 %2, %3 %4")
                               .arg(kTransmit, rateText(history_.transmit()), kReceive, rateText(history_.receive())));
}
