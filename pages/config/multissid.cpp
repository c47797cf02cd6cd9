#include "multissid.h"

#include "multissidcontrols.h"
#include "multissidtables.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "securityrules.h"
#include "modelconstants.h"
#include "ui_multissid.h"
#include "wirelesstables.h"

#include <QSignalBlocker>
#include <QTreeWidgetItem>
#include <algorithm>

namespace ms = qap::multissid;
namespace items = qap::multissid::items;
namespace security = qap::security;

namespace {

// bSecDot1xWepKeyType: "Static", "Dynamic".
constexpr int kStaticKeysIndex = 0;
constexpr int kDynamicKeysIndex = 1;
// "WEP" in the 802.1x group's cipher list.
constexpr int kWepCipherIndex = 3;
// Maximum lengths of the edits.
constexpr int kVlanIdLength = 4;
constexpr int kSsidLength = 32;
constexpr int kGroupKeyLength = 7;
constexpr int kPassPhraseLength = 63;
constexpr int kRadiusSecretLength = 64;
constexpr int kRadiusPortLength = 5;
constexpr int kRadiusServerLength = 15;

const QString kBothText = QStringLiteral("Both");
const QString kDot1xText = QStringLiteral("802.1x");

// Shows the item with this text, else the item at `fallback`; a list that
// showed a free text becomes pick-only again.
void pick(QComboBox* combo, const QString& text, int fallback)
{
  combo->setEditable(false);
  const int index = combo->findText(text);
  combo->setCurrentIndex(index >= 0 ? index : fallback);
}

// Shows a text that is none of the list's items, with no item selected.
void showFreeText(QComboBox* combo, const QString& text)
{
  combo->setEditable(true);
  combo->lineEdit()->setReadOnly(true);
  combo->setCurrentIndex(-1);
  combo->setEditText(text);
}

}  // namespace

