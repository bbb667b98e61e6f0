/*
 * Carries one updater run from the version comparison to the checked download on a worker thread.
 * The steps run in sequence: information document, question, size request, download, size and
 * signature check, then the hand-over for installing. Transfers block in a local event loop, and
 * whatever the user sees is queued to the main thread while the worker waits. Two atomic flags
 * come in from outside: a cancel request is answered at the next progress report, an abort ends
 * waits and transfers within one poll interval.
 */
#include "shell/updater/updater_instance.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "data/core/bounded_reader.h"
#include "shell/updater/updater.h"

namespace {
// The longest sleep between two looks at m_abort, both while waiting for the main thread and
// during a transfer.
constexpr int kAbortPollMs = 20;
const QString kDownloadFailed = QStringLiteral("Fehler beim Download");

// Milliseconds the worker rests after showing a step, so that short steps stay readable. Steps 3
// and 4, reported during the transfer, fall to 0 and do not slow the download.
int pauseOf(int step)
{
    switch (step) {
    case 0:
        return 10;
    case 1:
        return 50;
    case 5:
    case 6:
    case 11:
        return 100;
    case 7:
        return 250;
    default:
        return 0;
    }
}
} // namespace

TZorvDevUpdaterInstance::TZorvDevUpdaterInstance(TZorvDevUpdater& updater, TZorvDevUpdaterRun run)
    : m_updater(updater), m_run(std::move(run))
{
}

TZorvDevUpdaterInstance::~TZorvDevUpdaterInstance()
{
    // Abort must come before wait(): a worker waiting in onMain for the thread that is blocked
    // here would otherwise never end.
    Abort();
    wait();
}

void TZorvDevUpdaterInstance::run()
{
    // Created inside run() because a network manager must be used in the thread it lives in; a
    // member would belong to the thread that made the worker.
    QNetworkAccessManager network;
    m_network = &network;
    runSteps();
    m_network = nullptr;
}

// To be called from the worker only: on the main thread it would wait for an event that this very
// wait keeps from being handled.
bool TZorvDevUpdaterInstance::onMain(const std::function<void()>& call)
{
    if (m_abort)
        return false;
    // Shared with the queued call, since an abort can end the wait before that call has run.
    auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        &m_updater,
        [call, done] {
            call();
            done->release();
        },
        Qt::QueuedConnection);
    // The updater that waits for this thread to end handles no more requests.
    while (!done->tryAcquire(1, kAbortPollMs)) {
        if (m_abort)
            return false;
    }
    return true;
}

// Before the download a silent run swallows the message. From the moment the progress window is
// up, errors show even in a silent run, and the window is closed after step 11.
void TZorvDevUpdaterInstance::reportError(const QString& text, bool duringDownload)
{
    if (!duringDownload) {
        if (!m_run.silent)
            onMain([this, text] { m_updater.ReportError(text, false); });
        return;
    }
    onMain([this, text] { m_updater.ReportError(text, true); });
    ReportProgress(11, 0);
    onMain([this] { m_updater.CloseProgressForm(); });
}

bool TZorvDevUpdaterInstance::ReportProgress(int step, qint64 number)
{
    // Reading and clearing in one step makes one press lead to one question; if the user then
    // decides to go on, the step is shown as usual.
    if (m_cancelRequested.exchange(false)) {
        bool cancel = false;
        if (!onMain([this, &cancel] { cancel = m_updater.AskCancel(); }))
            return false;
        if (cancel) {
            // Lets runSteps tell a cancel from a failure, as DownloadFile returns false for both.
            m_cancelled = true;
            onMain([this] { m_updater.ShowProgressStep(8, 0); });
            return false;
        }
    }
    if (!onMain([this, step, number] { m_updater.ShowProgressStep(step, number); }))
        return false;
    if (const int pause = pauseOf(step))
        msleep(pause);
    return !m_abort;
}

ReadBounds TZorvDevUpdaterInstance::smallFile() const
{
    ReadBounds bounds;
    bounds.bytes = 1024 * 1024;
    bounds.milliseconds = m_run.readTimeoutMs;
    return bounds;
}

