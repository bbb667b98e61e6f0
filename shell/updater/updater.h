#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include "data/core/bounded_reader.h"
#include "shell/updater/update_rules.h"

class QWidget;
class TZorvDevUpdaterForm;
class TZorvDevUpdaterInstance;

struct TZorvDevAppData {
    // The element that describes this application in the information document.
    QString Applicationname;
};

struct TZorvDevUpdateParams {
    // The update server's base address (http or https); invalid while none is set up.
    QUrl Servername;
    // Path of the information document on the server, and its file name.
    QString DownloadDirectory;
    QString DownloadInfoFileName;
    // Where the download is kept (created when missing), and its file name.
    QString LocalDWLDirectory;
    QString LocalDWLFileName;
};

// Keeps the program up to date from the update server: reads the information document,
// compares the announced version with the running one, asks, downloads the file on a worker
// thread with the progress window, checks size and the publisher's signature, and replaces the
// program file before it starts the program again. One run at a time; everything that touches
// the user interface runs on the main thread.
class TZorvDevUpdater : public QObject {
    Q_OBJECT
public:
    explicit TZorvDevUpdater(QObject* parent = nullptr);
    ~TZorvDevUpdater() override;

    TZorvDevAppData ApplicationData;
    // Ask before installing an announced update, and say when there is none.
    bool InfoMessageAvailableUpdate = true;
    TZorvDevUpdateParams UpdateParams;
    // The publisher's Ed25519 key (32 bytes); a download must carry its signature.
    QByteArray PublisherKey;
    // The running program: its file and version ("3.2.0.15").
    QString ProgramFile;
    QString ProgramVersion;
    // The window hidden while the program file is replaced.
    QPointer<QWidget> MainForm;
    // No error messages before the download and no "Kein Update verfügbar!" (the start-up check).
    bool Silent = false;
    // A request for a small file (the information, the download's size, its signature) is given up
    // after this long.
    int ReadTimeoutMs = 100000;
    // What the download may take in all, bytes and time.
    ReadBounds DownloadBounds = defaultDownloadBounds();
    // After the program file was replaced: by default the program starts again and this one ends.
    std::function<void(const QString& programFile)> OnRestart;

    bool Running() const { return m_running; }
    TZorvDevUpdaterForm* ProgressForm() const;

    // Does nothing while a run is in progress.
    void StartUpdate();
    // The progress window's "&Abbrechen": the worker asks at its next progress report.
    void RequestCancel();

    // ---- on the main thread, at the worker's request
    void ShowProgressForm(const TZorvDevUpdateInfo& info);
    void ShowProgressStep(int step, qint64 number);
    void CloseProgressForm();
    [[nodiscard]] bool AskForUpdate(const TZorvDevUpdateInfo& info);
    [[nodiscard]] bool AskCancel();
    void ReportNoUpdate();
    void ReportError(const QString& text, bool nearProgressForm);
    void StopUpdate();
    void InstallDownload(const QString& downloadFile);

Q_SIGNALS:
    // A run ended, whatever its outcome; StartUpdate may start the next.
    void runEnded();

private:
    static ReadBounds defaultDownloadBounds()
    {
        ReadBounds bounds;
        bounds.bytes = 512 * 1024 * 1024;
        bounds.milliseconds = 30 * 60 * 1000;
        return bounds;
    }
    void workerFinished();

    bool m_running = false;
    std::unique_ptr<TZorvDevUpdaterInstance> m_worker;
    QPointer<TZorvDevUpdaterForm> m_progressForm;
    TZorvDevUpdateInfo m_announced;
    qint64 m_total = 0;
};

// A program started again after an update finds this variable set: it waits for its predecessor
// to end before it claims the desktop.
inline constexpr const char* kRestartedAfterUpdate = "MOVANTA_RESTARTED";
// Starts the program file anew (detached), marked as restarted after an update.
void StartProgramAfterUpdate(const QString& programFile);

// The text of the question "Update verfügbar!".
QString UpdateQuestionText(const TZorvDevUpdateInfo& info);
