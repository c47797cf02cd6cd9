// qap5100-sim: a QAP-5100 access point on the network, for tests, benchmarks and trying the module
// without a device.
#include "agent.h"
#include "device.h"
#include "journal.h"
#include "objectstore.h"
#include "options.h"
#include "scenario.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Socket pair that joins the signal handler, on the write end, to the event loop, on the read end;
// both stay -1 until main creates them.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // nothing else is safe in a signal handler; the event loop reads the byte and quits
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

bool verboseOutput = false;

// Every Qt message, including those before option parsing, is dropped unless verbose output was
// asked for.
void messageHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (verboseOutput)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// Errors end the program with exit status 2 after one prefixed line on stderr.
int fail(const QString &message)
{
    fprintf(stderr, "qap5100-sim: %s\n", qPrintable(message));
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(messageHandler);
    QCoreApplication app(argc, argv);
    sim::Options options;
    if (const QString error = options.parse(app.arguments().mid(1)); !error.isEmpty())
        return fail(error + QLatin1Char('\n') + sim::Options::usage());
    verboseOutput = options.verbose;

    sim::ObjectStore store;
    // A loopback listen address gets a /8 mask and any other a /24; the store puts them into
    // objects whose default is $listenaddress or $listenmask.
    const QString listenMask = options.agent.address.startsWith(QLatin1String("127.")) ? QStringLiteral("255.0.0.0")
                                                                                      : QStringLiteral("255.255.255.0");
    if (const QString error = store.load(QStringLiteral(":/objects.tsv"), options.agent.address, listenMask); !error.isEmpty())
        return fail(error);
    sim::Scenario scenario;
    if (!options.scenarioPath.isEmpty()) {
        if (const QString error = scenario.load(options.scenarioPath, store); !error.isEmpty())
            return fail(error);
    }
    sim::Journal journal;
    if (QString error; !journal.open(options.journalPath, &error))
        return fail(QStringLiteral("journal %1: %2").arg(options.journalPath, error));

    // The braced values follow the order of the fields of Device::Settings.
    sim::Device device(store, scenario, {options.rebootSeconds, options.tftpPort, options.statePath, options.verbose, options.ftpRoutes});
    if (const QString error = device.start(); !error.isEmpty())
        return fail(error);

    // Until here SIGTERM and SIGINT keep their default action.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return fail(QStringLiteral("cannot create the signal pipe"));
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    // quit only ends the event loop; app.exec() then returns and the agent is destroyed at the end
    // of its block.
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    int status = 0;
    {
        // The agent lives in its own block, so it is destroyed before status is returned and
        // before the device and journal it was given.
        sim::Agent agent(device, journal, options.agent);
        if (const QString error = agent.start(); !error.isEmpty())
            return fail(error);
        // Printed only after the agent has started, and flushed so that it leaves at once when
        // stdout is a pipe.
        fputs("ready\n", stdout);
        fflush(stdout);
        status = app.exec();
    }
    return status;
}
