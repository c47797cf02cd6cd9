#include "wireless.h"

#include "multissidtables.h"
#include "newreq2edit.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "ui_wireless.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace std::chrono_literals;
using namespace qap::wireless;
using qap::Band;

namespace {

// The site survey's trigger and walk wait for the radio's scan.
constexpr auto kSurveyTimeout = 5s;

const QString kDetecting = QStringLiteral("Detect...");

}  // namespace

TFM_Wirless::TFM_Wirless(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Wirless>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Bt_Apply});
  // A write still outstanding (the RTS threshold) finishes after the window has gone.
  setCloseRule(CloseRule::FinishThenClose);
  for (const Band band : qap::Bands) {
    bands_[band] = bandControls(band);
    security_[band] = new BandSecurity(band, securityControls(band), this);
    security_[band]->onLayoutChanged = [this] { refit(); };
    ui_->PC_Wirless->setTabText(ui_->PC_Wirless->indexOf(bands_[band].sheet), qap::bandCaption(band));
  }
  radiusEdits_ = {
      {ui_->RadiusServerEdit, ui_->RadiusportEdit, ui_->RadiusSecretEdit},
      {ui_->Ed_8021xRadiusServa, ui_->Ed_8021xRadiusPorta, ui_->Ed_8021xRadiusSecra},
      {ui_->RadiusServerEdit_g, ui_->RadiusportEdit_g, ui_->RadiusSecretEdit_g},
      {ui_->Ed_8021xRadiusServg, ui_->Ed_8021xRadiusPortg, ui_->Ed_8021xRadiusSecrg},
  };
  connectControls();
  FormCreate();
}

TFM_Wirless::~TFM_Wirless() = default;

TFM_Wirless::BandControls TFM_Wirless::bandControls(Band band) const
{
  Ui::TFM_Wirless& u = *ui_;
  if (band == Band::A)
    return {u.TS_11a,
            u.Ed_SSIDa,
            u.CB_SSIDBcasta,
            u.CB_Chana,
            u.Ed_Chana,
            u.Ed_ChanLista,
            u.EdWDSChannelList_a,
            u.Ed_RaFreqa,
            u.CHK_AtoScana,
            u.CHK_RecordAtoScana,
            u.ED_APModeComboBox,
            {u.Ed_ReMAddra0, u.Ed_ReMAddra1, u.Ed_ReMAddra2, u.Ed_ReMAddra3, u.Ed_ReMAddra4, u.Ed_ReMAddra5,
             u.Ed_ReMAddra6, u.Ed_ReMAddra7},
            u.MACGroup_a,
            u.SiteGroupBoxa,
            u.LV_SiteInfoa,
            u.SiteScan,
            u.CB_SiteDeca,
            u.MSSIDaCoBox,
            u.Ed_RtsLena,
            {u.CB_MultEncyt1a, u.CB_MultEncyt2a, u.CB_MultEncyt3a, u.CB_MultEncyt4a, u.CB_MultEncyt5a,
             u.CB_MultEncyt6a, u.CB_MultEncyt7a},
            {u.CB_MultiAuth1a, u.CB_MultiAuth2a, u.CB_MultiAuth3a, u.CB_MultiAuth4a, u.CB_MultiAuth5a,
             u.CB_MultiAuth6a, u.CB_MultiAuth7a}};
  return {u.TS_11g,
          u.Ed_SSIDg,
          u.CB_SSIDBcastg,
          u.CB_Chang,
          u.Ed_Chang,
          u.Ed_ChanListg,
          u.EdWDSChannelList_g,
          u.Ed_RaFreqg,
          u.CHK_AtoScang,
          u.CHK_RecordAtoScang,
          u.ED_APModeComboBoxg,
          {u.Ed_ReMAddrg0, u.Ed_ReMAddrg1, u.Ed_ReMAddrg2, u.Ed_ReMAddrg3, u.Ed_ReMAddrg4, u.Ed_ReMAddrg5,
           u.Ed_ReMAddrg6, u.Ed_ReMAddrg7},
          u.MACGroup_g,
          u.SiteGroupBoxg,
          u.LV_SiteInfog,
          u.SiteScang,
          u.CB_SiteDecg,
          u.MSSIDgCoBox,
          u.Ed_RtsLeng,
          {u.CB_MultEncyt1g, u.CB_MultEncyt2g, u.CB_MultEncyt3g, u.CB_MultEncyt4g, u.CB_MultEncyt5g,
           u.CB_MultEncyt6g, u.CB_MultEncyt7g},
          {u.CB_MultiAuth1g, u.CB_MultiAuth2g, u.CB_MultiAuth3g, u.CB_MultiAuth4g, u.CB_MultiAuth5g,
           u.CB_MultiAuth6g, u.CB_MultiAuth7g}};
}

