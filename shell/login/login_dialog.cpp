/*
 * Runs the login: it lists the connection profiles, connects to the chosen one to list its
 * locations, checks the user and prepares the session before the dialog is accepted. The timer
 * tick or manageConnections starts LoadConnectionProfiles, which leads through SelectProfile to
 * ConnectAndListStandorte; Login then connects again and hands over to loginSucceeded. m_chosen
 * points into m_profiles, and m_standortMap runs parallel to the rows of the location box. The
 * connection is closed between listing and login. Both check whether the user has given up a lost
 * connection and then reject the dialog.
 */
#include "shell/login/login_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QUrl>

#include "data/core/conversions.h"
#include "data/core/dialogs.h"
#include "data/core/registry.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset_helpers.h"
#include "data/session/global_db_values.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/login_services.h"
#include "data/session/main_data_module.h"
#include "data/session/schema_version.h"
#include "data/session/standorte.h"
#include "shell/login/connection_profile_dialog.h"
#include "shell/login/login_sql.h"
#include "ui_login_dialog.h"

namespace {
const QString kRememberedStandort = QStringLiteral("StandortID");
constexpr int kStatusPanel = 1;

// Clears the flag when the login ends, however it ends.
struct BusyGuard {
    bool& flag;
    explicit BusyGuard(bool& f) : flag(f) { flag = true; }
    ~BusyGuard() { flag = false; }
};

// The user chose "Programm beenden" after a lost connection. The program's event loop hasn't
// started yet, so nothing ends it from outside: the dialog closes as if aborted.
bool connectionAbandoned()
{
    const TDM* dm = TDM::instance();
    return dm && dm->terminationRequested();
}

// A DataError carries its text as a QString; other exceptions offer only what(), whose bytes are
// read as UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* data = dynamic_cast<const DataError*>(&e))
        return data->message();
    return QString::fromUtf8(e.what());
}
} // namespace

TFORM_LOGIN::TFORM_LOGIN(LoginServices* services, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_LOGIN>()), m_services(services ? services : &GetLoginServices())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Panel 0 stays empty; panel 1 carries the progress texts.
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(m_ui->StatusBar);
        // statusText finds the progress panel by this name, StatusBar_Panel1, so both places must
        // change together.
        panel->setObjectName(QStringLiteral("StatusBar_Panel%1").arg(i));
        m_ui->StatusBar->addWidget(panel, i);
        panel->setVisible(i == kStatusPanel);
    }

    m_timerConnectDB.setObjectName(QStringLiteral("Timer_ConnectDB"));
    m_timerConnectDB.setInterval(100);
    // One tick per start: the profiles are loaded once, from the event loop, 100 ms after the
    // timer is started.
    m_timerConnectDB.setSingleShot(true);
    connect(&m_timerConnectDB, &QTimer::timeout, this, &TFORM_LOGIN::connectTimerTick);

    connect(m_ui->ComboBox_Mandant, &QComboBox::currentIndexChanged, this, &TFORM_LOGIN::SelectProfile);
    connect(m_ui->BitBtn_Login, &QPushButton::clicked, this, &TFORM_LOGIN::Login);
    connect(m_ui->BitBtn_Abort, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->BitBtn_Connections, &QPushButton::clicked, this, &TFORM_LOGIN::manageConnections);

    // Enter moves on from field to field and logs in from the last one.
    const QList<QWidget*> keyed = {m_ui->ComboBox_Mandant,  m_ui->ComboBox_Standort, m_ui->Edit_Benutzername,
                                   m_ui->Edit_Passwort,     m_ui->BitBtn_Login,      m_ui->BitBtn_Abort,
                                   m_ui->BitBtn_Connections};
    for (QWidget* w : keyed)
        w->installEventFilter(this);

    // The product's web site is a setting of the installation; only web addresses are offered.
    const QUrl homepage(ReadRegKey(QStringLiteral("Deployment"), QStringLiteral("Homepage")).trimmed());
    if (homepage.isValid() &&
        (homepage.scheme() == QLatin1String("https") || homepage.scheme() == QLatin1String("http"))) {
        // The label reads this as HTML, hence the escaping of address and host; the visible link
        // text is the host alone.
        m_ui->Label_Homepage->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(homepage.toString(QUrl::FullyEncoded).toHtmlEscaped(), homepage.host().toHtmlEscaped()));
    } else {
        m_ui->Label_Homepage->hide();
    }
}

