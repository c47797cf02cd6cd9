/*
 * Builds the wireless page for both bands: SSID, channel, mode, WDS partners, site survey and
 * security, bound to device tables declared in the constructor. After the reads, afterReads
 * records each band's mode and security as read, withholds key slots that the band's secondary
 * SSIDs hold, and derives the view. The rule methods then keep the channel, auto scan, partner
 * edits and group boxes in step when the operator changes the mode or auto scan. A survey writes
 * the band's trigger, then reads the band's list, and holds the page busy throughout. The four
 * RADIUS places mirror one another.
 */
#include "wireless.h"

#include "keypick.h"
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

// Object names of each band's key edits by slot index 0 to 3, bound to keyVar(band, slot) in the
// constructor.
const qap::PerBand<std::array<const char*, kKeySlots>> kKeyEdits{
    {"Ed_Key1a", "Ed_Key2a", "Ed_Key3a", "Ed_Key4a"},
    {"Ed_Key1g", "Ed_Key2g", "Ed_Key3g", "Ed_Key4g"},
};
// Object names of each band's eight partner edits, bound to remoteMacVar(band, slot).
const qap::PerBand<std::array<const char*, kRemoteMacs>> kRemoteMacEdits{
    {"Ed_ReMAddra0", "Ed_ReMAddra1", "Ed_ReMAddra2", "Ed_ReMAddra3", "Ed_ReMAddra4", "Ed_ReMAddra5", "Ed_ReMAddra6",
     "Ed_ReMAddra7"},
    {"Ed_ReMAddrg0", "Ed_ReMAddrg1", "Ed_ReMAddrg2", "Ed_ReMAddrg3", "Ed_ReMAddrg4", "Ed_ReMAddrg5", "Ed_ReMAddrg6",
     "Ed_ReMAddrg7"},
};
const qap::PerBand<const char*> kSurveyLists{"LV_SiteInfoa", "LV_SiteInfog"};

// The band's variable of the survey trigger, one column of both bands.
int triggerVar(Band band)
{
  return bandVar(band, 0, 1);
}

}  // namespace

