#include "statistics.h"

#include "request2edits.h"
#include "statuslog.h"
#include "trafficchart.h"
#include "ui_statistics.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {

// The statistics of one band, in the order of its edits; the band's instance
// completes the OIDs.
const QxSNMPVarDef kStatisticsColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.1", "stTrSuccessRate", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.2", "stTrRetryRate", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.3", "stRxSuccessRate", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.4", "stRxDuplicateRate", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.5", "stRTSSuccessCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.6", "stRTSFailureCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.7", "stTrFrameCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.8", "stMuticastTrFrameCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.9", "stTrErrorCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.10", "stTrTotalRetryCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.11", "stTrMutiRetryCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.12", "stRxFrameCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.13", "stMuticastRxFrameCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.14", "stRxFrameFCSErrorCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.15", "stRxFrameDulicateCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.16", "stAckRxFailureCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.17", "stWEPExcludedFrameCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.18", "srWEPICVErrorCount", SYN_INTEGER, ACC_READONLY},
    {},
};
// The edits of the table's records; band a's end in "a", band g's in "g".
const char* const kStatisticsEdits[] = {
    "Ed_TranSuRat",     "Ed_TranReRat",  "Ed_RcvSuRat",   "Ed_RcvDuRat",       "Ed_RTSSuCnt",     "Ed_RTSFaCnt",
    "Ed_TranFrCnt",     "Ed_McastTranFrCnt", "Ed_TranErrCnt", "Ed_TranTtlRtyCnt", "Ed_TranMulRtyCnt", "Ed_RcvFrmCnt",
    "Ed_MRcvFrmCnt",    "Ed_RcvFrmErrCnt", "Ed_RcvFrmDupCnt", "Ed_AckRcvfCnt",    "Ed_WEPEFrmCnt",   "Ed_WEPIErrCnt",
};

// The frame counters the traffic charts follow, for both bands in one read,
// and the device's up time, which tells a restart (the counters start again).
const QxSNMPVarDef kTrafficColumns[] = {
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.7", "stTrFrameCount", SYN_INTEGER, ACC_READONLY},
    {"1.3.6.1.4.1.171.11.37.4.6.2.1.1.12", "stRxFrameCount", SYN_INTEGER, ACC_READONLY},
    {},
};
const QxSNMPVarDef kUptime[] = {
    {"1.3.6.1.4.1.171.11.37.4.1.3.0", "hSysUpTime", SYN_DISPLAYSTR, ACC_READONLY},
    {},
};
constexpr int kTrafficColumnCount = 2;
constexpr int kUptimeIndex = 2 * kTrafficColumnCount;

// How often the traffic charts read the counters.
constexpr int kTrafficPollMs = 3000;

}  // namespace

TFM_Static::TFM_Static(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Static>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar);
  // Closing does not wait for the device; outstanding reads are let in afterwards.
  setCloseRule(CloseRule::FinishThenClose);
  clock_.start();
  openedAtMs_ = QDateTime::currentMSecsSinceEpoch();
  bands_.a = bandControls(qap::Band::A, ui_->TabSheetA, ui_->Bt_RfrshA, ui_->TrafficChartA);
  bands_.g = bandControls(qap::Band::G, ui_->TabSheetG, ui_->Bt_RfrshG, ui_->TrafficChartG);
  connect(ui_->Bt_RfrshA, &QPushButton::clicked, this, &TFM_Static::Bt_RfrshAClick);
  connect(ui_->Bt_RfrshG, &QPushButton::clicked, this, &TFM_Static::Bt_RfrshGClick);
  TrafficTimer.setObjectName(QStringLiteral("TrafficTimer"));
  TrafficTimer.setInterval(kTrafficPollMs);
  connect(&TrafficTimer, &QTimer::timeout, this, &TFM_Static::TrafficTimerTimer);
  FormCreate();
}

TFM_Static::~TFM_Static() = default;

TFM_Static::BandControls TFM_Static::bandControls(qap::Band band, QWidget* sheet, QPushButton* refresh,
                                                  QxTrafficChart* chart) const
{
  BandControls controls{sheet, {}, refresh, chart};
  const QString suffix = band == qap::Band::A ? QStringLiteral("a") : QStringLiteral("g");
  for (const char* name : kStatisticsEdits)
    controls.edits.push_back(sheet->findChild<QLineEdit*>(QLatin1String(name) + suffix));
  chart->setCaption(QStringLiteral("%1 traffic").arg(qap::bandCaption(band)));
  return controls;
}

