/*
 * Carries out the device's firmware and certificate updates. runFirmwareUpdate settles a forced
 * result at once. Otherwise it checks the server address, its route and the file names, then
 * starts a FetchJob whose worker thread downloads each file in turn with libcurl and stops at the
 * first failure. The thread's finished signal brings the results back to the job's thread, where
 * success() or failure() turns them into an outcome. Every outcome goes through deliver(), a timer
 * on the context, so the callback runs later from the event loop.
 */
#include "firmwareupdate.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <curl/curl.h>

#include <atomic>
#include <memory>

namespace sim {

namespace {

constexpr int genErr = 5;
// The device's own error status for a firmware image older than the one it runs.
constexpr int overdueFirmware = 19;
// What the device's flash holds at most; a larger file fails the update.
constexpr qsizetype maxFileBytes = qsizetype(64) << 20;
constexpr long connectTimeoutSeconds = 5;
constexpr long transferTimeoutSeconds = 120;

// One file's download: only whether it worked, its size and the error text are kept, and the
// content itself is dropped once fetch() returns.
struct Fetched {
    bool ok = false;
    qsizetype bytes = 0;
    QString error;
};

// One download on a worker thread. Destroying the job (the simulator stops) aborts a download that
// still runs and waits for its thread.
class FetchJob : public QObject {
public:
    explicit FetchJob(QObject *parent) : QObject(parent) {}
    // Setting abort makes progress() return 1 at libcurl's next progress call, which ends a
    // running download. The wait keeps the job alive until the thread, which writes results and
    // reads abort, has stopped.
    ~FetchJob() override
    {
        abort = true;
        if (thread)
            thread->wait();
    }

    std::atomic<bool> abort{false};
    std::unique_ptr<QThread> thread;
    QList<Fetched> results;   // written by the thread, read once it has finished
};

// libcurl's write callback appends each chunk to the QByteArray passed as WRITEDATA; a chunk that
// would take the buffer past 64 MiB (67108864 bytes) is refused whole.
size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *buffer = static_cast<QByteArray *>(user);
    const auto bytes = qsizetype(size * count);
    if (buffer->size() + bytes > maxFileBytes)
        return 0;   // curl ends the transfer with a write error
    buffer->append(data, bytes);
    return size_t(bytes);
}

// libcurl's transfer-progress callback: any nonzero return aborts the transfer, so the download
// stops soon after the job's abort flag is set.
int progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool> *>(user)->load() ? 1 : 0;
}

Fetched fetch(const FtpRoute &route, const QString &user, const QString &password, const QString &file,
              const std::atomic<bool> &abort)
{
    Fetched result;
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("no FTP client");
        return result;
    }
    char *escaped = curl_easy_escape(curl, file.toLatin1().constData(), 0);
    const QByteArray url = "ftp://" + route.host.toLatin1() + ':' + QByteArray::number(route.port) + '/' + escaped;
    curl_free(escaped);
    const QByteArray userBytes = user.toLatin1();
    const QByteArray passwordBytes = password.toLatin1();
    QByteArray data;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // an empty user name logs in anonymously, as FTP clients do
    if (!userBytes.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, userBytes.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, passwordBytes.constData());
    }
    // Timeouts must not use signals on a worker thread; 5 s bound the connect and 120 s the whole
    // transfer.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, transferTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &data);
    // libcurl leaves progress reporting off by default; without this the abort callback would
    // never be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        result.error = QStringLiteral("%1: %2").arg(file, QString::fromLatin1(errorText[0] ? errorText : curl_easy_strerror(code)));
        return result;
    }
    if (data.isEmpty()) {
        result.error = QStringLiteral("%1 is empty").arg(file);
        return result;
    }
    result.ok = true;
    result.bytes = data.size();
    return result;
}

