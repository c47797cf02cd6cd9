#pragma once
// Text forms of SNMP values and the conversions between texts, varbinds and
// raw bytes. Every variable's value is held as text; "(NULL)" marks an absent
// value and "(NOTDONE)" a table column whose walk has ended.

#include "varbind.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

inline const QString kNullText = QStringLiteral("(NULL)");
inline const QString kNotDoneText = QStringLiteral("(NOTDONE)");

// What a read stores for the variable's syntax; throws QxException(-511) for a
// syntax that no definition may carry.
QString VarbindToText(int syntax, const QxVarbind& vb);
// The value a write sends; "(NULL)" sends NULL. Keeps vb.oid.
void TextToVarbind(int syntax, const QString& text, QxVarbind& vb);

// Display strings are bytes, one a character (Latin-1): a text with a
// character beyond Latin-1 is refused (-518), never sent as another byte.
QByteArray TextToBytes(int syntax, const QString& text);
QString BytesToText(int syntax, const QByteArray& bytes);
// The part of a value at `offset` that a control of syntax `partSyntax` shows.
QByteArray ExtractPart(const QByteArray& bytes, int offset, int partSyntax);
// Length in bytes of a part syntax; -1 for "to the end".
int PartLength(int partSyntax);
// Byte and mask of bit k: bit 0 is the most significant bit of the first byte.
inline int BitByte(int k) { return k / 8; }
inline uint8_t BitMask(int k) { return static_cast<uint8_t>(0x80u >> (k % 8)); }

// Whether every character of the text has a single byte (Latin-1), so that
// its length in characters is its length on the device.
bool IsByteText(const QString& text);

// Hex text: two uppercase digits per byte; reading skips blanks and, with an
// odd number of digits, takes the first digit alone as the first byte.
QString BytesToHex(const QByteArray& bytes);
QByteArray HexToBytes(const QString& text);

QString TicksToText(uint32_t ticks);
uint32_t TextToTicks(const QString& text);

// The leading decimal number of a text (strtol/strtod style; 0 when there is none).
int64_t LeadingInteger(const QString& text);
uint64_t LeadingUnsigned(const QString& text);
double LeadingDouble(const QString& text);
// "%.15g"
QString DoubleToText(double value);