TFM_MultiForm::TFM_MultiForm(QWidget* parent) : QxPage(parent), ui_(std::make_unique<Ui::TFM_MultiForm>())
{
  ui_->setupUi(this);
  setUpPage(ui_->MuStatusBar, {ui_->SaveButton});
  bands_ = {{ui_->Band11aCoBox, ui_->CB_ApMode, ui_->CB_WepTypea, ui_->Ed_PSKGrpKey_a, ui_->Ed_EAPGrpKey_a},
            {ui_->Band11gCoBox, ui_->CB_ApMode_g, ui_->CB_WepTypeg, ui_->Ed_PSKGrpKey_g, ui_->Ed_EAPGrpKey_g}};
  ui_->HiddenFields->hide();
  ui_->RadioGroup1->setItems({kBothText, qap::bandShortName(qap::Band::A), qap::bandShortName(qap::Band::G)});
  ui_->RadioGroup1->setItemIndex(items::RadioBoth);
  ui_->SecurityComboTmp->addItems(security::restrictedSecurityTexts());
  ui_->SecurityCombo->addItems(security::fullSecurityTexts());
  ui_->SecurityCombo->hide();
  ui_->SizeCombo->addItems(security::keySizeTexts());
  ui_->CB_IdxTmp->addItems(security::keySlotTexts());
  ui_->CB_8021xKeyType->addItems(security::keyTypeTexts());
  ui_->CB_8021xKeySize->addItems(security::keySizeTexts());
  ui_->CB_8021xKeyIdx->addItems(security::keySlotTexts());
  ui_->MulSSIDListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui_->MulSSIDListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_->DelButton->setEnabled(false);

  ui_->SSIDEdit->setMaxLength(kSsidLength);
  ui_->GroupIDEdit->setMaxLength(kVlanIdLength);
  for (const qap::Band b : qap::Bands)
    for (QLineEdit* edit : {bands_[b].pskGroupKey, bands_[b].eapGroupKey})
      edit->setMaxLength(kGroupKeyLength);
  ui_->Ed_PassPhrase->setMaxLength(kPassPhraseLength);
  for (QLineEdit* edit : {ui_->Ed_EAPRadiusSec, ui_->Ed_8021xRadiusSec})
    edit->setMaxLength(kRadiusSecretLength);
  for (QLineEdit* edit : {ui_->Ed_EAPRadiusPort, ui_->Ed_8021xRadiusPort})
    edit->setMaxLength(kRadiusPortLength);
  for (QLineEdit* edit : {ui_->Ed_EAPRadiusServ, ui_->Ed_8021xRadiusServ})
    edit->setMaxLength(kRadiusServerLength);

  apMode_ = &declare(qap::table(ApModeColumn).bothBands().synchronous().control(0, {"CB_ApMode", "CB_ApMode_g"}));
  wepType_ = &declare(qap::table(WepKeyTypeColumn).bothBands().control(0, {"CB_WepTypea", "CB_WepTypeg"}));
  groupKey_ = &declare(qap::table(GroupKeyColumn)
                           .bothBands()
                           .synchronous()
                           .edit(0, {"Ed_PSKGrpKey_a", "Ed_PSKGrpKey_g"}, QStringLiteral("%u{n300x9999999}")));
  radius_ = &declare(qap::table(RadiusTable)
                         .synchronous()
                         .edit(RadiusServerVar, "Ed_EAPRadiusServ")
                         .edit(RadiusPortVar, "Ed_EAPRadiusPort", QStringLiteral("%u{n1x65535}"))
                         .edit(RadiusSecretVar, "Ed_EAPRadiusSec"));
  state_ = &declare(qap::table(MultiSsidStateColumn).bothBands().control(0, {"Band11aCoBox", "Band11gCoBox"}));
  vlan_ = &declare(qap::table(VlanStateTable).rows(MVT_SV).control(0, "CHK_VLanState"));
  // The SSID's own state is bound to no control: Apply and Delete give it.
  table_ = &declare<MultiSsidTableBinding>(qap::table(MultiSsidTable)
                                               .rows(MVT_UMV, kMultiSsidKeyCount)
                                               .noRereadAfterWrite()
                                               .control(ms::IfIndex, "IndexLab")
                                               .control(ms::MssidIndex, "Test11a")
                                               .edit(ms::Ssid, "SSIDEdit")
                                               .control(ms::Auth, "CB_Security")
                                               .control(ms::Encryption, "EncryBox")
                                               .control(ms::KeyIndex, "KeyIdxCombo")
                                               .edit(ms::Key, "KeyValEdit")
                                               .edit(ms::VlanTag, "GroupIDEdit", QStringLiteral("%u{n1x4094}"))
                                               .control(ms::Cipher, "CB_Cipher")
                                               .edit(ms::PassPhrase, "Ed_PassPhrase")
                                               .control(ms::KeyType, "TypeCombo")
                                               .control(ms::Suppress, "CB_MultBroad"));
  for (const qap::Band b : qap::Bands)
    rts_[b] =
        &declare(qap::table(qap::wireless::kRtsColumn).rows(MVT_SV).band(b).notReadWithPage().outsideApply());
  // No band state is shown until the device's are in.
  for (const qap::Band b : qap::Bands)
    bands_[b].state->setCurrentIndex(-1);

  connect(ui_->IfEnabMuSSID, &QCheckBox::clicked, this, &TFM_MultiForm::IfEnabMuSSIDClick);
  connect(ui_->CHK_VLanState, &QCheckBox::clicked, this, &TFM_MultiForm::CHK_VLanStateClick);
  connect(ui_->RadioGroup1, &QxRadioGroup::itemClicked, this, &TFM_MultiForm::RadioGroup1Click);
  connect(ui_->BandComboBox, &QComboBox::activated, this, [this] {
    if (!keepsShownSsid())
      BandComboBoxChange();
  });
  connect(ui_->MSSIDIdxCombo, &QComboBox::activated, this, [this] {
    if (!keepsShownSsid())
      MSSIDIdxComboChange();
  });
  // The person's choice of a row, by mouse or keyboard; rebuilding the list
  // blocks the list's signals.
  connect(ui_->MulSSIDListView, &QTreeWidget::itemSelectionChanged, this, &TFM_MultiForm::MulSSIDListViewClick);
  connect(ui_->SecurityComboTmp, &QComboBox::activated, this, &TFM_MultiForm::SecurityComboTmpChange);
  connect(ui_->SecurityCombo, &QComboBox::activated, this, &TFM_MultiForm::SecurityComboChange);
  connect(ui_->TypeCombo, &QComboBox::activated, this, &TFM_MultiForm::KeyFormatChange);
  connect(ui_->SizeCombo, &QComboBox::activated, this, &TFM_MultiForm::KeyFormatChange);
  connect(ui_->DelButton, &QPushButton::clicked, this, &TFM_MultiForm::DelButtonClick);
  connect(ui_->SaveButton, &QPushButton::clicked, this, &TFM_MultiForm::SaveButtonClick);
  connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->Bt_Refresh, &QPushButton::clicked, this, &TFM_MultiForm::refreshPage);
  setIdleControls({ui_->Bt_Refresh});

  BandComboBoxChange();
  // Nothing is written before the table is in and shows the SSID chosen.
  updateWriting();
}

