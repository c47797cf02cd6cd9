#pragma once
// Error codes, their texts and the replaceable message catalogs.
//
// Every failure of the SNMP layer and of edit validation has a negative code
// and a text. Texts come from built-in tables that catalog files (one message
// per line) can replace, family by family, so that a host can translate them.

#include <QString>
#include <cstdint>
#include <exception>

// The outcome record handed to result handlers and completion handlers.
struct QxSNMPError {
  int32_t Code = 0;
  int32_t ErrorIndex = 0;
  QString Message;
  QString AgentAddress;
  uint16_t AgentPort = 0;
  bool Done = false;
  uint64_t ErrorNumber = 0;  // running number in its request; all bits set for a success record
};

// Raised by operations that cannot go on; carries the code and its text.
class QxException : public std::exception {
public:
  QxException(int code, QString message);
  // The exception for a code with its current catalog text (SNMP families,
  // or the common family when `common` is set).
  static QxException fromCode(int code);
  static QxException fromCommonCode(int code);

  int code() const { return code_; }
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

private:
  int code_;
  QString message_;
  QByteArray utf8_;
};

enum class QxFamily {
  SnmpStatus,    // -101..-119, "snmp.err"
  SnmpV3,        // -201..-217, "snmpv3.err"
  Usm,           // -301..-314, "snmpusm.err"
  SnmpClass,     // -401..-423, "snmpclass.err"
  Library,       // 0, -501..-528, "qxsnmp.err"
  StatusFormat,  // index 0 (Get) and 1 (Set), "snmp.msg"
  Common,        // 0..-18, "common.err"
};

// Library codes used by name in the code.
enum QxCode : int {
  QX_OK = 0,
  QX_ERR_NOSUCHNAME = -102,
  QX_ERR_TIMEOUT = -405,
  QX_ERR_SESSION = -506,
  QX_ERR_BOOTS_LOAD = -507,
  QX_ERR_BOOTS_SAVE = -508,
  QX_ERR_ADDRESS = -509,
  QX_ERR_GETNEXT_SINGLE = -510,
  QX_ERR_SYNTAX = -511,
  QX_ERR_NULL_IN_EXPR = -512,
  QX_ERR_SYNTAX_IN_EXPR = -513,
  QX_ERR_KEY_COUNT = -514,
  QX_ERR_ITEM_TYPE = -515,
  QX_ERR_ASSOC_ITEM_TYPE = -516,
  QX_ERR_PART_SYNTAX = -517,
  QX_ERR_PART_VALUE = -518,
  QX_ERR_PART_INDEX = -519,
  QX_ERR_NO_OPTIONS = -520,
  QX_ERR_CONTROL_TYPE = -521,
  QX_ERR_CONTROL_COUNT = -522,
  QX_ERR_UNKNOWN = -528,
};

// Common-family codes.
enum QxCommonCode : int {
  QC_OK = 0,
  QC_BAD_LOGIC_OPERAND = -1,
  QC_BAD_FORMAT = -2,
  QC_EMPTY = -3,
  QC_MAXLEN = -4,
  QC_LEN = -5,
  QC_HEX_MAXLEN = -6,
  QC_HEX_LEN = -7,
  QC_RANGE = -8,
  QC_NUM_MAXCOUNT = -9,
  QC_NUM_COUNT = -10,
  QC_NUM_RANGE = -11,
};

// The text of entry `index` of a family. An entry that a loaded catalog left
// without a line shows its built-in text; one that never existed, the empty text.
QString MessageText(QxFamily family, int index);

// The text of an SNMP-layer code (0, -101.., -201.., -301.., -401.., -501..);
// an unknown code gives the text of -528.
QString CodeText(int code);
// The text of a common-family code (0..-18).
QString CommonText(int code);

// Maps a result of the SNMP engine (its three layers' numbering) to a code.
struct QxMappedResult {
  int code;
  QString text;
};
QxMappedResult MapResult(int engineResult);

// Replaces the family's texts by the non-blank lines of a catalog file.
// A file that cannot be opened, or has no non-blank line, changes nothing.
// Returns whether the family was replaced.
bool LoadCatalog(QxFamily family, const QString& path);
// Back to the built-in texts of every family (tests, and a fresh start).
void ResetCatalogs();

// Replaces every occurrence of `placeholder`; inserted values are not scanned again.
QString ReplacePlaceholder(const QString& text, const QString& placeholder, const QString& value);
