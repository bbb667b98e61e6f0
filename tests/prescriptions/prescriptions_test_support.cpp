#include "prescriptions_test_support.h"

#include <QApplication>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include "customers/kvk/kvk_rows.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/session/global_db_values.h"
#include "prescriptions/prescriptions_library.h"
#include "support/server_clock.h"
#include "support/test_environment.h"

PrescriptionTestWindow::PrescriptionTestWindow() : dm(nullptr, true)
{
    helper = std::make_unique<TZorvHelperClass>(&dm);
    helper->setStandorte(standorte);
    user.Benutzer_ID = 5;
    user.Benutzername = QStringLiteral("empfang");
    helper->setCurrentUser(user.Benutzer_ID);
}

PrescriptionTestWindow::~PrescriptionTestWindow() = default;

TestCardOwner::TestCardOwner(const QString& kundenId, int standort) : m_kvk(std::make_unique<Dataset>())
{
    m_kvk->setObjectName(QStringLiteral("ClientDataSet_KVK"));
    AddKvkCalcFields(*m_kvk);
    m_kvk->setCommandText(KvkRowsSql(kundenId, standort, false).join(QStringLiteral("\r\n")));
    m_kvk->open();
}

TestCardOwner::~TestCardOwner() = default;

void PrescriptionTest::SetUp()
{
    StorePrescriptionFixture(db());
    window = std::make_unique<PrescriptionTestWindow>();
    window->dm.connectTo(TestServerParams(databaseName()));
    window->standorte.OpenStandort(1, QStringLiteral("Mitte"), true);
    window->lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    ASSERT_TRUE(window->lookup->LoadKassen());
    SetMainWindow(window.get());
    GlobalDbValues().clearCache();
    dialogs = std::make_unique<PresetDialogs>();
    setClock(QDateTime(Today(), QTime(10, 0)));
    RegisterPrescriptionsLibrary();
    owner = std::make_unique<TestCardOwner>(QStringLiteral("KN00000001"), 1);
}

void PrescriptionTest::TearDown()
{
    owner.reset();
    dialogs.reset();
    SetMainWindow(nullptr);
    setClock(QDateTime());
    window.reset();
    DbConnection::setMain(&db());
}

void PrescriptionTest::setClock(const QDateTime& moment)
{
    SetServerClock(db(), moment);
    if (window && window->dm.connection().isOpen()) {
        SetServerClock(window->dm.connection(), moment);
        (void)window->helper->ServerNow(true);
    }
}

PrescriptionFrame* PrescriptionTest::create(int kind)
{
    PrescriptionFrameFactory* factory = PrescriptionFrameFactory::Installed();
    return factory ? factory->CreateRezeptFrame(owner.get(), kind, 2) : nullptr;
}

