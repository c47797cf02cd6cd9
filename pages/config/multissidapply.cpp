// The "Apply" and "Delete" buttons of the Multi-SSID page. Every check runs
// before the first write; the writes then go out one after the other (band
// states, VLAN state, group key interval, RADIUS server, the edited row, AP
// mode), each once the one before it has succeeded, so that a refused entry
// leaves the device as it was and a failed write stops the ones after it.
#include "hostaddress.h"
#include "multissid.h"
#include "multissidcontrols.h"
#include "multissidtables.h"
#include "pagetexts.h"
#include "request2edits.h"
#include "securityrules.h"
#include "modelconstants.h"
#include "ui_multissid.h"

#include <QScopeGuard>

namespace ms = qap::multissid;
namespace items = qap::multissid::items;
namespace security = qap::security;

namespace {

// bopMode: "Access Point".
constexpr int kAccessPointIndex = 0;

const QString kSaving = QStringLiteral("Save Multi-SSID...!");
const QString kSetSuccess = QStringLiteral("Multi-SSID set success!");
const QString kSetFailure = QStringLiteral("Multi-SSID set:");
const QString kGroupKeyRange = QStringLiteral("Please input a number between 300 and 9999999.");

}  // namespace

// What the apply sequence writes, decided before its first write.
struct TFM_MultiForm::ApplyPlan {
  bool multiSsid = false;
  qap::Band band = qap::Band::A;
  int mssid = ms::kPrimary;
  Group group = Group::Key;
  // Columns of the edited row to write.
  std::vector<int> records;
  // The retyped WEP key as the device keeps it.
  std::optional<QString> keyHex;
  bool warnKeyInUse = false;
  bool writeGroupKey = false;
  bool writeRadius = false;
};

void TFM_MultiForm::SaveButtonClick()
{
  // Without its bindings (an error while the window was built) the page cannot write.
  if (!apMode_ || !groupKey_ || !radius_ || !state_ || !vlan_ || !table_)
    return;
  guarded("Multi-SSID page, apply", [this] {
    ApplyPlan plan;
    if (checkEntries(plan))
      write(plan);
  });
}

// ---- checks --------------------------------------------------------------------------

bool TFM_MultiForm::checkEntries(ApplyPlan& plan)
{
  plan.multiSsid = ui_->IfEnabMuSSID->isChecked();
  plan.band = band();
  plan.mssid = mssid();
  if (!plan.multiSsid)
    return true;
  // The row the controls show is the one chosen, found by its index.
  const bool shown = ui_->IndexLab->text() == QString::number(qap::instanceOf(plan.band))
                     && ui_->Test11a->text() == QString::number(plan.mssid);
  if (!rows_.find(plan.band, plan.mssid) || !shown) {
    showStatus(missingRowText());
    return false;
  }
  if (ui_->CHK_VLanState->isChecked()) {
    if (ui_->GroupIDEdit->text().isEmpty())
      return refuse(ui_->GroupIDEdit, QStringLiteral("Please input VLAN ID!"), FocusField);
    if (!checkFormat(ui_->GroupIDEdit, {}, qap::texts::Warning))
      return false;
    plan.records.push_back(ms::VlanTag);
  }
  return plan.mssid == ms::kPrimary || ssidSteps(plan);
}

bool TFM_MultiForm::checkFormat(QLineEdit* edit, const QString& message, const QString& caption)
{
  const EditConstraint_s* constraint = table_->Constraints->Find(edit);
  if (!constraint)
    return true;
  const auto refusal = CheckExitText(constraint->Format, edit->text());
  if (!refusal)
    return true;
  return refuse(edit, message.isEmpty() ? refusal->message : message, FocusField, caption);
}

