// The apply sequence of the wireless page: every check of both bands before
// the first write, then the secondary SSIDs a security change affects, the
// band settings, the RADIUS server, the WEP key and the WDS partners, in
// that order and each only after the one before it succeeded; the RTS
// threshold after a change of mode; then the device is read again.
#include "wireless.h"

#include "pagetexts.h"
#include "request2edits.h"
#include "ui_wireless.h"

#include <QComboBox>
#include <QLineEdit>

using namespace qap::wireless;
using qap::Band;

namespace {

constexpr int kMacLength = 12;
constexpr int kSsidLength = 32;

// Whether a write of the list would carry anything: an empty SET is never sent.
bool hasWrites(const QxSNMPVarList& vars)
{
  for (int i = 0; i < vars.Count(); ++i)
    if (!vars.IsKey(i) && vars.IsWritable(i))
      return true;
  return false;
}

bool applyIfNeeded(QxSNMPRequest2Edits& binding)
{
  return !hasWrites(binding.Request.Vars) || binding.Apply();
}

}  // namespace

void TFM_Wirless::Bt_ApplyClick()
{
  // Without its bindings (an error while the window was built) the page cannot write.
  if (!complete())
    return;
  guarded("wireless page, apply", [this] { applySequence(); });
}

bool TFM_Wirless::refuseOn(Band band, QWidget* field, const QString& message, const QString& caption, int actions)
{
  showTab(band);
  return refuse(field, message, actions, caption);
}

bool TFM_Wirless::refuseOn(Band band, const Refusal& refusal)
{
  return refuseOn(band, refusal.field, refusal.message, refusal.caption,
                  refusal.clearField ? ClearField | FocusField : FocusField);
}

bool TFM_Wirless::checkSsids()
{
  for (const Band band : qap::Bands) {
    QLineEdit* ssid = bands_[band].ssid;
    if (!checkDeviceText(ssid, ssid->text(), kSsidLength,
                         QStringLiteral("The Max Length of SSID is 32 in %1!").arg(qap::bandShortName(band)),
                         qap::texts::Error)) {
      showTab(band);
      ssid->setFocus();
      return false;
    }
  }
  for (const Band band : qap::Bands)
    if (bands_[band].ssid->text().startsWith(QLatin1Char(' ')))
      return refuseOn(band, bands_[band].ssid, QStringLiteral("The first character can't be blank."), qap::texts::Error);
  for (const Band band : qap::Bands)
    if (bands_[band].ssid->text().isEmpty())
      return refuseOn(band, bands_[band].ssid,
                      QStringLiteral("Please Input SSID in %1").arg(qap::bandShortName(band)), qap::texts::Warning);
  return true;
}

bool TFM_Wirless::checkPrimaryAgainstSecondaries(Band band)
{
  if (!multiSsidSelectorOn(band))
    return true;
  const QString ssid = bands_[band].ssid->text();
  for (const auto& secondary : secondaries(band))
    if (secondary.state.contains(kEnable) && secondary.ssid == ssid)
      return refuseOn(band, bands_[band].ssid,
                      QStringLiteral("The %1 Primary SSID's SSID is same as Multi-SSID %2")
                          .arg(qap::bandShortName(band))
                          .arg(secondary.mssidIndex - 1),
                      qap::texts::Warning);
  return true;
}

bool TFM_Wirless::checkDuplicatePartners(Band band)
{
  // The partners are written in a WDS mode only; at an access point they are shown, not written.
  if (modeIndex(band) == 0)
    return true;
  const auto& macs = bands_[band].remoteMacs;
  for (size_t i = 0; i < macs.size(); ++i) {
    const QString first = macs[i]->text().toUpper();
    if (first.isEmpty() || first == kNoPartner)
      continue;
    for (size_t j = i + 1; j < macs.size(); ++j)
      if (macs[j]->text().toUpper() == first)
        return refuseOn(band, macs[j], QStringLiteral("Exist same MAC address in %1.").arg(shortMessageBandName(band)),
                        qap::texts::Warning);
  }
  return true;
}

