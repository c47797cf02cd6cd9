#pragma once
// Conversion between net-snmp variables and the module's varbinds. Only
// forward declarations of net-snmp types appear here.

#include "varbind.h"

#include <vector>

struct variable_list;
struct snmp_pdu;

// Every variable of the list; types the module does not know are taken as
// values it cannot read (absent) and logged.
std::vector<QxVarbind> VarbindsFromNetsnmp(const variable_list* vars);

// Appends one varbind to a PDU; an engine result (0 on success, -17 for an OID
// that is not one).
int AddVarbindToNetsnmpPdu(snmp_pdu* pdu, const QxVarbind& vb);

// "oid = TYPE value" for the request trace; values of octet strings in hex,
// "oid = (hidden)" for a secret value.
QString DescribeVarbind(const QxVarbind& vb);
