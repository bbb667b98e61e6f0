#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <functional>

#include "data/core/bounded_reader.h"
#include "shell/updater/update_rules.h"

class QNetworkAccessManager;
class TZorvDevUpdater;

// What a run works with, copied from the updater when it starts.
struct TZorvDevUpdaterRun {
    QString applicationName;
    bool infoMessageAvailableUpdate = true;
    bool silent = false;
    QUrl infoUrl;
    QUrl server;
    QString localDirectory;
    QString localFileName;
    QByteArray publisherKey;
    QString programVersion;
    // The time of a small request (the information, the download's size, its signature).
    int readTimeoutMs = 100000;
    ReadBounds download;
};

// The worker of one updater run: the transfers, the comparison and the checks. It asks the
// updater on the main thread for everything the user sees and waits until that is done.
class TZorvDevUpdaterInstance : public QThread {
    Q_OBJECT
public:
    TZorvDevUpdaterInstance(TZorvDevUpdater& updater, TZorvDevUpdaterRun run);
    ~TZorvDevUpdaterInstance() override;

    // The progress window's cancel button was pressed.
    void RequestCancel() { m_cancelRequested = true; }
    // The updater goes away: every wait and transfer ends at once.
    void Abort() { m_abort = true; }

    // The outcome of one transfer.
    struct Answer {
        int status = 0;
        bool ok = false;
        bool timedOut = false;
        bool cancelled = false;
        QString errorText;
        QByteArray body;
        qint64 length = -1;
        // Why the answer was refused (too large, too slow); empty when it was not.
        QString refusal;
    };

protected:
    void run() override;

private:
    void runSteps();
    bool DownloadFile(const TZorvDevUpdateInfo& info);
    Answer request(const QByteArray& verb, const QUrl& url, const ReadBounds& bounds, bool withProgress);
    ReadBounds smallFile() const;
    // The text of a failed transfer.
    static QString failureText(const Answer& answer);
    // Shows the step; false when the user cancelled the run there (or the updater went away).
    bool ReportProgress(int step, qint64 number);
    // Runs `call` on the main thread and waits for it; false when the updater went away.
    bool onMain(const std::function<void()>& call);
    void reportError(const QString& text, bool duringDownload);

    TZorvDevUpdater& m_updater;
    TZorvDevUpdaterRun m_run;
    QNetworkAccessManager* m_network = nullptr;
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_abort{false};
    bool m_cancelled = false;
};
