#pragma once
// The rows of the device's Multi-SSID table as the Multi-SSID page read them,
// and the rules that look across the SSIDs of a band: the list of SSIDs in
// use, the key slots a WEP SSID may take, duplicate SSID texts, whether the
// band's primary SSID allows Enterprise methods, and the settings that SSIDs
// of a band share. Toolkit-free: texts and numbers only.
//
// A row is always found by its index, the band's interface index and its
// MSSID index, never by its place in the walk: a device that lists fewer
// rows, or lists them in another order, never makes the page take one
// SSID's row for another's.

#include "band.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qap::multissid {

// The columns of the Multi-SSID table, in the order of the page's variables.
enum Column : int {
  IfIndex,
  MssidIndex,
  IdvState,
  Ssid,
  Auth,
  Encryption,
  KeyIndex,
  Key,
  VlanTag,
  Cipher,
  PassPhrase,
  KeyType,
  Suppress,
  ColumnCount,
};

// The texts of a switch (the states, the encryption) as rows hold them.
inline const QString kEnable = QStringLiteral("Enable");
inline const QString kDisable = QStringLiteral("Disable");

// MSSID index 1 is a band's primary SSID, 2 to 8 are Multi-SSID 1 to 7.
inline constexpr int kPrimary = 1;
inline constexpr int kLastMssid = 8;

// One row: every column's text, enumerations as their option texts.
struct Row {
  QStringList values;

  const QString& operator[](Column column) const { return values[column]; }
  Band band() const;
  int mssid() const;
  // Switched on ("Enable"), and with encryption on.
  bool isEnabled() const;
  bool encrypts() const;
};

class RowStore {
public:
  void clear() { rows_.clear(); }
  // Keeps a row read from the device; a row whose index names no band or
  // MSSID index of the device is not kept.
  void add(const QStringList& values);
  bool isEmpty() const { return rows_.empty(); }
  const std::vector<Row>& rows() const { return rows_; }
  const Row* find(Band band, int mssid) const;

private:
  std::vector<Row> rows_;
};

// A row of the list of SSIDs in use.
struct ListEntry {
  Band band;
  int mssid;
  QString index;       // "Primary", "Multi-SSID1" ... "Multi-SSID7"
  QString ssid;
  QString encryption;  // "OFF", "802.1x", "WEP" or the WPA method
  QString vlan;        // the tag, or "OFF" while VLAN tagging is off
  QString bandText;    // "11a", "11g"
};

// The rows switched on, in the order read, of both bands or of `onlyBand`
// where one band alone carries Multi-SSIDs.
std::vector<ListEntry> listEntries(const RowStore& rows, std::optional<Band> onlyBand, bool vlanOn);
QString indexCaption(int mssid);
QString encryptionCaption(const Row& row);

// The band's primary SSID lets its secondary SSIDs use the Enterprise
// methods only while it uses RADIUS itself (an Enterprise method, or 802.1x
// whose static WEP keys leave slots 2 and 3 to WPA). Without a primary row
// the restricted list holds.
bool restrictsToPersonal(const Row* primary, bool staticWepKeys);

// The key slots a WEP SSID of the band may take, given the band's other
// SSIDs switched on: WPA takes slots 2 and 3, dynamic 802.1x keys slot 1.
QStringList keySlotChoices(const RowStore& rows, Band band, int editedMssid, bool dynamicWepKeys);

// Another SSID of the band, switched on, with exactly this SSID text.
const Row* sameSsid(const RowStore& rows, Band band, int editedMssid, const QString& ssid);
// "The 11a Multi-SSID 2's SSID is same as Primary SSID" and its siblings.
QString sameSsidMessage(Band band, int editedMssid, int otherMssid);

// The warnings about what SSIDs of a band share, looking at the SSIDs listed.
// The WEP key slot `keySlot` is used by another SSID of the band.
bool keySlotShared(const std::vector<ListEntry>& list, const RowStore& rows, Band band, int editedMssid,
                   const QString& keySlot);
// Another SSID of the band uses WPA, and with it the band's group key interval.
bool groupKeyIntervalShared(const std::vector<ListEntry>& list, Band band, int editedMssid);
// Another SSID of the band with encryption uses WEP slot 2 or 3, which WPA
// is about to take.
bool wpaSlotsTaken(const std::vector<ListEntry>& list, const RowStore& rows, Band band, int editedMssid,
                   bool staticWepKeys);

}  // namespace qap::multissid
