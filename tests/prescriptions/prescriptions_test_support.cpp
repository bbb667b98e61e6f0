/*
 * Sets up and clears the state that the prescription tests run on. StorePrescriptionFixture
 * empties the tables and writes one small set of linked rows. PrescriptionTest then connects a
 * window to that database, installs it as the main window, sets the clock and registers the frame
 * factory that create uses. PrescriptionDemoTest does the same over demo rows loaded once per
 * suite. The order matters in both directions: rows exist before anything reads them, and the
 * global main window is cleared before the window it points to is destroyed.
 */
#include "prescriptions_test_support.h"

#include <QApplication>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>
#include <tuple>

#include "customers/record/kvk_rows.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/session/global_db_values.h"
#include "prescriptions/prescriptions_library.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_environment.h"

// The window comes back unconnected and without lookup data; both SetUp methods call connectTo and
// fill lookup before a test gets it.
std::unique_ptr<TestMainWindow> MakePrescriptionWindow()
{
    return std::make_unique<TestMainWindow>(5, QStringLiteral("empfang"));
}

// The query runs in the constructor, so the customer's card rows must already be stored; SetUp
// therefore builds the owner after StorePrescriptionFixture.
TestCardOwner::TestCardOwner(const QString& kundenId, int standort) : m_kvk(std::make_unique<Dataset>())
{
    m_kvk->setObjectName(QStringLiteral("ClientDataSet_KVK"));
    // The calculated fields are added while the dataset is still closed, ahead of open.
    AddKvkCalcFields(*m_kvk);
    m_kvk->setCommandText(SqlKvkRows(kundenId, standort, false).join(QStringLiteral("\r\n")));
    m_kvk->open();
}

// Defaulted here because the header only forward-declares Dataset, and the unique_ptr needs the
// complete type to delete it.
TestCardOwner::~TestCardOwner() = default;

// A failed ASSERT leaves SetUp at once: gtest skips the test body but still runs TearDown, which
// then resets pointers that may be empty.
void PrescriptionTest::SetUp()
{
    StorePrescriptionFixture(db());
    window = MakePrescriptionWindow();
    window->connectTo(databaseName());
    window->lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    ASSERT_TRUE(window->lookup->LoadKassen());
    SetMainWindow(window.get());
    GlobalDbValues().clearCache();
    dialogs = std::make_unique<PresetDialogs>();
    // Runs after connectTo, so that the moment reaches the window's own connection as well as
    // db().
    setClock(QDateTime(Today(), QTime(10, 0)));
    // create asks for the installed factory, so registration has to come before the first frame is
    // made.
    RegisterPrescriptionsLibrary();
    owner = std::make_unique<TestCardOwner>(QStringLiteral("KN00000001"), 1);
}

// The null clock is handed over while the window still exists, because setClock reaches the second
// connection through it. At the end db() becomes the main connection again, so none is left
// pointing into the destroyed window.
void PrescriptionTest::TearDown()
{
    owner.reset();
    dialogs.reset();
    SetMainWindow(nullptr);
    setClock(QDateTime());
    window.reset();
    DbConnection::setMain(&db());
}

// Tests may call this midway to move the time. Both connections get the same moment, and
// ServerNow(true) follows so that the helper asks again after the change.
void PrescriptionTest::setClock(const QDateTime& moment)
{
    SetServerClock(db(), moment);
    if (window && window->dm->connection().isOpen()) {
        SetServerClock(window->dm->connection(), moment);
        (void)window->helper->ServerNow(true);
    }
}

// Answers null when no factory is installed, and open passes that null on to the test.
PrescriptionFrame* PrescriptionTest::create(int kind)
{
    PrescriptionFrameFactory* factory = PrescriptionFrameFactory::Installed();
    return factory ? factory->CreateRezeptFrame(owner.get(), kind, 2) : nullptr;
}

