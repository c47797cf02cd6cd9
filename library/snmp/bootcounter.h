#pragma once
// The SNMPv3 engine boot counter file: one line per engine ID, the ID in
// uppercase hex, a blank and the count. Lines starting with "#" are comments.

#include <QByteArray>
#include <QString>
#include <cstdint>

inline constexpr char kBootCounterFileName[] = "QxSNMP_PP_BootCounter";
inline constexpr char kLocalEngineId[] = "QxSNMP_PP_Application";

enum QxBootCounterResult : int {
  BOOTS_OK = 0,
  BOOTS_NO_ENTRY = -1,    // the file has no line for the engine
  BOOTS_FILE_OPEN = -2,   // the file cannot be opened (a first start)
  BOOTS_FILE_READ = -3,   // the file exists but could not be read
  BOOTS_FILE_WRITE = -4,  // the new file could not be written
};

// The file name in `directory` (the current directory when it is empty).
QString BootCounterPath(const QString& directory);

// Reads the count stored for the engine; `boots` is 0 unless a line is found.
// A line without a number after the blank counts as 0.
int LoadBootCounter(const QString& path, const QByteArray& engineId, uint32_t& boots);

// Stores the count for the engine, keeping the other engines' lines. The file
// is replaced atomically, so a failed save never loses the previous counts.
int SaveBootCounter(const QString& path, const QByteArray& engineId, uint32_t boots);