TFM_MultiForm::~TFM_MultiForm() = default;

// ---- reads ----------------------------------------------------------------------------

void TFM_MultiForm::afterReads()
{
  // The band states and the table may come in either order: what follows
  // from them waits for both.
  savedInterval_ = {bands_.a.pskGroupKey->text(), bands_.g.pskGroupKey->text()};
  if (statesKnown())
    showStates();
  std::optional<ms::RowStore> read = table_->takeRows();
  if (read)
    rows_ = std::move(read);
  if (statesKnown() || read)
    showReadOk();
  MSSIDIdxComboChange();
}

void TFM_MultiForm::showStates()
{
  apModeWarningDue_ = {true, true};
  std::vector<qap::Band> enabled;
  for (const qap::Band b : qap::Bands)
    if (bands_[b].state->currentIndex() == items::Enable)
      enabled.push_back(b);
  // One band on alone carries the Multi-SSIDs; both on, or both off, shows "Both".
  ui_->RadioGroup1->setItemIndex(enabled.size() == 1 ? items::radioIndex(enabled.front()) : items::RadioBoth);
  ui_->IfEnabMuSSID->setChecked(!enabled.empty());
}

void TFM_MultiForm::showReadOk()
{
  // The error of a failed read stays in view while it keeps the page from writing.
  if (readsAllowWriting())
    showStatus(qap::texts::GetOk);
}

void TFM_MultiForm::pageRules()
{
  updateWriting();
}

void TFM_MultiForm::busyChanged(bool)
{
  updateWriting();
}

void TFM_MultiForm::updateWriting()
{
  setApplyEnabled(shownRow() != nullptr);
  const ms::ListEntry* entry = selectedEntry();
  ui_->DelButton->setEnabled(!busy() && readsAllowWriting() && ui_->IfEnabMuSSID->isChecked() && entry
                             && entry->mssid != ms::kPrimary && rows_ && rows_->find(entry->band, entry->mssid));
}

// ---- what the controls say ----------------------------------------------------------

qap::Band TFM_MultiForm::band() const
{
  for (const qap::Band b : qap::Bands)
    if (ui_->BandComboBox->currentIndex() == items::bandIndex(b))
      return b;
  return qap::Band::A;
}

int TFM_MultiForm::mssid() const
{
  return ui_->MSSIDIdxCombo->currentIndex() + 1;
}

std::optional<qap::Band> TFM_MultiForm::onlyBand() const
{
  for (const qap::Band b : qap::Bands)
    if (ui_->RadioGroup1->itemIndex() == items::radioIndex(b))
      return b;
  return std::nullopt;
}

bool TFM_MultiForm::carriesMultiSsid(qap::Band band) const
{
  const std::optional<qap::Band> only = onlyBand();
  return !only || *only == band;
}

bool TFM_MultiForm::statesKnown() const
{
  return bands_.a.state->currentIndex() >= 0 && bands_.g.state->currentIndex() >= 0;
}

