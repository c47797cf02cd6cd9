#include "multissid.h"

#include "multissidcontrols.h"
#include "multissidtables.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "securityrules.h"
#include "modelconstants.h"
#include "ui_multissid.h"

#include <QTreeWidgetItem>
#include <algorithm>

namespace ms = qap::multissid;
namespace items = qap::multissid::items;
namespace security = qap::security;

namespace {

constexpr int kBandAIndex = 0;
constexpr int kBandGIndex = 1;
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
  ui_->HiddenFields->hide();
  ui_->RadioGroup1->setItems({kBothText, QStringLiteral("11a"), QStringLiteral("11g")});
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
  for (QLineEdit* edit : {ui_->Ed_PSKGrpKey_a, ui_->Ed_PSKGrpKey_g, ui_->Ed_EAPGrpKey_a, ui_->Ed_EAPGrpKey_g})
    edit->setMaxLength(kGroupKeyLength);
  ui_->Ed_PassPhrase->setMaxLength(kPassPhraseLength);
  for (QLineEdit* edit : {ui_->Ed_EAPRadiusSec, ui_->Ed_8021xRadiusSec})
    edit->setMaxLength(kRadiusSecretLength);
  for (QLineEdit* edit : {ui_->Ed_EAPRadiusPort, ui_->Ed_8021xRadiusPort})
    edit->setMaxLength(kRadiusPortLength);
  for (QLineEdit* edit : {ui_->Ed_EAPRadiusServ, ui_->Ed_8021xRadiusServ})
    edit->setMaxLength(kRadiusServerLength);

  connect(ui_->IfEnabMuSSID, &QCheckBox::clicked, this, &TFM_MultiForm::IfEnabMuSSIDClick);
  connect(ui_->CHK_VLanState, &QCheckBox::clicked, this, &TFM_MultiForm::CHK_VLanStateClick);
  connect(ui_->RadioGroup1, &QxRadioGroup::itemClicked, this, &TFM_MultiForm::RadioGroup1Click);
  connect(ui_->BandComboBox, &QComboBox::activated, this, &TFM_MultiForm::BandComboBoxChange);
  connect(ui_->MSSIDIdxCombo, &QComboBox::activated, this, &TFM_MultiForm::MSSIDIdxComboChange);
  // The person's choice of a row, by mouse or keyboard; rebuilding the list is not one.
  connect(ui_->MulSSIDListView, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!fillingList_)
      MulSSIDListViewClick();
  });
  connect(ui_->SecurityComboTmp, &QComboBox::activated, this, &TFM_MultiForm::SecurityComboTmpChange);
  connect(ui_->SecurityCombo, &QComboBox::activated, this, &TFM_MultiForm::SecurityComboChange);
  connect(ui_->TypeCombo, &QComboBox::activated, this, &TFM_MultiForm::KeyFormatChange);
  connect(ui_->SizeCombo, &QComboBox::activated, this, &TFM_MultiForm::KeyFormatChange);
  connect(ui_->DelButton, &QPushButton::clicked, this, &TFM_MultiForm::DelButtonClick);
  connect(ui_->SaveButton, &QPushButton::clicked, this, &TFM_MultiForm::SaveButtonClick);
  connect(ui_->CancelBtn, &QPushButton::clicked, this, &TFM_MultiForm::CancelBtnClick);

  BandComboBoxChange();
  // Nothing is written before the band states, the VLAN state and the table are in.
  updateWriting();
  FormCreate();
}

TFM_MultiForm::~TFM_MultiForm() = default;

// ---- opening and reads ------------------------------------------------------------

void TFM_MultiForm::FormCreate()
{
  guarded("Multi-SSID page", [this] { createBindings(); });
}

