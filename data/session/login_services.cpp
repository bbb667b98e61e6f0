/*
 * Supplies the objects and actions the login relies on, and runs the contract maintenance at most
 * once per server day. GetLoginServices returns the installed implementation or, while there is
 * none, one shared default that owns user, locations, helper and a plain window. The default
 * creates helper and window on first need, because the one requires the data module and the other
 * the application object. RunDailyContractMaintenance works with any implementation: it checks the
 * recorded date, takes the server lock, checks again, runs the steps and records the date last.
 */
#include "data/session/login_services.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/questions.h"
#include "data/core/server_lock.h"
#include "data/dataset/dataset_helpers.h"
#include "data/session/global_db_values.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"

namespace {
// Not owned; null means that the default answers.
LoginServices* g_services = nullptr;

const QString kCheckDateName = QStringLiteral("VertraegeLaufzeitCheckDate");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

// Stands in for the main window until it exists: who is logged in, where. Not file-local:
// DefaultLoginServices::Objects holds one, and GCC warns of a file-local member type in a batch.
class PlainMainWindow : public QWidget {
public:
    // The labels belong to the window and are deleted with it. They stay empty until the first
    // refresh.
    PlainMainWindow()
    {
        setObjectName(QStringLiteral("FORM_Angemeldet"));
        auto* layout = new QVBoxLayout(this);
        m_user = new QLabel(this);
        m_user->setObjectName(QStringLiteral("Label_Benutzer"));
        m_standort = new QLabel(this);
        m_standort->setObjectName(QStringLiteral("Label_Standort"));
        m_database = new QLabel(this);
        m_database->setObjectName(QStringLiteral("Label_Datenbank"));
        layout->addWidget(m_user);
        layout->addWidget(m_standort);
        layout->addWidget(m_database);
        layout->addStretch();
        resize(640, 200);
    }

    void refresh(const TZorvBenutzerClass& user, const TZorvDevStandorte& standorte)
    {
        setWindowTitle(MainCaptionText(user, standorte));
        // Trimming removes the blank left by a missing first or last name; when both are missing,
        // the brackets are dropped too.
        const QString name = QString(user.Vorname + u' ' + user.Nachname).trimmed();
        m_user->setText(QStringLiteral("Benutzer: ") + user.Benutzername +
                        (name.isEmpty() ? QString() : QStringLiteral(" (") + name + u')'));
        const TZorvDevStandort* current = standorte.Current();
        m_standort->setText(QStringLiteral("Standort: ") + (current
                                                                ? current->StandortName() + QStringLiteral("  (SID: ") +
                                                                      QString::number(current->StandortID()) + u')'
                                                                : QString()));
        m_database->setText(QStringLiteral("Datenbank: ") + user.DBName + QStringLiteral(" auf ") + user.DBServer);
    }

private:
    QLabel* m_user;
    QLabel* m_standort;
    QLabel* m_database;
};

namespace {
// Runs the body with the named lock held; false without running it when another session holds it.
template <typename Body> bool withDailyChecksLock(DbConnection& db, Body body)
{
    // 0 s: a workstation that finds the maintenance running logs in without waiting for it.
    const ServerLock lock(db, QStringLiteral("daily-checks"), 0);
    if (!lock.acquired())
        return false;
    // The lock object lives until this function returns, so everything the body does, including
    // recording the date, happens under the lock.
    body();
    return true;
}

QDate storedCheckDate(TGlobalDbValues& values)
{
    // An empty or malformed value gives an invalid date, which recordedFor treats as not yet run.
    return QDate::fromString(values.GetValue(kCheckDateName).trimmed(), kDateFormat);
}

bool recordedFor(const QDate& stored, const QDate& today)
{
    // A later date counts too: with the 3rd stored and the 2nd as today, nothing runs.
    return stored.isValid() && stored >= today;
}

// The stand-ins walk no contracts: they report an empty run.
bool emptyRun(const ContractProgress& progress)
{
    // Calling an empty std::function would throw. The stop flag needs no check, as no work
    // follows.
    if (progress) {
        bool stop = false;
        progress(0, 0, stop);
    }
    return true;
}
} // namespace

struct DefaultLoginServices::Objects {
    TZorvBenutzerClass user;
    TZorvDevStandorte standorte;
    std::unique_ptr<TZorvHelperClass> helper;
    std::unique_ptr<PlainMainWindow> window;
};

DefaultLoginServices::DefaultLoginServices() : m_objects(std::make_unique<Objects>()) {}

DefaultLoginServices::~DefaultLoginServices()
{
    // Without this, GetLoginServices would go on returning a destroyed object if this one had been
    // installed.
    if (g_services == this)
        g_services = nullptr;
}

TZorvBenutzerClass& DefaultLoginServices::currentUser()
{
    return m_objects->user;
}

TZorvDevStandorte& DefaultLoginServices::standorte()
{
    return m_objects->standorte;
}

TZorvHelperClass& DefaultLoginServices::helper()
{
    // Built at the first call that finds a data module. A call before that raises and leaves the
    // helper empty, so a later call can still succeed. The new helper starts with user 0 and no
    // location source; setting them is up to the caller.
    if (!m_objects->helper) {
        TDM* dm = TDM::instance();
        if (!dm)
            throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));
        m_objects->helper = std::make_unique<TZorvHelperClass>(dm);
    }
    return *m_objects->helper;
}