SecurityControls TFM_Wirless::securityControls(Band band) const
{
  Ui::TFM_Wirless& u = *ui_;
  SecurityControls c;
  if (band == Band::A) {
    c = {u.Ed_SecAuthaTemp,    u.Ed_SecAutha,        u.Ed_SecEncypa,
         u.Ed_KeyType,         u.Ed_KeySize,         u.Ed_SecValKeya,
         {u.Ed_Key1a, u.Ed_Key2a, u.Ed_Key3a, u.Ed_Key4a},
         u.KeyGroupa,          u.RadiusGroupa,       u.PSKGroupa,
         u.Dot1xGroupa,        u.CiphertypeComboBox, u.GroupKeyEdit,
         u.RadiusServerEdit,   u.RadiusportEdit,     u.RadiusSecretEdit,
         u.CipherforPSKBox,    u.GroupKeyPSKEdit,    u.PassPhrasePSKEdit,
         u.CB_Ciphera,         u.Ed_8021xEncrypta,   u.CB_8021xTypea,
         u.CB_8021xKTypea,     u.CB_8021xKSizea,     u.CB_8021xValKeya,
         {u.Ed_8021xKey1a, u.Ed_8021xKey2a, u.Ed_8021xKey3a, u.Ed_8021xKey4a},
         u.CB_8021xCipherTypea, u.Ed_8021xRadiusServa, u.Ed_8021xRadiusPorta,
         u.Ed_8021xRadiusSecra};
  } else {
    c = {u.Ed_SecAuthgTemp,      u.Ed_SecAuthg,          u.Ed_SecEncypg,
         u.Ed_KeyType_g,         u.Ed_KeySize_g,         u.Ed_SecValKeyg,
         {u.Ed_Key1g, u.Ed_Key2g, u.Ed_Key3g, u.Ed_Key4g},
         u.KeyGroupg,            u.RadiusGroupg,         u.PSKGroupg,
         u.Dot1xGroupg,          u.CiphertypeComboBox_g, u.GroupKeyEdit_g,
         u.RadiusServerEdit_g,   u.RadiusportEdit_g,     u.RadiusSecretEdit_g,
         u.CipherforPSKBox_g,    u.GroupKeyPSKEdit_g,    u.PassPhrasePSKEdit_g,
         u.CB_Cipherg,           u.Ed_8021xEncryptg,     u.CB_8021xTypeg,
         u.CB_8021xKTypeg,       u.CB_8021xKSizeg,       u.CB_8021xValKeyg,
         {u.Ed_8021xKey1g, u.Ed_8021xKey2g, u.Ed_8021xKey3g, u.Ed_8021xKey4g},
         u.CB_8021xCipherTypeg,  u.Ed_8021xRadiusServg,  u.Ed_8021xRadiusPortg,
         u.Ed_8021xRadiusSecrg};
  }
  return c;
}