bool TFM_MultiForm::staticWepKeys() const
{
  return bands_[band()].wepKeyType->currentIndex() == kStaticKeysIndex;
}

bool TFM_MultiForm::dynamicWepKeys() const
{
  return bands_[band()].wepKeyType->currentIndex() == kDynamicKeysIndex;
}

TFM_MultiForm::Group TFM_MultiForm::visibleGroup() const
{
  // "None", and the free text "Both" of a primary SSID, show the keys.
  const auto method = security::authenticationFromText(ui_->SecurityCombo->currentText());
  return method ? security::settingsGroup(*method) : Group::Keys;
}

QComboBox* TFM_MultiForm::shownSecurityList() const
{
  return securityRestricted_ ? ui_->SecurityComboTmp : ui_->SecurityCombo;
}

bool TFM_MultiForm::keepsHeldSecurity() const
{
  return mssid() > ms::kPrimary && !securityPicked_ && shownSecurityList()->isEditable();
}

int TFM_MultiForm::fullSecurityIndex() const
{
  return ui_->SecurityCombo->isEditable() ? -1 : ui_->SecurityCombo->currentIndex();
}

const ms::ListEntry* TFM_MultiForm::selectedEntry() const
{
  const QList<QTreeWidgetItem*> selected = ui_->MulSSIDListView->selectedItems();
  if (selected.isEmpty())
    return nullptr;
  const int row = ui_->MulSSIDListView->indexOfTopLevelItem(selected.first());
  return row >= 0 && row < static_cast<int>(list_.size()) ? &list_[static_cast<size_t>(row)] : nullptr;
}

const ms::Row* TFM_MultiForm::shownRow() const
{
  if (!rows_)
    return nullptr;
  const ms::Row* row = rows_->find(band(), mssid());
  // The row is found by its index, which the controls show too.
  const bool shown = ui_->IndexLab->text() == QString::number(qap::instanceOf(band()))
                     && ui_->Test11a->text() == QString::number(mssid());
  return shown ? row : nullptr;
}

QString TFM_MultiForm::missingRowText() const
{
  return QStringLiteral("%1 of %2 is not in the device's Multi-SSID table.")
      .arg(ui_->MSSIDIdxCombo->currentText(), ui_->BandComboBox->currentText());
}

QLineEdit* TFM_MultiForm::groupKeyEdit(Group group) const
{
  const BandControls& controls = bands_[band()];
  return group == Group::Radius ? controls.eapGroupKey : controls.pskGroupKey;
}

// ---- the operator's actions ---------------------------------------------------------

void TFM_MultiForm::IfEnabMuSSIDClick()
{
  // Until the band states are in, or once their read failed, the switch changes nothing.
  if (!statesKnown())
    return;
  if (ui_->IfEnabMuSSID->isChecked()) {
    const qap::Band bandBefore = band();
    for (const qap::Band b : qap::Bands)
      bands_[b].state->setCurrentIndex(carriesMultiSsid(b) ? items::Enable : items::Disable);
    bandListFollowsRadio();
    // The controls must show a row of the band now chosen, never the other band's.
    if (band() != bandBefore && rows_) {
      BandComboBoxChange();
      return;
    }
    if (!listClick_)
      rebuildList();
    apModeWarning();
  } else {
    for (const qap::Band b : qap::Bands)
      bands_[b].state->setCurrentIndex(items::Disable);
    ui_->RadioGroup1->setItemIndex(items::RadioBoth);
    list_.clear();
    const QSignalBlocker filling(ui_->MulSSIDListView);
    ui_->MulSSIDListView->clear();
    apModeWarningDue_ = {true, true};
  }
  enablingRules();
  updateWriting();
}

void TFM_MultiForm::bandListFollowsRadio()
{
  // A band that alone carries Multi-SSIDs is the band edited.
  const std::optional<qap::Band> only = onlyBand();
  if (only)
    ui_->BandComboBox->setCurrentIndex(items::bandIndex(*only));
  ui_->BandComboBox->setEnabled(!only);
}

