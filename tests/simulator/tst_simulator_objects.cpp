// The simulator serves exactly the objects of its data file, with their SNMP types and values, in
// every SNMP version it speaks.
#include "simulatorfixture.h"
#include "snmptools.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

using namespace qaptest;

namespace {

// The syntax, kind and default value of one object, from the data file's third, fifth and sixth
// tab-separated fields.
struct DataFileObject {
    QString syntax;
    QString kind;
    QString defaultValue;
};

// The data file is found through the QAP_SOURCE_DIR environment variable; error is set only when
// it cannot be opened, so an empty map with no error means the file held no usable line.
QMap<QString, DataFileObject> readDataFile(QString *error)
{
    QMap<QString, DataFileObject> objects;
    QFile file(qEnvironmentVariable("QAP_SOURCE_DIR") + QStringLiteral("/library/device/objects.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(file.fileName());
        return objects;
    }
    while (!file.atEnd()) {
        // chopped(1) drops the line end that readLine keeps.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Lines with any other field count are skipped without an error, which the size check in
        // the test guards against.
        if (fields.size() == 7)
            objects.insert(fields[0], {fields[2], fields[4], fields[5]});
    }
    return objects;
}

struct WalkedObject {
    QString type;
    QString value;
};

// "snmpwalk -On" lines: ".OID = TYPE: value", or ".OID = """ for an empty string.
QMap<QString, WalkedObject> parseWalk(const QString &output)
{
    QMap<QString, WalkedObject> objects;
    // Group 1 is the OID without its leading dot, group 2 the optional type before ": ", group 3
    // the rest of the line.
    static const QRegularExpression line(QStringLiteral("^\\.([0-9.]+) = (?:([A-Za-z0-9-]+): )?(.*)$"));
    for (const QString &text : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        // an empty subtree: snmpwalk asks for the subtree's OID itself and shows the exception
        if (match.hasMatch() && !match.captured(3).startsWith(QLatin1String("No Such")))
            objects.insert(match.captured(1), {match.captured(2), plainValue(match.captured(3))});
    }
    return objects;
}

// The types snmpwalk shows for each syntax of the data file; strings print as STRING, as
// Hex-STRING when not printable, and without a type when empty.
QStringList walkTypesOf(const QString &syntax)
{
    // Every syntax outside the four named here, such as displaystr, takes the string types.
    if (syntax == QLatin1String("integer"))
        return {QStringLiteral("INTEGER")};
    if (syntax == QLatin1String("counter"))
        return {QStringLiteral("Counter32")};
    if (syntax == QLatin1String("ipaddress"))
        return {QStringLiteral("IpAddress")};
    // A MAC address whose bytes happen to be printable is shown as STRING.
    if (syntax == QLatin1String("macaddress"))
        return {QStringLiteral("Hex-STRING"), QStringLiteral("STRING")};
    return {QStringLiteral("STRING"), QString(), QStringLiteral("Hex-STRING")};
}

// With all five tables collected at start, tables that would otherwise be empty also appear in the
// walk and are compared.
const QString allCollections = QStringLiteral(R"({"collected": ["survey1", "survey2", "clients", "wdsinfo", "wdssignal"]})");

}  // namespace

class TestSimulatorObjects : public QObject {
    Q_OBJECT
private slots:
    void walkMatchesDataFile_data();
    void walkMatchesDataFile();
    void collectionTriggersFillTheirTables();
    void wrongV3CredentialsGetNoData();
};

void TestSimulatorObjects::walkMatchesDataFile_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("v1") << QStringLiteral("v1");
    QTest::newRow("v2c") << QStringLiteral("v2c");
    QTest::newRow("v3 SHA and AES") << QStringLiteral("v3 sha aes");
    QTest::newRow("v3 MD5 and DES") << QStringLiteral("v3 md5 des");
    QTest::newRow("v3 SHA without privacy") << QStringLiteral("v3 sha none");
}

