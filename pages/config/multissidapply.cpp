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
#include "wirelesstables.h"
#include "valueconversion.h"

namespace ms = qap::multissid;
namespace items = qap::multissid::items;
namespace security = qap::security;

namespace {

const QString kSaving = QStringLiteral("Save Multi-SSID...!");
const QString kSetSuccess = QStringLiteral("Multi-SSID set success!");
const QString kSetFailure = QStringLiteral("Multi-SSID set:");
const QString kGroupKeyRange = QStringLiteral("Please input a number between 300 and 9999999.");
// Where the RADIUS settings an Enterprise SSID uses are changed.
const QString kChangedOnWirelessPage =
    QStringLiteral("\nThe RADIUS server and the Group Key Update Interval are changed in Basic > Wireless.");
// The AP mode Apply gives the bands that carry Multi-SSIDs.
const QString kAccessPoint = QStringLiteral("Access Point");

}  // namespace

// The columns of the edited row a write carries: those the write gives a
// value of its own (the SSID's state, the key as the device keeps it), then
// those that carry what their controls show.
class TFM_MultiForm::RowWrite {
public:
  void give(int column, const QString& value)
  {
    columns_.insert(columns_.begin() + values_.size(), column);
    values_ << value;
  }
  void take(std::initializer_list<int> columns) { columns_.insert(columns_.end(), columns); }
  bool isEmpty() const { return columns_.empty(); }
  qap::Only only() const { return qap::Only{columns_}; }
  qap::Values values() const { return qap::Values{values_}; }

private:
  std::vector<int> columns_;
  QStringList values_;
};

// What the apply sequence writes, decided before its first write.
struct TFM_MultiForm::ApplyPlan {
  bool multiSsid = false;
  qap::Band band = qap::Band::A;
  int mssid = ms::kPrimary;
  Group group = Group::Keys;
  // The full security list is not at "None": the SSID encrypts.
  bool secured = false;
  // The SSID keeps the security the device holds: nothing of it is written.
  bool keepSecurity = false;
  RowWrite row;
  bool warnKeyInUse = false;
  bool writeGroupKey = false;
  bool writeRadius = false;
};