TFM_Wirless::TFM_Wirless(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_Wirless>())
{
  ui_->setupUi(this);
  setUpPage(ui_->StatusBar, {ui_->Bt_Apply});
  setIdleControls({ui_->Bt_Refresh, ui_->SiteScan, ui_->SiteScang});
  // A write still outstanding (the RTS threshold) finishes after the window has gone.
  setCloseRule(CloseRule::FinishThenClose);

  Ui::TFM_Wirless& u = *ui_;
  // Aggregate initialisation: the controls must stand in the order of BandControls' members, first
  // band before second; a swapped entry gives a control to the other band's rules.
  bands_ = {{u.TS_11a, u.Ed_SSIDa, u.CB_Chana, u.Ed_Chana, u.Ed_ChanLista, u.EdWDSChannelList_a, u.CHK_AtoScana,
             u.CHK_RecordAtoScana, u.ED_APModeComboBox,
             {u.Ed_ReMAddra0, u.Ed_ReMAddra1, u.Ed_ReMAddra2, u.Ed_ReMAddra3, u.Ed_ReMAddra4, u.Ed_ReMAddra5,
              u.Ed_ReMAddra6, u.Ed_ReMAddra7},
             u.MACGroup_a, u.SiteGroupBoxa, u.LV_SiteInfoa, u.SiteScan, u.MSSIDaCoBox},
            {u.TS_11g, u.Ed_SSIDg, u.CB_Chang, u.Ed_Chang, u.Ed_ChanListg, u.EdWDSChannelList_g, u.CHK_AtoScang,
             u.CHK_RecordAtoScang, u.ED_APModeComboBoxg,
             {u.Ed_ReMAddrg0, u.Ed_ReMAddrg1, u.Ed_ReMAddrg2, u.Ed_ReMAddrg3, u.Ed_ReMAddrg4, u.Ed_ReMAddrg5,
              u.Ed_ReMAddrg6, u.Ed_ReMAddrg7},
             u.MACGroup_g, u.SiteGroupBoxg, u.LV_SiteInfog, u.SiteScang, u.MSSIDgCoBox}};
  const qap::PerBand<SecurityControls> security{
      {u.Ed_SecAuthaTemp, u.Ed_SecAutha, u.Ed_SecEncypa, u.Ed_KeyType, u.Ed_KeySize, u.Ed_SecValKeya,
       {u.Ed_Key1a, u.Ed_Key2a, u.Ed_Key3a, u.Ed_Key4a},
       u.KeyGroupa, u.RadiusGroupa, u.PSKGroupa, u.Dot1xGroupa, u.CiphertypeComboBox, u.GroupKeyEdit,
       u.RadiusServerEdit, u.RadiusportEdit, u.RadiusSecretEdit, u.CipherforPSKBox, u.GroupKeyPSKEdit,
       u.PassPhrasePSKEdit, u.CB_Ciphera, u.Ed_8021xEncrypta, u.CB_8021xTypea, u.CB_8021xKTypea, u.CB_8021xKSizea,
       u.CB_8021xValKeya,
       {u.Ed_8021xKey1a, u.Ed_8021xKey2a, u.Ed_8021xKey3a, u.Ed_8021xKey4a},
       u.CB_8021xCipherTypea, u.Ed_8021xRadiusServa, u.Ed_8021xRadiusPorta, u.Ed_8021xRadiusSecra},
      {u.Ed_SecAuthgTemp, u.Ed_SecAuthg, u.Ed_SecEncypg, u.Ed_KeyType_g, u.Ed_KeySize_g, u.Ed_SecValKeyg,
       {u.Ed_Key1g, u.Ed_Key2g, u.Ed_Key3g, u.Ed_Key4g},
       u.KeyGroupg, u.RadiusGroupg, u.PSKGroupg, u.Dot1xGroupg, u.CiphertypeComboBox_g, u.GroupKeyEdit_g,
       u.RadiusServerEdit_g, u.RadiusportEdit_g, u.RadiusSecretEdit_g, u.CipherforPSKBox_g, u.GroupKeyPSKEdit_g,
       u.PassPhrasePSKEdit_g, u.CB_Cipherg, u.Ed_8021xEncryptg, u.CB_8021xTypeg, u.CB_8021xKTypeg, u.CB_8021xKSizeg,
       u.CB_8021xValKeyg,
       {u.Ed_8021xKey1g, u.Ed_8021xKey2g, u.Ed_8021xKey3g, u.Ed_8021xKey4g},
       u.CB_8021xCipherTypeg, u.Ed_8021xRadiusServg, u.Ed_8021xRadiusPortg, u.Ed_8021xRadiusSecrg}};
  for (const Band band : qap::Bands) {
    // Each band's security controls get their own BandSecurity, created with the page as parent; a
    // change of its layout refits the window.
    security_[band] = new BandSecurity(band, security[band], this);
    security_[band]->onLayoutChanged = [this] { refit(); };
    ui_->PC_Wirless->setTabText(ui_->PC_Wirless->indexOf(bands_[band].sheet), qap::bandCaption(band));
  }
  // Four triples in the same field order (server, port, secret): each band's Enterprise group and
  // 802.1x group. connectRadiusMirrors relies on index 0, 1 and 2 meaning the same field in every
  // triple.
  radiusEdits_ = {
      {u.RadiusServerEdit, u.RadiusportEdit, u.RadiusSecretEdit},
      {u.Ed_8021xRadiusServa, u.Ed_8021xRadiusPorta, u.Ed_8021xRadiusSecra},
      {u.RadiusServerEdit_g, u.RadiusportEdit_g, u.RadiusSecretEdit_g},
      {u.Ed_8021xRadiusServg, u.Ed_8021xRadiusPortg, u.Ed_8021xRadiusSecrg},
  };

  // Read with the page in this order: the band settings, the RADIUS server,
  // the WEP keys and the WDS partners, each before the next; the Multi-SSID
  // state, the Multi-SSID table and the survey lists.
  const QString groupKeyInterval = QStringLiteral("%u{n300x9999999}");
  // These bounds match kGroupKeyIntervalMin/Max and kRadiusPortMin/Max of the security rules.
  const QString radiusPort = QStringLiteral("%u{n1x65535}");
  // One table for both bands: each column binds the first band's control, then the second's.
  band_ = &declare(qap::table(kBandColumns)
                       .bothBands()
                       .synchronous()
                       .edit(SsidColumn, {"Ed_SSIDa", "Ed_SSIDg"})
                       .control(BroadcastColumn, {"CB_SSIDBcasta", "CB_SSIDBcastg"})
                       .edit(ChannelColumn, {"Ed_Chana", "Ed_Chang"})
                       .edit(ChannelListColumn, {"Ed_ChanLista", "Ed_ChanListg"})
                       .edit(FrequencyColumn, {"Ed_RaFreqa", "Ed_RaFreqg"})
                       .edit(WdsChannelListColumn, {"EdWDSChannelList_a", "EdWDSChannelList_g"})
                       .control(ModeColumn, {"ED_APModeComboBox", "ED_APModeComboBoxg"})
                       .control(AuthenticationColumn, {"Ed_SecAutha", "Ed_SecAuthg"})
                       .control(EncryptionColumn, {"Ed_SecEncypa", "Ed_SecEncypg"})
                       .control(ValidKeyColumn, {"Ed_SecValKeya", "Ed_SecValKeyg"})
                       .control(KeyTypeColumn, {"Ed_KeyType", "Ed_KeyType_g"})
                       .edit(PassPhraseColumn, {"PassPhrasePSKEdit", "PassPhrasePSKEdit_g"})
                       .control(CipherColumn, {"CB_Ciphera", "CB_Cipherg"})
                       .edit(GroupKeyIntervalColumn, {"GroupKeyPSKEdit", "GroupKeyPSKEdit_g"}, groupKeyInterval)
                       .control(Dot1xKeyTypeColumn, {"CB_8021xTypea", "CB_8021xTypeg"})
                       .control(AutoScanColumn, {"CHK_AtoScana", "CHK_AtoScang"}));
  // Only the first band's Enterprise edits are bound; the other three places get the values
  // through the mirror connections.
  radius_ = &declare(qap::table(RadiusTable)
                         .synchronous()
                         .edit(RadiusServerVar, "RadiusServerEdit")
                         .edit(RadiusPortVar, "RadiusportEdit", radiusPort)
                         .edit(RadiusSecretVar, "RadiusSecretEdit"));
  // Each slot of each band is bound once, to the variable that keyVar gives it.
  qap::BindingSettings keys = qap::table(kWepKeyColumn).rows(MVT_SV).instances(keyInstances()).synchronous();
  qap::BindingSettings partners =
      qap::table(kRemoteMacColumn).rows(MVT_SV).instances(remoteMacInstances()).synchronous();
  for (const Band band : qap::Bands) {
    for (int slot = 0; slot < kKeySlots; ++slot)
      keys.edit(keyVar(band, slot), kKeyEdits[band][static_cast<size_t>(slot)]);
    for (int slot = 0; slot < kRemoteMacs; ++slot)
      partners.edit(remoteMacVar(band, slot), kRemoteMacEdits[band][static_cast<size_t>(slot)], QStringLiteral("%h"))
          .emptyMeans(kNoPartner);
  }
  wepKeys_ = &declare(keys);
  wds_ = &declare(partners);
  // Its successful read sets read_[band].multiSsid in connectControls.
  multiSsidState_ = &declare(qap::table(MultiSsidStateColumn).bothBands().control(0, {"MSSIDaCoBox", "MSSIDgCoBox"}));
  // secondaries() reads this table's rows back from MultiListView, so the key slot restriction
  // depends on this read.
  declare(qap::table(MultiSsidTable).rows(MVT_UMV, 2).synchronous().list("MultiListView", false));

  // Written only when the primary SSID's security leaves a secondary one
  // without its RADIUS server or key slot; never read.
  const auto secondary = [this](const QxSNMPVarDef* column) {
    return &declare(
        qap::table(column).rows(MVT_SV).instances(secondaryInstances()).synchronous().notReadWithPage().outsideApply());
  };
  secondaryEncryption_ = secondary(kMultiSsidEncryptionColumn);
  secondaryAuth_ = secondary(kMultiSsidAuthColumn);

  // The mirror edits get the formats of the values they mirror; never read or written.
  qap::BindingSettings mirrors = qap::table(kConstraintTable).rows(MVT_SV).notReadWithPage().outsideApply();
  for (const char* port : {"Ed_8021xRadiusPorta", "Ed_8021xRadiusPortg", "RadiusportEdit_g"})
    mirrors.edit(0, port, radiusPort);
  for (const char* interval : {"GroupKeyEdit", "GroupKeyEdit_g"})
    mirrors.edit(1, interval, groupKeyInterval);
  declare(mirrors);

  // Outside Apply: only SiteScanClick writes it, with "Refresh" on one band's variable.
  surveyTrigger_ =
      &declare(qap::table(kSurveyTriggerColumn).bothBands().timeout(kSurveyTimeout).command().outsideApply());
  for (const Band band : qap::Bands) {
    // Only sites that can be WDS partners are listed, numbered from 1.
    New_req2Edit& survey = declare<New_req2Edit>(qap::table(kSurveyColumns)
                                                     .rows(MVT_UMV, 1)
                                                     .band(band)
                                                     .timeout(kSurveyTimeout)
                                                     .outsideApply()
                                                     .list(kSurveyLists[band], false));
    survey.SkipIndex = SurveySupportsWdsColumn;
    survey.SkipText = QStringLiteral("0");
    // Reset before every read, so that a repeated survey numbers its rows from 1 again.
    survey.OnBeforeRead = [&survey] { survey.RowNumber = 1; };
    // The WDS flag and index columns stay in each row but are not shown; LV_SiteInfoClick takes
    // the BSSID column.
    bands_[band].survey->setColumnHidden(SurveySupportsWdsColumn, true);
    bands_[band].survey->setColumnHidden(SurveyIndexColumn, true);
    surveyList_[band] = &survey;
    // Written after a change of mode with the threshold the mode needs; never read.
    rts_[band] = &declare(qap::table(kRtsColumn).rows(MVT_SV).band(band).notReadWithPage().outsideApply());
  }

  connectControls();
}

