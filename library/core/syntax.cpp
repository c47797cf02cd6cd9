/*
 * Classifies syntax codes and holds the keyword lists that map codes to their names. Each list is
 * a function-local static, built once on first use and shared for the life of the process. They
 * are integer lists, so a keyword converts to its code through TextToValue and a code back to its
 * keyword through ValueToText.
 */
#include "syntax.h"

#include "optionlist.h"

bool IsDefinitionSyntax(int syntax)
{
  // The part syntaxes 193 to 198 fall to the default, so a definition that names one is refused.
  switch (syntax) {
  case SYN_BOOLEAN: case SYN_INTEGER: case SYN_BITSTR: case SYN_OCTETSTR: case SYN_NULL:
  case SYN_OBJECTID: case SYN_IPADDRESS: case SYN_COUNTER: case SYN_GUAGE: case SYN_TIMETICKS:
  case SYN_OPAQUE: case SYN_NSAPADDR: case SYN_COUNTER64: case SYN_UINTEGER: case SYN_DOUBLE:
  case SYN_MACADDRESS: case SYN_DATETIME: case SYN_BCDATETIME: case SYN_DISPLAYSTR:
    return true;
  default:
    return false;
  }
}

bool IsHexSyntax(int syntax)
{
  // These are the syntaxes whose values are converted to and from hex text by the value
  // conversions.
  return syntax == SYN_BITSTR || syntax == SYN_OCTETSTR || syntax == SYN_OPAQUE || syntax == SYN_MACADDRESS;
}

const QxOptionList& ItemTypeKeywords()
{
  static const QxOptionList list{
    {SVT_SV, "SVT_SV"}, {MVT_SV, "MVT_SV"}, {MVT_FMV, "MVT_FMV"}, {MVT_UMV, "MVT_UMV"}};
  return list;
}

const QxOptionList& SyntaxKeywords()
{
  // This list also names the part syntaxes. A keyword can therefore yield a code that
  // IsDefinitionSyntax refuses.
  static const QxOptionList list{
    {SYN_INTEGER, "integer"}, {SYN_BITSTR, "bitstr"}, {SYN_OCTETSTR, "octetstr"},
    {SYN_NULL, "null"}, {SYN_OBJECTID, "objectid"}, {SYN_IPADDRESS, "ipaddress"},
    {SYN_COUNTER, "counter"}, {SYN_GUAGE, "guage"}, {SYN_TIMETICKS, "timeticks"},
    {SYN_OPAQUE, "opaque"}, {SYN_COUNTER64, "counter64"}, {SYN_BOOLEAN, "boolean"},
    {SYN_NSAPADDR, "nsapaddr"}, {SYN_UINTEGER, "uinteger"}, {SYN_DOUBLE, "double"},
    {SYN_MACADDRESS, "macaddress"}, {SYN_DATETIME, "datetime"}, {SYN_BCDATETIME, "bcdatetime"},
    {SYN_DISPLAYSTR, "displaystr"}, {SYN_BOOL8, "bool8"}, {SYN_INT8, "int8"},
    {SYN_UINT8, "uint8"}, {SYN_BOOL16, "bool16"}, {SYN_INT16, "int16"}, {SYN_UINT16, "uint16"}};
  return list;
}

const QxOptionList& AccessKeywords()
{
  // ACC_IMPLIED has no keyword, so a text never converts to it.
  static const QxOptionList list{
    {ACC_NOTACCESS, "notaccess"}, {ACC_READONLY, "readonly"}, {ACC_WRITEONLY, "writeonly"},
    {ACC_READWRITE, "readwrite"}, {ACC_DERIVED, "derived"}, {ACC_HIDDEN, "hidden"},
    {ACC_INVALID, "invalid"}};
  return list;
}