// Deleting comes first rather than at the end of a test, so each test starts from the same rows
// whatever the one before it left behind.
void StorePrescriptionFixture(DbConnection& db)
{
    // Rows written to a table that is not in this list stay for the next test of the suite, so a
    // test using a further table needs it added here.
    const QStringList tables{QStringLiteral("tab_standorte"),
                             QStringLiteral("tab_kunden"),
                             QStringLiteral("tab_kundendaten_kvk"),
                             QStringLiteral("tab_krankenkassen_daten"),
                             QStringLiteral("tab_aerzte"),
                             QStringLiteral("tab_aerzte_bts"),
                             QStringLiteral("tab_iknummern"),
                             QStringLiteral("tab_hmk_rehakatalog"),
                             QStringLiteral("tab_rezepte"),
                             QStringLiteral("tab_rezepte_ar"),
                             QStringLiteral("tab_rezepte_dsig"),
                             QStringLiteral("tab_besuchsverlauf"),
                             QStringLiteral("tab_besuchsverlauf_monate"),
                             QStringLiteral("tab_besuchsverlauf_dsig"),
                             QStringLiteral("tab_tagesliste"),
                             QStringLiteral("tab_besuchsverlauf_details"),
                             QStringLiteral("systab_sperrtabelle"),
                             QStringLiteral("systab_global_values")};
    // A table name cannot be bound as a parameter, hence the concatenation with names from the
    // fixed list above.
    for (const QString& table : tables)
        db.execute(QStringLiteral("DELETE FROM ") + table);
    const Rows rows(db);
    rows.location(1, "Mitte", "Movanta Mitte").insert();
    rows.location(2, "Nord", "Movanta Nord").insert();
    rows.customer("KN00000001", "Anna", "Müller").insert();
    rows.customer("KN00000002", "Peter", "Schmidt").insert();
    rows.insurer("1000001", "AOK Test").insert();
    rows.insurer("2000002", "BKK Beispiel").insert();
    // The archived card still names the insurer of the older prescription.
    for (const auto& [id, kasse, number, strasse, status, valid, archived] :
         {std::tuple{"KV00000001", "2000002", "M111111111", "Alte Straße 1", "", "1224", true},
          {"KV00000002", "1000001", "M222222222", "Chausseestraße 12", "9", "1229", false}}) {
        // Both cards belong to KN00000001 and differ in insurer, number and street, so a test can
        // tell which one a value came from: "Alte Straße 1" means the archived card,
        // "Chausseestraße 12" the current one.
        rows.insuranceCard(id, "KN00000001")
            .insured(kasse, number)
            .name("Anna", "Müller")
            .set("Strasse", strasse)
            .set("Ortsname", "Berlin")
            .set("PLZ", "10115")
            .set("Geburtsdatum", "14031958")
            .set("Versichertenstatus", "1")
            .set("Statusergaenzung", status)
            .validUntil(valid)
            .archived(archived)
            .insert();
    }
    rows.doctor("MD00000001", "Dr. Klaus", "Wagner").set("VertragsArztNr", "123456601").insert();
    rows.doctor("MD00000002", "Dr. Petra", "Lorenz").set("VertragsArztNr", "654321201").insert();
    // RR00000001 below names 721234500, which leaves 721234599 as another choice for the same
    // doctor.
    rows.doctorSite("BS00000001", "MD00000001", "721234500").insert();
    rows.doctorSite("BS00000002", "MD00000001", "721234599").insert();
    rows.ik(1, 1, "260000011", "Rehasport Mitte").insert();
    rows.ik(2, 2, "260000011", "Funktionstraining Mitte").insert();
    rows.ik(3, 2, "260000033", "Funktionstraining Bad").insert();
    // Number 1 occurs again at location 2, so a lookup by that number without the location would
    // match two rows.
    rows.ik(1, 1, "260000022", "Rehasport Nord").at(2).insert();
    // The amount is given twice and must agree: as decimal text and in hundredths, here 7.50 and
    // 750.
    rows.rehaFee(1, 604503, "2024-01-01", "Rehasport in Gruppen").category("Berlin").worth("7.50", 750).insert();
    rows.rehaFee(1, 704505, "2024-01-01", "Funktionstraining").category("Berlin").worth("8.20", 820).insert();
    // RR00000001: issued 06.05.2024, billed up to 20.05.2024, six visits (one an absence).
    rows.prescription("RR00000001", "KN00000001")
        .created("2024-05-07 10:00:00")
        .issued("2024-05-06")
        .doctor("MD00000001", "721234500")
        .card("KV00000001")
        .ik(1)
        .diagnosis("Rückenschmerz")
        .perWeek(2)
        .set("UebungseinheitenEmpfohlen", 1)
        .set("EinheitenUndLaufzeit", 1)
        .units(50)
        .valid("2024-05-13", "2025-11-12")
        .set("Genehmigungsdatum", "2024-05-10")
        .fee(1, "604503")
        .insert();
    // Three visits lie up to the billing date 20.05.2024 and three after it. The third falls on
    // that very day, so a count changes by one if the end day is left out.
    rows.visits({
        {"BV00000001", "RR00000001", "2024-05-13 17:00:00", 2},
        {"BV00000002", "RR00000001", "2024-05-15 17:00:00", 2},
        {"BV00000003", "RR00000001", "2024-05-20 17:00:00", 1, 1, "K"},
        {"BV00000004", "RR00000001", "2024-05-27 17:00:00", 2, 1, "Rücken"},
        {"BV00000005", "RR00000001", "2024-06-09 10:00:00", 2, 1, "Sonntagskurs"},
        {"BV00000006", "RR00000001", "2024-06-10 17:00:00", 2},
    });
    rows.billingStage("RR00000001", "TA", "2024-05-20").on("2024-05-21 08:00:00").insert();
    // Of the six visits just the last is signed. The signing time inside the text is ten seconds
    // before Erfassungszeitpunkt, which keeps the two distinguishable.
    rows.visitSignature("BV00000006", "MVSIG1\nwho=Anna Müller\nwhy=Teilnahmebestätigung Rehasport\n"
                                      "when=2024-06-10T17:05:00\nstroke=10,10,500,0;40,30,500,20\nend\n")
        .set("Erfassungszeitpunkt", "2024-06-10 17:05:10")
        .insert();
    // FR00000002: approved for 12 months with 2 a week, count not yet recounted.
    rows.prescription("FR00000002", "KN00000001")
        .created("2024-06-01 09:00:00")
        .issued("2024-05-28")
        .card("KV00000002")
        .ik(2)
        .perWeek(2, 2)
        .set("EinheitenUndLaufzeit", 1)
        .valid("2024-06-03", "2025-06-02")
        .insert();
    // RR00000003: corrected, provided again on 03.06.2024.
    rows.prescription("RR00000003", "KN00000001")
        .created("2024-01-10 09:00:00")
        .issued("2024-01-08")
        .card("KV00000002")
        .ik(1)
        .perWeek(2)
        .units(50)
        .corrected()
        .diagnosis("Arthrose")
        .insert();
    rows.billingStage("RR00000003", "bereitEA", "2999-12-31").on("2024-06-03 11:00:00").insert();
    // RR00000004: no doctor, no IK; FR00000005: no IK among two.
    rows.prescription("RR00000004", "KN00000001")
        .created("2024-06-14 09:30:00")
        .issued("2024-06-12")
        .card("KV00000002")
        .perWeek(2)
        .units(50)
        .insert();
    rows.prescription("FR00000005", "KN00000001")
        .created("2024-06-14 09:40:00")
        .issued("2024-06-12")
        .card("KV00000002")
        .insert();
}

