#pragma once
// What the page tests share: a simulator the session talks to, and the
// message boxes a page showed.

#include "scriptedprompter.h"
#include "simulatorfixture.h"
#include "snmpsession.h"

#include <QStringList>

// Points the SNMP session at a running simulator (SNMPv2c, its communities).
// Requests take the settings when they are created, so call it before a page opens.
inline void pointSessionAt(const qaptest::SimulatorFixture& sim)
{
  QxSNMPDevice.Address = sim.address();
  QxSNMPDevice.Port = sim.port();
  QxSNMPSecurity.Version = SNMP_V2C;
  QxSNMPSecurity.ReadCommunity = sim.readCommunity();
  QxSNMPSecurity.WriteCommunity = sim.writeCommunity();
}

// Starts the simulator with a scenario (JSON text) and points the session at it.
inline bool startDevice(qaptest::SimulatorFixture& sim, const QString& scenario)
{
  qaptest::SimulatorFixture::Options options;
  options.scenario = scenario;
  if (!sim.start(options))
    return false;
  pointSessionAt(sim);
  return true;
}

// "caption: text" of every message box shown, in order.
inline QStringList messages(const QxScriptedPrompter& prompter)
{
  QStringList shown;
  for (const auto& box : prompter.shown)
    shown << box.caption + QStringLiteral(": ") + box.text;
  return shown;
}
