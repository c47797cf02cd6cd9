/*
 * A loopback UDP responder for tests. The constructor binds an ephemeral port and starts a thread
 * running run(). run() polls the socket, parses each datagram into a FakeRequest, records it under
 * mutex_ and asks the behaviour callback for an answer. The answer is sent as given in raw, or
 * else built by encodeResponse from the BER helpers tlv, integerContent and oidContent, which the
 * static value helpers share. The destructor sets stop_ and joins the thread before closing the
 * socket, so the thread never reads a closed descriptor.
 */
#include "fakeagent.h"

#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Definite-length BER form: short form below 128, otherwise 0x81 or 0x82 followed by one or two
// length bytes. For example, 200 gives 81 C8 and 300 gives 82 01 2C.
QByteArray encodeLength(qsizetype length)
{
  QByteArray out;
  if (length < 0x80) {
    out.append(static_cast<char>(length));
  } else if (length < 0x100) {
    out.append(static_cast<char>(0x81));
    out.append(static_cast<char>(length));
  } else {
    out.append(static_cast<char>(0x82));
    out.append(static_cast<char>(length >> 8));
    out.append(static_cast<char>(length & 0xff));
  }
  return out;
}

QByteArray tlv(uint8_t tag, const QByteArray& content)
{
  return QByteArray(1, static_cast<char>(tag)) + encodeLength(content.size()) + content;
}

// Writes all eight bytes big-endian, then drops each leading byte that only repeats the sign of
// the next one. For example, 128 starts as 00..00 80 and stops at 00 80, since dropping that zero
// would make it read as negative, while -1 shrinks to the single byte FF.
QByteArray integerContent(int64_t value)
{
  QByteArray out;
  for (int shift = 56; shift >= 0; shift -= 8)
    out.append(static_cast<char>((value >> shift) & 0xff));
  // Minimal two's complement form.
  while (out.size() > 1
      && ((out[0] == 0 && !(out[1] & 0x80)) || (static_cast<uint8_t>(out[0]) == 0xff && (out[1] & 0x80))))
    out.remove(0, 1);
  return out;
}

// Empty parts are skipped, so a leading dot does not matter. The first two arcs merge into 40 *
// first + second, and each value is written in base 128 with the high bit set on all but its last
// byte: 1.3.6 gives 2B 06, and an arc of 300 gives 82 2C. Fewer than two arcs give empty content.
QByteArray oidContent(const QString& oid)
{
  const QStringList parts = oid.split(QLatin1Char('.'), Qt::SkipEmptyParts);
  std::vector<uint32_t> ids;
  for (const QString& p : parts)
    ids.push_back(p.toUInt());
  QByteArray out;
  if (ids.size() < 2)
    return out;
  std::vector<uint32_t> encoded{ids[0] * 40 + ids[1]};
  encoded.insert(encoded.end(), ids.begin() + 2, ids.end());
  for (const uint32_t id : encoded) {
    QByteArray bytes;
    uint32_t v = id;
    bytes.prepend(static_cast<char>(v & 0x7f));
    while (v >>= 7)
      bytes.prepend(static_cast<char>((v & 0x7f) | 0x80));
    out += bytes;
  }
  return out;
}

// A bounds-checked reader of BER elements.
class Reader {
public:
  Reader(const QByteArray& data, qsizetype from, qsizetype to) : data_(data), pos_(from), end_(to) {}

  bool atEnd() const { return pos_ >= end_; }

  // Reads one tag and length, returns where the content starts and how long it is, and moves past
  // it. Long lengths of one or two bytes are accepted; any element that would run past end_
  // returns false.
  bool next(uint8_t& tag, qsizetype& start, qsizetype& length)
  {
    if (pos_ + 2 > end_)
      return false;
    tag = static_cast<uint8_t>(data_[pos_++]);
    qsizetype len = static_cast<uint8_t>(data_[pos_++]);
    if (len & 0x80) {
      const int n = len & 0x7f;
      if (n == 0 || n > 2 || pos_ + n > end_)
        return false;
      len = 0;
      for (int i = 0; i < n; ++i)
        len = len << 8 | static_cast<uint8_t>(data_[pos_++]);
    }
    if (pos_ + len > end_)
      return false;
    start = pos_;
    length = len;
    pos_ += len;
    return true;
  }

  // Accepts only tag 0x02 with 1 to 8 content bytes. The first byte is sign-extended and the rest
  // are added in base 256: FF 38 gives -1 * 256 + 56 = -200.
  bool integer(int64_t& value)
  {
    uint8_t tag = 0;
    qsizetype start = 0, length = 0;
    if (!next(tag, start, length) || tag != 0x02 || length < 1 || length > 8)
      return false;
    value = static_cast<int8_t>(data_[start]);
    for (qsizetype i = 1; i < length; ++i)
      value = value * 256 + static_cast<uint8_t>(data_[start + i]);
    return true;
  }

private:
  const QByteArray& data_;
  qsizetype pos_;
  qsizetype end_;
};