// This static method hides the one of DbTest, so the base is called explicitly, and first, before
// loadDemo fills the database. The rows are loaded once, so what one test changes is still there
// for the next.
void PrescriptionDemoTest::SetUpTestSuite()
{
    DbTest::SetUpTestSuite();
    loadDemo();
}

// No fixture rows, card owner or preset dialogs are made here; a demo test that needs them has to
// bring its own.
void PrescriptionDemoTest::SetUp()
{
    window = MakePrescriptionWindow();
    window->connectTo(databaseName());
    window->lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    ASSERT_TRUE(window->lookup->LoadKassen());
    window->signaturesOn = true;
    SetMainWindow(window.get());
    // Needs the connection opened by connectTo. The moment goes to the window's connection alone,
    // whereas PrescriptionTest::setClock also gives it to db().
    SetServerClock(window->dm->connection(), DemoClock());
    (void)window->helper->ServerNow(true);
    RegisterPrescriptionsLibrary();
}

void PrescriptionDemoTest::TearDown()
{
    SetMainWindow(nullptr);
    window.reset();
    DbConnection::setMain(&db());
}

// The name becomes part of the file name: "reha" gives prescriptions-reha.png. It is read as
// Latin-1, so plain ASCII names fit best.
bool PrescriptionDemoTest::picture(QWidget& widget, const char* name, const QSize& size)
{
    return KeepWidgetPicture(widget, QStringLiteral("prescriptions-%1.png").arg(QLatin1String(name)), size);
}

// The last argument "-" sends the text to standard output instead of a file. The wait ends after
// 30 seconds at the latest, and a tool that cannot be started gives an empty text, not an error.
QString PdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