TFM_Wirless::~TFM_Wirless() = default;

void TFM_Wirless::connectControls()
{
  connect(ui_->Bt_Apply, &QPushButton::clicked, this, &TFM_Wirless::Bt_ApplyClick);
  connect(ui_->Bt_Refresh, &QPushButton::clicked, this, &TFM_Wirless::Bt_RefreshClick);
  connect(ui_->Bt_Close, &QPushButton::clicked, this, &QDialog::reject);
  for (const Band band : qap::Bands) {
    const BandControls& b = bands_[band];
    // activated fires only on the operator's choice, so a read that sets the mode does not run the
    // mode change and its warning.
    connect(b.mode, &QComboBox::activated, this, [this, band] { ED_APModeComboBoxChange(band); });
    connect(b.autoScan, &QCheckBox::clicked, this, [this, band] { CHK_AtoScanClick(band); });
    connect(b.scan, &QPushButton::clicked, this, [this, band] { SiteScanClick(band); });
    connect(b.survey, &QTreeWidget::itemClicked, this,
            [this, band](QTreeWidgetItem* row) { LV_SiteInfoClick(band, row); });
    qap::pickWithKeys(b.survey, [this, band](QTreeWidgetItem* row) { LV_SiteInfoClick(band, row); });
  }
  // The band carries secondary SSIDs as its Multi-SSID state reads.
  connect(multiSsidState_, &QxSNMPRequest2Controls::readFinished, this, [this](const QxSNMPError& result) {
    // A failed read keeps the values that read_ held before.
    if (result.Code == QX_OK)
      for (const Band band : qap::Bands)
        read_[band].multiSsid = multiSsidSelectorOn(band);
  });
  connectRadiusMirrors();
}

