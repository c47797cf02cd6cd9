/*
 * Builds the start-up settings from the command line and a per-device profile file. applyArguments
 * walks the arguments in order. An argument containing /I sets the device address. Every other
 * argument first has the profile of the address known so far applied, and is then matched against
 * the switch table. Numbers from switches and profile all go through one strict converter that
 * throws StartupError with a message naming the value, so any bad number stops start-up.
 * StartupState carries the settings, plus the address and profile version text that later
 * arguments depend on.
 */
#include "commandline.h"

#include "qxini.h"
#include "shelllog.h"

#include <QFileInfo>
#include <limits>

namespace qap {
namespace {

constexpr char ProfileSection[] = "Program Information";

// The message names the value's source, its allowed range and the text as given.
StartupError badNumber(const QString& what, const QString& text, qint64 min, qint64 max)
{
  return StartupError(QStringLiteral("Cannot start: %1 must be a whole number from %2 to %3, not \"%4\".")
                          .arg(what)
                          .arg(min)
                          .arg(max)
                          .arg(text));
}

// Strict conversion: an optional sign and decimal digits, nothing else, within
// [min, max]. Anything else stops start-up with a message naming the value.
qint64 toNumber(const QString& text, const QString& what, qint64 min, qint64 max)
{
  // For example, "+80" gives 80 and "-0" gives 0, while "", "-", " 80" and "8a" all throw.
  QStringView digits(text);
  bool negative = false;
  if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
    negative = digits.front() == u'-';
    digits = digits.mid(1);
  }
  // A limit of twelve digits keeps the sum below 10^12, so the loop cannot overflow qint64 before
  // the range check.
  if (digits.isEmpty() || digits.size() > 12)
    throw badNumber(what, text, min, max);
  qint64 value = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9')
      throw badNumber(what, text, min, max);
    value = value * 10 + (c.unicode() - u'0');
  }
  if (negative)
    value = -value;
  if (value < min || value > max)
    throw badNumber(what, text, min, max);
  return value;
}

constexpr qint64 IntMin = std::numeric_limits<int32_t>::min();
constexpr qint64 IntMax = std::numeric_limits<int32_t>::max();

uint16_t toPort(const QString& text, const QString& what)
{
  return static_cast<uint16_t>(toNumber(text, what, 0, 65535));
}
uint8_t toVersion(const QString& text, const QString& what)
{
  return static_cast<uint8_t>(toNumber(text, what, 0, 255));
}
int32_t toInt(const QString& text, const QString& what)
{
  return static_cast<int32_t>(toNumber(text, what, IntMin, IntMax));
}
// Protocol numbers and the profile's security level are one below the
// session's numbering.
int32_t toIntPlusOne(const QString& text, const QString& what)
{
  // The upper limit is one below the int maximum so that adding one stays in range. For example,
  // "2" becomes 3.
  return static_cast<int32_t>(toNumber(text, what, IntMin, IntMax - 1) + 1);
}

QString switchName(const char* name)
{
  return QStringLiteral("the switch \"%1\"").arg(QLatin1String(name));
}

// v3Only switches are skipped unless the version is 3. A secret switch's value is logged as
// hidden.
struct Switch {
  const char* name;
  bool v3Only;
  bool secret;  // never logged
  void (*apply)(StartupSettings&, const QString& value);
};

// In the order in which an argument is searched: the first that occurs wins.
const Switch Switches[] = {
  {"/R", false, true, [](StartupSettings& s, const QString& v) { s.ReadCommunity = v; }},
  {"/W", false, true, [](StartupSettings& s, const QString& v) { s.WriteCommunity = v; }},
  {"/v", false, false, [](StartupSettings& s, const QString& v) { s.Version = toVersion(v, switchName("/v")); }},
  {"/t", true, false, [](StartupSettings& s, const QString& v) { s.Port = toPort(v, switchName("/t")); }},
  {"/c", true, false, [](StartupSettings& s, const QString& v) { s.ContextName = v; }},
  {"/d", true, false, [](StartupSettings& s, const QString& v) { s.ContextEngineID = v; }},
  {"/m", true, false, [](StartupSettings& s, const QString& v) { s.SecurityModel = toInt(v, switchName("/m")); }},
  {"/l", true, false, [](StartupSettings& s, const QString& v) { s.SecurityLevel = toInt(v, switchName("/l")); }},
  {"/n", true, false, [](StartupSettings& s, const QString& v) { s.SecurityName = v; }},
  {"/A", true, true, [](StartupSettings& s, const QString& v) { s.AuthPassword = v; }},
  {"/P", true, true, [](StartupSettings& s, const QString& v) { s.PrivPassword = v; }},
  {"/a", true, false, [](StartupSettings& s, const QString& v) { s.AuthProtocol = toIntPlusOne(v, switchName("/a")); }},
  {"/p", true, false, [](StartupSettings& s, const QString& v) { s.PrivProtocol = toIntPlusOne(v, switchName("/p")); }},
};