void TFM_MultiForm::apModeWarning()
{
  bool due = false;
  bool changes = false;
  for (const qap::Band b : qap::Bands) {
    if (!carriesMultiSsid(b))
      continue;
    due = due || apModeWarningDue_[b];
    changes = changes || bands_[b].apMode->currentIndex() != items::AccessPoint;
    apModeWarningDue_[b] = false;
  }
  if (!due || !changes)
    return;
  const std::optional<qap::Band> only = onlyBand();
  if (confirm(only ? QStringLiteral("If you enable Multi-SSID,AP Mode in IEEE802.%1 will be Access Point!")
                         .arg(qap::bandShortName(*only))
                   : QStringLiteral("If you enable Multi-SSID,AP Mode will be Access Point!")))
    return;
  // Cancel: a band whose mode would change does not carry Multi-SSIDs, and
  // VLAN tagging, which needs both bands, goes with it.
  std::optional<qap::Band> kept;
  for (const qap::Band b : qap::Bands)
    if (carriesMultiSsid(b) && bands_[b].apMode->currentIndex() == items::AccessPoint)
      kept = b;
  ui_->CHK_VLanState->setChecked(false);
  ui_->IfEnabMuSSID->setChecked(kept.has_value());
  if (kept)
    ui_->RadioGroup1->setItemIndex(items::radioIndex(*kept));
  CHK_VLanStateClick();
}

void TFM_MultiForm::CHK_VLanStateClick()
{
  const bool tagging = ui_->CHK_VLanState->isChecked();
  if (tagging) {
    // VLAN tagging goes with Multi-SSID on both bands.
    ui_->IfEnabMuSSID->setChecked(true);
    ui_->RadioGroup1->setItemIndex(items::RadioBoth);
  }
  ui_->IfEnabMuSSID->setEnabled(!tagging);
  ui_->RadioGroup1->setEnabled(!tagging);
  ui_->GroupIDEdit->setEnabled(tagging);
  IfEnabMuSSIDClick();
}

void TFM_MultiForm::RadioGroup1Click()
{
  bandListFollowsRadio();
  BandComboBoxChange();
}

void TFM_MultiForm::BandComboBoxChange()
{
  for (const qap::Band b : qap::Bands) {
    bands_[b].pskGroupKey->setVisible(b == band());
    bands_[b].eapGroupKey->setVisible(b == band());
  }
  ui_->LA_PSKGrpKey->setBuddy(bands_[band()].pskGroupKey);
  ui_->LA_EAPGrpKey->setBuddy(bands_[band()].eapGroupKey);
  if (ui_->GroupIDEdit->text() == QLatin1String("-1"))
    ui_->GroupIDEdit->clear();
  MSSIDIdxComboChange();
}

void TFM_MultiForm::MSSIDIdxComboChange()
{
  // Before the table is in there is no row to show.
  if (!rows_)
    return;
  selectRow();
  shownSsid_ = std::make_pair(band(), mssid());
  if (!listClick_)
    selectListed();
  CHK_VLanStateClick();
  // The security shown is the one the device holds, until the person picks another.
  securityPicked_ = false;
  showSecurity();
  showGroup();
  enablingRules();
  fillKeySlots();
  mirrorGroups();
  updateWriting();
  if (keepsHeldSecurity())
    showStatus(QStringLiteral("This page cannot change the security \"%1\" of this SSID: Apply keeps it.")
                   .arg(shownSecurityList()->currentText()));
}

