/*
 * Builds seeded test contents and reads or writes whole files.
 */
#include "testfiles.h"

#include <QFile>

QByteArray Pattern(int size, int seed)
{
  QByteArray bytes(size, '\0');
  // unsigned: any seed, however large, wraps instead of overflowing
  const auto useed = static_cast<uint32_t>(seed);
  for (int i = 0; i < size; ++i) {
    const auto u = static_cast<uint32_t>(i);
    // The u/509 term shifts the sequence every 509 bytes: for seed 0, bytes 0 and 512 are 0 and 1,
    // since 512*131 is a multiple of 256.
    bytes[i] = static_cast<char>((u * 131u + useed * 17u + u / 509u) & 0xffu);
  }
  return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
