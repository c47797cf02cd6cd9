#include "statistics.h"

#include "deviceobjects.h"
#include "request2edits.h"
#include "statuslog.h"
#include "trafficchart.h"
#include "ui_statistics.h"

#include <QDateTime>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {

// The statistics of one band, in the order of its edits; the band's instance
// completes the OIDs.
const QxSNMPVarDef kStatisticsColumns[] = {
    dev::stTrSuccessRate, dev::stTrRetryRate, dev::stRxSuccessRate, dev::stRxDuplicateRate,
    dev::stRTSSuccessCount, dev::stRTSFailureCount, dev::stTrFrameCount, dev::stMuticastTrFrameCount,
    dev::stTrErrorCount, dev::stTrTotalRetryCount, dev::stTrMutiRetryCount, dev::stRxFrameCount,
    dev::stMuticastRxFrameCount, dev::stRxFrameFCSErrorCount, dev::stRxFrameDulicateCount,
    dev::stAckRxFailureCount, dev::stWEPExcludedFrameCount, dev::srWEPICVErrorCount, {},
};
// The edits of the table's records on each band's tab.
const qap::PerBand<const char*> kStatisticsEdits[] = {
    {"Ed_TranSuRata", "Ed_TranSuRatg"},         {"Ed_TranReRata", "Ed_TranReRatg"},
    {"Ed_RcvSuRata", "Ed_RcvSuRatg"},           {"Ed_RcvDuRata", "Ed_RcvDuRatg"},
    {"Ed_RTSSuCnta", "Ed_RTSSuCntg"},           {"Ed_RTSFaCnta", "Ed_RTSFaCntg"},
    {"Ed_TranFrCnta", "Ed_TranFrCntg"},         {"Ed_McastTranFrCnta", "Ed_McastTranFrCntg"},
    {"Ed_TranErrCnta", "Ed_TranErrCntg"},       {"Ed_TranTtlRtyCnta", "Ed_TranTtlRtyCntg"},
    {"Ed_TranMulRtyCnta", "Ed_TranMulRtyCntg"}, {"Ed_RcvFrmCnta", "Ed_RcvFrmCntg"},
    {"Ed_MRcvFrmCnta", "Ed_MRcvFrmCntg"},       {"Ed_RcvFrmErrCnta", "Ed_RcvFrmErrCntg"},
    {"Ed_RcvFrmDupCnta", "Ed_RcvFrmDupCntg"},   {"Ed_AckRcvfCnta", "Ed_AckRcvfCntg"},
    {"Ed_WEPEFrmCnta", "Ed_WEPEFrmCntg"},       {"Ed_WEPIErrCnta", "Ed_WEPIErrCntg"},
};

// The frame counters the traffic charts follow, for both bands in one read,
// and the device's up time, which tells a restart (the counters start again).
const QxSNMPVarDef kTrafficColumns[] = {dev::stTrFrameCount, dev::stRxFrameCount, {}};
const QxSNMPVarDef kUptime[] = {
    {"1.3.6.1.4.1.171.11.37.4.1.3.0", "hSysUpTime", SYN_DISPLAYSTR, ACC_READONLY},
    {},
};
constexpr int kTrafficColumnCount = 2;
constexpr int kUptimeIndex = 2 * kTrafficColumnCount;

}  // namespace