void TFM_Wirless::connectRadiusMirrors()
{
  // One RADIUS server serves the device: its four places show the same values.
  for (const auto& edits : radiusEdits_) {
    for (size_t field = 0; field < edits.size(); ++field) {
      connect(edits[field], &QLineEdit::textChanged, this, [this, field](const QString& text) {
        // One change is passed on once: an edit whose input rule puts a
        // different text back must not send the others round in circles.
        if (mirroringRadius_)
          return;
        mirroringRadius_ = true;
        // Every place, the sender included, is compared. setText emits textChanged again, and the
        // flag stops that. Example: typing 1812 in RadiusportEdit sets the port in the other three
        // triples.
        for (const auto& others : radiusEdits_)
          if (others[field]->text() != text)
            others[field]->setText(text);
        mirroringRadius_ = false;
      });
    }
  }
}

// ---- reading -------------------------------------------------------------------------

void TFM_Wirless::readAgain()
{
  // Every key slot the device may have chosen can be shown, and no length
  // limit cuts short a key read from the device.
  for (const Band band : qap::Bands) {
    security_[band]->setValidKeys(false);
    security_[band]->clearKeyLimits();
  }
  // The limits are lifted first, so the values read are not cut short by the previous view's
  // rules.
  readPage();
}

void TFM_Wirless::Bt_RefreshClick()
{
  if (!mayDiscardEdits())
    return;
  resumeReads();
  readAgain();
}