void TFM_Wirless::connectControls()
{
  connect(ui_->Bt_Apply, &QPushButton::clicked, this, &TFM_Wirless::Bt_ApplyClick);
  connect(ui_->Bt_Refresh, &QPushButton::clicked, this, &TFM_Wirless::Bt_RefreshClick);
  connect(ui_->Bt_Close, &QPushButton::clicked, this, &TFM_Wirless::Bt_CloseClick);
  for (const Band band : qap::Bands) {
    const BandControls& b = bands_[band];
    connect(b.mode, &QComboBox::activated, this, [this, band] { ED_APModeComboBoxChange(band); });
    connect(b.autoScan, &QCheckBox::clicked, this, [this, band] { CHK_AtoScanClick(band); });
    connect(b.scan, &QPushButton::clicked, this, [this, band] { SiteScanClick(band); });
    connect(b.survey, &QTreeWidget::itemClicked, this,
            [this, band](QTreeWidgetItem* row) { LV_SiteInfoClick(band, row); });
  }
  connectRadiusMirrors();
}

void TFM_Wirless::connectRadiusMirrors()
{
  // One RADIUS server serves the device: its four places show the same values.
  for (const auto& edits : radiusEdits_) {
    for (size_t field = 0; field < edits.size(); ++field) {
      connect(edits[field], &QLineEdit::textChanged, this, [this, field](const QString& text) {
        for (const auto& others : radiusEdits_)
          if (others[field]->text() != text)
            others[field]->setText(text);
      });
    }
  }
}

// ---- opening -------------------------------------------------------------------------

void TFM_Wirless::FormCreate()
{
  guarded("wireless page", [this] { createBindings(); });
  deriveView();
}

void TFM_Wirless::bindBandTable()
{
  const QString text = QStringLiteral("%s");
  for (const Band band : qap::Bands) {
    const BandControls& b = bands_[band];
    const SecurityControls& s = security_[band]->controls();
    const auto var = [band](BandColumn column) { return bandVar(band, column); };
    band_->BindEdit(var(SsidColumn), text, {b.ssid});
    band_->BindControl(var(BroadcastColumn), b.broadcast);
    band_->BindEdit(var(ChannelColumn), text, {b.channelValue});
    band_->BindEdit(var(ChannelListColumn), text, {b.channelList});
    band_->BindEdit(var(FrequencyColumn), text, {b.frequency});
    band_->BindEdit(var(WdsChannelListColumn), text, {b.wdsChannelList});
    band_->BindControl(var(ModeColumn), b.mode);
    band_->BindControl(var(AuthenticationColumn), s.authentication);
    band_->BindControl(var(EncryptionColumn), s.encryption);
    band_->BindControl(var(ValidKeyColumn), s.validKey);
    band_->BindControl(var(KeyTypeColumn), s.keyType);
    band_->BindEdit(var(PassPhraseColumn), text, {s.passPhrase});
    band_->BindControl(var(CipherColumn), s.cipher);
    band_->BindEdit(var(GroupKeyIntervalColumn), QStringLiteral("%u{n300x9999999}"), {s.passPhraseGroupKey});
    band_->BindControl(var(Dot1xKeyTypeColumn), s.dot1xKeys);
    band_->BindControl(var(AutoScanColumn), b.autoScan);
  }
}