void TFM_MultiForm::createBindings()
{
  const QStringList bands{QString::number(qap::instanceOf(qap::Band::A)), QString::number(qap::instanceOf(qap::Band::G))};

  apMode_ = &addBinding(qap::table(ApModeColumn).rows(MVT_SV).instances(bands).synchronous());
  apMode_->BindControl(kBandARecord, ui_->CB_ApMode);
  apMode_->BindControl(kBandGRecord, ui_->CB_ApMode_g);
  apMode_->Refresh();

  wepType_ = &addBinding(qap::table(WepKeyTypeColumn).rows(MVT_SV).instances(bands));
  wepType_->BindControl(kBandARecord, ui_->CB_WepTypea);
  wepType_->BindControl(kBandGRecord, ui_->CB_WepTypeg);
  wepType_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) {
    wepTypeRead_ = wepTypeRead_ || result.Code == QX_OK;
    settingReadDone(result);
  };
  wepType_->Refresh();

  groupKey_ = &addBinding(qap::table(GroupKeyColumn).rows(MVT_SV).instances(bands).synchronous());
  groupKey_->BindEdit(kBandARecord, QStringLiteral("%u{n300x9999999}"), {ui_->Ed_PSKGrpKey_a});
  groupKey_->BindEdit(kBandGRecord, QStringLiteral("%u{n300x9999999}"), {ui_->Ed_PSKGrpKey_g});
  groupKey_->Refresh();
  savedInterval_ = {ui_->Ed_PSKGrpKey_a->text(), ui_->Ed_PSKGrpKey_g->text()};

  radius_ = &addBinding(qap::table(RadiusTable).synchronous());
  radius_->BindEdit(RadiusServerVar, QStringLiteral("%s"), {ui_->Ed_EAPRadiusServ});
  radius_->BindEdit(RadiusPortVar, QStringLiteral("%u{n1x65535}"), {ui_->Ed_EAPRadiusPort});
  radius_->BindEdit(RadiusSecretVar, QStringLiteral("%s"), {ui_->Ed_EAPRadiusSec});
  radius_->Refresh();

  state_ = &addBinding(qap::table(MultiSsidStateColumn).rows(MVT_SV).instances(bands));
  state_->BindControl(kBandARecord, ui_->Band11aCoBox);
  state_->BindControl(kBandGRecord, ui_->Band11gCoBox);
  state_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { stateReadDone(result); };
  state_->Refresh();

  vlan_ = &addBinding(qap::table(VlanStateTable).rows(MVT_SV));
  vlan_->BindControl(0, ui_->CHK_VLanState);
  vlan_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) {
    vlanRead_ = vlanRead_ || result.Code == QX_OK;
    settingReadDone(result);
  };
  vlan_->Refresh();

  table_ = &addBinding<MultiSsidTableBinding>(qap::table(MultiSsidTable).rows(MVT_UMV, kMultiSsidKeyCount));
  table_->OnReadDone = [this](QxSNMPRequest2Controls*, const QxSNMPError& result) { tableReadDone(result); };
  table_->BindControl(ms::IfIndex, ui_->IndexLab);
  table_->BindControl(ms::MssidIndex, ui_->Test11a);
  table_->BindControl(ms::IdvState, ui_->IdvStatusComboBox);
  table_->BindEdit(ms::Ssid, QStringLiteral("%s"), {ui_->SSIDEdit});
  table_->BindControl(ms::Auth, ui_->CB_Security);
  table_->BindControl(ms::Encryption, ui_->EncryBox);
  table_->BindControl(ms::KeyIndex, ui_->KeyIdxCombo);
  table_->BindEdit(ms::Key, QStringLiteral("%s"), {ui_->KeyValEdit});
  table_->BindEdit(ms::VlanTag, QStringLiteral("%u{n1x4094}"), {ui_->GroupIDEdit});
  table_->BindControl(ms::Cipher, ui_->CB_Cipher);
  table_->BindEdit(ms::PassPhrase, QStringLiteral("%s"), {ui_->Ed_PassPhrase});
  table_->BindControl(ms::KeyType, ui_->TypeCombo);
  table_->BindControl(ms::Suppress, ui_->CB_MultBroad);
  table_->Refresh();
}