void initialiseCurl()
{
    // once, on the main thread, before any download thread exists
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

QString what(bool firmware)
{
    return firmware ? QStringLiteral("Firmware") : QStringLiteral("SSL certificate");
}

FirmwareUpdateOutcome failure(bool firmware, const QString &reason)
{
    return {genErr, std::nullopt, QStringLiteral("%1 update failed: %2").arg(what(firmware), reason)};
}

FirmwareUpdateOutcome success(const FirmwareUpdateRequest &request)
{
    // Only a firmware update has an image name to check: the first file's name without its path,
    // empty for a certificate or an empty file list.
    const QString image = request.firmware && !request.files.isEmpty() ? remoteFileName(request.files.first()) : QString();
    // an image whose name says it is older than the running firmware is refused by the device
    if (request.firmware && image.contains(QLatin1String("old"), Qt::CaseInsensitive))
        return {overdueFirmware, std::nullopt, QStringLiteral("Firmware update refused: %1 is outdated").arg(image)};
    FirmwareUpdateOutcome outcome{0, std::nullopt, QStringLiteral("%1 update success").arg(what(request.firmware))};
    // The version is the first match in the image name, e.g. "fw_v2.1.3b.bin" yields v2.1.3b; a
    // name without one leaves version unset.
    static const QRegularExpression version(QStringLiteral("v\\d+(\\.\\d+)*[A-Za-z0-9]*"));
    const QRegularExpressionMatch match = version.match(image);
    if (request.firmware && match.hasMatch())
        outcome.version = match.captured();
    return outcome;
}

void deliver(QObject *context, int delayMs, std::function<void(const FirmwareUpdateOutcome &)> finished,
             const FirmwareUpdateOutcome &outcome)
{
    // Even with a delay of 0 the call is queued, so finished never runs inside runFirmwareUpdate;
    // Qt drops it if context is destroyed first.
    QTimer::singleShot(delayMs, context, [finished = std::move(finished), outcome] { finished(outcome); });
}

}  // namespace

QString remoteFileName(const QString &written)
{
    // e.g. "images\fw.bin" and "/tmp/fw.bin" both give "fw.bin"; a text ending in a separator
    // gives an empty name.
    return written.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
}

void runFirmwareUpdate(const FirmwareUpdateRequest &request, const FtpRoutes &routes, QObject *context,
                       std::function<void(const FirmwareUpdateOutcome &)> finished)
{
    const bool firmware = request.firmware;
    if (request.forcedResult == QLatin1String("success")) {
        deliver(context, request.flashDelayMs, std::move(finished), success(request));
        return;
    }
    if (request.forcedResult == QLatin1String("outdated")) {
        deliver(context, request.flashDelayMs, std::move(finished), {overdueFirmware, std::nullopt, QStringLiteral("Firmware update refused: outdated")});
        return;
    }
    if (request.forcedResult == QLatin1String("unreachable")) {
        deliver(context, request.flashDelayMs, std::move(finished), failure(firmware, QStringLiteral("server unreachable")));
        return;
    }

    QHostAddress address;
    // The dot count also demands exactly four written parts, beyond QHostAddress reading the text
    // as IPv4.
    const bool dotted = address.setAddress(request.server) && address.protocol() == QAbstractSocket::IPv4Protocol
        && request.server.count(QLatin1Char('.')) == 3;
    if (!dotted) {
        deliver(context, 0, std::move(finished), failure(firmware, QStringLiteral("%1 is no server address").arg(request.server)));
        return;
    }
    // Routes are looked up by QHostAddress's own text for the address, not by the text as written.
    const auto route = routes.constFind(address.toString());
    if (route == routes.constEnd()) {
        deliver(context, 0, std::move(finished), failure(firmware, QStringLiteral("no route to %1").arg(address.toString())));
        return;
    }
    QStringList names;
    // Every file needs a name once its path is stripped; one empty name fails the whole update
    // before any download.
    for (const QString &file : request.files) {
        names << remoteFileName(file);
        if (names.last().isEmpty()) {
            deliver(context, 0, std::move(finished), failure(firmware, QStringLiteral("no file name")));
            return;
        }
    }

    initialiseCurl();
    auto *job = new FetchJob(context);   // owned by the context; deletes itself when done
    const FtpRoute target = *route;
    const QString user = request.user;
    const QString password = request.password;
    // The thread works on copies of the route, the credentials and the names; job stays valid
    // because its destructor waits for this thread.
    job->thread.reset(QThread::create([job, target, user, password, names] {
        for (const QString &name : names) {
            job->results << fetch(target, user, password, name, job->abort);
            if (!job->results.last().ok)
                return;
        }
    }));
    // Runs on the job's thread, the context's, after the worker ends; results are copied before
    // deleteLater. An empty file list yields no results and so succeeds.
    QObject::connect(job->thread.get(), &QThread::finished, job, [job, request, context, finished = std::move(finished)]() mutable {
        const QList<Fetched> results = job->results;
        job->deleteLater();
        for (const Fetched &fetched : results) {
            if (!fetched.ok) {
                deliver(context, 0, std::move(finished), failure(request.firmware, fetched.error));
                return;
            }
        }
        deliver(context, request.flashDelayMs, std::move(finished), success(request));
    });
    job->thread->start();
}

}  // namespace sim
