// The main window's settings dialog, program updater, favourites, pairing code, news frame and
// signature status.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"
#include "data/session/standorte.h"
#include "shell/devices/signature_info_dialog.h"
#include "shell/favourites/favorites_menu.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"
#include "shell/frames/screen_boundary.h"
#include "shell/mainwindow/main_window.h"
#include "shell/navigation/frame_interfaces.h"
#include "shell/pairing/qr_code_scan_dialog.h"
#include "shell/settings/settings_dialog.h"
#include "shell/settings/workstation_settings.h"
#include "shell/updater/updater.h"
#include "ui_main_window.h"

namespace {
// The frame is opened under this name; the class name below is what the registry is asked for.
const QString kNewsFrameName = QStringLiteral("FRAME_MovantaNews");
const QString kNewsFrameClass = QStringLiteral("TFRAME_MovantaNews");
} // namespace

// Creates the updater and the favourites menu and connects the tool actions. It must run only
// once, since a second run would connect each handler again and one click would then act twice.
void TFORM_HF::setUpTools()
{
    m_updater = new TZorvDevUpdater(this);
    m_favourites = new TFavouritesMenu(*this);

    // Shows, enables and connects an action. The handler is copied into the connection because it
    // outlives this call, and the window as context object ends the connection when it is
    // destroyed.
    const auto offer = [this](QAction* action, auto handler) {
        action->setVisible(true);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [handler] { RunAtScreenBoundary(handler); });
    };
    offer(m_ui->Action_ShowFormSettings, [this] { ShowSettingsDialog(); });
    offer(m_ui->Action_Programm_CheckUpdate, [this] { CheckForUpdates(false); });
    offer(m_ui->Action_ShowFormInfoDigitaleSignatur, [this] { ShowSignatureInfo(); });
    offer(m_ui->Action_LoadQRCodeScan, [this] { ShowQRCodeScan(); });
    offer(m_ui->Action_MovantaNews, [this] { ShowNewsFrame(); });
    m_ui->Action_LoadQRCodeScan->setToolTip(QStringLiteral("QR-Code für die Movanta APP scannen."));
    // Has to follow the offers, which have just shown and enabled the pairing action for everyone;
    // this limits it again by user and stored keys.
    UpdatePairingAction();
    // Another user may have other rights, so the action is set anew after each switch.
    connect(this, &TFORM_HF::userSwitched, this, &TFORM_HF::UpdatePairingAction);
    m_ui->Action_ShowFormInfoDigitaleSignatur->setText(QStringLiteral("Informationen zur digitalen Signatur"));

    // After the trees and the favourites: the start-up update check, then the news page.
    connect(this, &TFORM_HF::formShown, this, [this] {
        // Asked again when the window is shown, so a news class registered since setUpTools still
        // brings its action into sight.
        const bool news = FrameRegistry::instance().contains(kNewsFrameClass);
        m_ui->Action_MovantaNews->setVisible(news);
        m_ui->Action_MovantaNews->setEnabled(news);
        UpdatePairingAction();
        CheckUpdateOnStart();
        ProcessMessages();
        RunAtScreenBoundary([this] { ShowNewsFrame(); });
    });
    // Takes back what the offer above switched on if the news class is not registered at this
    // point.
    const bool news = FrameRegistry::instance().contains(kNewsFrameClass);
    m_ui->Action_MovantaNews->setVisible(news);
    m_ui->Action_MovantaNews->setEnabled(news);
}

void TFORM_HF::ShowSettingsDialog()
{
    RunAtScreenBoundary([this] {
        TFORM_DLG_Einstellungen dialog(m_standorte->CurrentStandortID(), m_user.IstAdmin, this);
        dialog.exec();
    });
    // Whatever happened in the dialog, the readers, the check-in settings and the closing
    // question follow what is stored now.
    InitWorkstation(true);
}

