/*
 * Converts between the simulator's text forms and its in-memory OIDs and values. OIDs are vectors
 * of 32-bit sub-identifiers, and syntaxes map to names through one table read in both directions.
 * Value::fromText checks text against its syntax and fills either number or bytes. Value::text
 * writes a value back in the same form, with hexadecimal digits in upper case.
 */
#include "value.h"

#include <QHostAddress>
#include <QStringList>

#include <algorithm>
#include <array>

namespace sim {

std::optional<Oid> parseOid(const QString &text)
{
    // One leading dot is allowed, and each part must be a decimal unsigned 32-bit number, so an
    // empty part as in "1..2" or "1.2." rejects the whole text. ".1.3.6" gives {1, 3, 6}.
    QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('.')))
        trimmed.remove(0, 1);
    if (trimmed.isEmpty())
        return std::nullopt;
    Oid oid;
    for (const QString &part : trimmed.split(QLatin1Char('.'))) {
        bool ok = false;
        const uint sub = part.toUInt(&ok);
        if (!ok)
            return std::nullopt;
        oid.push_back(sub);
    }
    return oid;
}

QString oidText(const Oid &oid)
{
    QStringList parts;
    parts.reserve(int(oid.size()));
    for (const quint32 sub : oid)
        parts << QString::number(sub);
    return parts.join(QLatin1Char('.'));
}

bool startsWith(const Oid &oid, const Oid &prefix)
{
    // An empty prefix matches every OID, and an OID is its own prefix.
    return oid.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

namespace {
struct SyntaxNameEntry {
    Syntax syntax;
    const char *name;
};
// One table serves both directions, so a name added here is both parsed and printed. Names match
// exactly, case included.
constexpr std::array<SyntaxNameEntry, 8> syntaxNames{{
    {Syntax::Integer, "integer"},
    {Syntax::Counter, "counter"},
    {Syntax::IpAddress, "ipaddress"},
    {Syntax::MacAddress, "macaddress"},
    {Syntax::DisplayString, "displaystr"},
    {Syntax::Gauge, "gauge"},
    {Syntax::TimeTicks, "timeticks"},
    {Syntax::HexString, "hexstr"},
}};

bool isHexDigits(const QString &text)
{
    // Only ASCII hex digits pass, and empty text passes too, so an empty hex string is a valid
    // value while a MAC address still needs its twelve digits.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isxdigit(c.toLatin1()) && c.unicode() < 128; });
}
}  // namespace

std::optional<Syntax> parseSyntax(const QString &name)
{
    for (const auto &entry : syntaxNames)
        if (name == QLatin1String(entry.name))
            return entry.syntax;
    return std::nullopt;
}

QString syntaxName(Syntax syntax)
{
    for (const auto &entry : syntaxNames)
        if (entry.syntax == syntax)
            return QLatin1String(entry.name);
    return {};
}

bool isNumeric(Syntax syntax)
{
    return syntax == Syntax::Integer || syntax == Syntax::Counter || syntax == Syntax::Gauge
        || syntax == Syntax::TimeTicks;
}

// For example, wireClass(HexString) equals wireClass(DisplayString), while Gauge keeps a class of
// its own.
int wireClass(Syntax syntax)
{
    switch (syntax) {
    case Syntax::MacAddress:
    case Syntax::DisplayString:
    case Syntax::HexString:
        return int(Syntax::DisplayString);
    default:
        return int(syntax);
    }
}

std::optional<Value> Value::fromText(Syntax syntax, const QString &text)
{
    Value value;
    value.syntax = syntax;
    switch (syntax) {
    case Syntax::Integer: {
        bool ok = false;
        // Integer text must fit a signed 32-bit int, even though number holds 64 bits.
        value.number = text.toInt(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }
    case Syntax::Counter:
    case Syntax::Gauge:
    case Syntax::TimeTicks: {
        bool ok = false;
        // The unsigned syntaxes reject a minus sign and anything above 32 bits.
        value.number = text.toUInt(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }
    case Syntax::IpAddress: {
        const QStringList parts = text.split(QLatin1Char('.'));
        if (parts.size() != 4)
            return std::nullopt;
        for (const QString &part : parts) {
            bool ok = false;
            const uint octet = part.toUInt(&ok);
            if (!ok || octet > 255)
                return std::nullopt;
            value.bytes.append(char(octet));
        }
        return value;
    }
    case Syntax::MacAddress:
        if (text.size() != 12 || !isHexDigits(text))
            return std::nullopt;
        // Upper- and lower-case digits are both accepted: "0011a0001122" becomes six bytes that
        // print back as "0011A0001122".
        value.bytes = QByteArray::fromHex(text.toLatin1());
        return value;
    case Syntax::HexString:
        if (text.size() % 2 != 0 || !isHexDigits(text))
            return std::nullopt;
        value.bytes = QByteArray::fromHex(text.toLatin1());
        return value;
    case Syntax::DisplayString:
        value.bytes = text.toLatin1();
        return value;
    }
    // Reached only by a Syntax value outside the enumerators.
    return std::nullopt;
}

QString Value::text() const
{
    switch (syntax) {
    case Syntax::Integer:
    case Syntax::Counter:
    case Syntax::Gauge:
    case Syntax::TimeTicks:
        return QString::number(number);
    case Syntax::IpAddress: {
        QStringList parts;
        for (const char octet : bytes)
            parts << QString::number(quint8(octet));
        return parts.join(QLatin1Char('.'));
    }
    case Syntax::MacAddress:
    case Syntax::HexString:
        return QString::fromLatin1(bytes.toHex().toUpper());
    case Syntax::DisplayString:
        return QString::fromLatin1(bytes);
    }
    return {};
}

}  // namespace sim
