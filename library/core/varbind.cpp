/*
 * Gives each varbind type the name that traces and messages show for it: the SNMP syntax name for
 * value types and the v2c exception names for the three exception types.
 */
#include "varbind.h"

const char* VbTypeName(QxVbType type)
{
  switch (type) {
  case QxVbType::Absent: return "absent";
  case QxVbType::Null: return "NULL";
  case QxVbType::Integer: return "INTEGER";
  case QxVbType::OctetString: return "OCTET STRING";
  case QxVbType::ObjectId: return "OBJECT IDENTIFIER";
  case QxVbType::IpAddress: return "IpAddress";
  case QxVbType::Counter32: return "Counter32";
  case QxVbType::Gauge32: return "Gauge32";
  case QxVbType::TimeTicks: return "TimeTicks";
  case QxVbType::Opaque: return "Opaque";
  case QxVbType::Counter64: return "Counter64";
  case QxVbType::NoSuchObject: return "noSuchObject";
  case QxVbType::NoSuchInstance: return "noSuchInstance";
  case QxVbType::EndOfMibView: return "endOfMibView";
  }
  // A value outside the enumerators, such as one cast from an integer, falls through the switch to
  // "?".
  return "?";
}
