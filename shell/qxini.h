#pragma once
// QxIni: reads one value of a per-device profile file in the platform's INI
// format ([Section] headers, key=value lines; ';' and '#' start comments).
// Section and key names match without regard to case, as hosts write them
// by hand.

#include <QString>

class QxIni {
public:
  explicit QxIni(QString fileName) : FileName(std::move(fileName)) {}

  // The key's value (at most 4095 characters) trimmed of blanks and control
  // characters; `defaultValue` when the key is missing or its value empty.
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

  QString FileName;
};