bool TFM_MultiForm::ssidSteps(ApplyPlan& plan)
{
  // Applying a Multi-SSID always switches it on.
  const bool secured = ui_->SecurityCombo->currentText() != security::kNoSecurity;
  ui_->EncryBox->setCurrentIndex(secured ? items::Enable : items::Disable);
  ui_->IdvStatusComboBox->setCurrentIndex(items::Enable);
  plan.group = visibleGroup();
  if (plan.group == Group::Key) {
    const int slot = ui_->KeyIdxCombo->findText(ui_->CB_IdxTmp->currentText());
    if (slot >= 0)
      ui_->KeyIdxCombo->setCurrentIndex(slot);
  }

  const QString ssid = ui_->SSIDEdit->text();
  if (ssid.isEmpty())
    return refuse(ui_->SSIDEdit, QStringLiteral("Please input SSID!"), FocusField);
  if (ssid.front() == QLatin1Char(' '))
    return refuse(ui_->SSIDEdit, QStringLiteral("The first character can't be blank!"), FocusField);
  if (!checkDeviceText(ui_->SSIDEdit, ssid, ui_->SSIDEdit->maxLength(), QStringLiteral("The Max Length of SSID is 32!"),
                       qap::texts::Warning))
    return false;
  if (!checkWpaSettings(plan.group))
    return false;
  if (const ms::Row* other = ms::sameSsid(rows_, plan.band, plan.mssid, ssid))
    return refuse(ui_->SSIDEdit, ms::sameSsidMessage(plan.band, plan.mssid, other->mssid()), FocusField);
  if (!selectColumns(plan))
    return false;

  copyGroupValues(plan.group);
  plan.warnKeyInUse = plan.group == Group::Key && secured;
  plan.writeGroupKey = plan.group == Group::PassPhrase || plan.group == Group::Radius;
  plan.writeRadius = plan.group == Group::Radius;
  return true;
}

bool TFM_MultiForm::checkWpaSettings(Group group)
{
  if (group != Group::PassPhrase && group != Group::Radius)
    return true;
  QLineEdit* interval = groupKeyEdit(group);
  if (!security::groupKeyInterval(interval->text()))
    return refuse(interval, kGroupKeyRange, FocusField);
  const QString error = qap::texts::Error;
  if (group == Group::PassPhrase) {
    const QString lengthMessage = QStringLiteral("The length of PassPhrase is between 8 and 63.");
    QLineEdit* passPhrase = ui_->Ed_PassPhrase;
    if (!security::passPhraseLengthOk(passPhrase->text()))
      return refuse(passPhrase, lengthMessage, FocusField, error);
    return checkDeviceText(passPhrase, passPhrase->text(), security::kPassPhraseMaxLength, lengthMessage, error);
  }
  if (!qap::IsValidHostAddress(ui_->Ed_EAPRadiusServ->text()))
    return refuse(ui_->Ed_EAPRadiusServ, QStringLiteral("The Radius server's IP is illegal."), FocusField, error);
  if (!security::radiusPort(ui_->Ed_EAPRadiusPort->text()))
    return refuse(ui_->Ed_EAPRadiusPort, QStringLiteral("Please input a number between 1 and 65535."), FocusField,
                  error);
  return checkDeviceText(ui_->Ed_EAPRadiusSec, ui_->Ed_EAPRadiusSec->text(), ui_->Ed_EAPRadiusSec->maxLength(), {},
                         error);
}

bool TFM_MultiForm::selectColumns(ApplyPlan& plan)
{
  plan.records.push_back(ms::IdvState);
  if (ui_->EncryBox->currentIndex() == items::Enable) {
    const int full = fullSecurityIndex();
    if (plan.group == Group::Key && (full == items::OpenSystem || full == items::SharedKey)) {
      if (!checkKey(plan))
        return false;
      plan.records.push_back(ms::KeyIndex);
    } else if (plan.group == Group::PassPhrase || plan.group == Group::Radius) {
      plan.records.push_back(ms::Cipher);
      if (plan.group == Group::PassPhrase)
        plan.records.push_back(ms::PassPhrase);
    }
  }
  plan.records.insert(plan.records.end(), {ms::Ssid, ms::Auth, ms::Encryption, ms::Suppress});
  return true;
}

