// Values of the device's objects, independent of the SNMP library.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace sim {

using Oid = std::vector<quint32>;

std::optional<Oid> parseOid(const QString &text);
QString oidText(const Oid &oid);
bool startsWith(const Oid &oid, const Oid &prefix);

// The syntaxes the device serves. The first five are the device's own; the others exist so that a
// scenario can make an object answer with an unexpected type.
enum class Syntax { Integer, Counter, IpAddress, MacAddress, DisplayString, Gauge, TimeTicks, HexString };

std::optional<Syntax> parseSyntax(const QString &name);
QString syntaxName(Syntax syntax);
bool isNumeric(Syntax syntax);
// Syntaxes of one class travel as the same SNMP type (all strings are OCTET STRINGs).
int wireClass(Syntax syntax);

struct Value {
    Syntax syntax = Syntax::Integer;
    qint64 number = 0;   // numeric syntaxes
    QByteArray bytes;    // address and string syntaxes

    // Text form used by the data file, the scenario and the state file: decimal numbers, dotted
    // IPv4 addresses, twelve hexadecimal digits for MAC addresses, the raw text of display strings
    // and hexadecimal digits for hex strings.
    static std::optional<Value> fromText(Syntax syntax, const QString &text);
    QString text() const;
    bool operator==(const Value &other) const = default;
};

}  // namespace sim