void TFM_Wirless::createBindings()
{
  const QString text = QStringLiteral("%s");
  const QStringList bothBands{QStringLiteral("1"), QStringLiteral("2")};

  band_ = &addBinding(qap::table(kBandColumns).rows(MVT_SV).instances(bothBands).synchronous());
  bindBandTable();
  resetBandAccess();
  band_->Refresh();
  rememberRead();

  radius_ = &addBinding(qap::table(RadiusTable).synchronous());
  radius_->BindEdit(RadiusServerVar, text, {ui_->RadiusServerEdit});
  radius_->BindEdit(RadiusPortVar, QStringLiteral("%u{n1x65535}"), {ui_->RadiusportEdit});
  radius_->BindEdit(RadiusSecretVar, text, {ui_->RadiusSecretEdit});
  setAccess(radius_->Request.Vars, ACC_READWRITE);
  radius_->Refresh();

  wepKeys_ = &addBinding(qap::table(kWepKeyColumn).rows(MVT_SV).instances(keyInstances()).synchronous());
  wds_ = &addBinding(qap::table(kRemoteMacColumn).rows(MVT_SV).instances(remoteMacInstances()).synchronous());
  for (const Band band : qap::Bands) {
    for (int slot = 0; slot < kKeySlots; ++slot)
      wepKeys_->BindEdit(keyVar(band, slot), text, {security_[band]->controls().keys[static_cast<size_t>(slot)]});
    for (int slot = 0; slot < kRemoteMacs; ++slot)
      wds_->BindEdit(remoteMacVar(band, slot), QStringLiteral("%h"), {bands_[band].remoteMacs[static_cast<size_t>(slot)]});
  }
  setAccess(wepKeys_->Request.Vars, ACC_READWRITE);
  wepKeys_->Refresh();
  setAccess(wds_->Request.Vars, ACC_READWRITE);
  wds_->Refresh();

  multiSsidState_ = &addBinding(qap::table(MultiSsidStateColumn).rows(MVT_SV).instances(bothBands));
  multiSsidState_->BindControl(0, bands_.a.multiSsid);
  multiSsidState_->BindControl(1, bands_.g.multiSsid);
  multiSsidState_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) {
    if (result.Code != QX_OK)
      return;
    for (const Band band : qap::Bands)
      read_[band].multiSsid = multiSsidSelectorOn(band);
    restrictValidKeys();
  };
  multiSsidState_->Refresh();

  // Written only when the primary SSID's security leaves a secondary one
  // without its RADIUS server or key slot; never read. Written in order, so
  // that a failure stops the primary settings from being written.
  const auto secondaryBinding = [this](const QxSNMPVarDef* column) {
    return &addBinding(
        qap::table(column).rows(MVT_SV).instances(secondaryInstances()).synchronous().outsideApply());
  };
  secondaryEncryption_ = secondaryBinding(kMultiSsidEncryptionColumn);
  secondaryAuth_ = secondaryBinding(kMultiSsidAuthColumn);
  for (const Band band : qap::Bands) {
    for (int m = 2; m < 2 + kSecondarySsids; ++m) {
      secondaryEncryption_->BindControl(secondaryVar(band, m), bands_[band].secondaryEncryption[static_cast<size_t>(m - 2)]);
      secondaryAuth_->BindControl(secondaryVar(band, m), bands_[band].secondaryAuth[static_cast<size_t>(m - 2)]);
    }
  }

  multiSsidList_ = &addBinding(qap::table(MultiSsidTable).rows(MVT_UMV, 2).synchronous());
  multiSsidList_->BindListView(ui_->MultiListView, false);
  multiSsidList_->Refresh();
  restrictValidKeys();

  // The mirror edits get the formats of the values they mirror; never read or written.
  QxSNMPRequest2Edits& constraints = addBinding(qap::table(kConstraintTable).rows(MVT_SV).outsideApply());
  for (QLineEdit* port : {ui_->Ed_8021xRadiusPorta, ui_->Ed_8021xRadiusPortg, ui_->RadiusportEdit_g})
    constraints.BindEdit(0, QStringLiteral("%u{n1x65535}"), {port});
  for (QLineEdit* interval : {ui_->GroupKeyEdit, ui_->GroupKeyEdit_g})
    constraints.BindEdit(1, QStringLiteral("%u{n300x9999999}"), {interval});

  surveyTrigger_ = &addBinding(qap::table(kSurveyTriggerTable).rows(MVT_SV).timeout(kSurveyTimeout).command().outsideApply());
  surveyTrigger_->BindControl(0, bands_.a.surveyTrigger);
  surveyTrigger_->BindControl(1, bands_.g.surveyTrigger);
  surveyTrigger_->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { surveyWritten(result); };

  for (const Band band : qap::Bands) {
    bindSurvey(band);
    rts_[band] = &addBinding(qap::table(kRtsColumn).rows(MVT_SV).band(band).outsideApply());
    rts_[band]->BindEdit(0, QStringLiteral("%u"), {bands_[band].rts});
    rts_[band]->OnWriteDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) {
      if (result.Code != QX_OK)
        showStatus(kSettingError);
    };
  }
}