bool TFM_MultiForm::checkKey(ApplyPlan& plan)
{
  const QString key = ui_->KeyValEdit->text();
  // Asterisks stand for the stored key: its slot is written, the key is not.
  if (security::isUnretypedKey(key))
    return true;
  const auto type = security::keyTypeFromIndex(ui_->TypeCombo->currentIndex());
  const auto size = security::keySizeFromIndex(ui_->SizeCombo->currentIndex());
  if (!type || !size) {
    keyFormatRule();
    return false;
  }
  const int required = security::keyLength(*size, *type);
  if (!security::keyLengthMatches(key, *size, *type))
    return refuse(ui_->KeyValEdit,
                  QStringLiteral("The %1 of key value must be %2!").arg(security::keyLengthWord(required)).arg(required),
                  FocusField);
  std::optional<QString> hex = key;
  if (*type == security::KeyType::Ascii)
    hex = security::asciiKeyToHex(key);
  if (!hex)
    return refuse(ui_->KeyValEdit, qap::texts::NotByteText, FocusField);
  if (!security::isHexDigits(*hex))
    return refuse(ui_->KeyValEdit, QStringLiteral("Please input  Hexadecimal digits!"), ClearField | FocusField,
                  QString::fromLatin1(qap::ModelName));
  plan.keyHex = *hex;
  plan.records.insert(plan.records.end(), {ms::Key, ms::KeyType});
  return true;
}

void TFM_MultiForm::copyGroupValues(Group group)
{
  // The bound controls carry what the visible group shows.
  if (group == Group::Radius) {
    ui_->Ed_PSKGrpKey_a->setText(ui_->Ed_EAPGrpKey_a->text());
    ui_->Ed_PSKGrpKey_g->setText(ui_->Ed_EAPGrpKey_g->text());
  }
  const QComboBox* cipher = group == Group::Radius ? ui_->CB_EAPCipher : ui_->CB_PSKCipher;
  if (group == Group::Radius || group == Group::PassPhrase) {
    const int index = ui_->CB_Cipher->findText(cipher->currentText());
    if (index >= 0)
      ui_->CB_Cipher->setCurrentIndex(index);
  }
}

// ---- writes --------------------------------------------------------------------------

void TFM_MultiForm::write(const ApplyPlan& plan)
{
  showStatus(kSaving);
  if (!writeNow(*state_) || !writeNow(*vlan_))
    return;
  if (!plan.multiSsid) {
    showStatus(kSetSuccess);
    return;
  }
  if (plan.warnKeyInUse && ms::keySlotShared(list_, rows_, plan.band, plan.mssid, ui_->KeyIdxCombo->currentText()))
    warn(QStringLiteral("Key value is used by SSID! \nTo change Key value affects other SSID settings."));
  if (!writeSettings(plan))
    return;
  // The primary SSID without VLAN tagging: nothing of its row is written.
  const bool rowWritten = !plan.records.empty();
  if (rowWritten && !writeTable(plan.records, plan.keyHex))
    return;
  const bool apModeWritten = writeApMode();
  if (apModeWritten)
    showStatus(kSetSuccess);
  if (rowWritten)
    rereadTable(!apModeWritten);
}

bool TFM_MultiForm::writeSettings(const ApplyPlan& plan)
{
  if (!plan.writeGroupKey)
    return true;
  // The group key interval of the edited band alone.
  QxSNMPVarList& vars = groupKey_->Request.Vars;
  const int other = plan.band == qap::Band::A ? kBandGRecord : kBandARecord;
  vars.Item(other).Access = ACC_INVALID;
  bool written = false;
  {
    const auto restore = qScopeGuard([&vars, other] { vars.Item(other).Access = ACC_READWRITE; });
    written = writeNow(*groupKey_);
  }
  if (!written)
    return false;

  QString& saved = savedInterval_[plan.band];
  const QString interval = groupKeyEdit(plan.group)->text();
  if (interval != saved && !saved.isEmpty() && ms::groupKeyIntervalShared(list_, plan.band, plan.mssid)) {
    warn(QStringLiteral("Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects other "
                        "SSID settings."));
    saved = interval;
  }
  if (plan.writeRadius && !writeNow(*radius_))
    return false;
  if (ms::wpaSlotsTaken(list_, rows_, plan.band, plan.mssid, staticWepKeys()))
    warn(QStringLiteral("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 and 3 will be "
                        "set to no security."));
  return true;
}