void TFM_MultiForm::stateReadDone(const QxSNMPError& result)
{
  // A failure is shown by the page base; the enable handler stays inert and
  // nothing is written in this opening.
  if (result.Code != QX_OK)
    return;
  showReadOk();
  apModeWarningDue_ = {true, true};
  const bool bandA = ui_->Band11aCoBox->currentIndex() == items::Enable;
  const bool bandG = ui_->Band11gCoBox->currentIndex() == items::Enable;
  ui_->RadioGroup1->setItemIndex(bandA == bandG ? items::RadioBoth : bandA ? items::Radio11a : items::Radio11g);
  ui_->IfEnabMuSSID->setChecked(bandA || bandG);
  stateGate_ = false;
  // The table may have come first: the list and the rules follow now.
  if (tableLoaded_)
    MSSIDIdxComboChange();
  updateWriting();
}

void TFM_MultiForm::tableReadDone(const QxSNMPError& result)
{
  if (result.Code != QX_OK) {
    keepStatusOnRead_ = false;
    return;
  }
  rows_ = table_->takeRows();
  if (!keepStatusOnRead_)
    showReadOk();
  keepStatusOnRead_ = false;
  tableLoaded_ = true;
  MSSIDIdxComboChange();
}

void TFM_MultiForm::showReadOk()
{
  // The error of a failed read stays in view while it keeps the page from writing.
  if (readsAllowWriting())
    showStatus(qap::texts::GetOk);
}

void TFM_MultiForm::settingReadDone(const QxSNMPError& result)
{
  if (result.Code == QX_OK && tableLoaded_)
    MSSIDIdxComboChange();
  updateWriting();
}

void TFM_MultiForm::pageRules()
{
  updateWriting();
}

void TFM_MultiForm::updateWriting()
{
  const bool readsIn = !stateGate_ && tableLoaded_ && vlanRead_ && wepTypeRead_;
  setApplyEnabled(readsIn && rowPresent_);
  const ms::ListEntry* entry = selectedEntry();
  ui_->DelButton->setEnabled(readsIn && readsAllowWriting() && ui_->IfEnabMuSSID->isChecked() && entry
                             && entry->mssid != ms::kPrimary && rows_.find(entry->band, entry->mssid));
}

// ---- what the controls say ----------------------------------------------------------

qap::Band TFM_MultiForm::band() const
{
  return ui_->BandComboBox->currentIndex() == kBandGIndex ? qap::Band::G : qap::Band::A;
}

int TFM_MultiForm::mssid() const
{
  return ui_->MSSIDIdxCombo->currentIndex() + 1;
}

bool TFM_MultiForm::staticWepKeys() const
{
  const QComboBox* keyType = band() == qap::Band::A ? ui_->CB_WepTypea : ui_->CB_WepTypeg;
  return keyType->currentIndex() == kStaticKeysIndex;
}

bool TFM_MultiForm::dynamicWepKeys() const
{
  const QComboBox* keyType = band() == qap::Band::A ? ui_->CB_WepTypea : ui_->CB_WepTypeg;
  return keyType->currentIndex() == kDynamicKeysIndex;
}

