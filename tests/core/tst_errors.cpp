// Result mapping, message catalogs and placeholder replacement.
#include "errors.h"

#include <QTemporaryDir>
#include <QTest>

// Checks three things: how raw results from several families map to one error code and text, how
// catalog files replace built-in texts per family, and how placeholders are filled.
class TestErrors : public QObject {
  Q_OBJECT

private slots:
  // Runs after every test row so a catalog loaded by one row cannot change the built-in texts that
  // the next row expects.
  void cleanup() { ResetCatalogs(); }

  void mapResult_data()
  {
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Each family has its own success value: 0, -1401 and 1400 all map to code 0 with the same Ok
    // text.
    QTest::newRow("success") << 0 << 0 << "(QxSNMP++) Ok!";
    QTest::newRow("v3 mp success") << -1401 << 0 << "(QxSNMP++) Ok!";
    QTest::newRow("usm success") << 1400 << 0 << "(QxSNMP++) Ok!";
    // SNMP error statuses map to -100 minus the status, so status 2 gives -102 and status 19 gives
    // -119.
    QTest::newRow("noSuchName") << 2 << -102 << "(SNMP) Variable does not exist!";
    QTest::newRow("outdated firmware") << 19 << -119 << "(SNMP) Cannot download the overdue firmware!";
    // 20 is no error status: it must not run past the status table.
    QTest::newRow("status 20") << 20 << -528 << "(QxSNMP++) Unknown error code!";
    // Class results map to -400 plus the result: -5 gives -405 and -23 gives -423. The next row
    // shows that -24 is past the end and falls to -528.
    QTest::newRow("timeout") << -5 << -405 << "(SNMPClass) SNMP request timed out!";
    QTest::newRow("last class") << -23 << -423 << "(SNMPClass) Blocked Mode Shutdown!";
    QTest::newRow("below class") << -24 << -528 << "(QxSNMP++) Unknown error code!";
    // USM results map to 1100 minus the result, so 1404 gives -304 and 1414 gives -314.
    QTest::newRow("unknown user") << 1404 << -304 << "(SNMPv3USM) Unknown SecurityName!";
    QTest::newRow("wrong digest") << 1408 << -308 << "(SNMPv3USM) Authentication failure!";
    QTest::newRow("last usm") << 1414 << -314 << "(SNMPv3USM) Address error!";
    // v3 results map to the result plus 1201, so -1403 gives -202 and -1418 gives -217.
    QTest::newRow("not in time window") << -1403 << -202 << "(SNMPv3) Message not in Time Window!";
    QTest::newRow("last v3") << -1418 << -217 << "(SNMPv3) Report sent!";
    // -100 lies between the families and falls to the same unknown code -528 as the other
    // unmatched rows.
    QTest::newRow("between families") << -100 << -528 << "(QxSNMP++) Unknown error code!";
  }
  void mapResult()
  {
    QFETCH(int, result);
    QFETCH(int, code);
    QFETCH(QString, text);
    const QxMappedResult mapped = MapResult(result);
    QCOMPARE(mapped.code, code);
    QCOMPARE(mapped.text, text);
  }

  // Texts are compared character for character, so the irregular spacing after the family tag in
  // -420 and -409 is expected exactly as stored.
  void codeTextOfEveryFamily_data()
  {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("-509") << -509 << "(QxSNMP++) Invalid IP Address or DNS name!";
    QTest::newRow("-522") << -522 << "(QxSNMP++) Count of the associated visual controls is not enough!";
    QTest::newRow("-420 keeps its blank") << -420 << "(SNMP Class) Transport is not supported!";
    QTest::newRow("-409 keeps its missing blank") << -409 << "(SNMPClass)Unknown error code!";
    QTest::newRow("unknown") << -600 << "(QxSNMP++) Unknown error code!";
  }
  void codeTextOfEveryFamily()
  {
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(CodeText(code), text);
    // An exception built from a code must carry the same message as CodeText, so both paths are
    // held to one text.
    QCOMPARE(QxException::fromCode(code).message(), text);
  }

  // CommonText takes negative numbers while MessageText takes a family and a zero-based index;
  // placeholders such as [DELIMITER] and [COUNT] come back unreplaced.
  void commonTexts()
  {
    QCOMPARE(CommonText(-1), QStringLiteral("(QxCommon) Bad logic operand!"));
    QCOMPARE(CommonText(-10), QStringLiteral("(QxCommon) Please enter a delimited number string with delimiter "
                                             "'[DELIMITER]'.\nHere,the count of the number is equal to [COUNT]!"));
    QCOMPARE(MessageText(QxFamily::StatusFormat, 1), QStringLiteral("Set: [ERROR] Request:[VARLIST]. Receive at [TIME]."));
  }

