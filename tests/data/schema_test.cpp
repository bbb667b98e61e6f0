/*
 * Checks the database schema and the demo rows loaded into it, mostly by handing SQL to the server
 * and looking at counts or at whether a statement is refused. The demo is loaded once for the
 * suite, so the cases share the same rows: whatever writes has to undo it or work in a database of
 * its own. Covered are the references between demo rows, the unique keys, joins that name columns
 * without an alias, the day table, and a second demo database written by the shell script, which
 * is compared with the one loaded here.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "support/test_database.h"
#include "support/test_environment.h"
#include "support/text.h"

// The schema with reference and demo rows, as a new installation of the demo gets it.
class Schema : public DbTest {
public:
    // GoogleTest calls this once before the first case of the suite. It hides the function of the
    // same name in DbTest, so that one has to be called explicitly, before the demo is loaded.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        loadDemo();
    }
};

// Most queries left-join a row to its partner and count the rows for which the partner's key comes
// back NULL. Most joins include the location, so a partner with the right id at another location
// counts as missing: a prescription at location 1 is not served by a customer who exists at
// location 2 only.
TEST_F(Schema, DemoRowsReferToEachOther)
{
    // Each query counts rows whose partner is missing; the demo must have none.
    const struct {
        const char* what;
        // UNION ALL matches columns by position and takes their names from the first SELECT, so
        // the Rezept_ID of tab_vertrag_leistungen is compared as Vertrag_ID; tab_vertraege itself
        // keeps the contract id in Rezept_ID. The provider account is looked up at location 1
        // whatever the location of the contract, the customer account at the contract's location
        // and under that customer's id. The card check leaves out customers without card rows and
        // demands exactly one row with istArchiv = 0 from the others.
        const char* sql;
    } orphans[] = {
        {"prescription without customer",
         "SELECT COUNT(*) FROM (SELECT Kunden_ID, StandortID FROM tab_rezepte UNION ALL "
         "SELECT Kunden_ID, StandortID FROM tab_rezepte_pt UNION ALL "
         "SELECT Kunden_ID, StandortID FROM tab_vertraege) r "
         "LEFT JOIN tab_kunden k USING(Kunden_ID, StandortID) WHERE k.Kunden_ID IS NULL"},
        {"prescription whose card row belongs to another customer",
         "SELECT COUNT(*) FROM tab_rezepte r LEFT JOIN tab_kundendaten_kvk kvk "
         "ON kvk.KVK_ID = r.KVK_ID AND kvk.StandortID = r.StandortID AND kvk.PatientenNr = r.Kunden_ID "
         "WHERE kvk.KVK_ID IS NULL"},
        {"prescription without institution code",
         "SELECT COUNT(*) FROM tab_rezepte r LEFT JOIN tab_iknummern ik "
         "ON ik.IK_lfd = r.IK_lfd AND ik.Standort_ID = r.StandortID AND ik.RezeptArtID = r.RezeptArtID "
         "WHERE ik.IK_lfd IS NULL"},
        {"customer without details row",
         "SELECT COUNT(*) FROM tab_kunden k LEFT JOIN tab_kunden_details d USING(Kunden_ID, StandortID) "
         "WHERE d.Kunden_ID IS NULL"},
        {"customer with other than one current card row",
         "SELECT COUNT(*) FROM tab_kunden k WHERE EXISTS (SELECT 1 FROM tab_kundendaten_kvk kvk "
         "WHERE kvk.PatientenNr = k.Kunden_ID AND kvk.StandortID = k.StandortID) AND (SELECT COUNT(*) "
         "FROM tab_kundendaten_kvk kvk WHERE kvk.PatientenNr = k.Kunden_ID AND kvk.StandortID = k.StandortID "
         "AND kvk.istArchiv = 0) <> 1"},
        {"visit without prescription or contract",
         "SELECT COUNT(*) FROM tab_besuchsverlauf v WHERE NOT EXISTS (SELECT 1 FROM tab_rezepte r "
         "WHERE r.Rezept_ID = v.RKV_ID AND r.StandortID = v.StandortID) AND NOT EXISTS (SELECT 1 FROM tab_rezepte_pt p "
         "WHERE p.Rezept_ID = v.RKV_ID AND p.StandortID = v.StandortID) AND NOT EXISTS (SELECT 1 FROM tab_vertraege c "
         "WHERE c.Rezept_ID = v.RKV_ID AND c.StandortID = v.StandortID)"},
        {"visit detail or day-list row without visit",
         "SELECT COUNT(*) FROM (SELECT Verlauf_ID, Standort_ID FROM tab_besuchsverlauf_details UNION ALL "
         "SELECT Verlauf_ID, Standort_ID FROM tab_tagesliste) x LEFT JOIN tab_besuchsverlauf v "
         "ON v.Verlauf_ID = x.Verlauf_ID AND v.StandortID = x.Standort_ID WHERE v.Verlauf_ID IS NULL"},
        {"course assignment without series or series without course",
         "SELECT (SELECT COUNT(*) FROM tab_kurse_zuordnungen z "
         "LEFT JOIN tab_kurs_serien ks USING(Serien_ID, Standort_ID) WHERE ks.Serien_ID IS NULL) + "
         "(SELECT COUNT(*) FROM tab_kurs_serien ks LEFT JOIN tab_kurse ku "
         "USING(Kurs_ID, Standort_ID) WHERE ku.Kurs_ID IS NULL)"},
        {"contract rows without contract",
         "SELECT COUNT(*) FROM (SELECT Vertrag_ID, Standort_ID FROM tab_vertraege_kosten UNION ALL "
         "SELECT Vertrag_ID, Standort_ID FROM tab_vertraege_laufzeit UNION ALL "
         "SELECT Rezept_ID, Standort_ID FROM tab_vertrag_leistungen UNION ALL "
         "SELECT Vertrag_ID, Standort_ID FROM tab_vertraege_rechnungen) x LEFT JOIN tab_vertraege c "
         "ON c.Rezept_ID = x.Vertrag_ID AND c.StandortID = x.Standort_ID WHERE c.Rezept_ID IS NULL"},
        // A contract without a customer account (cash, by invoice, or a debit still lacking it) is
        // a situation of its own; an account it names must exist.
        {"contract whose model, provider account or customer account is missing",
         "SELECT COUNT(*) FROM tab_vertraege c LEFT JOIN tab_vertragsmodelle vm USING(VM_ID) "
         "LEFT JOIN tab_bankverbindungen dl ON dl.BK_ID = c.BK_ID_Dienstleister AND dl.Standort_ID = 1 "
         "LEFT JOIN tab_bankverbindungen kd ON kd.BK_ID = c.BK_ID AND kd.Standort_ID = c.StandortID "
         "AND kd.KLM_ID = c.Kunden_ID WHERE vm.VM_ID IS NULL OR dl.BK_ID IS NULL "
         "OR (c.BK_ID IS NOT NULL AND kd.BK_ID IS NULL)"},
        {"non-administrator whose group is missing at one of the user's locations",
         "SELECT COUNT(*) FROM systab_benutzer b INNER JOIN systab_benutzer_standorte bs USING(Benutzer_ID) "
         "LEFT JOIN systab_benutzergruppen g ON g.Benutzergruppe_ID = b.Benutzergruppen_ID "
         "AND g.Standort_ID = bs.Standort_ID WHERE b.IstAdmin = 0 AND g.Benutzergruppe_ID IS NULL"},
        {"user location that does not exist",
         "SELECT COUNT(*) FROM systab_benutzer_standorte bs LEFT JOIN tab_standorte st USING(Standort_ID) "
         "WHERE st.Standort_ID IS NULL"},
    };
    for (const auto& c : orphans)
        EXPECT_EQ(db().scalar(S(c.sql)).toInt(), 0) << c.what;

    // The run script sets this administrator's password; it must exist exactly once.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_benutzer WHERE Benutzername = 'admin' AND IstAdmin = 1 "
                            "AND Supervisor = 1 AND gesperrt = 0 AND gueltig_von = '2020-01-01' AND Passwort = ''"))
                  .toInt(),
              1);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_ini WHERE Standort_ID IN (0, 1) "
                            "AND Data LIKE '%<configuration>%'"))
                  .toInt(),
              2);
}

// Statements of the program rely on these keys to reject a second row (REPLACE INTO,
// ON DUPLICATE KEY UPDATE, numbering inside INSERT ... SELECT). Each case inserts a row,
// repeats it (must fail) and inserts a row that differs in one key part (must pass).
TEST_F(Schema, UniqueKeysRejectASecondRow)
{
    // row and neighbour hold the SQL values for columns in the same order, quotes included. The
    // key of row must be free in the demo, or the first insert would already fail.
    const struct {
        const char* table;
        const char* columns;
        const char* row;
        // Shows how wide the key is. For tab_kunden it differs from row in StandortID alone, so a
        // key on Kunden_ID by itself would refuse it and the case would fail.
        const char* neighbour;
    } cases[] = {
        {"tab_besuchsverlauf", "Verlauf_ID, StandortID, RKV_ID, Datum, Leistung",
         "'BV90000001', 1, 'RR00000001', '2025-03-03 17:00:00', 2",
         "'BV90000001', 2, 'RR00000001', '2025-03-03 17:00:00', 2"},
        {"tab_besuchsverlauf_monate", "RKV_ID, StandortID, Monat", "'RR00000001', 1, '2025-03-01'",
         "'RR00000001', 1, '2025-04-01'"},
        {"tab_besuchsverlauf_details", "Verlauf_ID, Standort_ID, Serien_ID", "'BV90000001', 1, 'TM00000001'",
         "'BV90000001', 2, 'TM00000001'"},
        {"tab_tagesliste", "Verlauf_ID, Standort_ID, Ende", "'BV90000001', 1, '18:00:00'",
         "'BV90000002', 1, '18:00:00'"},
        {"tab_besuchsverlauf_dsig", "Verlauf_ID, Standort_ID, DS", "'BV90000001', 1, 'x'", "'BV90000001', 2, 'x'"},
        {"tab_kunden", "Kunden_ID, StandortID, Name_2", "'KN90000001', 1, 'A'", "'KN90000001', 2, 'A'"},
        {"tab_kundendaten_kvk", "KVK_ID, StandortID, PatientenNr", "'KV90000001', 1, 'KN00000001'",
         "'KV90000002', 1, 'KN00000001'"},
        {"tab_rezepte", "Rezept_ID, StandortID, Kunden_ID", "'RR90000001', 1, 'KN00000001'",
         "'RR90000001', 2, 'KN00000001'"},
        {"tab_vertraege", "Rezept_ID, StandortID, Kunden_ID", "'VG90000001', 1, 'KN00000003'",
         "'VG90000001', 2, 'KN00000003'"},
        {"tab_kurse_zuordnungen", "RKV_ID, Standort_ID, Serien_ID, GueltigAb",
         "'RR00000001', 1, 'TM00000001', '2026-01-05'", "'RR00000001', 1, 'TM00000001', '2026-01-12'"},
        {"tab_vertrag_leistungen", "Rezept_ID, Standort_ID, Leistung_ID, Typ", "'VG90000001', 1, 3, 2",
         "'VG90000001', 1, 4, 2"},
        {"tab_vertraege_rechnungen", "Vertrag_ID, Standort_ID, IntervallEnde", "'VG90000001', 1, '2025-03-31'",
         "'VG90000001', 1, '2025-04-30'"},
        {"tab_vertraege_laufzeit", "Vertrag_ID, Standort_ID, Laufzeit_ID", "'VG00000001', 1, 2", "'VG00000001', 1, 3"},
        {"tab_hmk_rehakatalog", "RehaKatNr, RehaPosNr, GueltigAb", "9, 604503, '2026-01-01'",
         "9, 604503, '2026-07-01'"},
        {"tab_etk", "Etk_ID, Bezeichnung", "'ET90000001', 'A'", "'ET90000002', 'A'"},
        {"tab_etk_kategorien", "Kat_ID, Kategorie", "'KT90000001', 'Kategorie'", "'KT90000002', 'Kategorie'"},
        {"systab_benutzergruppe_rechte", "Benutzergruppe_ID, Rootobject", "9, 'TFORM_HF'", "9, 'TFRAME_X'"},
        {"systab_ini", "Standort_ID, Terminal_ID", "9, 0", "9, 2"},
        {"systab_global_values", "name, value, Standort_ID", "'Test_Wert', 'a', 0", "'Test_Wert', 'a', 1"},
        {"systab_benutzer_fav", "Benutzer_ID, Fav_Data", "9, '<UserFav/>'", "10, '<UserFav/>'"},
        {"tab_iknummern", "IK_lfd, Standort_ID, RezeptArtID", "9, 1, 1", "9, 2, 1"},
        {"systab_sperrtabelle", "Benutzer_ID, Tabellennamen, ID_in_Tabellen, StandortID",
         "1, 'tab_kunden', 'KN90000001', 1", "2, 'tab_kunden', 'KN90000001', 2"},
    };
    // Rolled back at the end so that the demo rows stay as they were for the other cases.
    Transaction scratch(db());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // arg with two texts fills %1 and %2 and leaves %3, so the template can be finished below
        // with row and then with neighbour.
        const QString insert = S("INSERT INTO %1 (%2) VALUES (%3)").arg(S(c.table), S(c.columns));
        // Without a first row the repetition would prove nothing, since it could throw for another
        // reason. ASSERT therefore ends the whole test here, not just this case.
        ASSERT_NO_THROW(db().execute(insert.arg(S(c.row))));
        // The second insert repeats every value, so a table without a unique key would accept it.
        // In MariaDB a duplicate key undoes only the failing statement; the transaction stays open
        // for the next insert.
        EXPECT_THROW(db().execute(insert.arg(S(c.row))), DbError);
        EXPECT_NO_THROW(db().execute(insert.arg(S(c.neighbour))));
    }
}

// The shared date statements name several columns without a table alias; a column of
// the same name added to a second joined table would make them fail as ambiguous.
TEST_F(Schema, JoinsWithoutAliasesStayUnambiguous)
{
    // Only the resolution of names counts here, not the rows. Leistung, for example, comes from
    // tab_besuchsverlauf; if tab_kurse_zuordnungen got a column of that name too, the count of
    // participants would be refused. In the last statement the bare Standort_ID belongs to
    // tab_iknummern, which works as long as tab_rezepte calls its own StandortID.
    const char* statements[] = {
        // course dates of a series
        "SELECT MaxTeilnehmer, Kursleiter_ID, Kursort_ID, Zeit_Start, Zeit_Ende, SerieIntervall "
        "FROM tab_kurse ku INNER JOIN tab_kurs_serien ks USING(Kurs_ID, Standort_ID)",
        // single course dates
        "SELECT Termin_ID, MaxTeilnehmer, Kursleiter_ID, Kursort_ID, Zeit_Start, Zeit_Ende, Datum "
        "FROM tab_kurse ku INNER JOIN tab_kurse_termine kt USING(Kurs_ID)",
        // participants counted per single date
        "SELECT COUNT(*) FROM tab_rezepte r INNER JOIN tab_kurse_zuordnungen kuzu "
        "ON r.Rezept_ID = kuzu.RKV_ID AND r.StandortID = kuzu.Standort_ID "
        "INNER JOIN tab_kurs_serien ks USING(Serien_ID, Standort_ID) "
        "LEFT JOIN tab_besuchsverlauf v ON r.Rezept_ID = v.RKV_ID AND r.StandortID = v.StandortID "
        "WHERE Leistung & 126",
        // course assignments of a customer, once per owner table
        "SELECT COUNT(*) FROM tab_kurse_zuordnungen kuzu LEFT JOIN tab_rezepte r "
        "ON (kuzu.RKV_ID = r.Rezept_ID AND kuzu.Standort_ID = r.StandortID) "
        "LEFT JOIN tab_kurs_serien ks USING(Serien_ID, Standort_ID)",
        "SELECT COUNT(*) FROM tab_kurse_zuordnungen kuzu LEFT JOIN tab_rezepte_pt r "
        "ON (kuzu.RKV_ID = r.Rezept_ID AND kuzu.Standort_ID = r.StandortID) "
        "LEFT JOIN tab_kurs_serien ks USING(Serien_ID, Standort_ID)",
        "SELECT COUNT(*) FROM tab_kurse_zuordnungen kuzu LEFT JOIN tab_vertraege r "
        "ON (kuzu.RKV_ID = r.Rezept_ID AND kuzu.Standort_ID = r.StandortID) "
        "LEFT JOIN tab_kurs_serien ks USING(Serien_ID, Standort_ID)",
        // consent declaration data
        "SELECT gueltigAb, AnzeigeRE, IK_Nummer, VersichertenNr FROM tab_rezepte r "
        "INNER JOIN tab_iknummern ik ON (Standort_ID = r.StandortID AND ik.IK_lfd = r.IK_lfd) "
        "INNER JOIN tab_kundendaten_kvk kvk ON (kvk.StandortID = r.StandortID AND kvk.KVK_ID = r.KVK_ID "
        "AND PatientenNr = r.Kunden_ID)",
    };
    for (const char* sql : statements)
        EXPECT_NO_THROW(db().select(S(sql))) << sql;
}

TEST_F(Schema, DayTableCoversDecadesWithoutGaps)
{
    // Without gaps the number of rows equals the days from the first to the last date, both
    // included: for 1 to 3 January DATEDIFF gives 2, plus 1 is 3, while a missing 2 January leaves
    // n at 2. This relies on each date being stored once.
    const SqlRows rows = db().select(S("SELECT COUNT(*) n, DATEDIFF(MAX(Datum), MIN(Datum)) + 1 span, "
                                       "MIN(Datum) <= '2000-01-01' early, MAX(Datum) >= '2060-12-31' late "
                                       "FROM tab_lookup_date"));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, S("n")).toLongLong(), rows.value(0, S("span")).toLongLong());
    // These two bounds also catch an empty table: n is 0 and span NULL, which reads as 0, so the
    // comparison above would hold, but early and late would be NULL and not 1.
    EXPECT_EQ(rows.value(0, S("early")).toInt(), 1);
    EXPECT_EQ(rows.value(0, S("late")).toInt(), 1);
}

// scripts/db-server loads the demo through the mariadb client, which left alone talks in the
// locale's character set: without a locale (env -i, a bare container) every umlaut of the demo
// parts arrived as two latin1 characters. The customers it makes read as the program's own.
TEST_F(Schema, ScriptsLoadTheDemoAsTheProgramWhateverTheLocale)
{
    const QString server = QFileInfo(qEnvironmentVariable("MOVANTA_TEST_SOCKET")).absolutePath();
    if (qEnvironmentVariable("MOVANTA_TEST_SOCKET").isEmpty() || !QFileInfo::exists(server + S("/client.cnf")))
        GTEST_SKIP() << "the test server is no server of scripts/db-server";
    // Starts from the full environment, because a script still needs the rest, PATH for instance;
    // only the locale variables are taken out.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so removing entries inside the loop does not disturb it.
    for (const QString& name : bare.keys()) {
        if (name == S("LANG") || name == S("LANGUAGE") || name.startsWith(S("LC_")))
            bare.remove(name);
    }
    bare.insert(S("MOVANTA_DEMO"), S("1"));
    // Built from the name of the test database, so runs on different databases do not overwrite
    // each other's copy.
    const QString copy = databaseName() + S("_scripts");
    QProcess script;
    script.setProcessEnvironment(bare);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(SourceDir() + S("/scripts/db-server"), {S("create-database"), server, copy});
    // Waits up to five minutes instead of the 30 seconds waitForFinished takes by default. It also
    // returns false if the script could not be started, and then the exit code would say nothing.
    ASSERT_TRUE(script.waitForFinished(300000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAll().toStdString();

    // Makes one text of all customers of a database. ORDER BY fixes the sequence, since equal rows
    // may otherwise come back in different order, and the database name before the table lets one
    // connection read both. CONCAT_WS leaves out NULL fields, where CONCAT would turn the whole
    // row into NULL.
    const auto customers = [](const QString& database) {
        return db()
            .scalar(S("SELECT GROUP_CONCAT(CONCAT_WS('|', StandortID, Kunden_ID, Name_1, Name_2, Strasse) "
                      "ORDER BY StandortID, Kunden_ID SEPARATOR '\n') FROM %1.tab_kunden")
                        .arg(database))
            .toString();
    };
    // Read before the copy is dropped; the drop in turn comes before the comparisons, so a
    // mismatch leaves no database behind.
    const QString written = customers(copy);
    db().execute(S("DROP DATABASE IF EXISTS ") + copy);
    const QString loaded = customers(databaseName());
    // Two equal texts could both be empty or damaged in the same way, so this row pins the right
    // spelling: a ü misread as latin1 would arrive as two characters and not match.
    EXPECT_TRUE(loaded.contains(S("|Jürgen|Müller|Hauptstraße 5")));
    EXPECT_EQ(written, loaded);
}
