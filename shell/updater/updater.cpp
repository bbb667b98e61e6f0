/*
 * Runs one update at a time on a worker thread and provides the windows and the installation for
 * it. StartUpdate gathers the settings into a run record and starts the worker; its queued
 * finished signal leads to workerFinished, which frees the worker, closes the progress form and
 * allows the next run. ShowProgressForm has to come before ShowProgressStep, which drops steps
 * while no form exists and fills the form from the announcement stored there. The methods that
 * show windows belong on the GUI thread, as Qt widgets may be used only there.
 */
#include "shell/updater/updater.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

#include "data/core/child_process.h"
#include "data/core/dialogs.h"
#include "shell/updater/updater_form.h"
#include "shell/updater/updater_instance.h"

namespace {
// Indexed by the step number of ShowProgressStep, whose range check of 0 to 11 must change
// together with the number of entries.
const char* const kStepTexts[] = {
    "Initialisierung",
    "Verbindungsaufbau",
    "Verbindung hergestellt",
    "Starte Download",
    "Download",
    "Download beendet",
    "Verbindungsabbau",
    "Update der lokalen Datei",
    "Download gestoppt",
    "Download wird beendet",
    "",
    "Fehler beim Download",
};

// A message box whose place and size the updater sets; it ends with done(int(DlgButton)).
class UpdaterBox : public QDialog {
public:
    UpdaterBox(QWidget* parent, const QString& caption, const QString& text, QStyle::StandardPixmap icon,
               DlgButtons buttons)
        : QDialog(parent)
    {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        auto* picture = new QLabel(this);
        picture->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
        picture->setAlignment(Qt::AlignTop);
        auto* label = new QLabel(text, this);
        // The text can contain values from the information document; plain format keeps QLabel
        // from interpreting them as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        row->addWidget(picture);
        row->addWidget(label, 1);
        layout->addLayout(row, 1);
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addStretch();
        // Adds a button only when its flag was asked for; the calls below fix the order from left
        // to right.
        const auto add = [&](DlgButton answer, const char* caption, bool isDefault) {
            if (!buttons.testFlag(answer))
                return;
            auto* button = new QPushButton(QString::fromUtf8(caption), this);
            button->setDefault(isDefault);
            // Push buttons in a dialog are auto-default unless told otherwise, which would let
            // "Nein" become the default when it gets the focus.
            button->setAutoDefault(isDefault);
            connect(button, &QPushButton::clicked, this, [this, answer] { done(static_cast<int>(answer)); });
            buttonRow->addWidget(button);
        };
        add(DlgButton::Yes, "&Ja", true);
        add(DlgButton::No, "&Nein", false);
        add(DlgButton::Ok, "OK", true);
        layout->addLayout(buttonRow);
    }
};

// Text and buttons have to be the ones the box was built with, since nothing here compares them.
DlgButton askInBox(UpdaterBox& box, const QString& text, DlgButtons buttons)
{
    return Dialogs().question(box, text, buttons, {});
}

// 50 pixels below and 20 to the right of the progress window's corner.
void placeBesideProgress(QWidget& box, const QWidget* progress)
{
    if (progress)
        box.move(progress->frameGeometry().topLeft() + QPoint(20, 50));
}
} // namespace

void StartProgramAfterUpdate(const QString& programFile)
{
    QProcess process;
    process.setProgram(programFile);
    // setProcessEnvironment replaces the whole inherited environment, so the copy starts from the
    // current one. The marker goes into that copy only; this process keeps its own environment
    // unchanged.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kRestartedAfterUpdate), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // The old program ends at once; nothing of its own goes over to the new one.
    (void)StartDetachedWithStandardChannelsOnly(process);
}

QString UpdateQuestionText(const TZorvDevUpdateInfo& info)
{
    return QStringLiteral("Neue Programmversion verfügbar...\n\nVersionsnummer: ") + info.version +
           QStringLiteral("\nAusgabedatum:") + QLatin1Char(' ') + info.ausgabedatum +
           QStringLiteral("\n\nWollen Sie das Update jetzt durchführen?");
}

TZorvDevUpdater::TZorvDevUpdater(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ZorvDevUpdater"));
    // Both values are captured here, so the application object must exist and its version must be
    // set before the updater is constructed.
    ProgramFile = QCoreApplication::applicationFilePath();
    ProgramVersion = QCoreApplication::applicationVersion();
}

