// The log view's parser: how a line of the device's log splits into time,
// type and message, and how a file splits into lines. Odd lines give rows
// with the parts the splitting yields, never a failure.
#include "logparser.h"

#include <QTest>

using qap::LogEntry;

// Registers LogEntry with Qt's meta-type system so that it can be carried in a QVariant.
Q_DECLARE_METATYPE(LogEntry)

class TestLogParser : public QObject {
  Q_OBJECT

private slots:
  void line_data();
  void line();
  void file_data();
  void file();
};

// Each row gives a raw line, whether a row is expected at all, and the three parts expected when
// it is.
void TestLogParser::line_data()
{
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("row");
  QTest::addColumn<QString>("time");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("message");
  QTest::newRow("device line") << "Jan 01 00:00:01\t[SYSACT]System started" << true << "Jan 01 00:00:01"
                               << "SYSACT" << "System started";
  // Only the time stamp is trimmed; the message keeps its leading blank.
  QTest::newRow("blanks around the time, blank before the message")
      << "  Mar 03 10:20:30  \t[NOTICE] SNTP server not reachable" << true << "Mar 03 10:20:30" << "NOTICE"
      << " SNTP server not reachable";
  // The type is taken from the brackets, and what stands between the tab and the opening bracket
  // belongs to no part.
  QTest::newRow("text before the bracket is dropped") << "t\tnoise [WIRELESS]msg" << true << "t" << "WIRELESS" << "msg";
  QTest::newRow("later brackets belong to the message")
      << "t\t[A]x [B] y]" << true << "t" << "A" << "x [B] y]";
  QTest::newRow("empty type and message") << "t\t[]" << true << "t" << "" << "";
  QTest::newRow("no tab: no time stamp") << "[SYSACT]no tab" << true << "" << "SYSACT" << "no tab";
  QTest::newRow("no brackets: all of it is the message") << "t\tno brackets" << true << "t" << "" << "no brackets";
  QTest::newRow("neither tab nor brackets") << "just some text" << true << "" << "" << "just some text";
  QTest::newRow("opening bracket only") << "t\t[NOTICE cut short" << true << "t" << "" << "NOTICE cut short";
  // With no opening bracket, the text before the closing bracket is the type. "a]b[c]d" shows that
  // when an opening bracket is present, the type is read from it instead.
  QTest::newRow("closing bracket only") << "t\tNOTICE]text" << true << "t" << "NOTICE" << "text";
  QTest::newRow("closing before opening") << "t\ta]b[c]d" << true << "t" << "c" << "d";
  // A line that leaves nothing after the split gives no row: the tab alone, or the empty and blank
  // lines below.
  QTest::newRow("tab only") << "\t" << false << "" << "" << "";
  QTest::newRow("second tab stays in the message") << "t\t[A]x\ty" << true << "t" << "A" << "x\ty";
  QTest::newRow("empty") << "" << false << "" << "" << "";
  QTest::newRow("blanks only") << "   " << false << "" << "" << "";
}

void TestLogParser::line()
{
  QFETCH(QString, line);
  QFETCH(bool, row);
  QFETCH(QString, time);
  QFETCH(QString, type);
  QFETCH(QString, message);
  const std::optional<LogEntry> entry = qap::ParseLogLine(line);
  QCOMPARE(entry.has_value(), row);
  // The entry is dereferenced only here, where the line above has already shown that it holds a
  // value.
  if (row)
    QCOMPARE(*entry, (LogEntry{time, type, message}));
}

void TestLogParser::file_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("rows");
  QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
  QTest::newRow("one line, no line end") << QByteArray("a\t[B]c") << QStringList{"a\t[B]c"} << 1;
  // A final line end closes the last line and opens no empty one. The empty middle line is kept as
  // a line but gives no row, so three lines give two rows.
  QTest::newRow("line ends") << QByteArray("a\n\nb\n") << QStringList{"a", "", "b"} << 2;
  // The carriage return is dropped along with the line feed.
  QTest::newRow("CRLF") << QByteArray("a\t[B]c\r\n\r\nd\r\n") << QStringList{"a\t[B]c", "", "d"} << 2;
  QTest::newRow("only line ends") << QByteArray("\n\n\n") << QStringList{"", "", ""} << 0;
  // One byte a character: the device's bytes are shown as they are.
  QTest::newRow("bytes above 127") << QByteArray("t\t[A]caf\xe9\n") << QStringList{QString::fromLatin1("t\t[A]caf\xe9")}
                                   << 1;
  // The size is given because the literal holds a zero byte that would otherwise end it. Nine
  // bytes with the line end make a line of eight characters, and that line keeps its zero.
  QTest::newRow("zero byte") << QByteArray("t\t[A]x\0y\n", 9) << QStringList{QString::fromLatin1("t\t[A]x\0y", 8)} << 1;
}

// Splitting and parsing are checked apart: rows counts only the lines that parse to an entry.
void TestLogParser::file()
{
  QFETCH(QByteArray, content);
  QFETCH(QStringList, lines);
  QFETCH(int, rows);
  QCOMPARE(qap::LogFileLines(content), lines);
  QCOMPARE(qap::ParseLog(content).size(), rows);
}

// Runs on a core application without widgets.
QTEST_GUILESS_MAIN(TestLogParser)
#include "tst_logparser.moc"