void TFM_Wirless::bindSurvey(Band band)
{
  New_req2Edit& survey = addBinding<New_req2Edit>(
      qap::table(kSurveyColumns).rows(MVT_UMV, 1).band(band).timeout(kSurveyTimeout).outsideApply());
  surveyList_[band] = &survey;
  survey.BindListView(bands_[band].survey, false);
  survey.OnReadDone = [this, band](QxSNMPRequest2Controls*, const QxSNMPError& result) { surveyRead(band, result); };
  readSurveyList(band);
}

void TFM_Wirless::readSurveyList(Band band)
{
  // Only sites that can be WDS partners are listed, numbered from 1.
  New_req2Edit& survey = *surveyList_[band];
  survey.RowNumber = 1;
  survey.SkipIndex = SurveySupportsWdsColumn;
  survey.SkipText = QStringLiteral("0");
  survey.Refresh();
  QTreeWidget* list = bands_[band].survey;
  list->setColumnHidden(SurveySupportsWdsColumn, true);
  list->setColumnHidden(SurveyIndexColumn, true);
}

// ---- reading -------------------------------------------------------------------------

bool TFM_Wirless::complete() const
{
  return band_ && radius_ && wepKeys_ && wds_ && multiSsidState_ && secondaryEncryption_ && secondaryAuth_
         && multiSsidList_ && surveyTrigger_ && surveyList_.a && surveyList_.g && rts_.a && rts_.g;
}

void TFM_Wirless::resetBandAccess()
{
  QxSNMPVarList& vars = band_->Request.Vars;
  for (const Band band : qap::Bands)
    for (int c = 0; c < BandColumnCount; ++c) {
      const auto column = static_cast<BandColumn>(c);
      vars.Item(bandVar(band, column)).Access = isReadOnlyColumn(column) ? ACC_READONLY : ACC_READWRITE;
    }
}

void TFM_Wirless::rememberRead()
{
  for (const Band band : qap::Bands) {
    read_[band].modeIndex = bands_[band].mode->currentIndex();
    security_[band]->rememberRead();
  }
}

std::vector<qap::security::SecondarySsid> TFM_Wirless::secondaries(Band band) const
{
  std::vector<qap::security::SecondarySsid> rows;
  const QTreeWidget* list = ui_->MultiListView;
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    const QTreeWidgetItem* row = list->topLevelItem(r);
    const int mssid = row->text(qap::multissid::MssidIndex).toInt();
    if (row->text(qap::multissid::IfIndex) != QString::number(qap::instanceOf(band)) || mssid < 2
        || mssid >= 2 + kSecondarySsids)
      continue;
    rows.push_back({mssid, row->text(qap::multissid::IdvState), row->text(qap::multissid::Ssid),
                    row->text(qap::multissid::Auth), row->text(qap::multissid::Encryption),
                    row->text(qap::multissid::KeyIndex)});
  }
  return rows;
}

bool TFM_Wirless::multiSsidSelectorOn(Band band) const
{
  return bands_[band].multiSsid->currentText() == kEnable;
}

void TFM_Wirless::restrictValidKeys()
{
  for (const Band band : qap::Bands)
    security_[band]->setValidKeys(multiSsidSelectorOn(band) && qap::security::wpaHoldsKeySlots(secondaries(band)));
}

