#include "snmptarget.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

namespace {

// Also true for a text of dots only, so such a text never reaches the resolver.
bool looksNumeric(const QString& text)
{
  for (const QChar c : text)
    if (c != QLatin1Char('.') && !c.isDigit())
      return false;
  return true;
}

// Allows at most 253 characters, and only letters, digits, hyphen, dot and underscore. A leading
// dot or hyphen is refused.
bool isHostName(const QString& text)
{
  if (text.size() > 253)
    return false;
  for (const QChar c : text) {
    const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c == QLatin1Char('_');
    if (!ok)
      return false;
  }
  return !text.startsWith(QLatin1Char('.')) && !text.startsWith(QLatin1Char('-'));
}

}  // namespace

const char* PduCommandName(QxPduCommand command)
{
  switch (command) {
  case QxPduCommand::Get: return "GET";
  case QxPduCommand::GetNext: return "GET-NEXT";
  case QxPduCommand::Set: return "SET";
  case QxPduCommand::GetBulk: return "GET-BULK";
  }
  return "?";
}

bool ResolveIPv4(const QString& text, QString& address)
{
  const QString name = text.trimmed();
  if (name.isEmpty())
    return false;
  const QByteArray latin = name.toLatin1();
  in_addr parsed{};
  // inet_pton accepts only four dotted decimal parts, so the trimmed text is kept unchanged.
  if (inet_pton(AF_INET, latin.constData(), &parsed) == 1) {
    address = name;
    return true;
  }
  if (looksNumeric(name) || !isHostName(name))
    return false;

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // On any failure `address` keeps its previous value.
  if (getaddrinfo(latin.constData(), nullptr, &hints, &found) != 0 || !found)
    return false;
  // The result list is freed on every return below, including the inet_ntop failure.
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, &freeaddrinfo);
  char buffer[INET_ADDRSTRLEN] = {};
  const auto* sin = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  if (!inet_ntop(AF_INET, &sin->sin_addr, buffer, sizeof buffer))
    return false;
  address = QString::fromLatin1(buffer);
  return true;
}