// Reverses oidContent: bytes with the high bit set accumulate, and the next byte without it ends a
// value. The first value splits into value / 40 and value % 40, so 2B gives 1.3; empty content
// gives an empty string.
QString decodeOid(const QByteArray& data, qsizetype start, qsizetype length)
{
  QStringList parts;
  uint32_t value = 0;
  bool firstDone = false;
  for (qsizetype i = 0; i < length; ++i) {
    const uint8_t b = static_cast<uint8_t>(data[start + i]);
    value = value << 7 | (b & 0x7f);
    if (b & 0x80)
      continue;
    if (!firstDone) {
      parts << QString::number(value / 40) << QString::number(value % 40);
      firstDone = true;
    } else {
      parts << QString::number(value);
    }
    value = 0;
  }
  return parts.join(QLatin1Char('.'));
}

// Walks nested Readers: the outer sequence, then the version, the community and the PDU, whose tag
// is stored unchecked. In the PDU, the error status is discarded and the error index is kept as
// maxRepetitions. Any malformed element rejects the whole datagram.
bool parseRequest(const QByteArray& data, FakeRequest& request)
{
  Reader top(data, 0, data.size());
  uint8_t tag = 0;
  qsizetype start = 0, length = 0;
  if (!top.next(tag, start, length) || tag != 0x30)
    return false;
  Reader message(data, start, start + length);
  int64_t version = 0;
  if (!message.integer(version) || !message.next(tag, start, length) || tag != 0x04)
    return false;
  request.version = static_cast<int>(version);
  request.community = data.mid(start, length);
  if (!message.next(tag, start, length))
    return false;
  request.pduType = tag;
  Reader pdu(data, start, start + length);
  int64_t id = 0, status = 0, index = 0;
  if (!pdu.integer(id) || !pdu.integer(status) || !pdu.integer(index) || !pdu.next(tag, start, length) || tag != 0x30)
    return false;
  request.requestId = static_cast<int32_t>(id);
  request.maxRepetitions = static_cast<int>(index);
  Reader list(data, start, start + length);
  while (!list.atEnd()) {
    if (!list.next(tag, start, length) || tag != 0x30)
      return false;
    Reader vb(data, start, start + length);
    qsizetype vstart = 0, vlength = 0;
    if (!vb.next(tag, vstart, vlength) || tag != 0x06)
      return false;
    request.oids.push_back(decodeOid(data, vstart, vlength));
    // The value is kept whole, tag and length included, from the end of the OID content to the end
    // of the value content.
    const qsizetype valueStart = vstart + vlength;
    if (!vb.next(tag, vstart, vlength))
      return false;
    request.values.push_back(data.mid(valueStart, vstart + vlength - valueStart));
  }
  return true;
}

}  // namespace

FakeAgent::FakeAgent(FakeBehaviour behaviour) : behaviour_(std::move(behaviour))
{
  // Port 0 lets the system choose; getsockname reads back the chosen port for port().
  fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { run(); });
}

FakeAgent::~FakeAgent()
{
  // run() notices stop_ within one 50 ms poll or one 10 ms delay step, so join does not wait out a
  // long delayMs.
  stop_ = true;
  thread_.join();
  ::close(fd_);
}

std::vector<FakeRequest> FakeAgent::requests() const
{
  const std::lock_guard lock(mutex_);
  return requests_;
}

void FakeAgent::run()
{
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0)
      continue;
    char buffer[65536];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n <= 0)
      continue;
    // Counted before parsing, so datagramCount includes datagrams that parseRequest rejects, while
    // requestCount counts only parsed ones.
    ++datagrams_;
    FakeRequest request;
    if (!parseRequest(QByteArray(buffer, static_cast<qsizetype>(n)), request))
      continue;
    {
      const std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    ++count_;
    // An empty behaviour or an empty optional sends nothing, which the time-out tests rely on.
    const std::optional<FakeResponse> response = behaviour_ ? behaviour_(request) : std::nullopt;
    if (!response)
      continue;
    for (int waited = 0; waited < response->delayMs && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The answer goes back to the address and port that sent the request.
    const QByteArray out = response->raw.isEmpty() ? encodeResponse(request, *response) : response->raw;
    ::sendto(fd_, out.constData(), static_cast<size_t>(out.size()), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
  }
}

QByteArray FakeAgent::encodeResponse(const FakeRequest& request, const FakeResponse& response) const
{
  QByteArray list;
  for (const FakeVarbind& vb : response.varbinds)
    list += tlv(0x30, tlv(0x06, oidContent(vb.oid)) + vb.value);
  // With keepRequestId false, the ID is shifted so that the answer matches no request the client
  // sent.
  const int32_t id = response.keepRequestId ? request.requestId : request.requestId + 7;
  const QByteArray pdu = tlv(0x02, integerContent(id)) + tlv(0x02, integerContent(response.errorStatus))
      + tlv(0x02, integerContent(response.errorIndex)) + tlv(0x30, list);
  // Version and community echo the request.
  const QByteArray message = tlv(0x02, integerContent(request.version)) + tlv(0x04, request.community) + tlv(0xA2, pdu);
  return tlv(0x30, message);
}

QByteArray FakeAgent::integer(int64_t value)
{
  return tlv(0x02, integerContent(value));
}

QByteArray FakeAgent::octets(const QByteArray& bytes)
{
  return tlv(0x04, bytes);
}

QByteArray FakeAgent::null()
{
  return tlv(0x05, {});
}

QByteArray FakeAgent::objectId(const QString& oid)
{
  return tlv(0x06, oidContent(oid));
}

QByteArray FakeAgent::counter32(uint32_t value)
{
  return tlv(0x41, integerContent(value));
}

QByteArray FakeAgent::endOfMibView()
{
  return tlv(0x82, {});
}