void TFM_Wirless::readAll()
{
  for (const Band band : qap::Bands)
    security_[band]->clearKeyLimits();
  resetBandAccess();
  band_->Refresh();
  rememberRead();
  for (QxSNMPRequest2Edits* binding : {radius_, wepKeys_, wds_}) {
    setAccess(binding->Request.Vars, ACC_READWRITE);
    binding->Refresh();
  }
  multiSsidState_->Refresh();
  multiSsidList_->Refresh();
  restrictValidKeys();
  for (const Band band : qap::Bands)
    readSurveyList(band);
}

void TFM_Wirless::refreshSequence()
{
  for (const Band band : qap::Bands)
    security_[band]->setValidKeys(false);
  setButtonsEnabled(false);
  guarded("wireless page, refresh", [this] { readAll(); });
  deriveView();
  setButtonsEnabled(true);
}

void TFM_Wirless::Bt_RefreshClick()
{
  if (!complete())
    return;
  resumeReads();
  refreshSequence();
}

void TFM_Wirless::setButtonsEnabled(bool enabled)
{
  setApplyEnabled(enabled);
  for (QWidget* button : {static_cast<QWidget*>(ui_->Bt_Refresh), static_cast<QWidget*>(ui_->Bt_Close),
                          static_cast<QWidget*>(ui_->SiteScan), static_cast<QWidget*>(ui_->SiteScang)})
    button->setEnabled(enabled);
}

void TFM_Wirless::deriveView()
{
  for (const Band band : qap::Bands) {
    const BandControls& b = bands_[band];
    BandSecurity& security = *security_[band];
    security.showRead();
    b.autoScanRecord->setChecked(b.autoScan->isChecked());
    channelRule(band);
    wdsDisplayRule(band);
    modeRule(band);
    security.groupRule();
    security.keyRules();
  }
}

// ---- rules of the view -------------------------------------------------------------------

int TFM_Wirless::modeIndex(Band band) const
{
  return bands_[band].mode->currentIndex();
}

void TFM_Wirless::channelRule(Band band)
{
  const BandControls& b = bands_[band];
  const int mode = modeIndex(band);
  const QLineEdit* source = mode == 1 || mode == 2 ? b.wdsChannelList : b.channelList;
  b.channel->clear();
  b.channel->addItems(source->text().split(QLatin1Char(' '), Qt::SkipEmptyParts));
  const int current = b.channel->findText(b.channelValue->text());
  b.channel->setCurrentIndex(current >= 0 ? current : (b.channel->count() > 0 ? 0 : -1));
}

void TFM_Wirless::wdsDisplayRule(Band band)
{
  const bool wds = modeIndex(band) != 0;
  for (QLineEdit* mac : bands_[band].remoteMacs) {
    // The device's empty partner slot shows as an empty field.
    if (mac->text() == kNoPartner)
      mac->clear();
    setEditable(mac, wds);
  }
}

void TFM_Wirless::modeRule(Band band)
{
  const BandControls& b = bands_[band];
  const int mode = modeIndex(band);
  security_[band]->modeRule(mode);
  if (mode == 0) {
    b.autoScan->setChecked(b.autoScanRecord->isChecked());
    b.autoScan->setEnabled(true);
  } else {
    // A WDS bridge stays on its partners' channel.
    b.autoScan->setChecked(false);
    b.autoScan->setEnabled(false);
  }
  layoutRule(band);
  b.channel->setEnabled(!b.autoScan->isChecked());
}

void TFM_Wirless::layoutRule(Band band)
{
  const BandControls& b = bands_[band];
  const int mode = modeIndex(band);
  const bool wds = mode == 1 || mode == 2;
  b.wdsGroup->setVisible(wds);
  b.surveyGroup->setVisible(wds);
  b.wdsGroup->setTitle(mode == 2 ? QStringLiteral(" WDS without AP ") : QStringLiteral(" WDS with AP "));
  refit();
}

void TFM_Wirless::refit()
{
  // Before the first show the page takes the size of what it shows then.
  if (isVisible())
    refitWindow();
}

