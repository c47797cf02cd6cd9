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

// A partner is typed as twelve hex digits with no separators. A form such as "00:11:22:33:44:55"
// (17 characters) fails the length check in checkPartnerEntries.
constexpr int kMacLength = 12;
// The limit handed to checkDeviceText. The message beside it spells out 32, so the two must change
// together.
constexpr int kSsidLength = 32;

// A secondary SSID's write fails with the band's text.
const qap::PerBand<QString> kSecondaryError{QStringLiteral("Multi-SSID Encrypt set error"), kSettingError};

}  // namespace

// Switches to the band's tab before refusing, so the field that refuse focuses is the one on
// screen. Callers hand its value straight back as their check's result.
bool TFM_Wirless::refuseOn(Band band, QWidget* field, const QString& message, const QString& caption, int actions)
{
  showTab(band);
  return refuse(field, message, actions, caption);
}

// A refusal that asks for clearField also empties the field's text, in addition to focusing it.
bool TFM_Wirless::refuseOn(Band band, const Refusal& refusal)
{
  return refuseOn(band, refusal.field, refusal.message, refusal.caption,
                  refusal.clearField ? ClearField | FocusField : FocusField);
}

// Three passes, and each pass covers both bands before the next begins. A too-long SSID on one
// band is therefore refused before a leading blank on the other, and a blank before an empty SSID.
bool TFM_Wirless::checkSsids()
{
  for (const Band band : qap::Bands) {
    QLineEdit* ssid = bands_[band].ssid;
    if (!checkDeviceText(ssid, ssid->text(), kSsidLength,
                         QStringLiteral("The Max Length of SSID is 32 in %1!").arg(qap::bandShortName(band)),
                         qap::texts::Error)) {
      // The tab switch and focus are done here, not through refuseOn, because checkDeviceText
      // already did the refusing.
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

// Checked only while the band's Multi-SSID selector is on. An enabled secondary with the primary's
// exact text is refused, and the message numbers it as mssidIndex - 1: a secondary with index 2 is
// named "Multi-SSID 1".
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

bool TFM_Wirless::checkPartners()
{
  // The partners are written in a WDS mode only; at an access point they are shown, not written.
  // Repeated partners of both bands are refused before an empty first or malformed partner.
  const auto written = [this](Band band) { return modeIndex(band) != 0; };
  for (const Band band : qap::Bands)
    if (written(band) && !checkDuplicatePartners(band, bands_[band].remoteMacs))
      return false;
  for (const Band band : qap::Bands)
    if (written(band) && !checkPartnerEntries(band, bands_[band].remoteMacs))
      return false;
  return true;
}

// Pairwise comparison that ignores case. Empty slots and the no-partner text are not compared as
// the first of a pair. The later slot of a pair is the one focused: "0011aabbccdd" in slot 0 and
// "0011AABBCCDD" in slot 2 focus slot 2.
bool TFM_Wirless::checkDuplicatePartners(Band band, const Partners& macs)
{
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

// The first slot must be filled and later slots may stay empty. Every filled slot must be exactly
// twelve characters, all hex digits.
bool TFM_Wirless::checkPartnerEntries(Band band, const Partners& macs)
{
  if (macs[0]->text().isEmpty())
    return refuseOn(band, macs[0], QStringLiteral("Please input MAC address in first blank space!"),
                    qap::texts::Warning);
  for (QLineEdit* mac : macs) {
    const QString text = mac->text();
    if (text.isEmpty())
      continue;
    if (text.size() != kMacLength)
      return refuseOn(band, mac, QStringLiteral("The length is 12 in %1 MAC address.").arg(messageBandName(band)),
                      qap::texts::Error);
    if (!qap::security::isHexDigits(text))
      return refuseOn(band, mac, QStringLiteral("Please input  Hexadecimal digits!"), qap::texts::Error);
  }
  return true;
}

// Key lengths of both bands are checked before any other security entry. A wrong-length WEP key on
// either band is therefore reported before a bad RADIUS address or pass phrase.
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

// Side effects make this safe only after every check has passed. select() may turn on encryption,
// copy a slot-1 choice, or rewrite an ASCII key as hex.
TFM_Wirless::Writes TFM_Wirless::selectWrites()
{
  Writes writes;
  // The channel chosen from the list is the channel written.
  for (const Band band : qap::Bands) {
    // The channel columns of both bands go in first, one per band, so that the two channel texts
    // in writes.channels line up with them.
    writes.band.push_back(bandVar(band, ChannelColumn));
    const BandControls& b = bands_[band];
    // currentIndex is -1 when no list item is selected, for example a read channel that the list
    // does not offer. The channel as read, from channelValue, is then written back.
    writes.channels << (b.channel->currentIndex() >= 0 ? b.channel->currentText() : b.channelValue->text());
  }
  for (const Band band : qap::Bands) {
    for (const BandColumn column : kGeneralColumns)
      if (column != ChannelColumn)
        writes.band.push_back(bandVar(band, column));
    const SecuritySelection selection = security_[band]->select();
    for (const BandColumn column : selection.columns)
      writes.band.push_back(bandVar(band, column));
    // The RADIUS server is written once, if either band's method needs it.
    writes.radius = writes.radius || selection.radius;
    if (selection.keySlot >= 0)
      writes.keys.push_back(keyVar(band, selection.keySlot));
    // The partners are written in a WDS mode only, an empty slot as the device's "no partner".
    if (modeIndex(band) != 0)
      for (int slot = 0; slot < kRemoteMacs; ++slot)
        writes.partners.push_back(remoteMacVar(band, slot));
  }
  return writes;
}

// Runs per band only when secondaries were read and the shown method is known. The primary's new
// security is compared with the band's secondaries, and warnings of both bands are OR-ed together.
// Secondaries the outcome names lose their security in two writes. The first failed write stops
// everything with that band's error text.
bool TFM_Wirless::writeSecondaries(qap::security::ConsistencyOutcome& warnings)
{
  for (const Band band : qap::Bands) {
    BandSecurity& security = *security_[band];
    const auto method = security.method();
    if (!read_[band].multiSsid || !method)
      continue;
    const SecurityControls& s = security.controls();
    // The interval is compared in the edit the operator sees for this method. prepareWrite copies
    // the enterprise edit into passPhraseGroupKey only for the RADIUS group.
    const QLineEdit* groupKey = qap::security::isEnterprise(*method) ? s.enterpriseGroupKey : s.passPhraseGroupKey;
    qap::security::PrimarySecurity primary;
    primary.method = *method;
    primary.encryption = security.encryptionOn();
    primary.dynamicKeys = security.dynamicKeys();
    primary.validKey = security.validKeyText();
    // With nothing read for the interval, no change is reported.
    primary.groupKeyChanged = !security.readGroupKey().isEmpty() && groupKey->text() != security.readGroupKey();
    primary.methodChanged = security.methodChanged();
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

    std::vector<int> vars;
    for (const int m : outcome.loseSecurity)
      vars.push_back(secondaryVar(band, m));
    // Only restricts each write to these variables. each() gives one copy of the text per
    // variable: three secondaries get three "Disable" values.
    const qap::Only only(vars);
    const auto each = [&vars](const QString& text) {
      return qap::Values(QStringList(static_cast<qsizetype>(vars.size()), text));
    };
    if (!write(*secondaryEncryption_, only, each(QStringLiteral("Disable")))
        || !write(*secondaryAuth_, only, each(QStringLiteral("Open System")))) {
      showStatus(kSecondaryError[band]);
      return false;
    }
  }
  return true;
}

// Each warning appears at most once per Apply, even when both bands raised it. The warnings are
// shown after the secondaries were written and before the band settings.
void TFM_Wirless::showWarnings(const qap::security::ConsistencyOutcome& warnings)
{
  const std::pair<bool, QString> due[] = {
      {warnings.enterpriseSecondaryLost,
       "To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to non security."},
      {warnings.firstSlotTaken,
       "Setting 802.1x Dynamic will use key slot 1.\nOther Multiple SSID which uses WEP Key 1 will be set to no "
       "security."},
      {warnings.keyInUse, "Key value is used by SSID! \nTo change Key value affects other SSID settings."},
      {warnings.groupKeyShared,
       "Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects other SSID "
       "settings."},
      {warnings.wpaSlotsTaken, qap::security::kWpaKeySlotsWarning},
  };
  for (const auto& [shown, text] : due)
    if (shown)
      warn(text);
}

// Short-circuit order: RADIUS, then WEP keys, then WDS partners. An empty list counts as success,
// and a failure skips everything after it.
bool TFM_Wirless::writeSettings(const Writes& writes)
{
  // Each only after the one before it succeeded.
  return (!writes.radius || write(*radius_)) && (writes.keys.empty() || write(*wepKeys_, qap::Only(writes.keys)))
         && (writes.partners.empty() || write(*wds_, qap::Only(writes.partners)));
}

// Only a band whose mode crossed between access point (index 0) and a WDS mode gets a new
// threshold. Read 0 and now 2 writes; read 1 and now 2 does not. The write is sent without
// waiting, and a failure only shows in the status.
void TFM_Wirless::writeRts()
{
  for (const Band band : qap::Bands) {
    const int mode = modeIndex(band);
    if ((read_[band].modeIndex == 0) == (mode == 0))
      continue;
    sendWrite(*rts_[band], qap::Only{0}, qap::Values{rtsThresholdAfterModeChange(mode != 0)}, [this](const qap::Outcome& outcome) {
      if (!outcome.ok())
        showStatus(kSettingError);
    });
  }
}

// The order sets which refusal the operator sees first. Each check stops at its own first refusal,
// and && stops at the first failing check.
bool TFM_Wirless::checkEntries()
{
  return checkSsids() && checkPrimaryAgainstSecondaries(Band::A) && checkPrimaryAgainstSecondaries(Band::G)
         && checkPartners() && checkSecurity();
}

void TFM_Wirless::Bt_ApplyClick()
{
  // Copies the shown authentication and cipher into the bound controls first, so the checks and
  // writes see what the operator sees.
  for (const Band band : qap::Bands)
    security_[band]->prepareWrite();
  if (!checkEntries())
    return;

  // Every check has passed: from here on the page writes.
  const Writes writes = selectWrites();
  // The device turns a WDS band's Multi-SSID off.
  for (const Band band : qap::Bands)
    if (modeIndex(band) != 0)
      bands_[band].multiSsid->setCurrentIndex(0);

  qap::security::ConsistencyOutcome warnings;
  // A partial write is followed by a fresh read, so the page shows what the device now holds.
  if (!writeSecondaries(warnings)) {
    readAgain();
    return;
  }
  showWarnings(warnings);

  showStatus(qap::texts::Sending);
  // The band settings go first; the settings after them, and the RTS threshold, depend on their
  // success.
  const bool bandWritten = write(*band_, qap::Only(writes.band), qap::Values(writes.channels));
  if (bandWritten && writeSettings(writes)) {
    showStatus(qap::texts::SettingSuccess);
  } else {
    showStatus(kSettingError);
    // On failure the remembered Multi-SSID state takes what the selector now shows.
    for (const Band band : qap::Bands)
      read_[band].multiSsid = multiSsidSelectorOn(band);
  }
  // The RTS threshold follows a mode the device has taken.
  if (bandWritten)
    writeRts();
  // Read again on success and on failure alike.
  readAgain();
}