void TFM_Wirless::afterReads()
{
  for (const Band band : qap::Bands) {
    // The mode and the security as read are recorded before deriveView runs the rules, which may
    // change the controls.
    read_[band].modeIndex = modeIndex(band);
    security_[band]->rememberRead();
  }
  // Needs both the selector state and the Multi-SSID rows as read, which is why it runs after all
  // reads.
  restrictValidKeys();
  deriveView();
}

std::vector<qap::security::SecondarySsid> TFM_Wirless::secondaries(Band band) const
{
  std::vector<qap::security::SecondarySsid> rows;
  const QTreeWidget* list = ui_->MultiListView;
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    const QTreeWidgetItem* row = list->topLevelItem(r);
    // A non-numeric index reads as 0 and is skipped below.
    const int mssid = row->text(qap::multissid::MssidIndex).toInt();
    // Skips rows of the other band, whose IfIndex differs from the band's instance, and indexes
    // outside 2 to 1 + kSecondarySsids.
    if (row->text(qap::multissid::IfIndex) != QString::number(qap::instanceOf(band)) || mssid < 2
        || mssid >= 2 + kSecondarySsids)
      continue;
    // Aggregate order of SecondarySsid: index, state, ssid, authentication, encryption, key slot.
    rows.push_back({mssid, row->text(qap::multissid::IdvState), row->text(qap::multissid::Ssid),
                    row->text(qap::multissid::Auth), row->text(qap::multissid::Encryption),
                    row->text(qap::multissid::KeyIndex)});
  }
  return rows;
}

bool TFM_Wirless::multiSsidSelectorOn(Band band) const
{
  // An exact text comparison; any other selector text counts as off.
  return bands_[band].multiSsid->currentText() == kEnable;
}

void TFM_Wirless::restrictValidKeys()
{
  // Slots 2 and 3 are withheld only when the selector is on and a secondary SSID holds shared
  // keys; otherwise every slot stays offered.
  for (const Band band : qap::Bands)
    security_[band]->setValidKeys(multiSsidSelectorOn(band) && qap::security::wpaHoldsKeySlots(secondaries(band)));
}

