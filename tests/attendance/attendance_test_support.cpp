/*
 * Gives the attendance tests a main window for a fixed user, a database connection and a server
 * clock that stands still. The fixture's SetUp connects the window before it pins the clock,
 * because the program's connection must be open to be pinned too, and TearDown undoes this while
 * that connection still exists. The free functions store common rows, turn a printed report into
 * text and prepare the same kind of desk for a benchmark, which has no fixture.
 */
#include "attendance_test_support.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/session/global_lookup.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/frame_default.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_environment.h"

std::unique_ptr<TestMainWindow> MakeAttendanceWindow()
{
    return std::make_unique<TestMainWindow>(5, QStringLiteral("empfang"), QStringLiteral("Sabine"),
                                            QStringLiteral("Krüger"));
}

void AttendanceTest::SetUp()
{
    window = MakeAttendanceWindow();
    window->connectTo(databaseName());
    SetMainWindow(window.get());
    dialogs = std::make_unique<PresetDialogs>();
    setClock(QDateTime(Today(), QTime(10, 0)));
}

void AttendanceTest::TearDown()
{
    // The order matters: the global pointer is cleared and the clock released while the window
    // still lives, and only then is the window destroyed. The main connection goes back to the
    // test's own at the end.
    dialogs.reset();
    SetMainWindow(nullptr);
    setClock(QDateTime());
    window.reset();
    DbConnection::setMain(&db());
}

void AttendanceTest::setClock(const QDateTime& moment)
{
    SetServerClock(db(), moment);
    // SetUp and TearDown can rely on this guard: without an open program connection only the
    // test's connection is set. The helper is asked for the time after the change, so that it sees
    // the new moment.
    if (window && window->dm->connection().isOpen()) {
        SetServerClock(window->dm->connection(), moment);
        (void)window->helper->ServerNow(true);
    }
}

void AttendanceTest::grantDelete(bool admin, bool visits, bool remarks)
{
    window->user.IstAdmin = admin;
    window->user.LoeschBesuche = visits;
    window->user.LoeschBemerkungen = remarks;
}

void AttendanceTest::loadDemoOn(const QDate& day, const QStringList& dailyParts)
{
    // The clock stands at the given day while the demo rows are written, so rows dated relative to
    // today fall on that day. It is released afterwards.
    SetServerClock(db(), QDateTime(day, QTime(10, 0)));
    loadDemo();
    if (!dailyParts.isEmpty())
        loadDemoDay(dailyParts);
    SetServerClock(db(), QDateTime());
}

QString PrintedText(TFRAME_DEFAULT& frame, const QString& reportName)
{
    ZorvDevReport* report = nullptr;
    // The loop does not stop at a match, so of several reports with the same name the last one is
    // taken.
    for (ZorvDevReport* r : frame.Reports().Reports()) {
        if (r && r->ReportName == reportName)
            report = r;
    }
    if (!report || !frame.GetReportParams(*report))
        return {};
    // The directory and the PDF in it vanish on return, so the text is read before that. The last
    // argument "-" makes pdftotext write to standard output; if the tool cannot start, the result
    // is empty.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    report->ExportPdf(pdf);
    frame.ReportFinished();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void StoreAttendanceBasics(DbConnection& db)
{
    // Customer KN00000001 and user group 1 are each stored twice, the second time at location 2
    // under another name, so a query that forgets the location shows up in a test.
    const Rows rows(db);
    rows.location(1, "Mitte", "Movanta Mitte").insert();
    rows.location(2, "Nord", "Movanta Nord").insert();
    rows.userGroup(1, "Verwaltung").insert();
    rows.userGroup(2, "Empfang").insert();
    rows.userGroup(1, "Verwaltung Nord").at(2).insert();
    rows.user(1, "admin", "System", "Administrator", 1).set("IstAdmin", 1).set("Supervisor", 1).insert();
    rows.user(5, "empfang", "Sabine", "Krüger", 2).insert();
    rows.user(6, "nord", "Nina", "Nordmann", 1).insert();
    rows.user(7, "trainer", "Tom", "Becker", 2).insert();
    rows.userLocation(5, 1).insert();
    rows.userLocation(6, 2).insert();
    rows.userLocation(7, 1).insert();
    rows.place(100001, "10115", "Berlin").insert();
    rows.customer("KN00000001", "Anna", "Müller").address("Chausseestraße 12", 100001).salutation(2).insert();
    rows.customer("KN00000002", "Peter", "Schmidt").address("Kastanienallee 7", 0).salutation(1).insert();
    rows.customer("KN00000003", "Lena", "Fischer").salutation(2).insert();
    rows.customer("KN00000004", "Bau GmbH", "Firma").salutation(3).insert();
    rows.customer("KN00000001", "Maria", "Weber").at(2).salutation(2).insert();
}

QStringList AttendanceBasicsTables()
{
    // Names one table for each kind of row StoreAttendanceBasics inserts; a new kind there needs
    // its table here.
    return {QStringLiteral("tab_kunden"),
            QStringLiteral("tab_standorte"),
            QStringLiteral("systab_benutzer"),
            QStringLiteral("systab_benutzergruppen"),
            QStringLiteral("systab_benutzer_standorte"),
            QStringLiteral("tab_orte")};
}

std::unique_ptr<TDM_GlobalLookup> OpenBenchDesk(TestMainWindow& window, const QString& database, const QDateTime& now)
{
    window.connectTo(database);
    // Sets the time for this session only: NOW() and CURDATE() then stand still on the program's
    // connection, while other connections keep the real time.
    window.dm->connection().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1')")
                                        .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    (void)window.helper->ServerNow(true);
    window.signaturesOn = true;
    // The window stays the caller's and has to outlive its use as main window.
    SetMainWindow(&window);
    auto lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    if (!lookup->LoadAnreden() || !lookup->LoadOrte())
        throw DataError(QStringLiteral("Nachschlagelisten fehlen"));
    return lookup;
}