TFM_MultiForm::Group TFM_MultiForm::visibleGroup() const
{
  const QString text = ui_->SecurityCombo->currentText();
  if (text == security::kNoSecurity)
    return Group::Key;
  const auto method = security::authenticationFromText(text);
  if (!method)
    return Group::Key;
  if (security::isEnterprise(*method))
    return Group::Radius;
  if (security::isPersonal(*method))
    return Group::PassPhrase;
  return *method == security::Authentication::Dot1x ? Group::Dot1x : Group::Key;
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

QString TFM_MultiForm::missingRowText() const
{
  return QStringLiteral("%1 of %2 is not in the device's Multi-SSID table.")
      .arg(ui_->MSSIDIdxCombo->currentText(), ui_->BandComboBox->currentText());
}

QLineEdit* TFM_MultiForm::groupKeyEdit(Group group) const
{
  const bool bandA = band() == qap::Band::A;
  if (group == Group::Radius)
    return bandA ? ui_->Ed_EAPGrpKey_a : ui_->Ed_EAPGrpKey_g;
  return bandA ? ui_->Ed_PSKGrpKey_a : ui_->Ed_PSKGrpKey_g;
}

// ---- the operator's actions ---------------------------------------------------------

void TFM_MultiForm::IfEnabMuSSIDClick()
{
  if (stateGate_)
    return;
  if (ui_->IfEnabMuSSID->isChecked()) {
    const int bandBefore = ui_->BandComboBox->currentIndex();
    switch (ui_->RadioGroup1->itemIndex()) {
    case items::Radio11a:
      ui_->Band11aCoBox->setCurrentIndex(items::Enable);
      ui_->Band11gCoBox->setCurrentIndex(items::Disable);
      ui_->BandComboBox->setCurrentIndex(kBandAIndex);
      ui_->BandComboBox->setEnabled(false);
      bandMode_ = ms::BandMode::OnlyA;
      break;
    case items::Radio11g:
      ui_->Band11aCoBox->setCurrentIndex(items::Disable);
      ui_->Band11gCoBox->setCurrentIndex(items::Enable);
      ui_->BandComboBox->setCurrentIndex(kBandGIndex);
      ui_->BandComboBox->setEnabled(false);
      bandMode_ = ms::BandMode::OnlyG;
      break;
    default:
      ui_->Band11aCoBox->setCurrentIndex(items::Enable);
      ui_->Band11gCoBox->setCurrentIndex(items::Enable);
      ui_->BandComboBox->setEnabled(true);
      bandMode_ = ms::BandMode::Both;
      break;
    }
    // The controls must show a row of the band now chosen, never the other band's.
    if (ui_->BandComboBox->currentIndex() != bandBefore && tableLoaded_) {
      BandComboBoxChange();
      return;
    }
    if (!listClick_)
      rebuildList();
    apModeWarning();
  } else {
    ui_->Band11aCoBox->setCurrentIndex(items::Disable);
    ui_->Band11gCoBox->setCurrentIndex(items::Disable);
    ui_->RadioGroup1->setItemIndex(items::RadioBoth);
    list_.clear();
    fillingList_ = true;
    ui_->MulSSIDListView->clear();
    fillingList_ = false;
    apModeWarningDue_ = {true, true};
  }
  enablingRules();
  updateWriting();
}

void TFM_MultiForm::apModeWarning()
{
  const bool apA = ui_->CB_ApMode->currentIndex() == 0;
  const bool apG = ui_->CB_ApMode_g->currentIndex() == 0;
  switch (ui_->RadioGroup1->itemIndex()) {
  case items::Radio11a:
    if (apModeWarningDue_.a && !apA)
      warn(QStringLiteral("If you enable Multi-SSID,AP Mode in IEEE802.11a will be Access Point!"));
    apModeWarningDue_.a = false;
    break;
  case items::Radio11g:
    if (apModeWarningDue_.g && !apG)
      warn(QStringLiteral("If you enable Multi-SSID,AP Mode in IEEE802.11g will be Access Point!"));
    apModeWarningDue_.g = false;
    break;
  default:
    if ((apModeWarningDue_.a || apModeWarningDue_.g) && (!apA || !apG))
      warn(QStringLiteral("If you enable Multi-SSID,AP Mode will be Access Point!"));
    apModeWarningDue_ = {false, false};
    break;
  }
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
  switch (ui_->RadioGroup1->itemIndex()) {
  case items::Radio11a:
    ui_->BandComboBox->setCurrentIndex(kBandAIndex);
    ui_->BandComboBox->setEnabled(false);
    break;
  case items::Radio11g:
    ui_->BandComboBox->setCurrentIndex(kBandGIndex);
    ui_->BandComboBox->setEnabled(false);
    break;
  default:
    ui_->BandComboBox->setEnabled(true);
    break;
  }
  BandComboBoxChange();
}

void TFM_MultiForm::BandComboBoxChange()
{
  const bool bandA = band() == qap::Band::A;
  ui_->Ed_PSKGrpKey_a->setVisible(bandA);
  ui_->Ed_EAPGrpKey_a->setVisible(bandA);
  ui_->Ed_PSKGrpKey_g->setVisible(!bandA);
  ui_->Ed_EAPGrpKey_g->setVisible(!bandA);
  ui_->LA_PSKGrpKey->setBuddy(bandA ? ui_->Ed_PSKGrpKey_a : ui_->Ed_PSKGrpKey_g);
  ui_->LA_EAPGrpKey->setBuddy(bandA ? ui_->Ed_EAPGrpKey_a : ui_->Ed_EAPGrpKey_g);
  if (ui_->GroupIDEdit->text() == QLatin1String("-1"))
    ui_->GroupIDEdit->clear();
  if (tableLoaded_)
    MSSIDIdxComboChange();
}

void TFM_MultiForm::MSSIDIdxComboChange()
{
  // Before the table is in there is no row to show.
  if (!tableLoaded_)
    return;
  rowPresent_ = selectRow();
  CHK_VLanStateClick();
  showSecurity();
  SecurityComboChange();
  showGroup();
  enablingRules();
  fillKeySlots();
  mirrorGroups();
  updateWriting();
}

void TFM_MultiForm::MulSSIDListViewClick()
{
  listClick_ = true;
  if (const ms::ListEntry* entry = selectedEntry()) {
    ui_->BandComboBox->setCurrentIndex(entry->band == qap::Band::A ? kBandAIndex : kBandGIndex);
    ui_->MSSIDIdxCombo->setCurrentIndex(entry->mssid - 1);
    BandComboBoxChange();
  }
  updateWriting();
  listClick_ = false;
}

void TFM_MultiForm::SecurityComboTmpChange()
{
  pick(ui_->SecurityCombo, ui_->SecurityComboTmp->currentText(), items::NoSecurity);
  SecurityComboChange();
}

void TFM_MultiForm::SecurityComboChange()
{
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

void TFM_MultiForm::CancelBtnClick()
{
  reject();
}

// ---- the rules ------------------------------------------------------------------------

bool TFM_MultiForm::selectRow()
{
  const ms::Row* row = rows_.find(band(), mssid());
  if (!row) {
    // The controls show nothing of another SSID, and nothing is written.
    for (QLabel* label : {ui_->IndexLab, ui_->Test11a})
      label->clear();
    for (QLineEdit* edit : {ui_->SSIDEdit, ui_->KeyValEdit, ui_->GroupIDEdit, ui_->Ed_PassPhrase})
      edit->clear();
    showStatus(missingRowText());
    return false;
  }
  QxSNMPVarList& vars = table_->Request.Vars;
  for (int column = 0; column < ms::ColumnCount; ++column)
    vars.Item(column).Value = row->values[column];
  // The key is shown whole; its limit follows from its type and size below.
  ui_->KeyValEdit->setMaxLength(items::NoLengthLimit);
  table_->FillControls(-1);
  showKey((*row)[ms::Key]);
  return true;
}

void TFM_MultiForm::showSecurity()
{
  QComboBox* full = ui_->SecurityCombo;
  const QString auth = ui_->CB_Security->currentText();
  const auto method = security::authenticationFromText(auth);
  const bool encryption = ui_->EncryBox->currentIndex() == items::Enable;
  if (mssid() > ms::kPrimary)
    pick(full, encryption ? auth : security::kNoSecurity, items::NoSecurity);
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
  const bool restricted = ms::restrictsToPersonal(rows_.find(band(), ms::kPrimary), staticWepKeys());
  QComboBox* shown = restricted ? ui_->SecurityComboTmp : ui_->SecurityCombo;
  ui_->SecurityComboTmp->setVisible(restricted);
  ui_->SecurityCombo->setVisible(!restricted);
  ui_->LA_Security->setBuddy(shown);
  if (!restricted)
    return;
  const QString text = ui_->SecurityCombo->currentText();
  if (text == kBothText || text == kDot1xText)
    showFreeText(ui_->SecurityComboTmp, text);
  else
    pick(ui_->SecurityComboTmp, text, items::NoSecurity);
}

void TFM_MultiForm::showGroup()
{
  switch (visibleGroup()) {
  case Group::Key:
    ui_->SecurityGroups->setCurrentWidget(ui_->KeySetPage);
    break;
  case Group::PassPhrase:
    ui_->SecurityGroups->setCurrentWidget(ui_->PSKSetPage);
    break;
  case Group::Radius:
    ui_->SecurityGroups->setCurrentWidget(ui_->EAPSetPage);
    break;
  case Group::Dot1x:
    ui_->SecurityGroups->setCurrentWidget(ui_->Dot1xSetPage);
    break;
  }
}

void TFM_MultiForm::enablingRules()
{
  const std::initializer_list<QWidget*> dot1xGroup{
      ui_->CB_8021xKeyType, ui_->CB_8021xKeySize, ui_->CB_8021xKeyIdx,     ui_->Ed_8021xKey,
      ui_->CB_8021xCipher,  ui_->Ed_8021xRadiusServ, ui_->Ed_8021xRadiusPort, ui_->Ed_8021xRadiusSec};
  // Editable for a secondary SSID with security.
  const std::initializer_list<QWidget*> securitySettings{
      ui_->TypeCombo,     ui_->SizeCombo,       ui_->KeyIdxCombo,    ui_->CB_IdxTmp,   ui_->KeyValEdit,
      ui_->CB_PSKCipher,  ui_->Ed_PSKGrpKey_a,  ui_->Ed_PSKGrpKey_g, ui_->Ed_PassPhrase, ui_->CB_EAPCipher};
  // The RADIUS server and the group key interval of an Enterprise SSID are
  // shown, never edited, here.
  const std::initializer_list<QWidget*> shownOnly{ui_->Ed_EAPGrpKey_a, ui_->Ed_EAPGrpKey_g, ui_->Ed_EAPRadiusServ,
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
  const bool secured = secondary && ui_->SecurityCombo->currentText() != security::kNoSecurity;
  enable(ssidSettings, secondary);
  enable(securitySettings, secured);
  enable(dot1xGroup, secured);
  enable(shownOnly, false);
}

void TFM_MultiForm::fillKeySlots()
{
  if (!rows_.isEmpty()) {
    ui_->CB_IdxTmp->clear();
    ui_->CB_IdxTmp->addItems(ms::keySlotChoices(rows_, band(), mssid(), dynamicWepKeys()));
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
  ui_->Ed_EAPGrpKey_a->setText(ui_->Ed_PSKGrpKey_a->text());
  ui_->Ed_EAPGrpKey_g->setText(ui_->Ed_PSKGrpKey_g->text());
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
  list_ = ms::listEntries(rows_, bandMode_, ui_->CHK_VLanState->isChecked());
  fillingList_ = true;
  ui_->MulSSIDListView->clear();
  for (const ms::ListEntry& entry : list_)
    new QTreeWidgetItem(ui_->MulSSIDListView, {entry.index, entry.ssid, entry.encryption, entry.vlan, entry.bandText});
  for (int column = 0; column < ui_->MulSSIDListView->columnCount(); ++column)
    ui_->MulSSIDListView->resizeColumnToContents(column);
  fillingList_ = false;
}