// Turns Qt's asynchronous transfer into a blocking call. Any verb other than HEAD is sent as GET,
// and the body is filled only when the answer is ok.
TZorvDevUpdaterInstance::Answer TZorvDevUpdaterInstance::request(const QByteArray& verb, const QUrl& url,
                                                                 const ReadBounds& bounds, bool withProgress)
{
    Answer answer;
    QNetworkRequest request(url);
    // Bypasses caches, so an outdated information document or signature is not taken for the
    // current one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects may not leave the scheme's safety, and never lead to another server's file.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(verb == "HEAD" ? m_network->head(request) : m_network->get(request));

    // One deadline and one size for the whole transfer: a server that sends a little now and then
    // never holds the run.
    BoundedStream stream(QStringLiteral("Die Datei „%1“ des Updateservers").arg(url.fileName()), bounds);
    // As context of the connections the loop keeps the lambdas in this thread; declared after the
    // reply, it is destroyed first and takes the connections with it.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer abortPoll;
    abortPoll.setInterval(kAbortPollMs);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        // A timer may fire a little early.
        if (stream.inTime()) {
            deadline.start(stream.remainingMs() + 1);
            return;
        }
        // Recorded because the abort itself would look like any other network error in
        // failureText.
        answer.timedOut = true;
        reply->abort();
    });
    QObject::connect(&abortPoll, &QTimer::timeout, &loop, [&] {
        if (m_abort)
            reply->abort();
    });
    bool started = false;
    qint64 counted = 0;
    // A HEAD answer announces the file's size but brings none of it: only what comes counts.
    const bool bodyComes = verb != "HEAD";
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        // Counts the announced size at once, so an oversized file is refused early. With 10 of
        // 1000 bytes received, 1000 is taken, and the next report at 20 adds 0; with an unknown
        // total of -1, 10 counts as 10.
        const qint64 seen = bodyComes ? std::max(received, total) : received;
        const bool within = stream.take(seen - counted);
        counted = seen;
        if (!within) {
            reply->abort();
            return;
        }
        if (!withProgress || answer.cancelled)
            return;
        // The total goes out once as step 3, before the first received count as step 4.
        if (!started) {
            started = true;
            if (!ReportProgress(3, total)) {
                answer.cancelled = true;
                reply->abort();
                return;
            }
        }
        if (received > 0 && !ReportProgress(4, received)) {
            answer.cancelled = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(stream.remainingMs() + 1);
    abortPoll.start();
    // A reply that has already finished emits no further signal, so nothing would end the loop.
    if (!reply->isFinished())
        loop.exec();

    // Stays 0 when no HTTP answer came; failureText reads that as a failed connection.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // A missing length would convert to 0 and look like an empty file; -1 marks it as unknown.
    if (!reply->header(QNetworkRequest::ContentLengthHeader).isValid())
        answer.length = -1;
    answer.refusal = stream.refusal();
    answer.ok = reply->error() == QNetworkReply::NoError && !answer.timedOut && !answer.cancelled && !m_abort &&
                answer.refusal.isEmpty();
    answer.errorText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (answer.errorText.isEmpty())
        answer.errorText = reply->errorString();
    if (answer.ok)
        answer.body = reply->read(bounds.bytes);
    if (answer.ok && withProgress && !ReportProgress(5, 95)) {
        answer.cancelled = true;
        answer.ok = false;
    }
    return answer;
}

// The order matters: a transfer stopped by its bounds or deadline may also have status 0, so the
// more exact reasons are tested first.
QString TZorvDevUpdaterInstance::failureText(const Answer& answer)
{
    if (!answer.refusal.isEmpty())
        return answer.refusal;
    if (answer.timedOut)
        return QStringLiteral("Verbindung zum Downloadserver abgebrochen!");
    if (answer.status == 404)
        return QStringLiteral("Downloaddatei nicht gefunden!");
    if (answer.status == 0)
        return QStringLiteral("Verbindungsaufbau ist fehlgeschlagen!");
    return answer.errorText;
}