bool TFM_MultiForm::writeNow(QxSNMPRequest2Edits& binding)
{
  // Each write waits for its answer, so that a failure stops the ones after it.
  const bool asynchronous = binding.Asynchronous;
  binding.Asynchronous = false;
  const auto restore = qScopeGuard([&binding, asynchronous] { binding.Asynchronous = asynchronous; });
  if (binding.Apply(false))
    return true;
  reportFailure(binding);
  return false;
}

void TFM_MultiForm::reportFailure(QxSNMPRequest2Edits& binding)
{
  if (&binding == table_)
    ui_->RadioGroup1->setEnabled(true);
  showStatus(kSetFailure + binding.Request.LastError.Message);
}

bool TFM_MultiForm::writeTable(const std::vector<int>& records, const std::optional<QString>& keyHex)
{
  QxSNMPVarList& vars = table_->Request.Vars;
  for (int column = ms::IdvState; column < ms::ColumnCount; ++column)
    vars.Item(column).Access = ACC_INVALID;
  for (const int column : records)
    vars.Item(column).Access = ACC_READWRITE;
  // The edit shows the key as typed; the device takes it as hex digits.
  QLineEdit* keyEdit = ui_->KeyValEdit;
  const QString shownKey = keyEdit->text();
  const int keyLimit = keyEdit->maxLength();
  if (keyHex) {
    keyEdit->setMaxLength(items::NoLengthLimit);
    keyEdit->setText(*keyHex);
  }
  const auto restore = qScopeGuard([&] {
    for (int column = ms::IdvState; column < ms::ColumnCount; ++column)
      vars.Item(column).Access = ACC_READWRITE;
    if (keyHex) {
      keyEdit->setText(shownKey);
      keyEdit->setMaxLength(keyLimit);
    }
  });
  return writeNow(*table_);
}

bool TFM_MultiForm::writeApMode()
{
  // The bands that carry Multi-SSIDs work as access points.
  const int bands = ui_->RadioGroup1->itemIndex();
  const bool bandA = bands != items::Radio11g;
  const bool bandG = bands != items::Radio11a;
  if (bandA)
    ui_->CB_ApMode->setCurrentIndex(kAccessPointIndex);
  if (bandG)
    ui_->CB_ApMode_g->setCurrentIndex(kAccessPointIndex);
  QxSNMPVarList& vars = apMode_->Request.Vars;
  vars.Item(kBandARecord).Access = bandA ? ACC_READWRITE : ACC_INVALID;
  vars.Item(kBandGRecord).Access = bandG ? ACC_READWRITE : ACC_INVALID;
  const auto restore = qScopeGuard([&vars] {
    vars.Item(kBandARecord).Access = ACC_READWRITE;
    vars.Item(kBandGRecord).Access = ACC_READWRITE;
  });
  return writeNow(*apMode_);
}

void TFM_MultiForm::rereadTable(bool keepStatus)
{
  keepStatusOnRead_ = keepStatus;
  guarded("Multi-SSID page, reading the table", [this] { table_->Refresh(); });
}

// ---- Delete --------------------------------------------------------------------------

void TFM_MultiForm::DelButtonClick()
{
  const ms::ListEntry* entry = selectedEntry();
  if (!table_ || !entry || entry->mssid == ms::kPrimary)
    return;
  // The controls show the SSID chosen in the list, whose row is written.
  if (band() != entry->band || mssid() != entry->mssid)
    MulSSIDListViewClick();
  if (!rowPresent_ || ui_->IndexLab->text() != QString::number(qap::instanceOf(entry->band))
      || ui_->Test11a->text() != QString::number(entry->mssid))
    return;
  guarded("Multi-SSID page, delete", [this] {
    // A deleted Multi-SSID is switched off; the device keeps its settings.
    ui_->IdvStatusComboBox->setCurrentIndex(items::Disable);
    showStatus(QStringLiteral("Deleting..."));
    if (!writeTable({ms::IdvState}, std::nullopt))
      return;
    showStatus(kSetSuccess);
    rereadTable(false);
  });
}
