#pragma once
// A tiny SNMPv1/v2c responder on 127.0.0.1 for answers no real agent gives:
// wrong value types, short values, repeated or backward OIDs, missing
// varbinds, garbage. It runs in its own thread so that synchronous requests
// of the code under test, which do not run the event loop, get their answers.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct FakeRequest {
  int version = 0;
  QByteArray community;
  uint8_t pduType = 0;  // 0xA0 GET, 0xA1 GET-NEXT, 0xA3 SET, 0xA5 GETBULK
  int32_t requestId = 0;
  int maxRepetitions = 0;  // of a GETBULK (its error index field)
  std::vector<QString> oids;
  std::vector<QByteArray> values;  // encoded value of each varbind (tag, length, content)
};

struct FakeVarbind {
  QString oid;
  QByteArray value;  // encoded: use the helpers below
};

struct FakeResponse {
  int errorStatus = 0;
  int errorIndex = 0;
  std::vector<FakeVarbind> varbinds;
  QByteArray raw;               // sent as it is instead, when not empty
  bool keepRequestId = true;    // false answers under another request ID
  int delayMs = 0;              // waits before answering
};

using FakeBehaviour = std::function<std::optional<FakeResponse>(const FakeRequest&)>;

class FakeAgent {
public:
  explicit FakeAgent(FakeBehaviour behaviour);
  ~FakeAgent();
  FakeAgent(const FakeAgent&) = delete;
  FakeAgent& operator=(const FakeAgent&) = delete;

  uint16_t port() const { return port_; }
  int requestCount() const { return count_.load(); }
  // Every datagram received, also those that are not SNMPv1/v2c requests.
  int datagramCount() const { return datagrams_.load(); }
  std::vector<FakeRequest> requests() const;

  // Encoded values.
  static QByteArray integer(int64_t value);
  static QByteArray octets(const QByteArray& bytes);
  static QByteArray null();
  static QByteArray objectId(const QString& oid);
  static QByteArray counter32(uint32_t value);
  static QByteArray endOfMibView();
  static FakeVarbind vb(const QString& oid, const QByteArray& value) { return {oid, value}; }

private:
  void run();
  QByteArray encodeResponse(const FakeRequest& request, const FakeResponse& response) const;

  FakeBehaviour behaviour_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  std::atomic<int> datagrams_{0};
  mutable std::mutex mutex_;
  std::vector<FakeRequest> requests_;
  std::thread thread_;
};