void TFM_MultiForm::selectListed()
{
  // The list follows the SSID chosen by band and index, so that Delete acts
  // on the SSID the controls show.
  const QSignalBlocker quiet(ui_->MulSSIDListView);
  ui_->MulSSIDListView->clearSelection();
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i].band == band() && list_[i].mssid == mssid())
      ui_->MulSSIDListView->setCurrentItem(ui_->MulSSIDListView->topLevelItem(static_cast<int>(i)), 0,
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TFM_MultiForm::keepsShownSsid()
{
  if (!shownSsid_ || *shownSsid_ == std::make_pair(band(), mssid()) || mayDiscardEdits())
    return false;
  ui_->BandComboBox->setCurrentIndex(items::bandIndex(shownSsid_->first));
  ui_->MSSIDIdxCombo->setCurrentIndex(shownSsid_->second - 1);
  selectListed();
  return true;
}

void TFM_MultiForm::MulSSIDListViewClick()
{
  const ms::ListEntry* chosen = selectedEntry();
  if (chosen && shownSsid_ && *shownSsid_ != std::make_pair(chosen->band, chosen->mssid) && !mayDiscardEdits()) {
    // The person keeps the edits: the list goes back to the SSID shown.
    selectListed();
    return;
  }
  listClick_ = true;
  if (const ms::ListEntry* entry = selectedEntry()) {
    ui_->BandComboBox->setCurrentIndex(items::bandIndex(entry->band));
    ui_->MSSIDIdxCombo->setCurrentIndex(entry->mssid - 1);
    BandComboBoxChange();
  }
  updateWriting();
  listClick_ = false;
}

void TFM_MultiForm::SecurityComboTmpChange()
{
  // A method picked from the list replaces the one the device holds.
  pick(ui_->SecurityComboTmp, ui_->SecurityComboTmp->currentText(), items::NoSecurity);
  pick(ui_->SecurityCombo, ui_->SecurityComboTmp->currentText(), items::NoSecurity);
  SecurityComboChange();
}

void TFM_MultiForm::SecurityComboChange()
{
  securityPicked_ = true;
  pick(ui_->SecurityCombo, ui_->SecurityCombo->currentText(), items::NoSecurity);
  // "None" is open authentication with encryption off.
  pick(ui_->CB_Security, ui_->SecurityCombo->currentText(), 0);
  showGroup();
  enablingRules();
}

void TFM_MultiForm::KeyFormatChange()
{
  // Choosing the type and size the key already has keeps the key.
  if (ui_->TypeCombo->currentIndex() == keyTypeShown_ && ui_->SizeCombo->currentIndex() == keySizeShown_)
    return;
  ui_->KeyValEdit->clear();
  keyFormatRule();
}

// ---- the rules ------------------------------------------------------------------------

void TFM_MultiForm::selectRow()
{
  const ms::Row* row = rows_->find(band(), mssid());
  if (!row) {
    // The controls show nothing of another SSID, and nothing is written.
    for (QLabel* label : {ui_->IndexLab, ui_->Test11a})
      label->clear();
    for (QLineEdit* edit : {ui_->SSIDEdit, ui_->KeyValEdit, ui_->GroupIDEdit, ui_->Ed_PassPhrase})
      edit->clear();
    showStatus(missingRowText());
    return;
  }
  // The key is shown whole; its limit follows from its type and size below.
  ui_->KeyValEdit->setMaxLength(items::NoLengthLimit);
  table_->showRow(*row);
  showKey((*row)[ms::Key]);
}

void TFM_MultiForm::showSecurity()
{
  QComboBox* full = ui_->SecurityCombo;
  const QString auth = ui_->CB_Security->currentText();
  const auto method = security::authenticationFromText(auth);
  const bool encryption = ui_->EncryBox->currentIndex() == items::Enable;
  if (mssid() > ms::kPrimary && !encryption)
    pick(full, security::kNoSecurity, items::NoSecurity);
  else if (mssid() > ms::kPrimary && full->findText(auth) >= 0)
    pick(full, auth, items::NoSecurity);
  else if (mssid() > ms::kPrimary)
    // A method the list does not offer is shown as the device holds it.
    showFreeText(full, auth);
  else if (method == security::Authentication::Dot1x)
    showFreeText(full, kDot1xText);
  else if (!encryption)
    pick(full, security::kNoSecurity, items::NoSecurity);
  else if (method == security::Authentication::OpenSystemSharedKey)
    showFreeText(full, kBothText);
  else
    pick(full, auth, items::NoSecurity);
  restrictSecurity();
}

void TFM_MultiForm::restrictSecurity()
{
  const bool restricted = ms::restrictsToPersonal(rows_->find(band(), ms::kPrimary), staticWepKeys());
  securityRestricted_ = restricted;
  ui_->SecurityComboTmp->setVisible(restricted);
  ui_->SecurityCombo->setVisible(!restricted);
  ui_->LA_Security->setBuddy(shownSecurityList());
  if (!restricted)
    return;
  // The restricted list shows what the full one holds, offered or not.
  const QString text = ui_->SecurityCombo->currentText();
  if (ui_->SecurityComboTmp->findText(text) >= 0)
    pick(ui_->SecurityComboTmp, text, items::NoSecurity);
  else
    showFreeText(ui_->SecurityComboTmp, text);
}

void TFM_MultiForm::showGroup()
{
  // In the order of the settings groups.
  QWidget* const sheets[] = {ui_->KeySetPage, ui_->EAPSetPage, ui_->PSKSetPage, ui_->Dot1xSetPage};
  ui_->SecurityGroups->setCurrentWidget(sheets[static_cast<int>(visibleGroup())]);
}

void TFM_MultiForm::enablingRules()
{
  const std::initializer_list<QWidget*> dot1xGroup{
      ui_->CB_8021xKeyType, ui_->CB_8021xKeySize, ui_->CB_8021xKeyIdx,     ui_->Ed_8021xKey,
      ui_->CB_8021xCipher,  ui_->Ed_8021xRadiusServ, ui_->Ed_8021xRadiusPort, ui_->Ed_8021xRadiusSec};
  // Editable for a secondary SSID with security.
  const std::initializer_list<QWidget*> securitySettings{
      ui_->TypeCombo,     ui_->SizeCombo,       ui_->KeyIdxCombo,    ui_->CB_IdxTmp,   ui_->KeyValEdit,
      ui_->CB_PSKCipher,  bands_.a.pskGroupKey, bands_.g.pskGroupKey, ui_->Ed_PassPhrase, ui_->CB_EAPCipher};
  // The RADIUS server and the group key interval of an Enterprise SSID are
  // shown, never edited, here.
  const std::initializer_list<QWidget*> shownOnly{bands_.a.eapGroupKey, bands_.g.eapGroupKey, ui_->Ed_EAPRadiusServ,
                                                  ui_->Ed_EAPRadiusPort, ui_->Ed_EAPRadiusSec};
  const std::initializer_list<QWidget*> ssidSettings{ui_->SSIDEdit, ui_->SecurityComboTmp, ui_->SecurityCombo,
                                                     ui_->CB_MultBroad};
  const auto enable = [](std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls)
      control->setEnabled(enabled);
  };

  if (!ui_->IfEnabMuSSID->isChecked()) {
    enable({ui_->BandComboBox, ui_->MSSIDIdxCombo, ui_->MulSSIDListView, ui_->RadioGroup1}, false);
    enable(ssidSettings, false);
    enable(securitySettings, false);
    enable(shownOnly, false);
    enable(dot1xGroup, false);
    return;
  }
  enable({ui_->MSSIDIdxCombo, ui_->MulSSIDListView}, true);
  ui_->RadioGroup1->setEnabled(!ui_->CHK_VLanState->isChecked());
  ui_->BandComboBox->setEnabled(ui_->RadioGroup1->itemIndex() == items::RadioBoth);
  const bool secondary = mssid() > ms::kPrimary;
  const bool secured =
      secondary && ui_->SecurityCombo->currentText() != security::kNoSecurity && !keepsHeldSecurity();
  enable(ssidSettings, secondary);
  enable(securitySettings, secured);
  enable(dot1xGroup, secured);
  enable(shownOnly, false);
}

