/*
 * Owns the workstation's database connection and reacts to what happens on it. The connection
 * reports each statement's start and end, which drive the wait cursor, and calls back on a loss,
 * which leads to the reconnect prompt and, without success, to the end of the program. A timer
 * repeats the server-time query, and every valid answer renews a cached pair of time and tick. The
 * table list has to be loaded before table lookups can succeed. The consent printing gathers
 * prescription data over the same connection and hands it to the installed printer.
 */
#include "data/session/main_data_module.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <atomic>

#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/session/consent_printer.h"
#include "data/session/reconnect_dialog.h"

namespace {
// Not owning: set by the constructor of the registered module and cleared by its destructor.
TDM* g_mainDataModule = nullptr;

// Milliseconds since the first call, so only differences between two ticks mean anything. The
// 32-bit value wraps after about 49.7 days; unsigned subtraction still gives the right distance
// across one wrap.
quint32 processTick()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<quint32>(timer.elapsed());
}

// Table and column names enter SHOW statements as identifiers, never as free text.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return re.match(name).hasMatch();
}
} // namespace

TDM::TDM(QObject* parent, bool registerAsMain) : QObject(parent), m_registered(registerAsMain)
{
    // Further modules get connection names of their own, movanta_1, movanta_2 and so on; a number
    // is not reused after its module is gone.
    static std::atomic<int> s_count{0};
    m_connection = std::make_unique<DbConnection>(registerAsMain ? QStringLiteral("movanta")
                                                                 : QStringLiteral("movanta_%1").arg(++s_count));
    setObjectName(QStringLiteral("DM"));
    if (registerAsMain)
        g_mainDataModule = this;
    m_tick = processTick;
    m_connection->setObserver(this);
    m_connection->setConnectionLostHandler([this](const DbError&) { ShowReconnectDialog(); });
    m_keepAlive.setObjectName(QStringLiteral("Timer_AutoSelect"));
    // 50 seconds. The timer is only prepared here; its first start comes from outside, through
    // Timer_AutoSelect().
    m_keepAlive.setInterval(50000);
    connect(&m_keepAlive, &QTimer::timeout, this, &TDM::keepAlive);
    if (registerAsMain)
        DbConnection::setMain(m_connection.get());
}

TDM::~TDM()
{
    // Members are destroyed after this body, so the global pointers are withdrawn while the
    // connection still exists. The comparisons keep a secondary module from clearing the main
    // one's registration.
    if (DbConnection::main() == m_connection.get())
        DbConnection::setMain(nullptr);
    if (g_mainDataModule == this)
        g_mainDataModule = nullptr;
}

TDM* TDM::instance()
{
    return g_mainDataModule;
}

void TDM::connectTo(const ConnectionParams& params)
{
    // If open throws, the previous connection is already closed and the error goes on to the
    // caller.
    m_connection->close();
    m_connection->open(params);
}

