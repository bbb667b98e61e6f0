/*
 * Supplies what the course screen tests share: a main window with its own database connection, a
 * fixed server clock, preset dialogs and a small set of master data. SetUp() and TearDown() mirror
 * each other, and the global pointers to window and connection are put back before the next test.
 * The clock is kept on the test's connection and the window's alike, so that both see the same
 * moment. A pixel check for red grid cells completes the set.
 */
#include "course_test_support.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include "components/grid/db_grid.h"
#include "support/rows.h"
#include "support/server_clock.h"

std::unique_ptr<TestMainWindow> MakeCourseWindow()
{
    return std::make_unique<TestMainWindow>(7, QStringLiteral("kurse"), QStringLiteral("Kurt"),
                                            QStringLiteral("Planer"));
}

void CourseScreenTest::SetUp()
{
    window = MakeCourseWindow();
    window->connectTo(databaseName());
    // Sets character set and collation for this session, so that names with umlauts are passed and
    // compared alike on the window's connection.
    window->dm->connection().execute(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    SetMainWindow(window.get());
    dialogs = std::make_unique<PresetDialogs>();
    // Comes after the connection is open, because setClock() skips the window's side otherwise.
    setClock(QDateTime(Today(), QTime(10, 0)));
}

void CourseScreenTest::TearDown()
{
    dialogs.reset();
    // The global pointer is cleared while the window still exists, so it does not point to a
    // deleted object.
    SetMainWindow(nullptr);
    // Has to run before the window goes, since its connection is released from the fixed time as
    // well.
    setClock(QDateTime());
    window.reset();
    // Points the main connection back to the test's own, now that the window and its connection
    // are gone.
    DbConnection::setMain(&db());
}

void CourseScreenTest::setClock(const QDateTime& moment)
{
    SetServerClock(db(), moment);
    // The guard lets the method run without a window or with a closed connection. The helper is
    // asked for the time after the change, and its answer is not needed.
    if (window && window->dm->connection().isOpen()) {
        SetServerClock(window->dm->connection(), moment);
        (void)window->helper->ServerNow(true);
    }
}

void CourseScreenTest::storeMasterData()
{
    // The list is longer than what is stored afterwards: courses, series, assignments, visits and
    // locks are emptied too, so rows of an earlier test cannot change counts.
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
    const Rows rows(db);
    rows.location(1, "Mitte", "Movanta Mitte").insert();
    rows.location(2, "Nord", "Movanta Nord").insert();
    rows.room(1, "Gymnastikraum 1").insert();
    rows.room(2, "Schwimmhalle").insert();
    // Room 1 exists at both locations under different names, and so does customer KN00000001
    // below; a lookup without the location would find the wrong one.
    rows.room(1, "Halle Nord").at(2).insert();
    rows.staff("MA00000001", "Julia", "Hoffmann").set("KursleiterFlag", 1).insert();
    rows.staff("MA00000002", "Bernd", "Adler").set("KursleiterFlag", 1).insert();
    rows.staff("MA00000003", "Sabine", "Krüger").insert();
    rows.doctor("MD00000001", "Dr. Klaus", "Wagner").insert();
    rows.doctor("MD00000002", "Dr. Petra", "Lorenz").set("Koronarsport", 1).insert();
    rows.customer("KN00000001", "Anna", "Müller").insert();
    rows.customer("KN00000002", "Peter", "Schmidt").suffix("jun.").insert();
    rows.customer("KN00000003", "Lena", "Fischer").insert();
    // An inactive customer who still has a prescription, for checks that depend on the active
    // flag.
    rows.customer("KN00000004", "Otto", "Inaktiv").active(false).insert();
    rows.customer("KN00000001", "Maria", "Weber").at(2).insert();
    rows.prescription("RR00000001", "KN00000001").units(50).valid("2025-01-06", "2026-07-05").insert();
    rows.prescription("RR00000002", "KN00000001").units(20).valid("2025-03-01", "2025-12-31").insert();
    rows.prescription("FR00000003", "KN00000002").units(40).perWeek(0, 1).valid("2025-02-03", "2026-02-02").insert();
    rows.prescription("RR00000004", "KN00000004").units(50).valid("2025-01-06", "2026-07-05").insert();
    rows.prescription("RR00000001", "KN00000001").at(2).units(90).valid("2025-02-17", "2027-02-16").insert();
    rows.prescription("PR00000001", "KN00000003").set("VM1", 6).set("VM2", 10).insert();
    rows.contractModel("VM00000001", "Gesundheitsstudio 12 Monate").set("Modellname_Kurz", "GS 12").insert();
    rows.contract("VG00000001", "KN00000003").model("VM00000001").valid("2025-02-01", "2026-01-31").insert();
    rows.contract("VG00000002", "KN00000002").model("VM00000001").insert();
    rows.contract("VG00000003", "KN00000001").model("VM00000001").valid("2025-02-01", "2026-01-31").insert();
    rows.contact("KO00000001", "KN00000001", 1, "030 1234567").insert();
    rows.contact("KO00000002", "KN00000001", 3, "anna@example.org").insert();
    rows.remark("KN00000001", 1, "2025-06-01 10:00:00").text("Karte vorlegen").insert();
    // A remark already done beside the open one of 1 June; the participant list is expected to
    // show the open text alone.
    rows.remark("KN00000001", 1, "2025-05-01 10:00:00").text("Erledigt").done().insert();
}

// Judges colour by what is really painted, not by the model. One matching pixel is enough, so red
// text counts as well as a red background.
bool CellIsRed(TZorvDevDbGrid& grid, int viewRow, const QString& fieldName)
{
    // The window is enlarged, shown and given its pending events first, so that the layout is
    // settled before the cell is scrolled into view and its position is read.
    grid.window()->resize(1400, 900);
    grid.window()->show();
    QApplication::processEvents();
    const int column = grid.Columns().IndexOf(grid.Columns().FindByField(fieldName));
    grid.scrollTo(grid.model()->index(viewRow, column));
    const QImage image = grid.viewport()->grab().toImage();
    // Cutting the cell to the image keeps the pixel reads inside it. If nothing is left the loops
    // do not run and the answer is false.
    const QRect cell = grid.visualRect(grid.model()->index(viewRow, column)).intersected(image.rect());
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pure red (255, 0, 0) passes, while white (255, 255, 255) fails on green and blue.
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    }
    return false;
}