void applySwitch(const QString& argument, StartupState& state)
{
  // Version 3 comes either from the profile's version text or from a /v switch in an earlier
  // argument. A /v in the same argument cannot unlock a v3 switch.
  const bool v3 = state.profileVersionText == u"3" || state.settings.Version == 3;
  for (const Switch& sw : Switches) {
    if (sw.v3Only && !v3)
      continue;
    // The name may appear anywhere in the argument, and matching is case-sensitive, so /a and /A
    // are different switches. The table order decides between two names in one argument.
    const qsizetype at = argument.indexOf(QLatin1String(sw.name));
    if (at < 0)
      continue;
    // The value is everything after the two characters of the switch, so an empty remainder fails
    // for a number switch and sets an empty text for a text switch.
    const QString value = argument.mid(at + 2);
    sw.apply(state.settings, value);
    qCDebug(lcStartup).noquote() << "switch" << sw.name << (sw.secret ? QStringLiteral("<hidden>") : value);
    return;
  }
  qCDebug(lcStartup) << "argument without a switch ignored";
}

}  // namespace

// The message is kept both as the standard what() text and as a QString.
StartupError::StartupError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

QString profileFileName(const QString& profileFolder, const QString& deviceAddressText)
{
  // No separator is added, so the folder must end with one. For example, "profiles/" and "ap" give
  // "profiles/ap.cfg".
  return profileFolder + deviceAddressText + QStringLiteral(".cfg");
}

void applyProfile(const QString& fileName, StartupState& state)
{
  const QxIni ini(fileName);
  const QString section = QLatin1String(ProfileSection);
  auto read = [&](const char* key) { return ini.ReadString(section, QLatin1String(key), QString()); };
  auto what = [&](const char* key) {
    return QStringLiteral("\"%1\" in the profile %2").arg(QLatin1String(key), fileName);
  };
  StartupSettings& s = state.settings;

  // AgentPort, Version and SecurityModel have no fallback: an empty value fails the strict
  // conversion and stops start-up.
  s.Port = toPort(read("AgentPort"), what("AgentPort"));
  const QString version = read("Version");
  s.Version = toVersion(version, what("Version"));
  // The text is rebuilt from the parsed number, so "03" is stored as "3" and still enables the v3
  // switches.
  state.profileVersionText = QString::number(s.Version);
  // An empty ContextName keeps the current one, whereas ContextEngineID and SecurityName are
  // always overwritten, even with empty text.
  if (const QString name = read("ContextName"); !name.isEmpty())
    s.ContextName = name;
  s.ContextEngineID = read("ContextEngineID");
  s.SecurityModel = toInt(read("SecurityModel"), what("SecurityModel"));
  // An absent level or protocol leaves the session's value: only a written
  // value other than 0 changes it.
  if (const QString level = read("SecurityLevel"); !level.isEmpty() && level != u"0")
    s.SecurityLevel = toIntPlusOne(level, what("SecurityLevel"));
  s.SecurityName = read("SecurityName");
  if (const QString auth = read("AuthProtocol"); !auth.isEmpty() && auth != u"0")
    s.AuthProtocol = toIntPlusOne(auth, what("AuthProtocol"));
  if (const QString priv = read("PrivProtocol"); !priv.isEmpty() && priv != u"0")
    s.PrivProtocol = toIntPlusOne(priv, what("PrivProtocol"));
  if (const QString pass = read("AuthPassword"); !pass.isEmpty())
    s.AuthPassword = pass;
  if (const QString pass = read("PrivPassword"); !pass.isEmpty())
    s.PrivPassword = pass;
  qCDebug(lcStartup).noquote() << "profile" << fileName << "applied:" << describeForLog(s);
}

void applyArguments(const QStringList& arguments, const QString& profileFolder, StartupState& state)
{
  for (const QString& argument : arguments) {
    // An address argument is only recorded. No profile is read and no switch is matched for it.
    if (const qsizetype at = argument.indexOf(QLatin1String("/I")); at >= 0) {
      state.settings.Address = argument.mid(at + 2);
      state.deviceAddressText = state.settings.Address;
      qCDebug(lcStartup) << "device" << state.deviceAddressText;
      continue;
    }
    // The profile named by the address known so far is applied again before each switch argument.
    // Before any /I, it is looked up by the current address text.
    const QString profile = profileFileName(profileFolder, state.deviceAddressText);
    if (QFileInfo(profile).isFile())
      applyProfile(profile, state);
    applySwitch(argument, state);
  }
}

QString describeForLog(const StartupSettings& s)
{
  // The two-string arg fills %4 and %5 at once. Communities and pass phrases are left out of the
  // text.
  return QStringLiteral("address %1 port %2 version %3 context \"%4\" engine \"%5\" model %6 level %7 "
                        "user \"%8\" auth %9 priv %10 (communities and pass phrases hidden)")
      .arg(s.Address)
      .arg(s.Port)
      .arg(s.Version)
      .arg(s.ContextName, s.ContextEngineID)
      .arg(s.SecurityModel)
      .arg(s.SecurityLevel)
      .arg(s.SecurityName)
      .arg(s.AuthProtocol)
      .arg(s.PrivProtocol);
}

}  // namespace qap
