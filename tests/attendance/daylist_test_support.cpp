/*
 * Prepares the database and the frame for the day-list tests and reads the list back as text.
 * SetUp empties the tables, stores the basics and then the day's rows, and loads the lookups last;
 * open() creates the frame, and the tests change or read it through the helpers. The numbers the
 * tests expect, such as remainders and free lockers, all follow from StoreDayListRows, so changing
 * a row there changes results in many tests.
 */
#include "daylist_test_support.h"

#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "shell/frames/frame_registry.h"
#include "support/rows.h"
#include "support/text.h"

// Places the visits on the given day and the day before, while the validity dates are fixed and
// have to include both. It stores no customers itself; SetUp calls StoreAttendanceBasics first.
void StoreDayListRows(DbConnection& db, const QDate& day)
{
    const Rows rows(db);
    rows.ik(1, 1, "260000011", "Rehasport").set("IK_ID", 1).insert();
    rows.ik(2, 2, "260000011", "Funktionstraining").set("IK_ID", 1).insert();
    rows.prescription("RR00000001", "KN00000001").ik(1).units(50).perWeek(2).valid("2026-01-05", "2027-01-04").insert();
    rows.prescription("FR00000002", "KN00000002")
        .ik(2)
        .units(24)
        .perWeek(0, 2)
        .valid("2026-01-05", "2027-01-04")
        .insert();
    rows.prescription("PR00000003", "KN00000003").set("HM1", "Krankengymnastik").set("VM1", 6).set("DPW1", 2).insert();
    rows.provider("DL00000001", "Movanta", "Studio").insert();
    // The blanks around the short name are deliberate: the list shows it as "Abo".
    rows.contractModel("VM00000001", "Gesundheitsstudio")
        .set("AnzeigeTagesliste", " Abo ")
        .set("Dienstleister_ID", "DL00000001")
        .insert();
    rows.contract("VG00000004", "KN00000001")
        .model("VM00000001")
        .provider("DL00000001")
        .signedOn("2026-01-02")
        .valid("2026-01-05", "2027-01-04")
        .insert();
    // Two services under one contract give the two remainders in "Abo(8,3)": quotas of 10 and 5
    // less the two contract visits below.
    rows.contractService("VG00000004", 1).service(1).quota(10, "Einheiten").insert();
    rows.contractService("VG00000004", 2).service(5).quota(5, "Einheiten").insert();
    const QDate before = day.addDays(-1);
    // The last value tells a visit from an absence: 1, as at 09:05, is an absence that uses no
    // unit and gets no row. Two visits share 09:00 so that a prescription and a contract meet in
    // one row.
    rows.visits({
        {"BV00000001", "RR00000001", QDateTime(before, QTime(17, 0)), 2},
        {"BV00000002", "FR00000002", QDateTime(before, QTime(17, 0)), 2},
        {"BV00000003", "VG00000004", QDateTime(before, QTime(18, 0)), 6},
        {"BV00000011", "RR00000001", QDateTime(day, QTime(9, 0)), 2},
        {"BV00000012", "VG00000004", QDateTime(day, QTime(9, 0)), 6},
        {"BV00000013", "RR00000001", QDateTime(day, QTime(9, 5)), 1},
        {"BV00000014", "FR00000002", QDateTime(day, QTime(8, 0)), 2},
        {"BV00000015", "FR00000002", QDateTime(day, QTime(9, 45)), 2},
        {"BV00000016", "PR00000003", QDateTime(day, QTime(9, 15)), 2},
    });
    // The end time makes this visit a checked-out row, apart from Peter's open one, and frees
    // locker 12. The next line has no end, so locker 21 stays in use.
    rows.dayList("BV00000014").locker("H", "12").end("09:00:00").insert();
    rows.dayList("BV00000016").locker("D", "21").insert();
    rows.changingRoom("H", "Herren", 1).insert();
    rows.changingRoom("D", "Damen", 2).insert();
    rows.changingRoom("F", "Familie", 3).insert();
    rows.changingRoom("X", "Gesperrt", 3).set("Gesperrt", 1).insert();
    // The same key as the first room but at another site: it would turn up among the choices if
    // the site were ignored. Locker 11 below is doubled for the same reason.
    rows.changingRoom("H", "Herren Nord", 1).at(2).insert();
    rows.locker("11", "H").insert();
    rows.locker("12", "H").insert();
    rows.locker("13", "H").set("gesperrt", 1).insert();
    rows.locker("21", "D").insert();
    rows.locker("22", "D").insert();
    rows.locker("31", "F").insert();
    rows.locker("11", "H").at(2).insert();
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
    // Created after the tables are filled, so it loads the salutations and places of this test. A
    // failed ASSERT here skips the test body.
    lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
    ASSERT_TRUE(lookup->LoadAnreden());
    ASSERT_TRUE(lookup->LoadOrte());
}

void DayListTest::TearDown()
{
    // Released before the base class tears down, in reverse order of SetUp.
    lookup.reset();
    AttendanceTest::TearDown();
}

// Creates the frame by class name through the registry and hands it to the caller, loaded and
// ready for rows(). As a local of the test it is destroyed before TearDown releases the lookup.
std::unique_ptr<TFRAME_TAGESLISTE> DayListTest::open()
{
    RegisterFrameClass<TFRAME_TAGESLISTE>();
    std::unique_ptr<TFRAME_DEFAULT> frame =
        FrameRegistry::instance().create(TFRAME_TAGESLISTE::StaticClassName(), nullptr);
    auto* list = qobject_cast<TFRAME_TAGESLISTE*>(frame.get());
    EXPECT_NE(list, nullptr);
    // Ownership passes from the base-class pointer to the one returned, so that the frame is
    // deleted only once.
    frame.release();
    return std::unique_ptr<TFRAME_TAGESLISTE>(list);
}

// Gives one text per row, with the values as displayed rather than as stored. An empty value keeps
// its bar, as in "Fischer, Lena|". Rows are read by index from a const dataset, so the current row
// stays where it was.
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

// Makes the row with exactly this name current, or returns false. Peter has two rows, so tests
// that need a particular one use first() or last().
bool DayListTest::select(TFRAME_TAGESLISTE& frame, const QString& kunde)
{
    return frame.ClientDataSet_Tagesliste().locate(S("Kunde"), kunde);
}

// Stores a visit for today as another workstation would, without a day-list row. The open list
// learns of it only through NotifyCheckIn or RequestRefresh.
void DayListTest::visit(const QString& id, const QString& rkvId, const QString& time, int leistung)
{
    Rows(db()).visit(id, rkvId, QDateTime(Today(), QTime::fromString(time, Qt::ISODate))).leistung(leistung).insert();
}
