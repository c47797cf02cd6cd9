/*
 * Finds which local IPv4 address the system would use to reach the device, and compares dotted
 * addresses by numeric value rather than by text. The route is found by connecting a datagram
 * socket that sends nothing and reading the address it was bound to.
 */
#include "localaddress.h"

#include "hostaddress.h"
#include "snmptarget.h"

#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qap {

namespace {

std::optional<uint32_t> dottedValue(const QString& text)
{
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4)
    return std::nullopt;
  uint32_t value = 0;
  for (const QString& part : parts) {
    const int number = DottedPartValue(part);
    if (number < 0 || number > 255)
      return std::nullopt;
    value = (value << 8) | static_cast<uint32_t>(number);
  }
  return value;
}

}  // namespace

std::optional<QString> localAddressTowards(const QString& device, uint16_t port)
{
  QString resolved;
  if (!ResolveIPv4(device, resolved))
    return std::nullopt;
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  if (inet_pton(AF_INET, resolved.toLatin1().constData(), &remote.sin_addr) != 1)
    return std::nullopt;

  // Connecting a datagram socket only picks the route and the source address.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return std::nullopt;
  std::optional<QString> local;
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0
      && ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0) {
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &bound.sin_addr, text, sizeof text))
      local = QString::fromLatin1(text);
  }
  ::close(fd);
  return local;
}

bool sameIPv4Address(const QString& a, const QString& b)
{
  const std::optional<uint32_t> x = dottedValue(a);
  // An a that is not an address gives no match, even when b is not one either.
  return x && x == dottedValue(b);
}

}  // namespace qap
