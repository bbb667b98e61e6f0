#include "daylist_test_support.h"

#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "shell/frames/frame_registry.h"
#include "support/text.h"

void StoreDayListRows(DbConnection& db, const QDate& day)
{
    const QString today = day.toString(Qt::ISODate);
    const QString before = day.addDays(-1).toString(Qt::ISODate);
    db.execute(S("INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, IK_ID, Beschreibung, "
                 "istAktiv) VALUES (1, 1, 1, '260000011', 1, 'Rehasport', 1), (2, 1, 2, '260000011', 1, "
                 "'Funktionstraining', 1)"));
    db.execute(S("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, IK_lfd, Anzahl, "
                 "EmpfAnzProWoche, DurchfuehrungProWoche, GueltigAb, GueltigBis, istFertig) VALUES "
                 "('RR00000001', 1, 'KN00000001', 1, 1, 50, 2, 0, '2026-01-05', '2027-01-04', 0), "
                 "('FR00000002', 1, 'KN00000002', 2, 2, 24, 0, 2, '2026-01-05', '2027-01-04', 0)"));
    db.execute(S("INSERT INTO tab_rezepte_pt (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, HM1, VM1, VM2, DPW1, "
                 "istFertig) VALUES ('PR00000003', 1, 'KN00000003', 3, 'Krankengymnastik', 6, 0, 2, 0)"));
    db.execute(S("INSERT INTO tab_vertrag_dienstleister (Dienstleister_ID, Name_1, Name_2) VALUES "
                 "('DL00000001', 'Movanta', 'Studio')"));
    db.execute(S("INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, AnzeigeTagesliste, Dienstleister_ID) VALUES "
                 "('VM00000001', 'Gesundheitsstudio', ' Abo ', 'DL00000001')"));
    db.execute(S("INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Dienstleister_ID, "
                 "Vertragsabschluss, GueltigAb, GueltigBis) VALUES ('VG00000004', 1, 'KN00000001', 'VM00000001', "
                 "'DL00000001', '2026-01-02', '2026-01-05', '2027-01-04')"));
    db.execute(S("INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, Dienstleistung_ID, "
                 "DPZ, DPZ_Art) VALUES ('VG00000004', 1, 1, 2, 1, 10, 'Einheiten'), "
                 "('VG00000004', 1, 2, 2, 5, 5, 'Einheiten')"));
    db.execute(S("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES "
                 "('BV00000001', 1, 'RR00000001', '%1 17:00:00', 2), "
                 "('BV00000002', 1, 'FR00000002', '%1 17:00:00', 2), "
                 "('BV00000003', 1, 'VG00000004', '%1 18:00:00', 6), "
                 "('BV00000011', 1, 'RR00000001', '%2 09:00:00', 2), "
                 "('BV00000012', 1, 'VG00000004', '%2 09:00:00', 6), "
                 "('BV00000013', 1, 'RR00000001', '%2 09:05:00', 1), "
                 "('BV00000014', 1, 'FR00000002', '%2 08:00:00', 2), "
                 "('BV00000015', 1, 'FR00000002', '%2 09:45:00', 2), "
                 "('BV00000016', 1, 'PR00000003', '%2 09:15:00', 2)")
                   .arg(before, today));
    db.execute(S("INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID, Ende) VALUES "
                 "('BV00000014', 1, 'H', '12', '09:00:00'), ('BV00000016', 1, 'D', '21', NULL)"));
    db.execute(S("INSERT INTO tab_umkleiden (Umkleide_ID, Standort_ID, Bezeichnung, Geschlecht, Gesperrt) VALUES "
                 "('H', 1, 'Herren', 1, 0), ('D', 1, 'Damen', 2, 0), ('F', 1, 'Familie', 3, 0), "
                 "('X', 1, 'Gesperrt', 3, 1), ('H', 2, 'Herren Nord', 1, 0)"));
    db.execute(S("INSERT INTO tab_schraenke (Schrank_ID, Umkleide_ID, Standort_ID, gesperrt) VALUES "
                 "('11', 'H', 1, 0), ('12', 'H', 1, 0), ('13', 'H', 1, 1), ('21', 'D', 1, 0), ('22', 'D', 1, 0), "
                 "('31', 'F', 1, 0), ('11', 'H', 2, 0)"));
}

void DayListTest::SetUp()
{
    AttendanceTest::SetUp();
    truncate({S("tab_kunden"),
              S("tab_standorte"),
              S("systab_benutzer"),
              S("systab_benutzergruppen"),
              S("systab_benutzer_standorte"),
              S("tab_orte"),
              S("tab_iknummern"),
              S("tab_rezepte"),
              S("tab_rezepte_pt"),
              S("tab_vertraege"),
              S("tab_vertragsmodelle"),
              S("tab_vertrag_dienstleister"),
              S("tab_vertrag_leistungen"),
              S("tab_besuchsverlauf"),
              S("tab_besuchsverlauf_details"),
              S("tab_besuchsverlauf_dsig"),
              S("tab_tagesliste"),
              S("tab_umkleiden"),
              S("tab_schraenke"),
              S("tab_kunden_bemerkungen"),
              S("tab_kontakte"),
              S("tab_kundendaten_kvk"),
              S("systab_global_values"),
              S("tab_kurse"),
              S("tab_kurs_serien"),
              S("tab_kurse_zuordnungen"),
              S("systab_sperrtabelle")});
    StoreAttendanceBasics(db());
    StoreDayListRows(db(), Today());
    lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    ASSERT_TRUE(lookup->LoadAnreden());
    ASSERT_TRUE(lookup->LoadOrte());
}

void DayListTest::TearDown()
{
    lookup.reset();
    AttendanceTest::TearDown();
}

std::unique_ptr<TFRAME_TAGESLISTE> DayListTest::open()
{
    RegisterFrameClass<TFRAME_TAGESLISTE>();
    std::unique_ptr<TFRAME_DEFAULT> frame =
        FrameRegistry::instance().create(TFRAME_TAGESLISTE::StaticClassName(), nullptr);
    auto* list = qobject_cast<TFRAME_TAGESLISTE*>(frame.get());
    EXPECT_NE(list, nullptr);
    frame.release();
    return std::unique_ptr<TFRAME_TAGESLISTE>(list);
}

QStringList DatasetTexts(const Dataset& dataset, const QString& fields)
{
    QStringList result;
    for (int row = 0; row < dataset.recordCount(); ++row) {
        QStringList values;
        for (const QString& name : fields.split(u'|'))
            values << dataset.rowDisplayText(row, dataset.fieldByName(name));
        result << values.join(u'|');
    }
    return result;
}

QStringList DayListTest::rows(const TFRAME_TAGESLISTE& frame, const QString& fields)
{
    return DatasetTexts(frame.ClientDataSet_Tagesliste(), fields);
}

bool DayListTest::select(TFRAME_TAGESLISTE& frame, const QString& kunde)
{
    return frame.ClientDataSet_Tagesliste().locate(S("Kunde"), kunde);
}

void DayListTest::visit(const QString& id, const QString& rkvId, const QString& time, int leistung)
{
    exec(S("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES "
           "('%1', 1, '%2', '%3 %4', %5)")
             .arg(id, rkvId, Today().toString(Qt::ISODate), time)
             .arg(leistung));
}