TFORM_LOGIN::~TFORM_LOGIN()
{
    // The override cursor belongs to the application, not the dialog, and would outlast it.
    setWaitCursor(false);
}

void TFORM_LOGIN::setWaitCursor(bool on)
{
    // Qt stacks override cursors, so each set needs exactly one restore. Equal calls in a row
    // return here: two calls with true push one cursor, and a false without a cursor of this
    // dialog pops nobody else's.
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString TFORM_LOGIN::statusText() const
{
    const auto* panel = m_ui->StatusBar->findChild<QLabel*>(QStringLiteral("StatusBar_Panel1"));
    return panel ? panel->text() : QString();
}

void TFORM_LOGIN::showStatus(const QString& text, int milliseconds)
{
    m_statusHistory << text;
    // With m_statusPauses off the pause becomes 0, while the history still records the text.
    ShowStatusText(m_ui->StatusBar, kStatusPanel, text, m_statusPauses ? milliseconds : 0);
}

void TFORM_LOGIN::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ProcessMessages();
    showStatus(QStringLiteral("Programm wird initialisiert..."), 0);
    setWaitCursor(true);
    m_ui->Label_Version->setText(QStringLiteral("Version: ") + GetProgramVersion());
}

bool TFORM_LOGIN::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers() == Qt::NoModifier) {
            // A focused button does what it says.
            if (auto* button = qobject_cast<QPushButton*>(watched)) {
                button->click();
                return true;
            }
            // Moving the focus may land on the login button, which then counts as Enter in the
            // last field. Returning true consumes the key, so QDialog doesn't press its default
            // button on top.
            focusNextChild();
            if (focusWidget() == m_ui->BitBtn_Login && m_ui->BitBtn_Login->isEnabled())
                m_ui->BitBtn_Login->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFORM_LOGIN::connectTimerTick()
{
    m_timerConnectDB.stop();
    try {
        LoadConnectionProfiles();
        // Every start stores the profiles again: older plain values leave the settings. A failed
        // save has shown its message and changed nothing; the profiles read stay in use.
        (void)SaveConnectionProfiles(m_profiles);
    } catch (const std::exception&) {
        // The status already tells what failed.
    }
    // The name edit takes input only once the locations are listed.
    if (m_ui->Edit_Benutzername->isEnabled())
        m_ui->Edit_Benutzername->setFocus();
    setWaitCursor(false);
    ProcessMessages();
    // The connection was needed only for the list. It is closed after ProcessMessages, because a
    // login carried out in there is recognised by closeConnection and keeps its connection.
    closeConnection();
}

void TFORM_LOGIN::closeConnection()
{
    // A login typed in while the dialog was still busy keeps its connection.
    if (m_loginBusy || result() == QDialog::Accepted)
        return;
    if (TDM* dm = TDM::instance())
        dm->connection().close();
}

// Covers only what needs a listed location: the profile box and the connections and abort buttons
// stay usable, so the user can leave a profile that doesn't connect.
void TFORM_LOGIN::setInputEnabled(bool enabled)
{
    m_ui->ComboBox_Standort->setEnabled(enabled);
    m_ui->BitBtn_Login->setEnabled(enabled);
    m_ui->Edit_Benutzername->setEnabled(enabled);
    m_ui->Edit_Passwort->setEnabled(enabled);
}

void TFORM_LOGIN::LoadConnectionProfiles()
{
    showStatus(QStringLiteral("Datenbankverbindungen werden gelesen..."), 0);
    // m_chosen points at an element of m_profiles, which clear() destroys; it must let go first.
    m_chosen = nullptr;
    m_profiles.clear();
    ReadConnectionProfiles(m_profiles);

    QComboBox* combo = m_ui->ComboBox_Mandant;
    {
        // Filling an empty combo makes its first row current, which would already connect to that
        // profile. With signals blocked, the one SelectProfile at the end connects once, to the
        // row finally selected.
        const QSignalBlocker blocker(combo);
        combo->clear();
        int selected = 0;
        for (size_t i = 0; i < m_profiles.size(); ++i) {
            combo->addItem(m_profiles[i]->ProfileName);
            if (m_profiles[i]->IsDefault) {
                QFont bold = combo->font();
                bold.setBold(true);
                combo->setItemData(static_cast<int>(i), bold, Qt::FontRole);
                selected = static_cast<int>(i); // the last default profile wins
            }
        }
        if (m_profiles.empty()) {
            // This row has index 0 but no profile: SelectProfile finds 0 not below the size 0 and
            // sets m_chosen to null.
            combo->addItem(QStringLiteral("--- Keine Datenbank konfiguriert ---"));
            combo->setStyleSheet(QStringLiteral("QComboBox { color: red; background-color: palette(button); }"));
        } else {
            combo->setStyleSheet(QString());
        }
        combo->setCurrentIndex(selected);
    }
    SelectProfile();
}

void TFORM_LOGIN::SelectProfile()
{
    const int index = m_ui->ComboBox_Mandant->currentIndex();
    m_chosen = index >= 0 && index < static_cast<int>(m_profiles.size()) ? m_profiles[index].get() : nullptr;
    ConnectAndListStandorte();
}

void TFORM_LOGIN::ConnectAndListStandorte()
{
    // Map and box are emptied and filled together, so that row i of the box is entry i of the map;
    // Login depends on it. Input stays locked until the list is complete.
    m_standortMap.clear();
    m_ui->ComboBox_Standort->clear();
    setInputEnabled(false);
    // Without a profile nothing is connected: the next step is the user's, setting one up.
    if (!m_chosen) {
        showStatus(QStringLiteral("Warten auf Benutzereingabe..."), 0);
        return;
    }
    showStatus(QStringLiteral("Datenbankverbindung wird aufgebaut..."), 0);
    try {
        BuildDBConnection(m_chosen);
        if (ConnectDatabase(ActiveConnection())) {
            showStatus(QStringLiteral("Datenbankverbindung hergestellt..."), 0);
            // Returning here keeps the version text in the status line and the fields locked.
            if (!schemaVersionFits()) {
                closeConnection();
                return;
            }
            const SqlRows rows = TDM::instance()->connection().select(SqlLoginLocations());
            for (const QVariantList& row : rows.rows) {
                m_standortMap.append({row.value(0).toInt(), row.value(1).toString()});
                m_ui->ComboBox_Standort->addItem(row.value(1).toString());
            }
            int selected = -1;
            // Only the default profile's location is remembered, since the ids come from the
            // profile's own database. With locations 3, 7 and 9 and a stored 7, row 1 is chosen; a
            // value that is no number or isn't listed leaves -1 and the choice to the user.
            if (m_chosen->IsDefault) {
                bool ok = false;
                const int remembered = ReadRegKey(QString(), kRememberedStandort).toInt(&ok);
                for (int i = 0; ok && i < m_standortMap.size(); ++i) {
                    if (m_standortMap[i].id == remembered)
                        selected = i;
                }
            }
            m_ui->ComboBox_Standort->setCurrentIndex(selected);
            setInputEnabled(true);
            showStatus(QStringLiteral("Standorte geladen..."), 0);
        }
        showStatus(QStringLiteral("Warten auf Benutzereingabe..."), 0);
        closeConnection();
    } catch (const std::exception&) {
        // An error halfway may have left some rows behind, which must not be offered for a login.
        m_standortMap.clear();
        m_ui->ComboBox_Standort->clear();
        setInputEnabled(false);
        showStatus(QStringLiteral("Keine Verbindung zur Datenbank..."), 0);
    }
    if (connectionAbandoned())
        reject();
}

bool TFORM_LOGIN::schemaVersionFits()
{
    // Workstations never upgrade the shared database on their own: that is the administrator's step.
    const QString problem = SchemaVersionProblem(ReadSchemaVersion(TDM::instance()->connection()));
    // An empty text means the version fits. The check runs for the listing and again in Login,
    // which opens the connection anew.
    if (problem.isEmpty())
        return true;
    showStatus(QStringLiteral("Die Datenbankversion passt nicht zum Programm..."), 0);
    setWaitCursor(false);
    ShowError(problem);
    return false;
}

void TFORM_LOGIN::manageConnections()
{
    {
        TFORM_DBEINSTELLUNGEN dialog(this);
        connect(&dialog, &TFORM_DBEINSTELLUNGEN::profilesSaved, this,
                [this] { m_ui->ComboBox_Standort->setCurrentIndex(-1); });
        dialog.exec();
    }
    // Needed however the dialog was closed: a test there writes its values into
    // ActiveConnection(), and loading anew calls BuildDBConnection for the chosen profile again.
    // The choice falls back to the default profile, or to the first row without one.
    LoadConnectionProfiles();
}

bool TFORM_LOGIN::RunDailyContractCheck()
{
    const ContractProgress progress = [this](int total, int current, bool&) {
        // Whole percent, rounded down: 37 of 120 gives 30. A total of 0 counts as done, 100, and
        // avoids the division.
        const int percent = total > 0 ? current * 100 / total : 100;
        showStatus(QStringLiteral("Verträge werden überprüft [ ") + QString::number(percent).rightJustified(3) +
                       QStringLiteral("% ]"),
                   percent >= 100 ? 100 : 0);
    };
    try {
        const QDate today = m_services->helper().ServerNow().date();
        RunDailyContractMaintenance(*m_services, TDM::instance()->connection(), GlobalDbValues(), today, progress);
        return true;
    } catch (const std::exception& e) {
        // An abandoned connection needs no further message; Login's scope guard closes the dialog.
        if (!connectionAbandoned())
            ShowError(errorText(e));
        return false;
    }
}

// True only for LoginOk. Each other result shows its message or status text and leaves the
// password selected, so that typing replaces it.
bool TFORM_LOGIN::handleLoginResult(int result, int standortIndex)
{
    switch (result) {
    case LoginOk:
        return true;
    case LoginNoConnection:
        showStatus(QStringLiteral("Keine Verbindung zur Datenbank..."), 0);
        break;
    case LoginNoStandortAccess:
        ShowNoStandortAccess(m_standortMap.value(standortIndex).name);
        break;
    case LoginWrongData:
    case LoginBlocked:
    case LoginNotYetValid:
    case LoginNoLongerValid:
    case LoginNoGroup:
    case LoginGroupNotAtStandort:
    case LoginNameNotUnique:
        ShowLoginError(result);
        break;
    default:
        showStatus(QStringLiteral("Fehler bei der Anmeldung..."), 0);
        break;
    }
    // Ready for the next try.
    m_ui->Edit_Passwort->setFocus();
    m_ui->Edit_Passwort->selectAll();
    return false;
}

void TFORM_LOGIN::Login()
{
    // Messages are processed during the login, so a second click can arrive before the first has
    // ended.
    if (m_loginBusy)
        return;
    const BusyGuard busy(m_loginBusy);
    // Runs on each way out below, returns and exceptions alike, and before BusyGuard clears the
    // flag, because locals are destroyed in reverse order.
    const auto endOnAbandonedConnection = qScopeGuard([this] {
        if (connectionAbandoned())
            reject();
    });

    const int index = m_ui->ComboBox_Standort->currentIndex();
    // The index is -1 when no location was remembered and the user has not picked one.
    if (index < 0 || index >= m_standortMap.size()) {
        ShowPlain(QStringLiteral("Kein Standort ausgewählt!"));
        return;
    }
    const int standortId = m_standortMap[index].id;
    const QString standortName = m_ui->ComboBox_Standort->currentText();
    // Remembering the location is a convenience: a failed write has shown its message.
    if (m_chosen && m_chosen->IsDefault)
        (void)WriteRegKey(QString(), kRememberedStandort, QString::number(standortId));

    try {
        // The listing closed its connection, so the login builds its own from the chosen profile.
        BuildDBConnection(m_chosen);
        showStatus(QStringLiteral("Verbindungsaufbau..."), 50);
        if (!ConnectDatabase(ActiveConnection()))
            return;
        TDM* dm = TDM::instance();
        // Values cached for another database or an earlier login do not hold any more.
        GlobalDbValues().clearCache();
        if (!dm->LoadTableList(this)) {
            showStatus(QStringLiteral("Die Datenbank enthält keine Tabellen..."), 0);
            return;
        }
        if (!schemaVersionFits())
            return;
        const auto probe = dm->CreateForwardQuery();
        probe->setCommandText(SqlConnectionProbe());
        probe->open();
        if (!probe->isEmpty())
            showStatus(QStringLiteral("Verbindung hergestellt..."), 100);

        showStatus(QStringLiteral("Prüfe Benutzerdaten..."), 100);
        TZorvBenutzerClass& user = m_services->currentUser();
        const int result = CheckUserLogin(m_ui->Edit_Benutzername->text(), m_ui->Edit_Passwort->text(), standortId,
                                          user, &dm->connection());
        if (!handleLoginResult(result, index))
            return;
        // Server and database go into the shared user object only once the login data has been
        // accepted.
        user.DBServer = ActiveConnection().Server;
        user.DBName = ActiveConnection().Database;
        showStatus(QStringLiteral("Anmeldung erfolgreich..."), 100);
        showStatus(QStringLiteral("Starte Programm..."), 100);
        loginSucceeded(standortId, standortName);
    } catch (const std::exception&) {
        showStatus(QStringLiteral("Unbekannter Fehler bei der Anmeldung..."), 0);
    }
}

// Two steps can fail with a message, the contract check and LoadAll; both come before
// enableMainWindow, so a failure there leaves the main window alone and the dialog open.
void TFORM_LOGIN::loginSucceeded(int standortId, const QString& standortName)
{
    TZorvBenutzerClass& user = m_services->currentUser();
    showStatus(QStringLiteral("Datenbank wird aktualisiert..."), 100);
    if (!RunDailyContractCheck())
        return;

    showStatus(QStringLiteral("Lade globale Datenmengen..."), 100);
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    if (!lookup)
        throw DataError(QStringLiteral("Das Datenmodul der globalen Datenmengen fehlt."));
    if (!lookup->LoadAll()) {
        // Stopping in silence would leave the user guessing.
        if (!lookup->lastError().isEmpty())
            ShowError(lookup->lastError());
        return;
    }

    m_services->enableMainWindow();
    ProcessMessages();
    lookup->LoadUserStandorte(user.Benutzer_ID);
    m_services->SetLoginUserID(m_ui->BitBtn_Login, user.Benutzer_ID);
    m_services->setRightsAdministrationAvailable(user.IstAdmin);
    TZorvHelperClass& helper = m_services->helper();
    helper.setCurrentUser(user.Benutzer_ID);
    helper.setStandorte(m_services->standorte());
    TDM::instance()->Timer_AutoSelect().start();
    m_services->standorte().OpenStandort(standortId, standortName, true);
    if (m_services->LoadSignatureSettings())
        showStatus(QStringLiteral("Lade Zertifikat für digitale Signatur"), 1000);
    // Returning without accept() lets Login's scope guard reject the dialog.
    if (connectionAbandoned())
        return;
    // accept() comes before the messages are processed: from here on result() is Accepted, which
    // tells closeConnection to leave the connection open for the program.
    accept();
    ProcessMessages();
}
