#include "course_test_support.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include "components/grid/db_grid.h"
#include "support/server_clock.h"

CourseTestWindow::CourseTestWindow() : dm(nullptr, true)
{
    helper = std::make_unique<TZorvHelperClass>(&dm);
    helper->setStandorte(standorte);
    user.Benutzer_ID = 7;
    user.Benutzername = QStringLiteral("kurse");
    user.Vorname = QStringLiteral("Kurt");
    user.Nachname = QStringLiteral("Planer");
    helper->setCurrentUser(user.Benutzer_ID);
}

CourseTestWindow::~CourseTestWindow() = default;

void CourseScreenTest::SetUp()
{
    window = std::make_unique<CourseTestWindow>();
    window->dm.connectTo(TestServerParams(databaseName()));
    window->dm.connection().execute(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    window->standorte.OpenStandort(1, QStringLiteral("Mitte"), true);
    SetMainWindow(window.get());
    dialogs = std::make_unique<PresetDialogs>();
    setClock(QDateTime(Today(), QTime(10, 0)));
}

void CourseScreenTest::TearDown()
{
    dialogs.reset();
    SetMainWindow(nullptr);
    setClock(QDateTime());
    window.reset();
    DbConnection::setMain(&db());
}

void CourseScreenTest::setClock(const QDateTime& moment)
{
    SetServerClock(db(), moment);
    if (window && window->dm.connection().isOpen()) {
        SetServerClock(window->dm.connection(), moment);
        (void)window->helper->ServerNow(true);
    }
}

void CourseScreenTest::storeMasterData()
{
    truncate({QStringLiteral("tab_standorte"), QStringLiteral("tab_kursorte"), QStringLiteral("tab_mitarbeiter"),
              QStringLiteral("tab_aerzte"), QStringLiteral("tab_kunden"), QStringLiteral("tab_rezepte"),
              QStringLiteral("tab_rezepte_pt"), QStringLiteral("tab_vertraege"), QStringLiteral("tab_vertragsmodelle"),
              QStringLiteral("tab_kontakte"), QStringLiteral("tab_kunden_bemerkungen"), QStringLiteral("tab_kurse"),
              QStringLiteral("tab_kurs_serien"), QStringLiteral("tab_kurse_zuordnungen"),
              QStringLiteral("tab_kurse_serienex"), QStringLiteral("tab_kurse_termine"),
              QStringLiteral("tab_besuchsverlauf"), QStringLiteral("systab_sperrtabelle")});
    StoreCourseMasterData(db());
}

void StoreCourseMasterData(DbConnection& db)
{
    db.execute(QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES "
                              "(1, 'Mitte', 'Movanta Mitte'), (2, 'Nord', 'Movanta Nord')"));
    db.execute(QStringLiteral("INSERT INTO tab_kursorte (Kursort_ID, Standort_ID, Bezeichnung) VALUES "
                              "(1, 1, 'Gymnastikraum 1'), (2, 1, 'Schwimmhalle'), (1, 2, 'Halle Nord')"));
    db.execute(QStringLiteral(
        "INSERT INTO tab_mitarbeiter (Mitarbeiter_ID, Name_1, Name_2, KursleiterFlag, Arbeitsort_ID) VALUES "
        "('MA00000001', 'Julia', 'Hoffmann', 1, 60000), ('MA00000002', 'Bernd', 'Adler', 1, 60000), "
        "('MA00000003', 'Sabine', 'Krüger', 0, 60000)"));
    db.execute(QStringLiteral("INSERT INTO tab_aerzte (Arzt_ID, Name_1, Name_2, Koronarsport) VALUES "
                              "('MD00000001', 'Dr. Klaus', 'Wagner', 0), ('MD00000002', 'Dr. Petra', 'Lorenz', 1)"));
    db.execute(
        QStringLiteral("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Namenszusatz, IstAktiv) VALUES "
                       "(1, 'KN00000001', 'Anna', 'Müller', '', 1), (1, 'KN00000002', 'Peter', 'Schmidt', 'jun.', 1), "
                       "(1, 'KN00000003', 'Lena', 'Fischer', '', 1), (1, 'KN00000004', 'Otto', 'Inaktiv', '', 0), "
                       "(2, 'KN00000001', 'Maria', 'Weber', '', 1)"));
    db.execute(QStringLiteral(
        "INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, Anzahl, DurchfuehrungProWoche, "
        "GueltigAb, GueltigBis, istFertig) VALUES "
        "('RR00000001', 1, 'KN00000001', 1, 50, 0, '2025-01-06', '2026-07-05', 0), "
        "('RR00000002', 1, 'KN00000001', 1, 20, 0, '2025-03-01', '2025-12-31', 0), "
        "('FR00000003', 1, 'KN00000002', 2, 40, 1, '2025-02-03', '2026-02-02', 0), "
        "('RR00000004', 1, 'KN00000004', 1, 50, 0, '2025-01-06', '2026-07-05', 0), "
        "('RR00000001', 2, 'KN00000001', 1, 90, 0, '2025-02-17', '2027-02-16', 0)"));
    db.execute(QStringLiteral("INSERT INTO tab_rezepte_pt (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, VM1, VM2, "
                              "istFertig) VALUES ('PR00000001', 1, 'KN00000003', 3, 6, 10, 0)"));
    db.execute(QStringLiteral("INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, Modellname_Kurz) VALUES "
                              "('VM00000001', 'Gesundheitsstudio 12 Monate', 'GS 12')"));
    db.execute(QStringLiteral(
        "INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, GueltigAb, GueltigBis, istFertig) VALUES "
        "('VG00000001', 1, 'KN00000003', 'VM00000001', '2025-02-01', '2026-01-31', 0), "
        "('VG00000002', 1, 'KN00000002', 'VM00000001', NULL, NULL, 0), "
        "('VG00000003', 1, 'KN00000001', 'VM00000001', '2025-02-01', '2026-01-31', 0)"));
    db.execute(
        QStringLiteral("INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt) VALUES "
                       "('KO00000001', 1, 'KN00000001', 1, '030 1234567'), "
                       "('KO00000002', 1, 'KN00000001', 3, 'anna@example.org')"));
    db.execute(QStringLiteral("INSERT INTO tab_kunden_bemerkungen (Kunden_ID, Standort_ID, Erfasser_ID, Erfass_Datum, "
                              "Bemerkung, Erledigt) VALUES "
                              "('KN00000001', 1, 1, '2025-06-01 10:00:00', 'Karte vorlegen', 0), "
                              "('KN00000001', 1, 1, '2025-05-01 10:00:00', 'Erledigt', 1)"));
}

bool CellIsRed(TZorvDevDbGrid& grid, int viewRow, const QString& fieldName)
{
    grid.window()->resize(1400, 900);
    grid.window()->show();
    QApplication::processEvents();
    const int column = grid.Columns().IndexOf(grid.Columns().FindByField(fieldName));
    grid.scrollTo(grid.model()->index(viewRow, column));
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(viewRow, column)).intersected(image.rect());
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    }
    return false;
}