TFM_Static::TFM_Static(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Static>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar);
  // Closing does not wait for the device; outstanding reads are let in afterwards.
  setCloseRule(CloseRule::FinishThenClose);
  setAfterTimeout(AfterTimeout::KeepPolling);
  setSilentText(pace_.silentText());
  clock_.start();
  openedAtMs_ = QDateTime::currentMSecsSinceEpoch();
  sheets_ = {ui_->TabSheetA, ui_->TabSheetG};
  charts_ = {ui_->TrafficChartA, ui_->TrafficChartG};
  const qap::PerBand<QPushButton*> refresh{ui_->Bt_RfrshA, ui_->Bt_RfrshG};

  for (const qap::Band band : qap::Bands) {
    charts_[band]->setCaption(QStringLiteral("%1 traffic").arg(qap::bandCaption(band)));
    if (!isTabShown(band))
      continue;
    ui_->PC_Static->setTabText(ui_->PC_Static->indexOf(sheets_[band]), qap::bandCaption(band));
    qap::BindingSettings settings = qap::table(kStatisticsColumns).rows(MVT_SV).band(band).name(
        QStringLiteral("%1 statistics").arg(qap::bandShortName(band)));
    for (int record = 0; record < static_cast<int>(std::size(kStatisticsEdits)); ++record)
      settings.edit(record, kStatisticsEdits[record][band]);
    QxSNMPRequest2Edits* const binding = &declare(settings);
    bandBindings_[band] = binding;
    connect(binding, &QxSNMPRequest2Controls::readFinished, this,
            [this, binding](const QxSNMPError& result) { noteRead(binding, result); });
    connect(refresh[band], &QPushButton::clicked, this, [this, band] { refreshBand(band); });
  }

  traffic_ = &declare(qap::table(kTrafficColumns).bothBands().name(QStringLiteral("traffic")));
  // The up time goes with every read of the counters.
  traffic_->Request.Vars.AddTable(kUptime);
  connect(traffic_, &QxSNMPRequest2Controls::readFinished, this, &TFM_Static::trafficRead);

  // The charts read the counters every few seconds.
  trafficTimer_.setObjectName(QStringLiteral("TrafficTimer"));
  trafficTimer_.setInterval(kTrafficPollMs);
  connect(&trafficTimer_, &QTimer::timeout, this, &TFM_Static::readTraffic);
  trafficTimer_.start();
}

TFM_Static::~TFM_Static() = default;

bool TFM_Static::isTabShown(qap::Band band) const
{
  const int index = ui_->PC_Static->indexOf(sheets_[band]);
  return index >= 0 && ui_->PC_Static->isTabVisible(index);
}

qint64 TFM_Static::nowMs() const
{
  return openedAtMs_ + clock_.elapsed();
}

void TFM_Static::readTraffic()
{
  const bool silent = deviceSilent();
  if (!pace_.due(silent)) {
    // The charts' time goes on; they show the gap.
    for (const qap::Band band : qap::Bands)
      charts_[band]->addFailure(nowMs());
    return;
  }
  // The last read is still out; its answer comes first.
  if (!traffic_->Busy)
    sendRead(*traffic_);
  // A silent device is asked for the charts' counters alone.
  if (silent)
    return;
  for (const qap::Band band : qap::Bands)
    if (QxSNMPRequest2Edits* const binding = bandBindings_[band]; binding && !binding->Busy)
      sendRead(*binding);
}

void TFM_Static::trafficRead(const QxSNMPError& result)
{
  noteRead(traffic_, result);
  const qint64 now = nowMs();
  if (result.Code != QX_OK) {
    qCDebug(lcStatusPages) << "traffic read failed:" << result.Message;
    for (const qap::Band band : qap::Bands)
      charts_[band]->addFailure(now);
    return;
  }
  const QxSNMPVarList& vars = traffic_->Request.Vars;
  const std::optional<qint64> uptime = qap::uptimeSeconds(vars.Item(kUptimeIndex).Value);
  for (const qap::Band band : qap::Bands) {
    const int first = (qap::instanceOf(band) - 1) * kTrafficColumnCount;
    charts_[band]->addSample(
        {now, qap::counterValue(vars.Item(first).Value), qap::counterValue(vars.Item(first + 1).Value), uptime});
  }
}

void TFM_Static::noteRead(const QxSNMPRequest2Controls* binding, const QxSNMPError& result)
{
  // The page base shows a failure in status panel 0; the next good read of
  // the same binding takes it away again. The base itself takes its text of
  // a silent device away at the first answer.
  if (result.Code == QX_ERR_TIMEOUT)
    return;
  if (result.Code != QX_OK) {
    failureShownFor_ = binding;
  } else if (failureShownFor_ == binding) {
    failureShownFor_ = nullptr;
    showStatus({});
  }
}

void TFM_Static::refreshBand(qap::Band band)
{
  QxSNMPRequest2Edits* const binding = bandBindings_[band];
  // A read of this band is still out: its answer fills the edits.
  if (binding->Busy)
    return;
  sendRead(*binding);
}