void TFM_Wirless::deriveView()
{
  for (const Band band : qap::Bands) {
    const BandControls& b = bands_[band];
    BandSecurity& security = *security_[band];
    // The security view is shown as read before the mode rule below can change it.
    security.showRead();
    // The operator's auto scan choice is saved, so that returning to mode 0 can restore what a WDS
    // mode unchecks.
    b.autoScanRecord->setChecked(b.autoScan->isChecked());
    // With true, a channel read that is not in the list stays unselected instead of becoming the
    // first.
    channelRule(band, true);
    wdsDisplayRule(band);
    // Runs before the group and key rules, which then see the mode that modeRule passed to the
    // band's security.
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

void TFM_Wirless::channelRule(Band band, bool keepDeviceChannel)
{
  const BandControls& b = bands_[band];
  const int mode = modeIndex(band);
  // Modes 1 and 2, the WDS modes, offer the WDS channel list. For example, "36 40  44" gives three
  // items, because empty pieces are skipped.
  const QLineEdit* source = mode == 1 || mode == 2 ? b.wdsChannelList : b.channelList;
  b.channel->clear();
  b.channel->addItems(source->text().split(QLatin1Char(' '), Qt::SkipEmptyParts));
  const int current = b.channel->findText(b.channelValue->text());
  // A channel read that is not in the list leaves the selector empty, and
  // is written back as it was; after a change of mode the list's first is.
  const int fallback = keepDeviceChannel || b.channel->count() == 0 ? -1 : 0;
  b.channel->setCurrentIndex(current >= 0 ? current : fallback);
}

void TFM_Wirless::wdsDisplayRule(Band band)
{
  // Any mode but 0 makes the partner edits editable, while layoutRule shows their group only for
  // modes 1 and 2.
  const bool wds = modeIndex(band) != 0;
  for (QLineEdit* mac : bands_[band].remoteMacs)
    setEditable(mac, wds);
}

void TFM_Wirless::modeRule(Band band)
{
  const BandControls& b = bands_[band];
  const int mode = modeIndex(band);
  // The band's security follows the mode first, since WDS allows fewer methods.
  security_[band]->modeRule(mode);
  if (mode == 0) {
    // Restores the operator's choice that was saved while in mode 0.
    b.autoScan->setChecked(b.autoScanRecord->isChecked());
    b.autoScan->setEnabled(true);
  } else {
    // A WDS bridge stays on its partners' channel.
    b.autoScan->setChecked(false);
    b.autoScan->setEnabled(false);
  }
  layoutRule(band);
  // Runs after auto scan is settled: a checked auto scan locks the channel selector.
  b.channel->setEnabled(!b.autoScan->isChecked());
}

void TFM_Wirless::layoutRule(Band band)
{
  const BandControls& b = bands_[band];
  const int mode = modeIndex(band);
  const bool wds = mode == 1 || mode == 2;
  b.wdsGroup->setVisible(wds);
  b.surveyGroup->setVisible(wds);
  // Mode 2 reads "WDS without AP"; every other mode reads "WDS with AP", although the group shows
  // only for modes 1 and 2.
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
  // modeRule comes first, so that auto scan, partner edits and security follow the new mode before
  // the channel list is rebuilt.
  modeRule(band);
  wdsDisplayRule(band);
  security_[band]->groupRule();
  security_[band]->keyRules();
  // False: a channel missing from the new list gives way to the list's first.
  channelRule(band, false);

  const int mode = modeIndex(band);
  const bool multiSsid = multiSsidSelectorOn(band);
  // Example: changing to mode 1 with the selector on "Enable" names "WDS with AP" in the warning,
  // and the band is recorded as carrying no secondary SSIDs.
  if ((mode == 1 || mode == 2) && multiSsid) {
    warn(QStringLiteral("If you select \"%1\" mode,%2 MSSID will be disabled!")
             .arg(mode == 1 ? QStringLiteral("WDS with AP") : QStringLiteral("WDS"), messageBandName(band)));
    read_[band].multiSsid = false;
  } else {
    // Back at mode 0, the band carries secondary SSIDs again as the selector shows.
    read_[band].multiSsid = multiSsid;
  }
}

void TFM_Wirless::showTab(Band band)
{
  ui_->PC_Wirless->setCurrentWidget(bands_[band].sheet);
}

// ---- site survey ---------------------------------------------------------------------

void TFM_Wirless::SiteScanClick(Band band)
{
  // One survey at a time, and not over a list that is still being read.
  if (busy())
    return;
  // The holder stays in survey_ until endSurvey releases it; while it is held, busy() refuses a
  // second survey.
  survey_ = holdBusy(QStringLiteral("a site survey is running"));
  // Close stays disabled until the survey ends.
  ui_->Bt_Close->setEnabled(false);
  showStatus(kDetecting);
  sendWrite(*surveyTrigger_, qap::Only{triggerVar(band)}, qap::Values{QStringLiteral("Refresh")},
            [this, band](const qap::Outcome& outcome) { surveyWritten(band, outcome); });
}

void TFM_Wirless::surveyWritten(Band band, const qap::Outcome& outcome)
{
  // A failed trigger ends the survey without reading the list.
  if (!outcome.ok()) {
    endSurvey(outcome.result.Message);
    return;
  }
  showStatus(qap::texts::Refreshing);
  // Only this band's list is read, with the same timeout as the trigger.
  sendRead(*surveyList_[band], [this](const qap::Outcome& read) {
    endSurvey(read.ok() ? qap::texts::GetOk : read.result.Message);
  });
}

void TFM_Wirless::endSurvey(const QString& status)
{
  // Both ends of a survey, a failed trigger or the list's read, come here to release the page and
  // Close.
  survey_.release();
  ui_->Bt_Close->setEnabled(true);
  showStatus(status);
}

void TFM_Wirless::LV_SiteInfoClick(Band band, QTreeWidgetItem* row)
{
  // A click that deselects a row, or a null row, adds nothing.
  if (!row || !row->isSelected())
    return;
  const QString bssid = row->text(SurveyBssidColumn);
  const auto& macs = bands_[band].remoteMacs;
  for (const QLineEdit* mac : macs) {
    // Compared without case, so "aa" and "AA" count as the same partner.
    if (mac->text().compare(bssid, Qt::CaseInsensitive) == 0) {
      warn(QStringLiteral("The same MAC address has been added!"));
      return;
    }
  }
  // The BSSID goes into the first empty edit. When all eight are filled, nothing is added and no
  // message is shown.
  for (QLineEdit* mac : macs) {
    if (mac->text().isEmpty()) {
      mac->setText(bssid);
      return;
    }
  }
}