void TestSimulatorObjects::walkMatchesDataFile()
{
    QFETCH(QString, version);
    QString error;
    const QMap<QString, DataFileObject> expected = readDataFile(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // More than 500 objects shows the file was read and parsed, not just opened.
    QVERIFY(expected.size() > 500);

    SimulatorFixture sim;
    SimulatorFixture::Options options;
    options.scenario = allCollections;
    options.v3Users = {QStringLiteral("shaaes:sha:shapass123:aes:aespass123"),
                       QStringLiteral("md5des:md5:md5pass123:des:despass123"),
                       QStringLiteral("shaonly:sha:shapass123:none:unused")};
    QVERIFY2(sim.start(options), qPrintable(sim.error()));

    QStringList arguments;
    if (version == QLatin1String("v1"))
        arguments = v1Arguments(sim.readCommunity(), sim.target());
    else if (version == QLatin1String("v2c"))
        arguments = v2cArguments(sim.readCommunity(), sim.target());
    else if (version == QLatin1String("v3 sha aes"))
        arguments = v3Arguments(QStringLiteral("shaaes"), QStringLiteral("authPriv"), QStringLiteral("SHA"), QStringLiteral("shapass123"), QStringLiteral("AES"), QStringLiteral("aespass123"), sim.target());
    else if (version == QLatin1String("v3 md5 des"))
        arguments = v3Arguments(QStringLiteral("md5des"), QStringLiteral("authPriv"), QStringLiteral("MD5"), QStringLiteral("md5pass123"), QStringLiteral("DES"), QStringLiteral("despass123"), sim.target());
    else
        arguments = v3Arguments(QStringLiteral("shaonly"), QStringLiteral("authNoPriv"), QStringLiteral("SHA"), QStringLiteral("shapass123"), {}, {}, sim.target());
    // A full walk of the device subtree can take long, especially over SNMPv3, so the bound is 120
    // s.
    const ToolResult walk = runTool(QStringLiteral("snmpwalk"), arguments << QStringLiteral("1.3.6.1.4.1.171.11.37.4"), 120000);
    QVERIFY2(walk.finished && walk.exitCode == 0, qPrintable(walk.err));
    const QMap<QString, WalkedObject> walked = parseWalk(walk.out);

    QStringList missing;
    QStringList wrong;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const auto found = walked.find(it.key());
        if (found == walked.end()) {
            missing << it.key();
            continue;
        }
        if (!walkTypesOf(it->syntax).contains(found->type))
            wrong << QStringLiteral("%1 is %2, not %3").arg(it.key(), found->type, it->syntax);
        // literal defaults of numbers and texts come back as they stand in the file
        const bool literal = !it->defaultValue.startsWith(QLatin1Char('@')) && !it->defaultValue.startsWith(QLatin1Char('$'));
        // Only integers and display strings are compared as text; other syntaxes print in forms
        // that differ from the file.
        const bool comparable = it->syntax == QLatin1String("integer") || it->syntax == QLatin1String("displaystr");
        if (literal && comparable && found->value != it->defaultValue)
            wrong << QStringLiteral("%1 reads %2, not %3").arg(it.key(), found->value, it->defaultValue);
    }
    QStringList extra;
    for (auto it = walked.begin(); it != walked.end(); ++it)
        if (!expected.contains(it.key()))
            extra << it.key();
    // Missing, extra and wrong objects are all gathered first, so one failure reports every
    // difference at once.
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not served: ") + missing.join(QLatin1Char(' '))));
    QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("not in the data file: ") + extra.join(QLatin1Char(' '))));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void TestSimulatorObjects::collectionTriggersFillTheirTables()
{
    SimulatorFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // A "No Such" line is skipped by parseWalk, so an empty subtree counts 0.
    const auto walkLines = [&](const QString &subtree) {
        const ToolResult walk = runTool(QStringLiteral("snmpwalk"), v2cArguments(sim.readCommunity(), sim.target()) << subtree);
        return int(parseWalk(walk.out).size());
    };
    const QString surveyA = QStringLiteral("1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.2.1");
    const QString surveyG = QStringLiteral("1.3.6.1.4.1.171.11.37.4.2.1.7.2.1.2.2");
    const QString clients = QStringLiteral("1.3.6.1.4.1.171.11.37.4.6.4.2");
    // Before any trigger, the survey and client tables are empty.
    QCOMPARE(walkLines(surveyA), 0);
    QCOMPARE(walkLines(clients), 0);

    // a scan of band a fills band a's survey table only
    ToolResult set = runTool(QStringLiteral("snmpset"), v2cArguments(sim.writeCommunity(), sim.target())
                                                            << QStringLiteral("1.3.6.1.4.1.171.11.37.4.2.1.7.1.1.1.1") << QStringLiteral("i") << QStringLiteral("1"));
    QVERIFY2(set.exitCode == 0, qPrintable(set.err));
    // Band a's scan trigger fills only its own survey table, with three parsed lines.
    QCOMPARE(walkLines(surveyA), 3);
    QCOMPARE(walkLines(surveyG), 0);

    set = runTool(QStringLiteral("snmpset"), v2cArguments(sim.writeCommunity(), sim.target())
                                                 << QStringLiteral("1.3.6.1.4.1.171.11.37.4.6.4.1.1.1.1") << QStringLiteral("i") << QStringLiteral("1"));
    QVERIFY2(set.exitCode == 0, qPrintable(set.err));
    // eight client slots, two of them empty, in six columns
    QCOMPARE(walkLines(clients), 48);
    // the trigger reads back as idle, and the counts count the occupied slots of each band
    const ToolResult get = runTool(QStringLiteral("snmpget"), v2cArguments(sim.readCommunity(), sim.target()) << QStringLiteral("-Oqv")
                                                                  << QStringLiteral("1.3.6.1.4.1.171.11.37.4.6.4.1.1.1.1")
                                                                  << QStringLiteral("1.3.6.1.4.1.171.11.37.4.6.4.3.1.1.1")
                                                                  << QStringLiteral("1.3.6.1.4.1.171.11.37.4.6.4.3.1.1.2"));
    // The trigger reads 0, and the two counts of 3 and 3 add up to the six occupied slots.
    QCOMPARE(get.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("3")}));
}