TZorvDevUpdater::~TZorvDevUpdater()
{
    // The worker holds a reference to this object, and a QThread must not be destroyed while it
    // runs. Waiting here therefore has to come before the members go.
    if (m_worker) {
        m_worker->Abort();
        m_worker->wait();
    }
    if (m_progressForm)
        delete m_progressForm.data();
}

TZorvDevUpdaterForm* TZorvDevUpdater::ProgressForm() const
{
    return m_progressForm;
}

void TZorvDevUpdater::StartUpdate()
{
    // m_running stays set until workerFinished, so further calls during a run do nothing.
    if (m_running)
        return;
    m_running = true;
    TZorvDevUpdaterRun run;
    run.applicationName = ApplicationData.Applicationname;
    run.infoMessageAvailableUpdate = InfoMessageAvailableUpdate;
    run.silent = Silent;
    run.server = UpdateParams.Servername;
    run.infoUrl =
        UpdateInfoUrl(UpdateParams.Servername, UpdateParams.DownloadDirectory, UpdateParams.DownloadInfoFileName);
    run.localDirectory = UpdateParams.LocalDWLDirectory;
    run.localFileName = UpdateParams.LocalDWLFileName;
    run.publisherKey = PublisherKey;
    run.programVersion = ProgramVersion;
    run.readTimeoutMs = ReadTimeoutMs;
    run.download = DownloadBounds;
    m_worker = std::make_unique<TZorvDevUpdaterInstance>(*this, std::move(run));
    // QThread emits finished from the ending thread; the queued connection moves the slot to this
    // object's thread, where it may delete the worker and touch widgets. Connected before start()
    // so that a very short run is not missed.
    connect(m_worker.get(), &QThread::finished, this, &TZorvDevUpdater::workerFinished, Qt::QueuedConnection);
    m_worker->start();
}

void TZorvDevUpdater::workerFinished()
{
    if (m_worker) {
        // finished is emitted shortly before the thread has really ended, so it must be waited for
        // before the worker is deleted.
        m_worker->wait();
        m_worker.reset();
    }
    CloseProgressForm();
    // Cleared before the signal, so that a slot of runEnded can call StartUpdate at once.
    m_running = false;
    Q_EMIT runEnded();
}

void TZorvDevUpdater::RequestCancel()
{
    if (m_worker)
        m_worker->RequestCancel();
}

void TZorvDevUpdater::ShowProgressForm(const TZorvDevUpdateInfo& info)
{
    m_announced = info;
    // Without the reset, a step 4 arriving before step 3 would be measured against the previous
    // download's size.
    m_total = 0;
    if (!m_progressForm) {
        m_progressForm = new TZorvDevUpdaterForm(MainForm);
        // Closing the window must not delete the form while steps may still arrive;
        // CloseProgressForm and the destructor delete it.
        m_progressForm->setAttribute(Qt::WA_DeleteOnClose, false);
        m_progressForm->RequestCancel = [this] { RequestCancel(); };
    }
    m_progressForm->BitBtn_Abort()->setEnabled(true);
    m_progressForm->show();
}

void TZorvDevUpdater::ShowProgressStep(int step, qint64 number)
{
    TZorvDevUpdaterForm* form = m_progressForm;
    if (!form || step < 0 || step > 11)
        return;
    form->StatusBar_UpdateInfo()->showMessage(QString::fromUtf8(kStepTexts[step]));
    int position = 0;
    // The meaning of number depends on the step: the total size in bytes for 0 and 3, the bytes
    // received for 4, the bar position itself for 5 and 7. Steps without a case only change the
    // status text and set the bar to 0.
    switch (step) {
    case 0:
        if (number != 0) {
            form->Label_Programm_Name()->setText(QCoreApplication::applicationName());
            form->Label_Programm_Version()->setText(ProgramVersion);
            form->Label_Programm_Datum()->setText(
                QFileInfo(ProgramFile).lastModified().toString(QStringLiteral("dd.MM.yyyy")));
            form->Label_Update_Name()->setText(m_announced.produktname);
            form->Label_Update_Version()->setText(m_announced.version);
            form->Label_Update_Datum()->setText(m_announced.ausgabedatum);
            form->Label_Update_Gesamt()->setText(KilobyteText(number));
        }
        break;
    case 3:
        m_total = number;
        position = 10;
        form->Label_Update_Gesamt()->setText(KilobyteText(number));
        break;
    case 4:
        // The download fills the bar from 10 to 95: 200,000 of 1,000,000 bytes give 17 + 10 = 27.
        // An unknown total of 0 would mean a division by zero, so the bar then stays at 10.
        position = (m_total > 0 ? static_cast<int>(std::lround(static_cast<double>(number) * 85.0 / m_total)) : 0) + 10;
        form->Label_Update_Heruntergeladen()->setText(KilobyteText(number));
        form->Label_Update_Verbleibend()->setText(KilobyteText(m_total - number));
        break;
    case 5:
        position = static_cast<int>(number);
        // From here on the run can no longer be aborted with the button; ShowProgressForm enables
        // it again.
        form->BitBtn_Abort()->setEnabled(false);
        break;
    case 6:
        position = 95;
        break;
    case 7:
        position = static_cast<int>(number);
        break;
    default:
        break;
    }
    form->ProgressBar_Updater()->setValue(position);
}

