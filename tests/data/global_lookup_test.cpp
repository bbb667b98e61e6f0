/*
 * Loads the program's global lookup lists from a demo database and checks their rows, their order
 * and the item models that views share. The suite's database is filled once, so a test that adds
 * or deletes rows does it inside a transaction it never commits, and the one that renames a table
 * renames it back. Lookup objects read through the main connection; tests that bring up a data
 * module of their own therefore set the main connection back to the suite's afterwards. The last
 * test needs both module singletons to be absent when it starts, so no earlier test may leave one
 * alive.
 */
#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/connection_profiles.h"
#include "data/session/global_lookup.h"
#include "data/session/main_data_module.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// "value|value|..." of the listed fields, one text per row in the dataset's order.
QStringList rowsOf(Dataset& ds, const QStringList& fields)
{
    // Rows are read by index, so the texts come out in the order the query or the builder gave
    // them. Tests that compare whole lists thereby check the sorting as well as the content.
    QStringList rows;
    for (int row = 0; row < ds.recordCount(); ++row) {
        QStringList values;
        for (const QString& field : fields)
            values << ds.rowDisplayText(row, ds.fieldByName(field));
        rows << values.join(u'|');
    }
    return rows;
}
} // namespace

// The lookups over the demo provider's rows, as a login loads them.
class GlobalLookup : public DbTest {
public:
    static void SetUpTestSuite()
    {
        // This static function hides the base class's one of the same name, so the base set-up has
        // to be called by hand, and first: the demo rows and db() rely on it.
        DbTest::SetUpTestSuite();
        loadDemo();
        // As the program's sessions: literals compare in the tables' collation.
        db().execute(S("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    }
};

// Lists whose size depends on the demo rows are compared with a count taken from the table; short
// ones are pinned to fixed numbers and texts, so changing the demo data or the built-in entries
// means changing them here too.
TEST_F(GlobalLookup, LoadAllFillsEveryList)
{
    TDM_GlobalLookup lookup(nullptr, false);
    EXPECT_EQ(lookup.objectName(), S("DM_GlobalLookup"));
    ASSERT_TRUE(lookup.LoadAll()) << lookup.lastError().toStdString();
    EXPECT_TRUE(lookup.lastError().isEmpty());

    // The user's locations are the one list that LoadAll leaves closed, because they depend on who
    // logs in; LoadUserStandorte opens them. Its model must exist all the same and agree with the
    // dataset's record count.
    for (Dataset* ds : lookup.datasets()) {
        SCOPED_TRACE(ds->objectName().toStdString());
        EXPECT_EQ(ds->active(), ds != &lookup.ADOQuery_BenutzerStandorte());
        // An ASSERT, since the next line dereferences the model.
        ASSERT_NE(lookup.model(*ds), nullptr);
        EXPECT_EQ(lookup.model(*ds)->rowCount(), ds->recordCount());
    }
    const int places = db().scalar(S("SELECT COUNT(*) FROM tab_orte")).toInt();
    // Without this, an empty table and an empty list would pass the comparison below.
    EXPECT_GT(places, 0);
    EXPECT_EQ(lookup.ADOQuery_Orte().recordCount(), places);
    EXPECT_EQ(lookup.ADOQuery_Anreden().recordCount(), 3);
    EXPECT_EQ(lookup.ADOQuery_Rezeptarten().recordCount(), 5);
    EXPECT_EQ(lookup.ADOQuery_Titel().recordCount(), 6);
    EXPECT_EQ(lookup.ADOQuery_intervalle_bez().recordCount(), 5);
    EXPECT_EQ(lookup.ADOQuery_HMK_Rehakatalog().recordCount(), 12);
    EXPECT_EQ(lookup.ADOQuery_Kassen().recordCount(), 8) << "archived insurers are left out";
    EXPECT_EQ(lookup.ADOQuery_ETK_Kategorien().recordCount(),
              db().scalar(S("SELECT COUNT(*) FROM tab_etk_kategorien")).toInt());
    EXPECT_GT(lookup.ADOQuery_ETK_Kategorien().recordCount(), 1);

    // Each interval has two values ten apart, one per column: "monatlich" is 12 and 22. The rows
    // are not in numeric order, as 17 and 18 stand between 11 and 12; the order runs from the
    // shorter to the longer interval and must be kept.
    EXPECT_EQ(
        rowsOf(lookup.ClientDataSet_Vertrag_Zahlungsintervall(),
               {S("IntervallWertJetzt"), S("IntervallWertVoraus"), S("IntervallBez")}),
        QStringList({S("0|0|--------------"), S("10|20|einmalig"), S("11|21|wöchentlich"), S("17|27|2 wöchentlich"),
                     S("18|28|4 wöchentlich"), S("12|22|monatlich"), S("13|23|quartalsweise"), S("14|24|halbjährlich"),
                     S("15|25|jährlich"), S("16|26|Vertragsjahr")}));
    // Row 0 is the "no day" entry and rows 1 to 31 are the days, so the row index equals
    // Abrechnung_Am. That makes 32 rows, and the size is asserted before days[31] is read.
    const QStringList days = rowsOf(lookup.ClientDataSet_Vertrag_AbrechnenAm(), {S("Abrechnung_Am"), S("AnzeigeText")});
    ASSERT_EQ(days.size(), 32);
    EXPECT_EQ(days[0], S("0| ---"));
    EXPECT_EQ(days[1], S("1| 01."));
    EXPECT_EQ(days[31], S("31| 31."));

    // Only the first three contact kinds; the cost reasons start with "(sonstige Kosten)".
    EXPECT_EQ(rowsOf(lookup.ADOQuery_Kontaktarten(), {S("Kontaktart_ID")}), QStringList({S("1"), S("2"), S("3")}));
    const QStringList reasons = rowsOf(lookup.ADOQuery_Vertrag_KostenGruende(), {S("Kosten_Grund"), S("Bezeichnung")});
    ASSERT_EQ(reasons.size(), 6);
    EXPECT_EQ(reasons[0], S("0|(sonstige Kosten)"));
    EXPECT_EQ(reasons[1], S("1|Mitgliedsbeitrag"));

    EXPECT_EQ(rowsOf(lookup.ADOQueryDienstleisterKonten(), {S("BK_ID"), S("Name_1"), S("Konto")}),
              QStringList({S("BK00000001|Movanta|BLZ 10010010 / KTO 1234567890"),
                           S("BK00000641|Movanta|BLZ 37040044 / KTO 6410064100"),
                           S("BK00000642|Movanta|BLZ 12030000 / KTO 6420064200")}))
        << "the provider's three accounts";
    const QStringList iks = rowsOf(lookup.ADOQuery_IK_Nummern(), {S("IK_lfd"), S("IK_Nummer"), S("Beschreibung")});
    ASSERT_EQ(iks.size(), 9);
    EXPECT_EQ(iks[0], S("0|| --- keine IK-Nummer zugewiesen --- "));
    // Twelve values, matching the record count above; the groups of four 6 and two 7 also fix the
    // order of the rows.
    EXPECT_EQ(
        rowsOf(lookup.ADOQuery_HMK_Rehakatalog(), {S("RehaPosNrLEFT")}),
        QStringList({S("6"), S("6"), S("6"), S("6"), S("7"), S("7"), S("6"), S("6"), S("6"), S("6"), S("7"), S("7")}));

    // The bounds are compared as date and time, so both must come back at midnight exactly.
    Dataset& bounds = lookup.ADOQuery_ValueBounds();
    EXPECT_EQ(bounds.fieldByName(S("MinLookupDate")).asDateTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(bounds.fieldByName(S("MaxLookupDate")).asDateTime(), QDateTime(QDate(2060, 12, 31), QTime(0, 0)));

    // Document types alphabetically, the choice prompt first with id 0.
    EXPECT_EQ(rowsOf(lookup.ClientDataSet_Doctypes(), {S("Bezeichnung"), S("Doctype_ID")}),
              QStringList({S("--- Bitte auswählen ---|0"), S("Arztbericht|4"), S("Beratungsprotokoll|1"),
                           S("Einverständniserklärung|5"), S("Sonstiges|3"), S("Teilnahmebestätigung|6"),
                           S("Verordnung|2"), S("Vertrag|7")}));
    EXPECT_EQ(lookup.DataSource_Doctypes().objectName(), S("DataSource_Doctypes"));
    // Seven document types plus the prompt.
    EXPECT_EQ(lookup.DataSource_Doctypes().rowCount(), 8);
}

// The testers stay attached while the lists are reloaded, so each reload has to announce its
// changes through the model signals correctly; in Fatal mode a violation ends the test program.
// They are declared after the lookup and are therefore destroyed before the models they watch.
TEST_F(GlobalLookup, ReloadsReachTheSharedModels)
{
    TDM_GlobalLookup lookup(nullptr, false);
    ASSERT_TRUE(lookup.LoadAll());
    QAbstractItemModelTester places(lookup.model(S("ADOQuery_Orte")),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester labels(lookup.model(S("ADOQuery_ETK_Kategorien")),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester doctypes(&lookup.DataSource_Doctypes(),
                                      QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Both counts are taken before the changes, so the models are expected to show one place more
    // and one category fewer.
    const int placeCount = db().scalar(S("SELECT COUNT(*) FROM tab_orte")).toInt();
    const int categoryCount = db().scalar(S("SELECT COUNT(*) FROM tab_etk_kategorien")).toInt();
    // The reloads see these uncommitted changes because they run on the same connection. One list
    // grows and the other shrinks, which covers both directions of a model update.
    Transaction scratch(db());
    Rows(db()).place(100005, "16515", "Oranienburg").insert();
    db().execute(S("DELETE FROM tab_etk_kategorien WHERE Kat_ID='KT00000002'"));
    EXPECT_TRUE(lookup.ReloadOrte());
    EXPECT_TRUE(lookup.ReloadEtkKategorien());
    EXPECT_EQ(lookup.model(S("ADOQuery_Orte"))->rowCount(), placeCount + 1);
    EXPECT_EQ(lookup.model(S("ADOQuery_ETK_Kategorien"))->rowCount(), categoryCount - 1);
    EXPECT_TRUE(lookup.LoadDoctypes()); // built anew, not appended twice
    EXPECT_EQ(lookup.DataSource_Doctypes().rowCount(), 8);

    // Without institution codes the list still offers its "none" row.
    db().execute(S("DELETE FROM tab_iknummern"));
    // An empty table is not a failure: the load still returns true.
    EXPECT_TRUE(lookup.LoadIkNummern());
    EXPECT_EQ(rowsOf(lookup.ADOQuery_IK_Nummern(), {S("IK_lfd"), S("IK_Nummer"), S("Beschreibung")}),
              QStringList({S("0|| --- keine IK-Nummer zugewiesen --- ")}));
}

// Renaming one table makes a single list fail in the middle of the sequence, which shows where
// LoadAll stops and what it leaves open.
TEST_F(GlobalLookup, AFailingListStopsTheLoadWithItsName)
{
    TDM_GlobalLookup lookup(nullptr, false);
    db().execute(S("RENAME TABLE tab_krankenkassen_daten TO tab_krankenkassen_weg"));
    const bool loaded = lookup.LoadAll();
    // The name is restored before anything is checked. A transaction could not do this, as MySQL
    // commits implicitly on RENAME TABLE.
    db().execute(S("RENAME TABLE tab_krankenkassen_weg TO tab_krankenkassen_daten"));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(
        lookup.lastError().startsWith(S("Die globale Datenmenge \"Krankenkassen\" konnte nicht geladen werden.")))
        << lookup.lastError().toStdString();
    // The lists before it are loaded, the ones after it are not.
    EXPECT_TRUE(lookup.ADOQuery_IK_Nummern().active());
    EXPECT_FALSE(lookup.ADOQuery_ETK_Kategorien().active());
    EXPECT_FALSE(lookup.ClientDataSet_Doctypes().active());

    // The same object can be loaded again after a failure, and success clears the old error text.
    ASSERT_TRUE(lookup.LoadAll());
    EXPECT_TRUE(lookup.lastError().isEmpty());
}

TEST_F(GlobalLookup, LocationsOfTheUser)
{
    TDM_GlobalLookup lookup(nullptr, false);
    Dataset& standorte = lookup.ADOQuery_BenutzerStandorte();
    QAbstractItemModelTester tester(&lookup.DataSource_DM_BenutzerStandorte(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Captures the dataset by reference, so each call shows the latest load. Sorting makes the
    // comparison independent of the row order; the ids here have one digit, so text order equals
    // numeric order.
    const auto ids = [&standorte] {
        QStringList list = rowsOf(standorte, {S("Standort_ID")});
        list.sort();
        return list.join(u',');
    };

    // Location 3 is new and gets no assignment row here, so finding it in the list of user 1 shows
    // that the list does not come from the assignments.
    Transaction scratch(db());
    Rows(db()).location(3, "Süd", "Movanta Süd").insert();
    // The administrator is a supervisor: every location, whatever the assignment rows say.
    Rows(db()).userLocation(1, 1).insert();
    const struct {
        int benutzerId;
        const char* locations;
    } cases[] = {{1, "1,2,3"}, {2, "1"}, {3, "1,2"}, {99, ""}};
    for (const auto& c : cases) {
        lookup.LoadUserStandorte(c.benutzerId);
        EXPECT_EQ(ids(), S(c.locations)) << c.benutzerId;
    }
    lookup.LoadUserStandorte(3);
    // Here the dataset's own order counts, unlike in ids().
    EXPECT_EQ(rowsOf(standorte, {S("BezeichnungKurz"), S("Bezeichnung")}).first(), S("Mitte|Movanta Mitte"));
    // A negative id changes nothing.
    lookup.LoadUserStandorte(-1);
    EXPECT_EQ(ids(), S("1,2"));
    EXPECT_EQ(lookup.DataSource_DM_BenutzerStandorte().rowCount(), 2);
    EXPECT_EQ(lookup.DataSource_DM_BenutzerStandorte().objectName(), S("DataSource_DM_BenutzerStandorte"));
}

// The empty answer given without a data module must not be remembered, or the first call inside
// the block would return it again.
TEST_F(GlobalLookup, ContractUnitsAreReadOnce)
{
    TDM_GlobalLookup lookup(nullptr, false);
    EXPECT_TRUE(lookup.GetDpzArten().isEmpty()); // no data module yet: nothing kept
    {
        TDM dm(nullptr, true);
        dm.connectTo(TestServerParams(databaseName()));
        const QStringList expected{S("Einheiten"), S("Tag"), S("Woche"), S("Monat"), S("Flatrate")};
        EXPECT_EQ(lookup.GetDpzArten(), expected);
        // The counter is static and covers every connection, so an unchanged value proves that the
        // second call was answered from memory.
        const qint64 before = DbConnection::statementCount();
        EXPECT_EQ(lookup.GetDpzArten(), expected);
        EXPECT_EQ(DbConnection::statementCount(), before);
    }
    // Placed after the block so that dm and its connection are gone before the suite's connection
    // becomes the main one again.
    DbConnection::setMain(&db());
}

TEST(GlobalLookupTexts, ServiceKindsAndSalutations)
{
    const char* kinds[] = {"Vertrag", "Rehabilitationssport", "Funktionstraining", "Physiotherapie",
                           "Vertrag", "Ergotherapie",         "Vertrag",           "k.A."};
    // The index is the service kind: 0, 4 and 6 share "Vertrag", and 7 gives the same text as the
    // out-of-range -1. The limit 8 has to follow the size of the array.
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(ServiceKindName(kind), S(kinds[kind])) << kind;
    EXPECT_EQ(ServiceKindName(-1), S("k.A."));

    // Style 0 names the customer, 1 is the pronoun as subject and 2 as object, so only salutation
    // 1 changes between the last two ("er ", "ihn "). The texts end in a blank so that a sentence
    // can go on directly. Salutations outside 1 to 3 give the error text.
    const struct {
        int anrede;
        int style;
        const char* text;
    } cases[] = {
        {1, 0, "Der Kunde "},
        {2, 0, "Die Kundin "},
        {3, 0, "Die Firma "},
        {1, 1, "er "},
        {2, 1, "sie "},
        {3, 1, "sie "},
        {1, 2, "ihn "},
        {2, 2, "sie "},
        {3, 2, "sie "},
        {1, 3, ""},
        {0, 0, "!ungültige Anrede!"},
        {4, 1, "!ungültige Anrede!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDM_GlobalLookup::SalutationText(c.anrede, c.style), S(c.text)) << c.anrede << '/' << c.style;
}

TEST_F(GlobalLookup, TheFirstConnectCreatesBothModules)
{
    ASSERT_EQ(TDM::instance(), nullptr);
    ASSERT_EQ(TDM_GlobalLookup::instance(), nullptr);
    // Nothing is expected to listen on port 1, so the connect fails. The modules must exist
    // nevertheless, which means they are created before the connection is attempted.
    TDBConnection unreachable;
    unreachable.Server = S("127.0.0.1");
    unreachable.Port = S("1");
    unreachable.User = S("niemand");
    EXPECT_THROW((void)ConnectDatabase(unreachable), DbError);

    // The test takes ownership of both singletons to delete them itself. The lookup has the
    // application object as its parent, but a QObject deleted early removes itself from its
    // parent, so it is not deleted twice.
    std::unique_ptr<TDM> dm(TDM::instance());
    std::unique_ptr<TDM_GlobalLookup> lookup(TDM_GlobalLookup::instance());
    ASSERT_NE(dm, nullptr);
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(dm->objectName(), S("DM"));
    EXPECT_EQ(lookup->objectName(), S("DM_GlobalLookup"));
    EXPECT_EQ(lookup->parent(), QCoreApplication::instance());
    // A second connect reuses them.
    EXPECT_THROW((void)ConnectDatabase(unreachable), DbError);
    EXPECT_EQ(TDM_GlobalLookup::instance(), lookup.get());
    dm.reset();
    lookup.reset();
    EXPECT_EQ(TDM_GlobalLookup::instance(), nullptr);
    DbConnection::setMain(&db());
}