void TestSimulatorObjects::wrongV3CredentialsGetNoData()
{
    SimulatorFixture sim;
    SimulatorFixture::Options options;
    options.v3Users = {QStringLiteral("alice:sha:alicepass123:aes:alicepriv123")};
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    const QString oid = QStringLiteral("1.3.6.1.4.1.171.11.37.4.1.1.0");
    const ToolResult good = runTool(QStringLiteral("snmpget"), v3Arguments(QStringLiteral("alice"), QStringLiteral("authPriv"), QStringLiteral("SHA"), QStringLiteral("alicepass123"), QStringLiteral("AES"), QStringLiteral("alicepriv123"), sim.target()) << oid);
    QVERIFY2(good.exitCode == 0 && good.out.contains(QLatin1String("QAP-5100")), qPrintable(good.err));
    // The authentication password is wrong, so the agent refuses the request and no value is
    // printed.
    const ToolResult badKey = runTool(QStringLiteral("snmpget"), v3Arguments(QStringLiteral("alice"), QStringLiteral("authPriv"), QStringLiteral("SHA"), QStringLiteral("wrongpass99"), QStringLiteral("AES"), QStringLiteral("alicepriv123"), sim.target()) << oid);
    QVERIFY(badKey.exitCode != 0);
    QVERIFY(!badKey.out.contains(QLatin1String("QAP-5100")));
    // An unknown user gets a REPORT instead of data, which the journal records with the user name.
    const ToolResult unknownUser = runTool(QStringLiteral("snmpget"), v3Arguments(QStringLiteral("mallory"), QStringLiteral("authNoPriv"), QStringLiteral("SHA"), QStringLiteral("alicepass123"), {}, {}, sim.target()) << oid);
    QVERIFY(unknownUser.exitCode != 0);
    // v3 requests refused with a report are journaled as such
    bool sawReport = false;
    for (const JournalEntry &entry : sim.journal())
        sawReport = sawReport || (entry.pdu == QLatin1String("REPORT") && entry.user == QLatin1String("mallory"));
    QVERIFY(sawReport);
}

QTEST_GUILESS_MAIN(TestSimulatorObjects)
#include "tst_simulator_objects.moc"