void TZorvDevUpdaterInstance::runSteps()
{
    const std::optional<TZorvDevVersion> program = ParseProgramVersion(m_run.programVersion);
    if (!program) {
        reportError(QStringLiteral("ZorvDevUpdater\nInitialisierungsfehler!\nVersionsnummer nicht vorhanden!"), false);
        return;
    }
    const Answer document = request("GET", m_run.infoUrl, smallFile(), false);
    if (m_abort)
        return;
    if (!document.ok) {
        reportError(failureText(document), false);
        return;
    }
    std::optional<TZorvDevUpdateInfo> info;
    try {
        // Caught here because an exception that leaves a thread's run() ends the program.
        info = ReadUpdateInfo(document.body, m_run.applicationName, m_run.infoUrl.fileName());
    } catch (const InputRefused& refused) {
        reportError(refused.message(), false);
        return;
    }
    if (!info) {
        reportError(QStringLiteral("Updateinformation für dieses Produkt nicht verfügbar!"), false);
        return;
    }
    if (!IsNewerVersion(info->numbers, *program)) {
        if (m_run.infoMessageAvailableUpdate && !m_run.silent)
            onMain([this] { m_updater.ReportNoUpdate(); });
        return;
    }
    // With the question switched off the download starts unasked; silent does not suppress the
    // question.
    if (m_run.infoMessageAvailableUpdate) {
        bool yes = false;
        if (!onMain([this, &info, &yes] { yes = m_updater.AskForUpdate(*info); }))
            return;
        if (!yes) {
            onMain([this] { m_updater.StopUpdate(); });
            return;
        }
    }
    // After an error reportError has already closed the window, so only a cancel leaves it to be
    // closed here.
    if (!DownloadFile(*info) && m_cancelled)
        onMain([this] { m_updater.CloseProgressForm(); });
}

bool TZorvDevUpdaterInstance::DownloadFile(const TZorvDevUpdateInfo& info)
{
    const QString target = QDir(m_run.localDirectory).filePath(m_run.localFileName);
    // A file left from an earlier run must never pass for this one.
    QFile::remove(target);
    // The window comes first because the errors below are reported as download errors, which also
    // close it.
    if (!onMain([this, &info] { m_updater.ShowProgressForm(info); }) || !ReportProgress(0, 5))
        return false;
    const QUrl address = DownloadUrl(m_run.server, info.url);
    if (!address.isValid()) {
        reportError(QStringLiteral("Downloaddatei nicht gefunden!"), true);
        return false;
    }
    // Asks for the size alone; it serves the early refusal, the display and the final comparison.
    const Answer head = request("HEAD", address, smallFile(), false);
    if (m_abort)
        return false;
    if (!head.ok) {
        reportError(QStringLiteral("Downloaddatei nicht gefunden!"), true);
        return false;
    }
    const qint64 total = head.length;
    const QString what = QStringLiteral("Die Downloaddatei „%1“").arg(address.fileName());
    // Refused by its announced size before any of it comes.
    if (BoundedStream announced(what, m_run.download); !announced.take(total)) {
        reportError(announced.refusal(), true);
        return false;
    }
    if (!ReportProgress(0, total) || !ReportProgress(1, 10))
        return false;

    if (head.status == 200) {
        const Answer file = request("GET", address, m_run.download, true);
        // No error text here: a cancel is the user's own choice, and runSteps closes the window.
        if (file.cancelled || m_abort)
            return false;
        if (!file.ok) {
            reportError(failureText(file), true);
            return false;
        }
        if (!QDir().mkpath(m_run.localDirectory)) {
            reportError(kDownloadFailed, true);
            return false;
        }
        QFile saved(target);
        // The flush brings write errors such as a full disk to light here, and a partly written
        // file is removed.
        if (!saved.open(QIODevice::WriteOnly) || saved.write(file.body) != file.body.size() || !saved.flush()) {
            saved.remove();
            reportError(kDownloadFailed, true);
            return false;
        }
        saved.close();
    }

    // The saved file must be the whole announced file, signed by the publisher as this file of
    // this version: a genuine older build announced as newer does not pass.
    QByteArray content;
    bool sound = false;
    try {
        // Read back from disk, so that size and signature are checked on what was really saved. An
        // unknown length (-1) does not pass.
        content = ReadBoundedFile(target, what, m_run.download);
        sound = total >= 0 && content.size() == total;
    } catch (const InputRefused&) {
        sound = false;
    }
    // The signature is fetched only for a file of the right size; a failed fetch counts like a
    // wrong signature.
    if (sound) {
        const Answer signature = request("GET", SignatureUrl(address), smallFile(), false);
        if (m_abort)
            return false;
        sound = signature.ok && VerifyDownloadSignature(
                                    UpdateManifest(m_run.applicationName, address.fileName(), info.numbers, content),
                                    DecodeSignature(signature.body), m_run.publisherKey);
    }
    if (!sound) {
        QFile::remove(target);
        reportError(kDownloadFailed, true);
        return false;
    }
    // The last points where the user can cancel; the verified file is then deleted too.
    if (!ReportProgress(6, 95) || !ReportProgress(7, 100)) {
        QFile::remove(target);
        return false;
    }
    // onMain waits, so the window is closed before the installation starts.
    onMain([this] { m_updater.CloseProgressForm(); });
    onMain([this, target] { m_updater.InstallDownload(target); });
    return true;
}