// Fills in the updater's parameters before each check, not once at start, so a publisher key
// changed in the settings counts from the next check on.
void TFORM_HF::configureUpdater()
{
    TZorvDevUpdater& updater = *m_updater;
    updater.ApplicationData.Applicationname = QStringLiteral("movanta");
    updater.InfoMessageAvailableUpdate = true;
    updater.UpdateParams.Servername = UpdateServerUrl();
    updater.UpdateParams.DownloadDirectory = QStringLiteral("download/movanta");
    updater.UpdateParams.DownloadInfoFileName = QStringLiteral("download.php");
    updater.UpdateParams.LocalDWLDirectory =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/Download");
    // The download takes the running program's own file name without its folder.
    updater.UpdateParams.LocalDWLFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    updater.PublisherKey = DecodePublisherKey(ReadSetting(kUpdatePublisherKey));
    updater.MainForm = this;
    // The updater calls this with the path of the new program file. The frames are asked first,
    // because once the new program has been started this one has to go; if a frame refuses, the
    // window stays open and only a message appears.
    updater.OnRestart = [this](const QString& programFile) {
        // The frames may keep the program running; the new file then starts next time.
        if (!CanCloseAllFrames()) {
            showMaximized();
            ShowInfo(QStringLiteral("Das Update wurde installiert und wird beim nächsten Programmstart wirksam."));
            return;
        }
        StartProgramAfterUpdate(programFile);
        // Set before close(), so that the window's close handling already finds it.
        m_closeApproved = true;
        close();
        QApplication::quit();
    };
}

// Starts an update check with freshly read parameters. A silent call says nothing when no valid
// server is set up, and the updater is given the same flag for its own run.
void TFORM_HF::CheckForUpdates(bool silent)
{
    // Leaving before configureUpdater keeps the parameters of a running update untouched.
    if (m_updater->Running())
        return;
    configureUpdater();
    if (!m_updater->UpdateParams.Servername.isValid()) {
        if (!silent)
            ShowInfo(QStringLiteral("Es ist kein Updateserver eingerichtet."));
        return;
    }
    m_updater->Silent = silent;
    m_updater->StartUpdate();
}

void TFORM_HF::CheckUpdateOnStart()
{
    // With no stored setting the answer is false, so the check at start has to be switched on.
    if (ReadBooleanSetting(kCheckOnAppStart, false))
        CheckForUpdates(true);
}

void TFORM_HF::BuildFavouritesMenu()
{
    RunAtScreenBoundary([this] { m_favourites->BuildFavouritesMenu(); });
}

void TFORM_HF::UpdatePairingAction()
{
    // The code unscrambles to the database login, which passes by every right of the program: it
    // is for the administrators who set up the app.
    m_ui->Action_LoadQRCodeScan->setVisible(m_user.IstAdmin);
    // Visible and enabled differ on purpose: an administrator without stored pairing keys sees the
    // action greyed out, while other users do not see it at all.
    m_ui->Action_LoadQRCodeScan->setEnabled(m_user.IstAdmin && ReadAppPairingKeys().has_value());
}

void TFORM_HF::ShowQRCodeScan()
{
    const std::optional<AppPairingKeys> keys = ReadAppPairingKeys();
    // Both conditions are tested again with keys read just now, because the action's state dates
    // from the last UpdatePairingAction.
    if (!keys || !m_user.IstAdmin)
        return;
    TForm_QRCodeScan dialog(m_user.Benutzername, *keys, this);
    dialog.exec();
}

void TFORM_HF::ShowSignatureInfo()
{
    TForm_DLG_InfoDigitaleSignatur dialog(*this, this);
    // Comes before exec(), which returns only when the dialog is closed, so the dialog opens with
    // its status filled in.
    dialog.RefreshStatus();
    dialog.exec();
}

// Opens the news frame and then loads its content. It does nothing without a frame manager or when
// the news class is not registered, so the start-up call needs no check of its own.
void TFORM_HF::ShowNewsFrame()
{
    TZorvDevFrameManager* manager = CurrentFrameManager();
    if (!manager || !FrameRegistry::instance().contains(kNewsFrameClass))
        return;
    TFRAME_DEFAULT* opened = nullptr;
    // The frame comes back through the first argument; both a true result and a frame that was
    // really set are needed to go on.
    if (!manager->ShowFrame(opened, kNewsFrameName, kNewsFrameClass, QString(), {3, 2}, nullptr, nullptr, -1, nullptr,
                            true) ||
        !opened)
        return;
    // The guarded pointer turns null when the frame is destroyed, and the cast below passes null
    // on, so LoadNews is then skipped.
    const QPointer<TFRAME_DEFAULT> frame(opened);
    ProcessMessages();
    // A click handled meanwhile may have closed and freed it.
    if (auto* news = qobject_cast<NewsFrame*>(frame.data()))
        news->LoadNews();
}
