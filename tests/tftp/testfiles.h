#pragma once
// Files for the TFTP tests: contents that differ per seed, and whole-file I/O.

#include <QByteArray>
#include <QString>

// `size` bytes that differ for each seed and do not repeat every 512 bytes,
// so that a block sent twice or out of place shows in a comparison.
QByteArray Pattern(int size, int seed);
bool WriteFile(const QString& path, const QByteArray& bytes);
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadFile(const QString& path);