  // Blank or whitespace-only lines are skipped, other lines keep their blanks, and CR before LF is
  // dropped. A literal backslash-n becomes a line break, and a line longer than 1023 bytes is
  // split.
  void loadCatalog_data()
  {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("blank lines are skipped") << QByteArray("\n  \n\t\nEins\n") << QStringList{"Eins"};
    QTest::newRow("text keeps its blanks") << QByteArray("  Eins  \nZwei") << QStringList{"  Eins  ", "Zwei"};
    QTest::newRow("crlf line ends") << QByteArray("Eins\r\nZwei\r\n") << QStringList{"Eins", "Zwei"};
    QTest::newRow("escaped line break") << QByteArray("a\\nb\n") << QStringList{"a\nb"};
    // The read stops after 1023 bytes, so the first entry is exactly the 1023 x's and the rest of
    // the line, yy, becomes the next entry.
    QTest::newRow("overlong line is read as two")
        << QByteArray(1023, 'x') + QByteArray("yy\n") << QStringList{QString(1023, 'x'), "yy"};
  }
  // Entries fill the Common family from index 0 in file order; each expected entry is checked at
  // its index.
  void loadCatalog()
  {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, entries);
    QTemporaryDir dir;
    const QString path = dir.filePath("common.err");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    QVERIFY(LoadCatalog(QxFamily::Common, path));
    for (int i = 0; i < entries.size(); ++i)
      QCOMPARE(MessageText(QxFamily::Common, i), entries[i]);
    // Entries the catalog does not reach keep their built-in texts.
    QCOMPARE(CommonText(-8), QStringLiteral("(QxCommon) Please enter a number between [MIN] and [MAX]!"));
    // Other families are untouched.
    QCOMPARE(CodeText(-405), QStringLiteral("(SNMPClass) SNMP request timed out!"));
  }

  // A missing file, a file of only blank lines and an empty file all yield no entries.
  void catalogThatChangesNothing_data()
  {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing file") << false << QByteArray();
    QTest::newRow("only blank lines") << true << QByteArray(" \n\r\n\t \n");
    QTest::newRow("empty file") << true << QByteArray();
  }
  void catalogThatChangesNothing()
  {
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("snmp.err");
    if (exists) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    // A false return with the -102 text still built-in shows that a catalog with no entries leaves
    // the family as it was.
    QVERIFY(!LoadCatalog(QxFamily::SnmpStatus, path));
    QCOMPARE(CodeText(-102), QStringLiteral("(SNMP) Variable does not exist!"));
  }

  // In the library family, code -500 minus i is entry i, so -502 reads a.err's third line, A2.
  // Loading b.err, which has one line, brings -502 back to its built-in text. A later catalog
  // therefore starts from the built-in texts instead of layering over the earlier one.
  void laterCatalogReplacesEarlier()
  {
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& text) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    write("a.err", "A0\nA1\nA2\n");
    write("b.err", "B0\n");
    QVERIFY(LoadCatalog(QxFamily::Library, dir.filePath("a.err")));
    QCOMPARE(CodeText(-502), QStringLiteral("A2"));
    QVERIFY(LoadCatalog(QxFamily::Library, dir.filePath("b.err")));
    QCOMPARE(CodeText(0), QStringLiteral("B0"));
    QCOMPARE(CodeText(-502), QString::fromUtf8(
        "(QxSNMP++) Bad format at line([LINENO])in SNMP variables file([FILENAME])!"));
  }

  // Every occurrence is replaced, and the inserted value is not searched again, so a value that
  // holds the placeholder cannot expand repeatedly.
  void replacePlaceholder_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::newRow("every occurrence") << "[MIN]..[MIN]" << "[MIN]" << "1" << "1..1";
    QTest::newRow("value holding the placeholder is not rescanned") << "a[X]b" << "[X]" << "[X][X]" << "a[X][X]b";
    QTest::newRow("absent") << "abc" << "[X]" << "1" << "abc";
    QTest::newRow("empty value") << "x[LEN]y" << "[LEN]" << "" << "xy";
  }
  void replacePlaceholder()
  {
    QFETCH(QString, text);
    QFETCH(QString, placeholder);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QCOMPARE(ReplacePlaceholder(text, placeholder, value), result);
  }
};

QTEST_GUILESS_MAIN(TestErrors)
#include "tst_errors.moc"
