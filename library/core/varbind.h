#pragma once
// One variable binding as the module sees it, independent of the SNMP engine:
// the engine adapter converts to and from its own representation.

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class QxVbType {
  Absent,         // no value at all (a request varbind, or nothing received)
  Null,
  Integer,        // signed 32-bit in `number`
  OctetString,    // `bytes`
  ObjectId,       // dotted text in `oidValue`
  IpAddress,      // 4 bytes in `bytes`
  Counter32,      // unsigned 32-bit in `number`
  Gauge32,        // unsigned 32-bit in `number`
  TimeTicks,      // unsigned 32-bit in `number`
  Opaque,         // `bytes`
  Counter64,      // `counter64`
  NoSuchObject,   // v2c exceptions: no value
  NoSuchInstance,
  EndOfMibView,
};

struct QxVarbind {
  QString oid;
  QxVbType type = QxVbType::Absent;
  int64_t number = 0;
  uint64_t counter64 = 0;
  QByteArray bytes;
  QString oidValue;
  // A value that is never shown in traces (a password): the trace names
  // the OID only.
  bool secret = false;

  bool hasValue() const
  {
    return type != QxVbType::Absent && type != QxVbType::Null && type != QxVbType::NoSuchObject
        && type != QxVbType::NoSuchInstance && type != QxVbType::EndOfMibView;
  }
};

const char* VbTypeName(QxVbType type);