namespace {
bool onGuiThread()
{
    // The cast gives null without an application object or with a plain QCoreApplication, so
    // programs without a GUI never touch the cursor.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}
} // namespace

void TDM::statementStarted()
{
    // Qt stacks override cursors, so only the outermost statement sets one. With two nested
    // statements the depth runs 0, 1, 2, 1, 0: the cursor is set at the first step and restored at
    // the last.
    if (m_cursorDepth++ == 0 && onGuiThread())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TDM::statementFinished()
{
    // The check for a positive depth keeps an unmatched finish from driving the counter below
    // zero.
    if (m_cursorDepth > 0 && --m_cursorDepth == 0 && onGuiThread())
        QApplication::restoreOverrideCursor();
}

QDateTime TDM::GetServerTime()
{
    try {
        const QVariant now = m_connection->scalar(QStringLiteral("SELECT NOW() t"));
        const QDateTime t = now.toDateTime();
        if (!t.isValid())
            return {};
        // Time and tick change together, and only after a valid answer; a failure leaves the older
        // pair usable. A time of 12:00:00 cached at tick 5000 means 12:00:03 at tick 8000.
        m_cacheTime = t;
        m_cacheTick = m_tick();
        return t;
    } catch (const DbError&) {
        return {};
    }
}

void TDM::keepAlive()
{
    // Stopped during the query, so that an event loop run meanwhile, such as that of the reconnect
    // dialog, can't trigger a second one. The next 50 seconds count from the end of the query.
    m_keepAlive.stop();
    GetServerTime();
    m_keepAlive.start();
}

bool TDM::LoadTableList(const QObject* caller)
{
    // Compares the exact class name: a subclass with its own Q_OBJECT is refused too.
    if (!caller || qstrcmp(caller->metaObject()->className(), "TFORM_LOGIN") != 0) {
        ShowError(QStringLiteral("unerlaubter Aufruf im Datenmodul"));
        return false;
    }
    // Collected in a local list, so an exception from the query leaves the earlier table list
    // intact.
    QStringList tables;
    const SqlRows rows = m_connection->select(QStringLiteral("SHOW TABLES"));
    for (const QVariantList& row : rows.rows)
        tables << row.value(0).toString();
    m_tables = tables;
    return !m_tables.isEmpty();
}

bool TDM::TableExists(const QString& table) const
{
    // Answers from the loaded list without asking the server; before LoadTableList has filled it,
    // no table exists.
    return m_tables.contains(table, Qt::CaseInsensitive);
}

std::unique_ptr<Dataset> TDM::CreateForwardQuery() const
{
    auto query = std::make_unique<Dataset>();
    // The query borrows the connection, which stays owned by this module.
    query->setConnection(m_connection.get());
    query->setReadOnly(true);
    return query;
}

QString TDM::GetColumnEnumValues(const QString& table, const QString& column)
{
    try {
        // The exception is caught below in this same method: the user sees the message and the
        // caller gets an empty string.
        if (!isIdentifier(table))
            throw DataError(QStringLiteral("Ungültiger Tabellenname: ") + table);
        const SqlRows rows =
            m_connection->select(QStringLiteral("SHOW COLUMNS FROM ") + table + QStringLiteral("\r\n") +
                                 QStringLiteral("LIKE ") + sqlfString(column, true));
        const QString type = rows.value(0, QStringLiteral("Type")).toString();
        if (!type.startsWith(QLatin1String("enum(")))
            return {};
        // For enum('a','b') the text after the bracket is 'a','b') and is then cut before the
        // closing bracket; without the quotes, a,b is returned.
        QString values = type.mid(type.indexOf(u'(') + 1);
        values = values.left(values.indexOf(u')'));
        values.remove(u'\'');
        values.remove(u'"');
        return values;
    } catch (const DataError& e) {
        ShowError(e.message());
        return {};
    }
}

bool TDM::runReconnectDialog()
{
    TFORM_DLG_ReConnectDB dialog(m_connection.get());
    return RunModal(dialog) == QDialog::Accepted;
}

void TDM::ShowReconnectDialog()
{
    const bool reconnected = m_reconnectPrompt ? m_reconnectPrompt() : runReconnectDialog();
    if (reconnected)
        return;
    // Set before either way of ending and never reset, so code running before the event loop can
    // still see the decision.
    m_terminationRequested = true;
    // An installed handler replaces the default ending entirely, including the closing of the
    // connections.
    if (m_terminate) {
        m_terminate();
        return;
    }
    // Nothing of the work that runs may reach the server any more: the server takes back what its
    // transactions hold open, its next statement fails at once, and the work takes back the rest
    // (the files of an export) as it unwinds.
    DbConnection::closeAllOfThread();
    // The failed statement's error still reaches its caller. The program ends once the work has
    // returned to the event loop, without asking windows or frames: a guard of running work would
    // refuse a request to close, and unsaved data is lost anyway, as the dialog says.
    QCoreApplication::exit(0);
}

namespace {

ConsentPrinter* consentPrinterOrMessage()
{
    ConsentPrinter* printer = InstalledConsentPrinter();
    if (!printer)
        ShowError(QStringLiteral("Die Einverständniserklärung kann nicht gedruckt werden: "
                                 "der Reportdruck ist in diesem Programm nicht verfügbar."));
    return printer;
}

} // namespace

bool TDM::PrintConsentDeclarations(const Dataset& dataset, const QString& rezeptIdField, const QString& standortField,
                                   const QString& vornameField, const QString& nachnameField)
{
    if (!dataset.active())
        return false;
    ConsentPrinter* printer = consentPrinterOrMessage();
    if (!printer)
        return false;
    // The fields are looked up once, ahead of the loop. An open dataset without records still
    // calls the printer, with an empty list, and returns true.
    const Field& rezeptId = dataset.fieldByName(rezeptIdField);
    const Field& standort = dataset.fieldByName(standortField);
    const Field& vorname = dataset.fieldByName(vornameField);
    const Field& nachname = dataset.fieldByName(nachnameField);
    std::vector<ConsentDeclaration> declarations;
    // Rows are read by position: the screen's current record stays where it is.
    for (int row = 0; row < dataset.recordCount(); ++row) {
        ConsentDeclaration d;
        d.nachname = dataset.rowValue(row, nachname).toString();
        d.vorname = dataset.rowValue(row, vorname).toString();
        // One query per record. LIMIT 1 keeps the address subquery to a single value, as a
        // subselect in the column list must be. The inner joins drop the prescription when its IK
        // or insurance row is missing.
        const SqlRows rows = m_connection->select(
            QStringLiteral("SELECT\n gueltigAb\n,gueltigBis\n,AnzeigeRE LE\n,IK_Nummer IK\n,r.RezeptArtID RAID\n"
                           ",VersichertenNr VSNR\n"
                           ",(SELECT Value FROM systab_global_values WHERE Standort_ID = r.StandortID AND name LIKE "
                           "CONCAT(\"SIG_IK\",ik.IK_Nummer,\"%\") LIMIT 1) Anschrift\n"
                           "FROM tab_rezepte r\n"
                           "INNER JOIN tab_iknummern ik ON (Standort_ID = r.StandortID AND ik.IK_lfd = r.IK_lfd)\n"
                           "INNER JOIN tab_kundendaten_kvk kvk ON (kvk.StandortID = r.StandortID AND kvk.KVK_ID = "
                           "r.KVK_ID AND PatientenNr = r.Kunden_ID)\n"
                           "WHERE 1\nAND r.Rezept_ID = ") +
            sqlfString(dataset.rowValue(row, rezeptId).toString(), true) + QStringLiteral("\nAND r.StandortID = ") +
            sqlfInteger(dataset.rowValue(row, standort).toInt()));
        // Without a match the declaration keeps just the names from the dataset and is still
        // added, so the printer gets one entry per record.
        if (!rows.isEmpty()) {
            d.rezeptArtId = rows.value(0, QStringLiteral("RAID")).toInt();
            d.versichertenNr = rows.value(0, QStringLiteral("VSNR")).toString();
            d.zeitraum = rows.value(0, QStringLiteral("gueltigAb")).toDate().toString(QStringLiteral("dd.MM.yyyy")) +
                         QStringLiteral(" - ") +
                         rows.value(0, QStringLiteral("gueltigBis")).toDate().toString(QStringLiteral("dd.MM.yyyy"));
            d.leistungserbringer = rows.value(0, QStringLiteral("LE")).toString();
            d.anschrift = rows.value(0, QStringLiteral("Anschrift")).toString();
            d.ik = rows.value(0, QStringLiteral("IK")).toString();
        }
        declarations.push_back(d);
    }
    printer->PrintConsentDeclarations(declarations);
    return true;
}

bool TDM::PrintConsentDeclaration(const QString& nachname, const QString& vorname, const QString& versichertenNr,
                                  int rezeptArtId, const QString& gueltigAb, const QString& gueltigBis,
                                  const QString& leistungserbringer, const QString& ik, const QString& anschrift)
{
    ConsentPrinter* printer = consentPrinterOrMessage();
    if (!printer)
        return false;
    // Built from the caller's values alone, without a query; the two dates are joined as the text
    // they arrive in.
    ConsentDeclaration d;
    d.nachname = nachname;
    d.vorname = vorname;
    d.versichertenNr = versichertenNr;
    d.rezeptArtId = rezeptArtId;
    d.zeitraum = gueltigAb + QStringLiteral(" - ") + gueltigBis;
    d.leistungserbringer = leistungserbringer;
    d.ik = ik;
    d.anschrift = anschrift;
    printer->PrintConsentDeclarations({d});
    return true;
}
