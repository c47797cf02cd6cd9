#pragma once
// Syntax codes, access flags and item types of SNMP variables, with the
// keyword lists that name them.

#include <cstdint>

class QxOptionList;

// Codes below 128 follow the ASN.1/SNMP tags; 193..198 describe parts of a
// value that a control may be bound to and never stand in a definition.
enum QxSyntax : int {
  SYN_BOOLEAN = 1,
  SYN_INTEGER = 2,
  SYN_BITSTR = 3,
  SYN_OCTETSTR = 4,
  SYN_NULL = 5,
  SYN_OBJECTID = 6,
  SYN_IPADDRESS = 64,
  SYN_COUNTER = 65,
  SYN_GUAGE = 66,
  SYN_TIMETICKS = 67,
  SYN_OPAQUE = 68,
  SYN_NSAPADDR = 69,
  SYN_COUNTER64 = 70,
  SYN_UINTEGER = 71,
  SYN_DOUBLE = 72,
  SYN_MACADDRESS = 73,
  SYN_DATETIME = 74,
  SYN_BCDATETIME = 75,
  SYN_DISPLAYSTR = 76,
  SYN_BOOL8 = 193,
  SYN_INT8 = 194,
  SYN_UINT8 = 195,
  SYN_BOOL16 = 196,
  SYN_INT16 = 197,
  SYN_UINT16 = 198,
};

// Access flags; only the low 8 bits are ever tested.
enum QxAccess : int {
  ACC_NOTACCESS = 1,
  ACC_READONLY = 2,
  ACC_WRITEONLY = 4,
  ACC_READWRITE = 6,
  ACC_DERIVED = 8,
  ACC_HIDDEN = 16,
  ACC_INVALID = 32,
  ACC_IMPLIED = 64,
};

enum QxItemType : uint8_t {
  SVT_SV = 0,   // scalars: ".0" appended, read with GET
  MVT_SV = 1,   // single instances, read with GET (or one GET-NEXT)
  MVT_FMV = 2,  // table bound to a list view
  MVT_UMV = 3,  // table
};

// Whether the syntax code may stand in a variable definition.
bool IsDefinitionSyntax(int syntax);
// Octet-string-like syntaxes whose text form is hex.
bool IsHexSyntax(int syntax);

// Process-wide keyword lists (kind 1, case-insensitive): item types, syntaxes
// and access flags with the keywords "SVT_SV", "integer", "readonly" and so on.
const QxOptionList& ItemTypeKeywords();
const QxOptionList& SyntaxKeywords();
const QxOptionList& AccessKeywords();