bool DefaultLoginServices::CheckVertraegeEndetMitVO(const ContractProgress& progress)
{
    return emptyRun(progress);
}

bool DefaultLoginServices::CheckVertraegeLaufzeit(const ContractProgress& progress)
{
    return emptyRun(progress);
}

bool DefaultLoginServices::runFunctionalTrainingRecount(const QDate& date)
{
    if (!date.isValid())
        throw DataError(QStringLiteral("Ungültiges Datum für den Batchlauf."));
    return true;
}

void DefaultLoginServices::SetLoginUserID(QObject* sender, int benutzerId)
{
    // Any other sender, or none, is ignored without an error and the stored id stays as it was.
    if (sender && sender->objectName() == QLatin1String("BitBtn_Login"))
        m_loginUserId = benutzerId;
}

void DefaultLoginServices::UpdateMainCaption()
{
    // Does nothing before showMainWindow and after the application has begun to quit, since there
    // is no window then.
    if (m_objects->window)
        m_objects->window->refresh(m_objects->user, m_objects->standorte);
}

void DefaultLoginServices::showMainWindow()
{
    if (!m_objects->window) {
        // The window is also the context object of the connection: if the services go first, they
        // take the window and with it the connection along, so the lambda can't run on a destroyed
        // object.
        m_objects->window = std::make_unique<PlainMainWindow>();
        // A window must not outlive the application object.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_objects->window.get(),
                         [this] { m_objects->window.reset(); });
    }
    // Runs at every call, so an existing window also takes over a changed user or location.
    m_objects->window->refresh(m_objects->user, m_objects->standorte);
    m_objects->window->show();
}

QWidget* DefaultLoginServices::window() const
{
    return m_objects->window.get();
}

QString MainCaptionText(const TZorvBenutzerClass& user, const TZorvDevStandorte& standorte)
{
    // Hosted databases are named "usr_web<n>_1"; the prefix says nothing to the user.
    QString database = user.DBName;
    // The 7 is the length of "usr_web": "usr_web12_1" is shown as "12_1".
    const qsizetype prefix = database.indexOf(QLatin1String("usr_web"));
    if (prefix >= 0)
        database.remove(prefix, 7);
    const TZorvDevStandort* current = standorte.Current();
    return QStringLiteral("MOVANTA® - Version [ ") + GetProgramVersion() + QStringLiteral(" ] - Benutzer: ") +
           user.Benutzername + QStringLiteral(" - Standort: ") + (current ? current->StandortName() : QString()) +
           QStringLiteral("  (SID: ") + (current ? QString::number(current->StandortID()) : QString()) +
           QStringLiteral(") - Datenbank: ") + database + QStringLiteral(" auf ") + user.DBServer;
}

LoginServices& GetLoginServices()
{
    // Created at the first call and kept until the program ends, so its callers share the same
    // user and locations. It can outlive the application object, which is why its window is
    // dropped on quitting.
    static DefaultLoginServices defaults;
    return g_services ? *g_services : defaults;
}

void SetLoginServices(LoginServices* services)
{
    // The installed object must stay alive until it is replaced or withdrawn with nullptr, which
    // brings the default back.
    g_services = services;
}

DailyCheckOutcome RunDailyContractMaintenance(LoginServices& services, DbConnection& db, TGlobalDbValues& values,
                                              const QDate& today, const ContractProgress& progress)
{
    // Spares most logins of the day the server lock. The answer isn't final, so it is checked
    // again under the lock.
    if (recordedFor(storedCheckDate(values), today))
        return DailyCheckOutcome::AlreadyDone;

    // Each way through the body sets another outcome, so this value survives exactly when the lock
    // was taken elsewhere; the result of withDailyChecksLock can therefore be ignored.
    DailyCheckOutcome outcome = DailyCheckOutcome::OtherRunning;
    withDailyChecksLock(db, [&] {
        // Another workstation may have finished the run while this one read the date.
        values.clearCache();
        if (recordedFor(storedCheckDate(values), today)) {
            outcome = DailyCheckOutcome::AlreadyDone;
            return;
        }
        bool ok = services.CheckVertraegeEndetMitVO(progress);
        // The call stands left of && on purpose: with "ok && ..." a failure of the first check
        // would skip this one. The recount below runs after a failure as well.
        ok = services.CheckVertraegeLaufzeit(progress) && ok;
        if (!services.runFunctionalTrainingRecount(today)) {
            DebugMessage(QStringLiteral("Fehler im Batchlauf FktVRE!"));
            ok = false;
        }
        if (!ok) {
            outcome = DailyCheckOutcome::Failed;
            return;
        }
        // Records the day passed in, not the day the run ended: a run that starts before midnight
        // and ends after it leaves the new day open.
        values.SetValue(kCheckDateName, today.toString(kDateFormat));
        outcome = DailyCheckOutcome::Done;
    });
    return outcome;
}