void TFM_MultiForm::SaveButtonClick()
{
  guarded("Multi-SSID page, apply", [this] {
    ApplyPlan plan;
    if (checkEntries(plan))
      writePlan(plan);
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
  if (!shownRow()) {
    showStatus(missingRowText());
    return false;
  }
  if (ui_->CHK_VLanState->isChecked()) {
    if (ui_->GroupIDEdit->text().isEmpty())
      return refuse(ui_->GroupIDEdit, QStringLiteral("Please input VLAN ID!"), FocusField);
    if (!checkFormat(ui_->GroupIDEdit, {}, qap::texts::Warning))
      return false;
    plan.row.take({ms::VlanTag});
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
  plan.keepSecurity = keepsHeldSecurity();
  plan.secured = !plan.keepSecurity && ui_->SecurityCombo->currentText() != security::kNoSecurity;
  plan.group = plan.keepSecurity ? Group::Keys : visibleGroup();
  if (plan.group == Group::Keys) {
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
  if (const ms::Row* other = ms::sameSsid(*rows_, plan.band, plan.mssid, ssid))
    return refuse(ui_->SSIDEdit, ms::sameSsidMessage(plan.band, plan.mssid, other->mssid()), FocusField);
  if (!selectColumns(plan))
    return false;

  copyGroupValues(plan.group);
  plan.warnKeyInUse = plan.group == Group::Keys && plan.secured;
  plan.writeGroupKey = plan.group == Group::PassPhrase || plan.group == Group::Radius;
  plan.writeRadius = plan.group == Group::Radius;
  return true;
}

bool TFM_MultiForm::checkWpaSettings(Group group)
{
  if (group != Group::PassPhrase && group != Group::Radius)
    return true;
  QLineEdit* interval = groupKeyEdit(group);
  // An Enterprise SSID's RADIUS server and interval are shown here, and
  // changed with the primary SSID's on the wireless page.
  const QString elsewhere = group == Group::Radius ? kChangedOnWirelessPage : QString();
  if (!security::groupKeyInterval(interval->text()))
    return refuse(interval, kGroupKeyRange + elsewhere, FocusField);
  const QString error = qap::texts::Error;
  if (group == Group::PassPhrase) {
    const QString lengthMessage = QStringLiteral("The length of PassPhrase is between 8 and 63.");
    QLineEdit* passPhrase = ui_->Ed_PassPhrase;
    if (!security::passPhraseLengthOk(passPhrase->text()))
      return refuse(passPhrase, lengthMessage, FocusField, error);
    return checkDeviceText(passPhrase, passPhrase->text(), security::kPassPhraseMaxLength, lengthMessage, error);
  }
  if (!qap::IsValidHostAddress(ui_->Ed_EAPRadiusServ->text()))
    return refuse(ui_->Ed_EAPRadiusServ, QStringLiteral("The Radius server's IP is illegal.") + elsewhere, FocusField,
                  error);
  if (!security::radiusPort(ui_->Ed_EAPRadiusPort->text()))
    return refuse(ui_->Ed_EAPRadiusPort, QStringLiteral("Please input a number between 1 and 65535.") + elsewhere,
                  FocusField, error);
  if (!IsByteText(ui_->Ed_EAPRadiusSec->text()))
    return refuse(ui_->Ed_EAPRadiusSec, qap::texts::NotByteText + elsewhere, FocusField, error);
  return true;
}

bool TFM_MultiForm::selectColumns(ApplyPlan& plan)
{
  // Applying a Multi-SSID always switches it on.
  plan.row.give(ms::IdvState, ms::kEnable);
  if (plan.keepSecurity) {
    plan.row.take({ms::Ssid, ms::Suppress});
    return true;
  }
  plan.row.give(ms::Encryption, plan.secured ? ms::kEnable : ms::kDisable);
  if (plan.secured) {
    const int full = fullSecurityIndex();
    if (plan.group == Group::Keys && (full == items::OpenSystem || full == items::SharedKey)) {
      if (!checkKey(plan))
        return false;
      plan.row.take({ms::KeyIndex});
    } else if (plan.group == Group::PassPhrase || plan.group == Group::Radius) {
      plan.row.take({ms::Cipher});
      if (plan.group == Group::PassPhrase)
        plan.row.take({ms::PassPhrase});
    }
  }
  plan.row.take({ms::Ssid, ms::Auth, ms::Suppress});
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
  // The edit shows the key as typed; the device takes it as hex digits.
  plan.row.give(ms::Key, *hex);
  plan.row.take({ms::KeyType});
  return true;
}

void TFM_MultiForm::copyGroupValues(Group group)
{
  // The bound controls carry what the visible group shows.
  if (group == Group::Radius) {
    for (const qap::Band b : qap::Bands)
      bands_[b].pskGroupKey->setText(bands_[b].eapGroupKey->text());
  }
  const QComboBox* cipher = group == Group::Radius ? ui_->CB_EAPCipher : ui_->CB_PSKCipher;
  if (group == Group::Radius || group == Group::PassPhrase) {
    const int index = ui_->CB_Cipher->findText(cipher->currentText());
    if (index >= 0)
      ui_->CB_Cipher->setCurrentIndex(index);
  }
}

// ---- writes --------------------------------------------------------------------------

void TFM_MultiForm::writePlan(const ApplyPlan& plan)
{
  showStatus(kSaving);
  if (!writeReporting(*state_) || !writeReporting(*vlan_))
    return;
  if (!plan.multiSsid) {
    showStatus(kSetSuccess);
    return;
  }
  if (plan.warnKeyInUse && ms::keySlotShared(list_, *rows_, plan.band, plan.mssid, ui_->KeyIdxCombo->currentText()))
    warn(QStringLiteral("Key value is used by SSID! \nTo change Key value affects other SSID settings."));
  if (!writeSettings(plan))
    return;
  // The primary SSID without VLAN tagging: nothing of its row is written.
  const bool rowWritten = !plan.row.isEmpty();
  if (rowWritten && !writeRow(plan.row))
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
  if (!writeReporting(*groupKey_, qap::Only{items::bandIndex(plan.band)}))
    return false;

  QString& saved = savedInterval_[plan.band];
  const QString interval = groupKeyEdit(plan.group)->text();
  if (interval != saved && !saved.isEmpty() && ms::groupKeyIntervalShared(list_, plan.band, plan.mssid)) {
    warn(QStringLiteral("Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects other "
                        "SSID settings."));
    saved = interval;
  }
  if (plan.writeRadius && !writeReporting(*radius_))
    return false;
  if (ms::wpaSlotsTaken(list_, *rows_, plan.band, plan.mssid, staticWepKeys()))
    warn(security::kWpaKeySlotsWarning);
  return true;
}

bool TFM_MultiForm::writeReporting(QxSNMPRequest2Edits& binding, const qap::Only& only, const qap::Values& values)
{
  // Each write waits for its answer, so that a failure stops the ones after it.
  if (write(binding, only, values))
    return true;
  showStatus(kSetFailure + binding.Request.LastError.Message);
  return false;
}

bool TFM_MultiForm::writeRow(const RowWrite& row)
{
  if (writeReporting(*table_, row.only(), row.values()))
    return true;
  ui_->RadioGroup1->setEnabled(true);
  return false;
}

bool TFM_MultiForm::writeApMode()
{
  // The bands that carry Multi-SSIDs work as access points.
  std::vector<int> bands;
  QStringList modes;
  std::vector<qap::Band> leavingWds;
  for (const qap::Band b : qap::Bands) {
    if (carriesMultiSsid(b)) {
      bands.push_back(items::bandIndex(b));
      modes << kAccessPoint;
      if (bands_[b].apMode->currentIndex() != items::AccessPoint)
        leavingWds.push_back(b);
    }
  }
  if (!writeReporting(*apMode_, qap::Only{bands}, qap::Values{modes}))
    return false;
  for (const qap::Band b : qap::Bands)
    if (carriesMultiSsid(b))
      bands_[b].apMode->setCurrentIndex(items::AccessPoint);
  // A band that leaves WDS takes an access point's RTS threshold, as the
  // wireless page gives it.
  for (const qap::Band b : leavingWds)
    if (!writeReporting(*rts_[b], qap::Only{0}, qap::Values{qap::wireless::rtsThresholdAfterModeChange(false)}))
      return false;
  return true;
}

void TFM_MultiForm::rereadTable(bool keepStatus)
{
  sendRead(*table_, [this, keepStatus](const qap::Outcome& outcome) {
    // A failure is shown by the page base.
    if (!outcome.ok())
      return;
    if (std::optional<ms::RowStore> read = table_->takeRows())
      rows_ = std::move(read);
    if (!keepStatus)
      showReadOk();
    MSSIDIdxComboChange();
  });
}

// ---- Delete --------------------------------------------------------------------------

void TFM_MultiForm::DelButtonClick()
{
  const ms::ListEntry* entry = selectedEntry();
  if (!entry || entry->mssid == ms::kPrimary)
    return;
  // The controls show the SSID chosen in the list, whose row is written.
  if (band() != entry->band || mssid() != entry->mssid)
    MulSSIDListViewClick();
  const ms::Row* row = shownRow();
  if (!row || row->band() != entry->band || row->mssid() != entry->mssid)
    return;
  // A deleted Multi-SSID is switched off; the device keeps its settings.
  showStatus(QStringLiteral("Deleting..."));
  RowWrite switchOff;
  switchOff.give(ms::IdvState, ms::kDisable);
  if (!writeRow(switchOff))
    return;
  showStatus(kSetSuccess);
  rereadTable(false);
}
