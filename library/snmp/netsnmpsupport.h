#pragma once
// net-snmp set-up, its error codes in the engine numbering, and SNMPv3 users.
// Only forward declarations of net-snmp types appear here.

#include "snmptarget.h"

#include <QByteArray>
#include <cstdint>

struct snmp_session;

// Starts net-snmp without its configuration files, MIB modules, persistent
// state or terminal output (its messages go to the log category). False when
// no UDP socket can be opened.
bool InitNetsnmp();

// A net-snmp SNMPERR_* code in the engine numbering (ENGINE_UNMAPPED when none fits).
int MapNetsnmpError(int error);

// Puts the user-based security of a target into a session about to be
// opened: user name, level, protocols and the keys of the pass phrases.
// The session refers to the target's texts, which must outlive the opening.
int SetUserSecurity(snmp_session& session, const QxSnmpTarget& target, int level);

// Drops the cached user of an engine, so that keys from a changed password take effect.
void ForgetUser(const QByteArray& engineId, const QByteArray& name);
// Puts the session's user and keys into the user cache.
void CreateUserOf(snmp_session& session);

// The local SNMPv3 engine ID and boot count.
void SetLocalEngineIdentity(const QByteArray& engineId, uint32_t boots);