bool TFM_Static::isTabShown(QWidget* sheet) const
{
  const int index = ui_->PC_Static->indexOf(sheet);
  return index >= 0 && ui_->PC_Static->isTabVisible(index);
}

void TFM_Static::FormCreate()
{
  for (const qap::Band band : qap::Bands) {
    const BandControls& c = bands_[band];
    if (!isTabShown(c.sheet))
      continue;
    ui_->PC_Static->setTabText(ui_->PC_Static->indexOf(c.sheet), qap::bandCaption(band));
    // The page opens with whatever could be bound.
    guarded("statistics", [&] {
      QxSNMPRequest2Edits& binding = addBinding(qap::table(kStatisticsColumns).rows(MVT_SV).band(band).name(
          QStringLiteral("%1 statistics").arg(qap::bandShortName(band))));
      bandBindings_[band] = &binding;
      for (int i = 0; i < static_cast<int>(c.edits.size()); ++i)
        binding.BindEdit(i, QStringLiteral("%s"), {c.edits[static_cast<size_t>(i)]});
      binding.OnReadDone = [this](QxSNMPRequest2Controls* b, const QxSNMPError& result) { noteRead(b, result); };
      binding.Refresh();
    });
  }

  guarded("traffic", [this] {
    traffic_ = &addBinding(
        qap::table(kTrafficColumns).rows(MVT_SV).instances({QStringLiteral("1"), QStringLiteral("2")}).name(
            QStringLiteral("traffic")));
    traffic_->Request.Vars.AddTable(kUptime);
    traffic_->OnReadDone = [this](QxSNMPRequest2Controls* b, const QxSNMPError& result) {
      noteRead(b, result);
      trafficRead(result);
    };
  });
  readTraffic();
  TrafficTimer.start();
}

qint64 TFM_Static::nowMs() const
{
  return openedAtMs_ + clock_.elapsed();
}

void TFM_Static::TrafficTimerTimer()
{
  readTraffic();
}

void TFM_Static::readTraffic()
{
  if (!traffic_)
    return;
  if (deviceSilent()) {
    // Nothing is sent after a time-out until "Refresh": the charts show the gap.
    for (const qap::Band band : qap::Bands)
      bands_[band].chart->addFailure(nowMs());
    return;
  }
  // The last read is still out; its answer comes first.
  if (traffic_->Busy)
    return;
  guarded("traffic", [this] { traffic_->Refresh(); });
}

void TFM_Static::trafficRead(const QxSNMPError& result)
{
  const qint64 now = nowMs();
  if (result.Code != QX_OK) {
    qCDebug(lcStatusPages) << "traffic read failed:" << result.Message;
    for (const qap::Band band : qap::Bands)
      bands_[band].chart->addFailure(now);
    return;
  }
  const QxSNMPVarList& vars = traffic_->Request.Vars;
  const std::optional<qint64> uptime = qap::uptimeSeconds(vars.Item(kUptimeIndex).Value);
  for (const qap::Band band : qap::Bands) {
    const int first = (qap::instanceOf(band) - 1) * kTrafficColumnCount;
    bands_[band].chart->addSample(
        {now, qap::counterValue(vars.Item(first).Value), qap::counterValue(vars.Item(first + 1).Value), uptime});
  }
}

void TFM_Static::noteRead(const QxSNMPRequest2Controls* binding, const QxSNMPError& result)
{
  // The page base shows a failure in status panel 0; the next good read of
  // the same binding takes it away again.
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
  if (!binding)
    return;
  resumeReads();
  // A read of this band is still out: its answer fills the edits.
  if (binding->Busy)
    return;
  guarded("statistics, band refresh", [binding] { binding->Refresh(); });
}

void TFM_Static::Bt_RfrshAClick()
{
  refreshBand(qap::Band::A);
}

void TFM_Static::Bt_RfrshGClick()
{
  refreshBand(qap::Band::G);
}