void TFM_Wirless::CHK_AtoScanClick(Band band)
{
  const BandControls& b = bands_[band];
  b.channel->setEnabled(!b.autoScan->isChecked());
  // At an access point the operator's choice is what a WDS mode later gives back.
  if (modeIndex(band) == 0)
    b.autoScanRecord->setChecked(b.autoScan->isChecked());
}

void TFM_Wirless::ED_APModeComboBoxChange(Band band)
{
  modeRule(band);
  wdsDisplayRule(band);
  security_[band]->groupRule();
  security_[band]->keyRules();
  channelRule(band);

  const int mode = modeIndex(band);
  const bool multiSsid = multiSsidSelectorOn(band);
  if ((mode == 1 || mode == 2) && multiSsid) {
    warn(QStringLiteral("If you select \"%1\" mode,%2 MSSID will be disabled!")
             .arg(mode == 1 ? QStringLiteral("WDS with AP") : QStringLiteral("WDS"), messageBandName(band)));
    read_[band].multiSsid = false;
  } else {
    read_[band].multiSsid = multiSsid;
  }
}

void TFM_Wirless::showTab(Band band)
{
  ui_->PC_Wirless->setCurrentWidget(bands_[band].sheet);
}

void TFM_Wirless::Bt_CloseClick()
{
  reject();
}

bool TFM_Wirless::closeQuery()
{
  return surveyIdle_;
}

// ---- site survey ---------------------------------------------------------------------

void TFM_Wirless::SiteScanClick(Band band)
{
  // One survey at a time, and not over a list that is still being read.
  if (!complete() || !surveyIdle_ || surveyTrigger_->Busy || surveyList_[band]->Busy)
    return;
  QxSNMPVarList& trigger = surveyTrigger_->Request.Vars;
  trigger.Item(0).Access = band == Band::A ? ACC_READWRITE : ACC_INVALID;
  trigger.Item(1).Access = band == Band::G ? ACC_READWRITE : ACC_INVALID;
  bands_[band].surveyTrigger->setCurrentIndex(0);
  surveyBand_ = band;
  surveyIdle_ = false;
  setButtonsEnabled(false);
  showStatus(kDetecting);
  const bool sent = guarded("site survey", [this] { surveyTrigger_->Apply(); });
  if (!sent)
    endSurvey(statusText());
  else if (!surveyTrigger_->Busy)
    endSurvey(qap::texts::DeviceSilent);
}

void TFM_Wirless::surveyWritten(const QxSNMPError& result)
{
  if (surveyIdle_)
    return;
  if (result.Code != QX_OK) {
    endSurvey(result.Message);
    return;
  }
  showStatus(qap::texts::Refreshing);
  const bool sent = guarded("site survey", [this] { readSurveyList(surveyBand_); });
  if (!sent)
    endSurvey(statusText());
  else if (!surveyList_[surveyBand_]->Busy)
    endSurvey(qap::texts::DeviceSilent);
}

void TFM_Wirless::surveyRead(Band band, const QxSNMPError& result)
{
  // The lists are also read with the page; only a survey's walk ends it.
  if (surveyIdle_ || band != surveyBand_)
    return;
  endSurvey(result.Code == QX_OK ? qap::texts::GetOk : result.Message);
}

void TFM_Wirless::endSurvey(const QString& status)
{
  surveyIdle_ = true;
  setButtonsEnabled(true);
  showStatus(status);
}

void TFM_Wirless::LV_SiteInfoClick(Band band, QTreeWidgetItem* row)
{
  if (!row || !row->isSelected())
    return;
  const QString bssid = row->text(SurveyBssidColumn);
  const auto& macs = bands_[band].remoteMacs;
  for (const QLineEdit* mac : macs) {
    if (mac->text().compare(bssid, Qt::CaseInsensitive) == 0) {
      warn(QStringLiteral("The same MAC address has been added!"));
      return;
    }
  }
  for (QLineEdit* mac : macs) {
    if (mac->text().isEmpty()) {
      mac->setText(bssid);
      return;
    }
  }
}
