/*
 * Keeps the rows of the Multi-SSID table and answers the page's questions about them.
 * RowStore::add keeps only well-formed rows and at most one per band and index, and Row reads its
 * band, index and flags from the column texts. listEntries turns the stored rows into the entries
 * of the SSID list, with captions for index and encryption. The remaining functions compare the
 * SSID being edited with the other rows or list entries of its band: duplicate SSIDs, key slots
 * still free, and shared key slots or group key intervals that call for a warning.
 */
#include "multissidrows.h"

#include "securityrules.h"

namespace qap::multissid {

namespace {

const QString kOff = QStringLiteral("OFF");
const QString kWep = QStringLiteral("WEP");
const QString kDot1x = QStringLiteral("802.1x");

// Interface index text "1" is band A and "2" is band G; any other text gives no band, so add drops
// the row and Row::band falls back to A.
std::optional<Band> bandOfIndex(const QString& text)
{
  if (text == QLatin1String("1"))
    return Band::A;
  if (text == QLatin1String("2"))
    return Band::G;
  return std::nullopt;
}

// Authentication text that names no known method counts as not WEP.
bool isWepMethod(const QString& auth)
{
  const auto method = security::authenticationFromText(auth);
  return method && security::isWep(*method);
}

// The list's SSIDs of the band other than the one being edited, with their rows.
template <class Visit>
bool anyOtherListed(const std::vector<ListEntry>& list, const RowStore& rows, Band band, int editedMssid,
                    Visit visit)
{
  // Entries with no stored row are skipped rather than failing the search.
  for (const ListEntry& entry : list) {
    if (entry.band != band || entry.mssid == editedMssid)
      continue;
    if (const Row* row = rows.find(band, entry.mssid); row && visit(entry, *row))
      return true;
  }
  return false;
}

}  // namespace

Band Row::band() const
{
  return bandOfIndex(values[IfIndex]).value_or(Band::A);
}

int Row::mssid() const
{
  return values[MssidIndex].toInt();
}

bool Row::isEnabled() const
{
  // Matched by containment, so any text that includes kEnable counts as enabled.
  return values[IdvState].contains(kEnable);
}

bool Row::encrypts() const
{
  return values[Encryption].contains(kEnable);
}

void RowStore::add(const QStringList& values)
{
  // A row is dropped when it has the wrong column count, an unknown interface, a non-numeric or
  // out-of-range index, or a band and index already stored; the first of two duplicates is the one
  // kept.
  if (values.size() != ColumnCount)
    return;
  const std::optional<Band> band = bandOfIndex(values[IfIndex]);
  bool numeric = false;
  const int mssid = values[MssidIndex].toInt(&numeric);
  if (!band || !numeric || mssid < kPrimary || mssid > kLastMssid || find(*band, mssid))
    return;
  rows_.push_back(Row{values});
}

const Row* RowStore::find(Band band, int mssid) const
{
  for (const Row& row : rows_)
    if (row.band() == band && row.mssid() == mssid)
      return &row;
  return nullptr;
}

QString indexCaption(int mssid)
{
  // Index 3, for example, reads "Multi-SSID2".
  return mssid == kPrimary ? QStringLiteral("Primary") : QStringLiteral("Multi-SSID%1").arg(mssid - 1);
}

QString encryptionCaption(const Row& row)
{
  const QString& auth = row[Auth];
  // An unencrypted 802.1x SSID still shows "802.1x"; any other unencrypted one shows "OFF".
  // Encrypted WEP methods all show "WEP", and other methods show their own text.
  if (row[Encryption] == kDisable)
    return auth == kDot1x ? kDot1x : kOff;
  return isWepMethod(auth) ? kWep : auth;
}

std::vector<ListEntry> listEntries(const RowStore& rows, std::optional<Band> onlyBand, bool vlanOn)
{
  std::vector<ListEntry> list;
  for (const Row& row : rows.rows()) {
    // Disabled rows are left out by exact comparison with kDisable; with onlyBand set, the other
    // band's rows are left out too.
    if (row[IdvState] == kDisable || (onlyBand && row.band() != *onlyBand))
      continue;
    list.push_back({row.band(), row.mssid(), indexCaption(row.mssid()), row[Ssid], encryptionCaption(row),
                    vlanOn ? row[VlanTag] : kOff, bandShortName(row.band())});
  }
  return list;
}

bool restrictsToPersonal(const Row* primary, bool staticWepKeys)
{
  // Restriction applies when the primary row is unknown or does not use RADIUS. A RADIUS primary
  // restricts only when it is encrypting 802.1x with static keys in the second or third slot.
  if (!primary)
    return true;
  const QString& auth = (*primary)[Auth];
  const bool usesRadius = auth.contains(QLatin1String("Enterprise")) || auth.contains(QLatin1String("EAP"))
                          || auth.contains(kDot1x);
  if (!usesRadius)
    return true;
  // Static 802.1x keys in slot 2 or 3 leave no room for a secondary SSID's WPA.
  const QString& slot = (*primary)[KeyIndex];
  return auth.contains(kDot1x) && primary->encrypts() && staticWepKeys
         && (slot.contains(QLatin1String("Second")) || slot.contains(QLatin1String("Third")));
}

QStringList keySlotChoices(const RowStore& rows, Band band, int editedMssid, bool dynamicWepKeys)
{
  bool wpaInUse = false;
  bool dynamicKeysInUse = false;
  // Only the band's other enabled, encrypting, non-WEP rows count: a plain 802.1x row marks
  // dynamic keys in use only when dynamicWepKeys is set, and any other method marks WPA in use.
  for (const Row& row : rows.rows()) {
    if (row.band() != band || row.mssid() == editedMssid || !row.isEnabled() || row[Encryption].contains(kDisable)
        || isWepMethod(row[Auth]))
      continue;
    if (row[Auth] == kDot1x)
      dynamicKeysInUse = dynamicKeysInUse || dynamicWepKeys;
    else
      wpaInUse = true;
  }
  return security::keySlotChoices(wpaInUse, dynamicKeysInUse);
}

const Row* sameSsid(const RowStore& rows, Band band, int editedMssid, const QString& ssid)
{
  // Only enabled rows of the same band conflict, and the SSID texts must match exactly.
  for (const Row& row : rows.rows())
    if (row.band() == band && row.mssid() != editedMssid && row[Ssid] == ssid && row.isEnabled())
      return &row;
  return nullptr;
}

QString sameSsidMessage(Band band, int editedMssid, int otherMssid)
{
  const QString edited = QStringLiteral("The %1 Multi-SSID %2's SSID is same as ").arg(bandShortName(band)).arg(editedMssid - 1);
  return otherMssid == kPrimary ? edited + QStringLiteral("Primary SSID")
                                : edited + QStringLiteral("Multi-SSID %1").arg(otherMssid - 1);
}

bool keySlotShared(const std::vector<ListEntry>& list, const RowStore& rows, Band band, int editedMssid,
                   const QString& keySlot)
{
  return anyOtherListed(list, rows, band, editedMssid, [&](const ListEntry& entry, const Row& row) {
    const bool usesWepKey = entry.encryption == kWep || (entry.encryption == kDot1x && row.encrypts());
    return usesWepKey && row[KeyIndex] == keySlot;
  });
}

bool groupKeyIntervalShared(const std::vector<ListEntry>& list, Band band, int editedMssid)
{
  // An 802.1x entry counts here, because only "WEP" and "OFF" captions are excluded.
  for (const ListEntry& entry : list)
    if (entry.band == band && entry.mssid != editedMssid && entry.encryption != kWep && entry.encryption != kOff)
      return true;
  return false;
}

bool wpaSlotsTaken(const std::vector<ListEntry>& list, const RowStore& rows, Band band, int editedMssid,
                   bool staticWepKeys)
{
  const QStringList& keySlots = security::keySlotTexts();
  return anyOtherListed(list, rows, band, editedMssid, [&](const ListEntry& entry, const Row& row) {
    const bool usesWepKey = entry.encryption == kWep || (entry.encryption == kDot1x && staticWepKeys);
    const QString& slot = row[KeyIndex];
    // A slot equal to the first or the last key slot text leaves the WPA slots free.
    return row.encrypts() && usesWepKey && slot != keySlots.first() && slot != keySlots.last();
  });
}

}  // namespace qap::multissid