void TZorvDevUpdater::CloseProgressForm()
{
    if (m_progressForm) {
        m_progressForm->hide();
        // Deletion waits for the event loop, because the call may come from one of the form's own
        // handlers. The pointer is cleared at once, so later steps are dropped, a second close
        // does nothing and the next ShowProgressForm builds a new form.
        m_progressForm->deleteLater();
        m_progressForm = nullptr;
    }
}

bool TZorvDevUpdater::AskForUpdate(const TZorvDevUpdateInfo& info)
{
    const QString text = UpdateQuestionText(info);
    UpdaterBox box(MainForm, QStringLiteral("Update verfügbar!"), text, QStyle::SP_MessageBoxInformation,
                   DlgButton::Yes | DlgButton::No);
    box.resize(350, 220);
    // Half of 350 x 220 is 175 x 110, which centres the box: a screen centre of (960, 520) puts
    // its corner at (785, 410).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - QPoint(175, 110));
    return askInBox(box, text, DlgButton::Yes | DlgButton::No) == DlgButton::Yes;
}

bool TZorvDevUpdater::AskCancel()
{
    const QString text = QStringLiteral("Update abbrechen?");
    UpdaterBox box(m_progressForm, QStringLiteral("ZorvDevUpdater"), text, QStyle::SP_MessageBoxQuestion,
                   DlgButton::Yes | DlgButton::No);
    placeBesideProgress(box, m_progressForm);
    // Only an explicit Yes cancels; a different answer lets the update go on.
    return askInBox(box, text, DlgButton::Yes | DlgButton::No) == DlgButton::Yes;
}

void TZorvDevUpdater::ReportNoUpdate()
{
    ShowInfo(QStringLiteral("Kein Update verfügbar!"));
}

void TZorvDevUpdater::ReportError(const QString& text, bool nearProgressForm)
{
    // Without a progress form there is nothing to place the box beside, so the general error
    // dialog is used even when nearProgressForm is set.
    if (!nearProgressForm || !m_progressForm) {
        ShowError(text);
        return;
    }
    UpdaterBox box(m_progressForm, QStringLiteral("Fehler"), text, QStyle::SP_MessageBoxCritical, DlgButton::Ok);
    placeBesideProgress(box, m_progressForm);
    askInBox(box, text, DlgButton::Ok);
}

void TZorvDevUpdater::StopUpdate()
{
    // Must come before the close, after which ShowProgressStep finds no form. The worker is not
    // touched here.
    ShowProgressStep(9, 0);
    CloseProgressForm();
}

void TZorvDevUpdater::InstallDownload(const QString& downloadFile)
{
    // The main window is hidden during the exchange and shown again only when that fails; after a
    // success it stays hidden until the program ends.
    if (MainForm)
        MainForm->hide();
    QString reason;
    if (!ReplaceProgramFile(ProgramFile, downloadFile, &reason)) {
        if (MainForm)
            MainForm->show();
        ShowError(QStringLiteral("Das Update konnte nicht installiert werden.\n") + reason);
        return;
    }
    // A set OnRestart takes over both the start of the new program and the end of this one, so
    // neither happens here.
    if (OnRestart) {
        OnRestart(ProgramFile);
        return;
    }
    StartProgramAfterUpdate(ProgramFile);
    // quit() only asks the event loop to end, so the old and the new program can run side by side
    // for a moment.
    QCoreApplication::quit();
}