void TFM_MultiForm::fillKeySlots()
{
  if (!rows_->isEmpty()) {
    ui_->CB_IdxTmp->clear();
    ui_->CB_IdxTmp->addItems(ms::keySlotChoices(*rows_, band(), mssid(), dynamicWepKeys()));
  }
  const int slot = ui_->CB_IdxTmp->findText(ui_->KeyIdxCombo->currentText());
  ui_->CB_IdxTmp->setCurrentIndex(slot >= 0 ? slot : 0);
}

void TFM_MultiForm::showKey(const QString& storedKey)
{
  // The device keeps every key as hex digits; its length gives the size.
  const security::KeySize size =
      security::keySizeForLength(static_cast<int>(storedKey.size()), security::KeyType::Hex)
          .value_or(security::KeySize::Bits64);
  ui_->SizeCombo->setCurrentIndex(static_cast<int>(size));
  QString shown = storedKey;
  if (security::keyTypeFromIndex(ui_->TypeCombo->currentIndex()) == security::KeyType::Ascii) {
    // A key that is not hex digits (shown as asterisks, say) is shown as it is.
    if (const auto ascii = security::hexKeyToAscii(storedKey))
      shown = *ascii;
  }
  ui_->KeyValEdit->setMaxLength(items::NoLengthLimit);
  ui_->KeyValEdit->setText(shown);
  keyFormatRule();
}

