#pragma once
// Helpers shared by the fuzz targets: a failed check ends the run the way a
// sanitizer report does (abort, so that libFuzzer keeps the input), and a
// reader takes the parts of an input one after the other.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void Fail(const char* what, const QString& detail = {})
{
  std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qPrintable(detail));
  std::abort();
}

class FuzzReader {
public:
  FuzzReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  size_t remaining() const { return size_ - at_; }
  // 0 once the input is used up.
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t number()
  {
    const uint32_t high = byte();
    return high << 8 | byte();
  }
  // A run of at most `count` bytes, fewer at the end of the input.
  QByteArray bytes(size_t count)
  {
    const size_t n = count < remaining() ? count : remaining();
    const QByteArray run(reinterpret_cast<const char*>(data_ + at_), static_cast<qsizetype>(n));
    at_ += n;
    return run;
  }
  // A length byte and that many bytes.
  QByteArray chunk() { return bytes(byte()); }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};
