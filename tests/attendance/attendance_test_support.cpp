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
#include "support/server_clock.h"
#include "support/test_environment.h"

AttendanceTestWindow::AttendanceTestWindow() : dm(nullptr, true)
{
    helper = std::make_unique<TZorvHelperClass>(&dm);
    helper->setStandorte(standorte);
    user.Benutzer_ID = 5;
    user.Benutzername = QStringLiteral("empfang");
    user.Vorname = QStringLiteral("Sabine");
    user.Nachname = QStringLiteral("Krüger");
    helper->setCurrentUser(user.Benutzer_ID);
}

AttendanceTestWindow::~AttendanceTestWindow() = default;

void AttendanceTest::SetUp()
{
    window = makeWindow();
    window->dm.connectTo(TestServerParams(databaseName()));
    window->standorte.OpenStandort(1, QStringLiteral("Mitte"), true);
    SetMainWindow(window.get());
    dialogs = std::make_unique<PresetDialogs>();
    setClock(QDateTime(Today(), QTime(10, 0)));
}

void AttendanceTest::TearDown()
{
    PresetAnyModal({});
    dialogs.reset();
    SetMainWindow(nullptr);
    setClock(QDateTime());
    window.reset();
    DbConnection::setMain(&db());
}

void AttendanceTest::setClock(const QDateTime& moment)
{
    SetServerClock(db(), moment);
    if (window && window->dm.connection().isOpen()) {
        SetServerClock(window->dm.connection(), moment);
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
    SetServerClock(db(), QDateTime(day, QTime(10, 0)));
    loadDemo();
    for (const QString& part : dailyParts)
        loadScript(QStringLiteral("demo-daily.d/") + part);
    SetServerClock(db(), QDateTime());
}

QString PrintedText(TFRAME_DEFAULT& frame, const QString& reportName)
{
    ZorvDevReport* report = nullptr;
    for (ZorvDevReport* r : frame.Reports().Reports()) {
        if (r && r->ReportName == reportName)
            report = r;
    }
    if (!report || !frame.GetReportParams(*report))
        return {};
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
    db.execute(QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES "
                              "(1, 'Mitte', 'Movanta Mitte'), (2, 'Nord', 'Movanta Nord')"));
    db.execute(QStringLiteral("INSERT INTO systab_benutzergruppen (Benutzergruppe_ID, Standort_ID, Bezeichnung) VALUES "
                              "(1, 1, 'Verwaltung'), (2, 1, 'Empfang'), (1, 2, 'Verwaltung Nord')"));
    db.execute(QStringLiteral(
        "INSERT INTO systab_benutzer (Benutzer_ID, Benutzername, Vorname, Nachname, Benutzergruppen_ID, IstAdmin, "
        "Supervisor) VALUES (1, 'admin', 'System', 'Administrator', 1, 1, 1), "
        "(5, 'empfang', 'Sabine', 'Krüger', 2, 0, 0), (6, 'nord', 'Nina', 'Nordmann', 1, 0, 0), "
        "(7, 'trainer', 'Tom', 'Becker', 2, 0, 0)"));
    db.execute(QStringLiteral("INSERT INTO systab_benutzer_standorte (Benutzer_ID, Standort_ID) VALUES "
                              "(5, 1), (6, 2), (7, 1)"));
    db.execute(QStringLiteral("INSERT INTO tab_orte (Ort_ID, PLZ, Ort) VALUES (100001, '10115', 'Berlin')"));
    db.execute(QStringLiteral(
        "INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID) VALUES "
        "(1, 'KN00000001', 'Anna', 'Müller', 'Chausseestraße 12', 100001, 1, 2), "
        "(1, 'KN00000002', 'Peter', 'Schmidt', 'Kastanienallee 7', 0, 1, 1), "
        "(1, 'KN00000003', 'Lena', 'Fischer', '', NULL, 1, 2), "
        "(1, 'KN00000004', 'Bau GmbH', 'Firma', '', NULL, 1, 3), "
        "(2, 'KN00000001', 'Maria', 'Weber', '', NULL, 1, 2)"));
}

QStringList AttendanceBasicsTables()
{
    return {QStringLiteral("tab_kunden"),
            QStringLiteral("tab_standorte"),
            QStringLiteral("systab_benutzer"),
            QStringLiteral("systab_benutzergruppen"),
            QStringLiteral("systab_benutzer_standorte"),
            QStringLiteral("tab_orte")};
}

bool DocsPicture(QWidget& widget, const QString& name, const QSize& size)
{
    widget.show();
    widget.resize(size);
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    if (image.isNull() || image.size() != size)
        return false;
    if (qEnvironmentVariable("MOVANTA_WRITE_SCREENSHOTS") == QLatin1String("1"))
        return image.save(QDir(SourceDir()).filePath(QStringLiteral("docs/") + name + QStringLiteral(".png")));
    return true;
}

std::unique_ptr<TDM_GlobalLookup> OpenBenchDesk(AttendanceTestWindow& window, const QString& database,
                                                const QDateTime& now)
{
    window.dm.connectTo(TestServerParams(database));
    window.dm.connection().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1')")
                                       .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    (void)window.helper->ServerNow(true);
    window.standorte.OpenStandort(1, QStringLiteral("Mitte"), true);
    window.signaturesOn = true;
    SetMainWindow(&window);
    auto lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    if (!lookup->LoadAnreden() || !lookup->LoadOrte())
        throw DataError(QStringLiteral("Nachschlagelisten fehlen"));
    return lookup;
}