void TFM_MultiForm::keyFormatRule()
{
  const auto size = security::keySizeFromIndex(ui_->SizeCombo->currentIndex());
  const auto type = security::keyTypeFromIndex(ui_->TypeCombo->currentIndex());
  const QString caption = QString::fromLatin1(qap::ModelName);
  keyTypeShown_ = ui_->TypeCombo->currentIndex();
  keySizeShown_ = ui_->SizeCombo->currentIndex();
  if (!size) {
    warn(QStringLiteral("Please select key size!"), caption);
    return;
  }
  if (!type) {
    warn(QStringLiteral("Key type is NULL!"), caption);
    return;
  }
  // A longer key as read stays whole: cutting it would change the stored key
  // unseen. The length check of Apply refuses it until it is retyped.
  const int limit = security::keyLength(*size, *type);
  ui_->KeyValEdit->setMaxLength(std::max(limit, static_cast<int>(ui_->KeyValEdit->text().size())));
}

void TFM_MultiForm::mirrorGroups()
{
  for (const qap::Band b : qap::Bands)
    bands_[b].eapGroupKey->setText(bands_[b].pskGroupKey->text());
  pick(ui_->CB_PSKCipher, ui_->CB_Cipher->currentText(), 0);
  pick(ui_->CB_EAPCipher, ui_->CB_Cipher->currentText(), 0);
  ui_->CB_8021xKeyType->setCurrentIndex(ui_->TypeCombo->currentIndex());
  ui_->CB_8021xKeySize->setCurrentIndex(ui_->SizeCombo->currentIndex());
  pick(ui_->CB_8021xKeyIdx, ui_->CB_IdxTmp->currentText(), -1);
  ui_->Ed_8021xKey->setText(ui_->KeyValEdit->text());
  ui_->CB_8021xCipher->setCurrentIndex(kWepCipherIndex);
  ui_->Ed_8021xRadiusPort->setText(ui_->Ed_EAPRadiusPort->text());
  ui_->Ed_8021xRadiusServ->setText(ui_->Ed_EAPRadiusServ->text());
  ui_->Ed_8021xRadiusSec->setText(ui_->Ed_EAPRadiusSec->text());
}

void TFM_MultiForm::rebuildList()
{
  // Before the table is in, or after its read failed, no SSID is listed.
  list_ = rows_ ? ms::listEntries(*rows_, onlyBand(), ui_->CHK_VLanState->isChecked()) : std::vector<ms::ListEntry>{};
  const QSignalBlocker filling(ui_->MulSSIDListView);
  ui_->MulSSIDListView->clear();
  for (const ms::ListEntry& entry : list_)
    new QTreeWidgetItem(ui_->MulSSIDListView, {entry.index, entry.ssid, entry.encryption, entry.vlan, entry.bandText});
  for (int column = 0; column < ui_->MulSSIDListView->columnCount(); ++column)
    ui_->MulSSIDListView->resizeColumnToContents(column);
  selectListed();
}
