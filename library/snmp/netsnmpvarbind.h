#pragma once
// Conversion between net-snmp variables and the module's varbinds. Only
// forward declarations of net-snmp types appear here.

#include "oidtext.h"
#include "varbind.h"

#include <QHash>
#include <vector>

struct variable_list;
struct snmp_pdu;

// Object names parsed once. The same few names are asked for again and again
// (the main window polls the same objects every few seconds), and a look-up
// costs far less than reading a dotted text or spelling one out. Bounded:
// a long walk empties it rather than growing it.
class QxOidNames {
public:
  struct Entry {
    QxOidParts parts;
    bool canonical = false;  // the text is spelt exactly as OidToText spells the parts
  };
  // The parsed name, read and kept on first use; null for a text that is not
  // an OID. Valid until the next Find.
  const Entry* Find(const QString& text);
  // The parsed name if it is kept, without reading it.
  const Entry* Peek(const QString& text) const;

private:
  static constexpr qsizetype kLimit = 512;
  QHash<QString, Entry> parsed_;
};

// Every variable of the list; types the module does not know are taken as
// values it cannot read (absent) and logged.
std::vector<QxVarbind> VarbindsFromNetsnmp(const variable_list* vars);
// The same for the answer to `request`: a variable named as the request's
// varbind at its place takes that varbind's text of the name instead of a
// newly spelt one (the same text, as `names` knows it is spelt that way).
std::vector<QxVarbind> VarbindsFromNetsnmp(
    const variable_list* vars, const std::vector<QxVarbind>& request, const QxOidNames& names);

// Appends one varbind to a PDU; an engine result (0 on success, -17 for an OID
// that is not one).
int AddVarbindToNetsnmpPdu(snmp_pdu* pdu, const QxVarbind& vb);
// The same with names (the varbind's and an OID value's) looked up in `names`.
int AddVarbindToNetsnmpPdu(snmp_pdu* pdu, const QxVarbind& vb, QxOidNames& names);

// "oid = TYPE value" for the request trace; values of octet strings in hex,
// "oid = (hidden)" for a secret value.
QString DescribeVarbind(const QxVarbind& vb);