bool TFM_Wirless::checkPartners(Band band)
{
  if (modeIndex(band) == 0)
    return true;
  const auto& macs = bands_[band].remoteMacs;
  if (macs[0]->text().isEmpty())
    return refuseOn(band, macs[0], QStringLiteral("Please input MAC address in first blank space!"),
                    qap::texts::Warning);
  for (QLineEdit* mac : macs) {
    const QString text = mac->text();
    if (!text.isEmpty() && (text.size() != kMacLength || !qap::security::isHexDigits(text)))
      return refuseOn(band, mac, QStringLiteral("The length is 12 in %1 MAC address.").arg(messageBandName(band)),
                      qap::texts::Error);
  }
  return true;
}

bool TFM_Wirless::checkSecurity()
{
  for (const Band band : qap::Bands)
    if (const auto refusal = security_[band]->checkKeyLength())
      return refuseOn(band, *refusal);
  for (const Band band : qap::Bands)
    if (const auto refusal = security_[band]->checkEntries())
      return refuseOn(band, *refusal);
  return true;
}

void TFM_Wirless::selectVariables()
{
  QxSNMPVarList& bandVars = band_->Request.Vars;
  for (QxSNMPRequest2Edits* binding : {band_, radius_, wepKeys_, wds_})
    setAccess(binding->Request.Vars, ACC_INVALID);
  bool radius = false;
  for (const Band band : qap::Bands) {
    for (const BandColumn column : kGeneralColumns)
      bandVars.Item(bandVar(band, column)).Access = ACC_READWRITE;
    const SecuritySelection selection = security_[band]->select();
    for (const BandColumn column : selection.columns)
      bandVars.Item(bandVar(band, column)).Access = ACC_READWRITE;
    radius = radius || selection.radius;
    if (selection.keySlot >= 0)
      wepKeys_->Request.Vars.Item(keyVar(band, selection.keySlot)).Access = ACC_READWRITE;
    if (modeIndex(band) == 0)
      continue;
    for (int slot = 0; slot < kRemoteMacs; ++slot) {
      QLineEdit* mac = bands_[band].remoteMacs[static_cast<size_t>(slot)];
      // An empty partner slot is written as the device's "no partner".
      if (mac->text().isEmpty())
        mac->setText(kNoPartner);
      wds_->Request.Vars.Item(remoteMacVar(band, slot)).Access = ACC_READWRITE;
    }
  }
  if (radius)
    setAccess(radius_->Request.Vars, ACC_READWRITE);
}

bool TFM_Wirless::writeSecondaries(qap::security::ConsistencyOutcome& warnings)
{
  for (const Band band : qap::Bands) {
    BandSecurity& security = *security_[band];
    const auto method = security.method();
    if (!read_[band].multiSsid || !method)
      continue;
    const SecurityControls& s = security.controls();
    const QLineEdit* groupKey = qap::security::isEnterprise(*method) ? s.enterpriseGroupKey : s.passPhraseGroupKey;
    qap::security::PrimarySecurity primary;
    primary.method = *method;
    primary.encryption = security.encryptionOn();
    primary.dynamicKeys = security.dynamicKeys();
    primary.validKey = security.validKeyText();
    primary.groupKeyChanged = !security.readGroupKey().isEmpty() && groupKey->text() != security.readGroupKey();
    const auto outcome = qap::security::checkConsistency(primary, secondaries(band));
    // Warned once per change of the interval.
    if (outcome.groupKeyShared)
      security.setReadGroupKey(groupKey->text());
    warnings.enterpriseSecondaryLost |= outcome.enterpriseSecondaryLost;
    warnings.firstSlotTaken |= outcome.firstSlotTaken;
    warnings.keyInUse |= outcome.keyInUse;
    warnings.groupKeyShared |= outcome.groupKeyShared;
    warnings.wpaSlotsTaken |= outcome.wpaSlotsTaken;
    if (outcome.loseSecurity.empty())
      continue;

    setAccess(secondaryEncryption_->Request.Vars, ACC_INVALID);
    setAccess(secondaryAuth_->Request.Vars, ACC_INVALID);
    const BandControls& b = bands_[band];
    for (int m = 2; m < 2 + kSecondarySsids; ++m) {
      b.secondaryEncryption[static_cast<size_t>(m - 2)]->setCurrentIndex(-1);
      b.secondaryAuth[static_cast<size_t>(m - 2)]->setCurrentIndex(-1);
    }
    for (const int m : outcome.loseSecurity) {
      b.secondaryEncryption[static_cast<size_t>(m - 2)]->setCurrentText(QStringLiteral("Disable"));
      b.secondaryAuth[static_cast<size_t>(m - 2)]->setCurrentText(QStringLiteral("Open System"));
      secondaryEncryption_->Request.Vars.Item(secondaryVar(band, m)).Access = ACC_READWRITE;
      secondaryAuth_->Request.Vars.Item(secondaryVar(band, m)).Access = ACC_READWRITE;
    }
    if (!secondaryEncryption_->Apply() || !secondaryAuth_->Apply()) {
      showStatus(band == Band::A ? QStringLiteral("Multi-SSID Encrypt set error") : kSettingError);
      return false;
    }
  }
  return true;
}

