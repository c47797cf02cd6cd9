#pragma once
// The two radios of the device. Every per-band object exists twice, with the
// row instance 1 for the 802.11a radio (band a) and 2 for the 802.11g radio
// (band g); pages show one tab per band.
//
// A page declares one column table (OIDs without the instance) and makes a
// band's variable list from it, and keeps its per-band controls in a
// PerBand record, so that the same code serves both bands:
//
//   const qap::PerBand<QLineEdit*> ssid{ui_->Ed_SSIDa, ui_->Ed_SSIDg};
//   for (const qap::Band band : qap::Bands)
//     binding(band).BindEdit(0, "%s", {ssid[band]});

#include "snmpvar.h"

#include <QString>
#include <QStringList>

namespace qap {

enum class Band { A = 1, G = 2 };
inline constexpr Band Bands[] = {Band::A, Band::G};

// The band's row instance: 1 for band a, 2 for band g.
inline int instanceOf(Band band)
{
  return static_cast<int>(band);
}
// "IEEE 802.11a" / "IEEE 802.11g": tab captions.
QString bandCaption(Band band);
// "11a" / "11g": the short form of messages.
QString bandShortName(Band band);

// One value per band.
template <class T>
struct PerBand {
  T a{};
  T g{};

  T& operator[](Band band) { return band == Band::A ? a : g; }
  const T& operator[](Band band) const { return band == Band::A ? a : g; }
};

// The table's variables with ".<instance>" appended to every OID, once per
// instance in order: instance "1" gives band a's row of each column,
// {"1.1", "1.2"} the first two keys of band a, and so on.
QxSNMPVarList instanceList(const QxSNMPVarDef* columns, const QStringList& instances, uint8_t itemType = MVT_SV,
                           int keyCount = 0);
// The columns of one band.
QxSNMPVarList bandList(const QxSNMPVarDef* columns, Band band, uint8_t itemType = MVT_SV, int keyCount = 0);
// The columns of band a, then the same columns of band g.
QxSNMPVarList bothBandsList(const QxSNMPVarDef* columns, uint8_t itemType = MVT_SV, int keyCount = 0);

}  // namespace qap
