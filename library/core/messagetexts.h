#pragma once
// Built-in message texts, one table per family (internal to errors.cpp).
#include <vector>

namespace builtin {
extern const std::vector<const char*> snmpStatus, snmpV3, usm, snmpClass, library, statusFormat, common;
}