void TFM_Wirless::showWarnings(const qap::security::ConsistencyOutcome& warnings)
{
  const std::pair<bool, const char*> due[] = {
      {warnings.enterpriseSecondaryLost,
       "To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to non security."},
      {warnings.firstSlotTaken,
       "Setting 802.1x Dynamic will use key slot 1.\nOther Multiple SSID which uses WEP Key 1 will be set to no "
       "security."},
      {warnings.keyInUse, "Key value is used by SSID! \nTo change Key value affects other SSID settings."},
      {warnings.groupKeyShared,
       "Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects other SSID "
       "settings."},
      {warnings.wpaSlotsTaken,
       "WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 and 3 will be set to no "
       "security."},
  };
  for (const auto& [shown, text] : due)
    if (shown)
      warn(QString::fromLatin1(text));
}

void TFM_Wirless::applyRts()
{
  for (const Band band : qap::Bands) {
    const int mode = modeIndex(band);
    // A WDS link sends every frame with RTS/CTS; an access point from 256 bytes on.
    bands_[band].rts->setText(mode != 0 ? QStringLiteral("1") : QStringLiteral("256"));
    if ((read_[band].modeIndex == 0) != (mode == 0))
      rts_[band]->Apply();
  }
}

void TFM_Wirless::applySequence()
{
  for (const Band band : qap::Bands)
    security_[band]->prepareWrite();

  if (!checkSsids())
    return;
  const bool valid = checkPrimaryAgainstSecondaries(Band::A) && checkPrimaryAgainstSecondaries(Band::G)
                     && checkDuplicatePartners(Band::A) && checkDuplicatePartners(Band::G) && checkPartners(Band::A)
                     && checkPartners(Band::G) && checkSecurity();
  if (!valid) {
    for (const Band band : qap::Bands)
      wdsDisplayRule(band);
    return;
  }

  // Every check has passed: from here on the page writes.
  selectVariables();
  for (const Band band : qap::Bands) {
    const BandControls& b = bands_[band];
    // The device turns a WDS band's Multi-SSID off.
    if (modeIndex(band) != 0)
      b.multiSsid->setCurrentIndex(0);
    b.channelValue->setText(b.channel->currentText());
  }

  qap::security::ConsistencyOutcome warnings;
  if (!writeSecondaries(warnings)) {
    refreshSequence();
    return;
  }
  showWarnings(warnings);

  showStatus(qap::texts::Sending);
  const bool bandWritten = applyIfNeeded(*band_);
  const bool written = bandWritten && applyIfNeeded(*radius_) && applyIfNeeded(*wepKeys_) && applyIfNeeded(*wds_);
  if (written) {
    showStatus(qap::texts::SettingSuccess);
  } else {
    showStatus(kSettingError);
    for (const Band band : qap::Bands)
      read_[band].multiSsid = multiSsidSelectorOn(band);
  }
  // The RTS threshold follows a mode the device has taken.
  if (bandWritten)
    applyRts();
  refreshSequence();
}