void StorePrescriptionFixture(DbConnection& db)
{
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
                             QStringLiteral("tab_besuchsverlauf_dsig"),
                             QStringLiteral("tab_tagesliste"),
                             QStringLiteral("tab_besuchsverlauf_details"),
                             QStringLiteral("systab_sperrtabelle"),
                             QStringLiteral("systab_global_values")};
    for (const QString& table : tables)
        db.execute(QStringLiteral("DELETE FROM ") + table);
    const char* const rows[] = {
        "INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES (1, 'Mitte', 'Movanta Mitte'), "
        "(2, 'Nord', 'Movanta Nord')",
        "INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, IstAktiv) VALUES "
        "(1, 'KN00000001', 'Anna', 'Müller', 1), (1, 'KN00000002', 'Peter', 'Schmidt', 1)",
        "INSERT INTO tab_krankenkassen_daten (KassenNr, KK_Name) VALUES ('1000001', 'AOK Test'), "
        "('2000002', 'BKK Beispiel')",
        // The archived card still names the insurer of the older prescription.
        "INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, KK_Nummer, VersichertenNr, Familienname, "
        "Vorname, Strasse, Ortsname, PLZ, Geburtsdatum, Versichertenstatus, Statusergaenzung, Gueltigkeit, istArchiv) "
        "VALUES ('KV00000001', 1, 'KN00000001', '2000002', 'M111111111', 'Müller', 'Anna', 'Alte Straße 1', 'Berlin', "
        "'10115', '14031958', '1', '', '1224', 1), ('KV00000002', 1, 'KN00000001', '1000001', 'M222222222', 'Müller', "
        "'Anna', 'Chausseestraße 12', 'Berlin', '10115', '14031958', '1', '9', '1229', 0)",
        "INSERT INTO tab_aerzte (Arzt_ID, Name_1, Name_2, VertragsArztNr) VALUES "
        "('MD00000001', 'Dr. Klaus', 'Wagner', '123456601'), ('MD00000002', 'Dr. Petra', 'Lorenz', '654321201')",
        "INSERT INTO tab_aerzte_bts (Betriebsstaette_ID, Arzt_ID, BSNR) VALUES ('BS00000001', 'MD00000001', "
        "'721234500'), ('BS00000002', 'MD00000001', '721234599')",
        "INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, Beschreibung) VALUES "
        "(1, 1, 1, '260000011', 'Rehasport Mitte'), (2, 1, 2, '260000011', 'Funktionstraining Mitte'), "
        "(3, 1, 2, '260000033', 'Funktionstraining Bad'), (1, 2, 1, '260000022', 'Rehasport Nord')",
        "INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, Kategorie, Wert, WertInCent) "
        "VALUES (1, 604503, '2024-01-01', 'Rehasport in Gruppen', 'Berlin', 7.50, 750), "
        "(1, 704505, '2024-01-01', 'Funktionstraining', 'Berlin', 8.20, 820)",
        // RR00000001: issued 06.05.2024, billed up to 20.05.2024, six visits (one an absence).
        "INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, "
        "Ausstellungsdatum, Arzt_ID, BSNR, KVK_ID, IK_lfd, Diagnose1, EmpfAnzProWoche, UebungseinheitenEmpfohlen, "
        "EinheitenUndLaufzeit, Anzahl, GueltigAb, GueltigBis, Genehmigungsdatum, RehaKatNr, RehaPosNr) VALUES "
        "('RR00000001', 1, 'KN00000001', 1, 2, '2024-05-07 10:00:00', '2024-05-06', 'MD00000001', '721234500', "
        "'KV00000001', 1, 'Rückenschmerz', 2, 1, 1, 50, '2024-05-13', '2025-11-12', '2024-05-10', 1, '604503')",
        "INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung, Bemerkung) VALUES "
        "('BV00000001', 1, 'RR00000001', '2024-05-13 17:00:00', 2, NULL), "
        "('BV00000002', 1, 'RR00000001', '2024-05-15 17:00:00', 2, NULL), "
        "('BV00000003', 1, 'RR00000001', '2024-05-20 17:00:00', 1, 'K'), "
        "('BV00000004', 1, 'RR00000001', '2024-05-27 17:00:00', 2, 'Rücken'), "
        "('BV00000005', 1, 'RR00000001', '2024-06-09 10:00:00', 2, 'Sonntagskurs'), "
        "('BV00000006', 1, 'RR00000001', '2024-06-10 17:00:00', 2, NULL)",
        "INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum) VALUES "
        "('RR00000001', 1, '2024-05-20', 'TA', '2024-05-21 08:00:00')",
        "INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS, Erfassungszeitpunkt) VALUES "
        "('BV00000006', 1, 'MVSIG1\nwho=Anna Müller\nwhy=Teilnahmebestätigung Rehasport\nwhen=2024-06-10T17:05:00\n"
        "stroke=10,10,500,0;40,30,500,20\nend\n', '2024-06-10 17:05:10')",
        // FR00000002: approved for 12 months with 2 a week, count not yet recounted.
        "INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, "
        "Ausstellungsdatum, KVK_ID, IK_lfd, EmpfAnzProWoche, DurchfuehrungProWoche, EinheitenUndLaufzeit, Anzahl, "
        "GueltigAb, GueltigBis) VALUES ('FR00000002', 1, 'KN00000001', 2, 2, '2024-06-01 09:00:00', '2024-05-28', "
        "'KV00000002', 2, 2, 2, 1, 0, '2024-06-03', '2025-06-02')",
        // RR00000003: corrected, provided again on 03.06.2024.
        "INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, "
        "Ausstellungsdatum, KVK_ID, IK_lfd, EmpfAnzProWoche, Anzahl, korrigiert, Diagnose1) VALUES "
        "('RR00000003', 1, 'KN00000001', 1, 2, '2024-01-10 09:00:00', '2024-01-08', 'KV00000002', 1, 2, 50, 1, "
        "'Arthrose')",
        "INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum) VALUES "
        "('RR00000003', 1, '2999-12-31', 'bereitEA', '2024-06-03 11:00:00')",
        // RR00000004: no doctor, no IK; FR00000005: no IK among two.
        "INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, Erfassungdatum, "
        "Ausstellungsdatum, KVK_ID, EmpfAnzProWoche, Anzahl) VALUES "
        "('RR00000004', 1, 'KN00000001', 1, 2, '2024-06-14 09:30:00', '2024-06-12', 'KV00000002', 2, 50), "
        "('FR00000005', 1, 'KN00000001', 2, 2, '2024-06-14 09:40:00', '2024-06-12', 'KV00000002', 0, 0)",
    };
    for (const char* row : rows)
        db.execute(QString::fromUtf8(row));
}

void PrescriptionDemoTest::SetUpTestSuite()
{
    DbTest::SetUpTestSuite();
    loadDemo();
}

void PrescriptionDemoTest::SetUp()
{
    window = std::make_unique<PrescriptionTestWindow>();
    window->dm.connectTo(TestServerParams(databaseName()));
    window->standorte.OpenStandort(1, QStringLiteral("Mitte"), true);
    window->lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    ASSERT_TRUE(window->lookup->LoadKassen());
    window->signaturesOn = true;
    SetMainWindow(window.get());
    SetServerClock(window->dm.connection(), DemoClock());
    (void)window->helper->ServerNow(true);
    RegisterPrescriptionsLibrary();
}

void PrescriptionDemoTest::TearDown()
{
    SetMainWindow(nullptr);
    window.reset();
    DbConnection::setMain(&db());
}

bool PrescriptionDemoTest::picture(QWidget& widget, const char* name, const QSize& size)
{
    widget.show();
    widget.resize(size);
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    if (image.isNull() || image.size() != size)
        return false;
    KeepScreenshot(image, QStringLiteral("prescriptions-%1.png").arg(QLatin1String(name)));
    return true;
}

QString PdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
