/*
 * Compares the SQL fragments, counting queries and record checks of the domain layer with expected
 * text, in-memory datasets and the test database. Tests on the DomainCounts fixture start with
 * emptied tables, insert rows through the Rows builders and let the server evaluate the generated
 * SQL; the plain TEST cases work on datasets built on the spot. Where a function may report to the
 * user, PresetDialogs records the messages, so a test can check both the answer and whether a
 * dialog appeared. Two tests store the same ids at locations 1 and 2, so that a lost location
 * condition would change their results.
 */
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/domain/domain_records.h"
#include "data/domain/domain_sql.h"
#include "data/domain/prescription_kinds.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Reads the column by row number, in dataset order. The filter test depends on recordCount and
// rowValue covering just the rows that pass the active filter.
QStringList namesOf(Dataset& ds, const char* field)
{
    QStringList names;
    for (int row = 0; row < ds.recordCount(); ++row)
        names << ds.rowValue(row, ds.fieldByName(S(field))).toString();
    return names;
}
} // namespace

TEST(DomainSql, Fragments)
{
    // The text must match exactly, including spaces and alias prefixes. Kinds 4 and 6 share the VG
    // prefix, while 7 and -1 are outside the known range and give a pattern without a wildcard. A
    // double quote inside a value is doubled, so KN0000"1 stays one SQL literal. The name
    // condition uses just the first letter: "Anton" becomes A%, and A, O and U also get their
    // umlaut, but a typed "ä" is neither raised to upper case nor paired with A.
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {ServiceKindLikeSql(0), "LIKE \"%\""},
        {ServiceKindLikeSql(1), "LIKE \"RR%\""},
        {ServiceKindLikeSql(2), "LIKE \"FR%\""},
        {ServiceKindLikeSql(3), "LIKE \"PR%\""},
        {ServiceKindLikeSql(4), "LIKE \"VG%\""},
        {ServiceKindLikeSql(5), "LIKE \"ER%\""},
        {ServiceKindLikeSql(6), "LIKE \"VG%\""},
        {ServiceKindLikeSql(7), "LIKE \"INV\""},
        {ServiceKindLikeSql(-1), "LIKE \"INV\""},
        {SqlJoinRezeptKunde(), "r.Kunden_ID=k.Kunden_ID AND r.StandortID=k.StandortID"},
        {SqlJoinBemerkungKunde(), "bm.Kunden_ID=k.Kunden_ID AND bm.Standort_ID=k.StandortID"},
        {SqlCustomerLocation(S("KN0000\"1"), 3, false), "Kunden_ID=\"KN0000\"\"1\" AND Standort_ID=3"},
        {SqlNameStartsWith(S("o"), S("k")), "(k.Name_2 LIKE \"O%\" OR k.Name_2 LIKE \"Ö%\")"},
        {SqlNameStartsWith(S("Anton")), "(Name_2 LIKE \"A%\" OR Name_2 LIKE \"Ä%\")"},
        {SqlNameStartsWith(S("u")), "(Name_2 LIKE \"U%\" OR Name_2 LIKE \"Ü%\")"},
        {SqlNameStartsWith(S("m"), S("x")), "(x.Name_2 LIKE \"M%\")"},
        {SqlNameStartsWith(S("\"")), "(Name_2 LIKE \"\"\"%\")"},
        {SqlNameStartsWith(S("ä")), "(Name_2 LIKE \"ä%\")"},
        {SqlVisitCountSubquery(1), "SELECT COUNT(*) FROM tab_besuchsverlauf v WHERE r.Rezept_ID=v.RKV_ID AND "
                                   "r.StandortID=v.StandortID AND Leistung&4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, S(c.expected));
}

TEST(DomainSql, FilterLikeExprFiltersDatasets)
{
    // FilterLikeExpr answers differently by dataset. One created in memory gets UPPER(Name) around
    // the field, as its filter is evaluated locally; one with a command text gets the bare field.
    // Both upper-case the search text and double a single quote, so o'n turns into '%O''N%'.
    Dataset names;
    names.addField(S("Name"), FieldType::String, 30);
    names.createDataSet();
    for (const char* name : {"Müller", "Mueller", "Ömer", "O'Neill", "Schmidt"}) {
        names.append();
        names.fieldByName(S("Name")).setAsString(S(name));
        names.post();
    }
    EXPECT_EQ(FilterLikeExpr(&names, S("Name"), S("mü")), S("UPPER(Name) LIKE '%MÜ%'"));
    Dataset query;
    query.setCommandText(S("SELECT 1"));
    EXPECT_EQ(FilterLikeExpr(&query, S("Name"), S("o'n")), S("Name LIKE '%O''N%'"));

    const struct {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"mü", {S("Müller")}},
        {"LLER", {S("Müller"), S("Mueller")}},
        {"o'n", {S("O'Neill")}},
        {"öm", {S("Ömer")}},
    };
    // The search is a case-blind substring match that keeps umlauts apart: "mü" finds Müller but
    // not Mueller, whereas "LLER" finds both, in the order they were appended.
    for (const auto& c : cases) {
        names.setFilterText(FilterLikeExpr(&names, S("Name"), S(c.text)));
        names.setFiltered(true);
        EXPECT_EQ(namesOf(names, "Name"), c.expected) << c.text;
    }
}

class DomainCounts : public DbTest {
protected:
    void SetUp() override
    {
        // The counts and joins below are absolute, so a row left by an earlier test in one of
        // these tables would falsify them.
        truncate({S("tab_rezepte"), S("tab_rezepte_pt"), S("tab_vertraege"), S("tab_besuchsverlauf"),
                  S("tab_rezepte_ar"), S("tab_kunden"), S("tab_kunden_bemerkungen")});
    }
};

TEST_F(DomainCounts, AttendancesAndBilledAttendances)
{
    // RR00000001 exists at both locations, and visit BV00000001 is stored for each. A query that
    // ignored the location would count one visit too many.
    const Rows data(db());
    data.prescription("RR00000001", "KN00000001").insert();
    data.prescription("RR00000001", "KN00000001").at(2).insert();
    data.prescription("RR00000002", "KN00000002").insert();
    // Attendances have a bit of 126; 1 (excused) and 128 don't count.
    data.visits({
        {"BV00000001", "RR00000001", "2024-05-06 17:00:00", 2},
        {"BV00000002", "RR00000001", "2024-05-13 17:00:00", 4},
        {"BV00000003", "RR00000001", "2024-05-20 17:00:00", 1},
        {"BV00000004", "RR00000001", "2024-05-27 17:00:00", 128},
        {"BV00000005", "RR00000001", "2024-06-03 17:00:00", 2},
        {"BV00000006", "RR00000001", "2024-06-10 17:00:00", 66},
        {"BV00000001", "RR00000001", "2024-05-06 17:00:00", 2, 2},
        {"BV00000007", "RR00000002", "2024-05-06 17:00:00", 2},
    });
    // Billed up to 3 June ("TA" to 13 May, "EA" to 3 June); an unfinished stage and another
    // location's stage reach further but don't count.
    data.billingStage("RR00000001", "TA", "2024-05-13").insert();
    // The stage's end day is included: the visit of 3 June at 17:00 counts as billed, although it
    // lies after midnight of that date.
    data.billingStage("RR00000001", "EA", "2024-06-03").insert();
    data.billingStage("RR00000001", "BR", "2999-12-31").insert();
    data.billingStage("RR00000001", "EA", "2024-12-31").at(2).insert();

    // At location 1 the values are 2, 4, 1, 128, 2 and 66. Masked with 126, 1 and 128 become 0 and
    // the other four stay, so TN is 4. Of these, 6 May, 13 May and 3 June fall within the billed
    // period and 10 June does not, so TNAR is 3.
    SqlRows rows = db().select(SqlCountAttendances(S("RR00000001"), 1));
    EXPECT_EQ(rows.value(0, S("TN")).toInt(), 4);
    rows = db().select(SqlCountAttendancesBilled(S("RR00000001"), 1));
    EXPECT_EQ(rows.value(0, S("TN")).toInt(), 4);
    EXPECT_EQ(rows.value(0, S("TNAR")).toInt(), 3);
    // Location 2 has a single visit, covered by its own stage up to the end of 2024.
    rows = db().select(SqlCountAttendancesBilled(S("RR00000001"), 2));
    EXPECT_EQ(rows.value(0, S("TN")).toInt(), 1);
    EXPECT_EQ(rows.value(0, S("TNAR")).toInt(), 1);
    // An unknown prescription still yields a row with TN 0, not an empty result.
    EXPECT_EQ(db().select(SqlCountAttendances(S("RR00000009"), 1)).value(0, S("TN")).toInt(), 0);

    // Per prescription of the outer r: bit 2, bit 4, any attendance bit.
    const QList<int> expected[] = {{3, 1, 4}, {1, 0, 1}};
    // For RR00000001, bit 2 is set in 2, 2 and 66, bit 4 in one visit, and four visits have some
    // attendance bit, hence 3, 1, 4.
    const char* ids[] = {"RR00000001", "RR00000002"};
    for (int i = 0; i < 2; ++i) {
        QList<int> counts;
        for (int kind = 0; kind < 3; ++kind) {
            // The subquery refers to r.Rezept_ID and r.StandortID, so it works only inside a
            // statement that has tab_rezepte under the alias r. The outer condition on StandortID
            // leaves one row for the scalar, as the id alone would match two.
            counts << db().scalar(S("SELECT (%1) FROM tab_rezepte r WHERE r.Rezept_ID='%2' AND r.StandortID=1")
                                      .arg(SqlVisitCountSubquery(kind), S(ids[i])))
                          .toInt();
        }
        EXPECT_EQ(counts, expected[i]) << ids[i];
    }
}

TEST_F(DomainCounts, JoinsAndNameConditionsRunOnTheServer)
{
    // KN00000001 is Özdemir at location 1 and Nowak at location 2. The different surnames show
    // which location's customer a join has picked.
    const Rows rows(db());
    rows.customer("KN00000001", "Anna", "Özdemir").insert();
    rows.customer("KN00000002", "Otto", "Olsen").insert();
    rows.customer("KN00000003", "Eva", "Abel").insert();
    rows.customer("KN00000001", "Nord", "Nowak").at(2).insert();
    rows.prescription("RR00000001", "KN00000001").insert();
    rows.prescription("RR00000001", "KN00000001").at(2).insert();
    rows.remark("KN00000001", 1, "2024-06-03 10:00:00").at(2).insert();
    // Joining on Kunden_ID alone would pair both prescriptions with both customers and list each
    // name twice.
    EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(k.Name_2 ORDER BY k.Name_2) FROM tab_rezepte r "
                            "INNER JOIN tab_kunden k ON ") +
                          SqlJoinRezeptKunde())
                  .toString(),
              S("Nowak,Özdemir"));
    // The remark exists at location 2 only, so Özdemir must not turn up here. The two tables spell
    // the location column differently, Standort_ID and StandortID, which the join has to respect.
    EXPECT_EQ(db().scalar(S("SELECT k.Name_2 FROM tab_kunden_bemerkungen bm INNER JOIN tab_kunden k ON ") +
                          SqlJoinBemerkungKunde())
                  .toString(),
              S("Nowak"));
    // The last argument chooses the spelling of the location column. With false the fragment says
    // Standort_ID; tab_kunden needs the other form, so true is passed.
    EXPECT_EQ(db().scalar(S("SELECT Name_2 FROM tab_kunden WHERE ") + SqlCustomerLocation(S("KN00000001"), 2, true))
                  .toString(),
              S("Nowak"));
    // Nowak is kept out by the location and Abel by the initial. Özdemir is found through the
    // umlaut alternative.
    EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(k.Name_2 ORDER BY k.Name_2) FROM tab_kunden k WHERE k.StandortID=1 "
                            "AND ") +
                          SqlNameStartsWith(S("o"), S("k")))
                  .toString(),
              S("Olsen,Özdemir"));
    // The arguments are SQL expressions, not plain values, which is why the ids carry their own
    // single quotes. CONCAT_WS skips NULL but keeps empty strings: the missing fourth part shows
    // that a VG id without a default gives NULL. The PR id takes the default passed as second
    // argument.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT_WS('|',") + SqlRehaKindNameOfId(S("'RR00000001'")) + u',' +
                          SqlRehaKindNameOfId(S("'FR00000001'")) + u',' +
                          SqlRehaKindNameOfId(S("'PR00000001'"), S("'andere'")) + u',' +
                          SqlRehaKindNameOfId(S("'VG00000001'")) + u')')
                  .toString(),
              S("Rehasport|Funktionstraining|andere"));

    // ExecSql returns the number of affected rows. Three of the four customers are at location 1.
    EXPECT_EQ(ExecSql(S("UPDATE tab_kunden SET IstAktiv=0 WHERE StandortID=1")), 3);
}

TEST_F(DomainCounts, OpenPrescriptionsAndContracts)
{
    const Rows rows(db());
    rows.prescription("RR00000001", "KN00000001").insert();
    rows.prescription("FR00000002", "KN00000001").finished().insert();
    rows.prescription("PR00000001", "KN00000001").insert();
    rows.prescription("ER00000002", "KN00000001").finished().insert();
    rows.contract("VG00000001", "KN00000001").insert();
    // The id prefix decides where to look, and a service is open if it exists at that location and
    // is not finished. RR00000001 is therefore closed at location 2, where it has no row. An id
    // one character short, a customer id and an empty id count as closed too, instead of raising
    // an error.
    const struct {
        const char* id;
        int standort;
        bool open;
    } cases[] = {
        {"RR00000001", 1, true}, {"RR00000001", 2, false}, {"FR00000002", 1, false},
        {"PR00000001", 1, true}, {"ER00000002", 1, false}, {"VG00000001", 1, true},
        {"VG0000001", 1, false}, {"KN00000001", 1, false}, {"", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Fresh for each case, so a message from the previous id can't satisfy wasShown. The
        // silent call has to come first, because the empty dialog list is checked before the
        // second call may add to it.
        PresetDialogs dialogs;
        EXPECT_EQ(IsServiceOpen(S(c.id), c.standort, false), c.open);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(IsServiceOpen(S(c.id), c.standort, true), c.open);
        EXPECT_EQ(dialogs.wasShown(S("Diese Leistung ist nicht mehr aktiv und kann nicht geöffnet werden!")), !c.open);
    }
}

TEST(DomainRecords, RequiredFieldsAndLocate)
{
    PresetDialogs dialogs;
    Dataset ds;
    // A dataset that is not open and a null pointer are refused quietly; the later check for an
    // empty dialog list covers these two calls as well.
    EXPECT_FALSE(CheckRequiredFields(&ds, {S("Name")}));
    EXPECT_FALSE(CheckRequiredFields(nullptr, {S("Name")}));
    // Only this field gets a label. The error text below therefore lists "Nachname" for it, but
    // the bare field name for Nr.
    ds.addField(S("Name"), FieldType::String, 30).setDisplayLabel(S("Nachname"));
    ds.addField(S("Ort"), FieldType::String, 30);
    ds.addField(S("Nr"), FieldType::Integer);
    ds.createDataSet();
    for (int nr : {1, 2}) {
        ds.append();
        ds.fieldByName(S("Name")).setAsString(nr == 1 ? S("Müller") : S("Meier"));
        ds.fieldByName(S("Ort")).setAsString(S("Berlin"));
        ds.fieldByName(S("Nr")).setAsInteger(nr);
        ds.post();
    }
    EXPECT_TRUE(CheckRequiredFields(&ds, {S("Name"), S("Ort"), S("Nr")}));
    EXPECT_TRUE(dialogs.shown().empty());

    ds.edit();
    // Blanks alone count as missing, just like a cleared field. All missing fields go into one
    // dialog, in the order they were asked for, and the filled Ort is left out.
    ds.fieldByName(S("Name")).setAsString(S("   "));
    ds.fieldByName(S("Nr")).clear();
    EXPECT_FALSE(CheckRequiredFields(&ds, {S("Name"), S("Ort"), S("Nr")}));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].type, DlgType::Error);
    EXPECT_EQ(dialogs.shown()[0].text, S("Ergänzen Sie nachfolgende Angaben!\n\nNachname\nNr"));
    // Drops the blanked values; the searches below need both records as they were posted.
    ds.cancel();

    // Every field has to match. Berlin fits both records, so it is the number 2 that selects
    // Meier.
    EXPECT_TRUE(LocateRecord(&ds, {S("Ort"), S("Nr")}, {}, {S("Berlin"), 2}));
    EXPECT_EQ(ds.fieldByName(S("Name")).asString(), S("Meier"));
    // With both options set, "mü" finds Müller despite the different case and the missing rest of
    // the name. With the default options the same text finds nothing.
    EXPECT_TRUE(LocateRecord(&ds, {S("Name")}, {true, true}, {S("mü")}));
    EXPECT_EQ(ds.fieldByName(S("Nr")).asInteger(), 1);
    EXPECT_FALSE(LocateRecord(&ds, {S("Name")}, {}, {S("mü")}));
    dialogs.clear();
    // Two fields but one value: the search is refused with a message rather than run on the first
    // field alone.
    EXPECT_FALSE(LocateRecord(&ds, {S("Ort"), S("Nr")}, {}, {S("Berlin")}));
    EXPECT_TRUE(dialogs.wasShown(S("Unterschiedliche Anzahl von Argumenten!")));

    EXPECT_FALSE(ReopenQuery(nullptr));
}

TEST_F(DomainCounts, ReopenQuerySeesNewRows)
{
    Dataset query;
    query.setCommandText(S("SELECT Rezept_ID FROM tab_rezepte"));
    query.open();
    EXPECT_EQ(query.recordCount(), 0);
    // Inserted through db() and not through the dataset, so the open query learns of it by being
    // run again.
    Rows(db()).prescription("RR00000001", "KN00000001").insert();
    EXPECT_TRUE(ReopenQuery(&query));
    EXPECT_EQ(query.recordCount(), 1);
}

TEST(DomainRecords, VisitMustHaveAService)
{
    Dataset visits;
    EXPECT_FALSE(CheckVisitHasService(&visits, false)); // closed
    visits.addField(S("Leistung"), FieldType::Integer);
    visits.createDataSet();
    // mergeChangeLog makes the posted row the stored state. Without it the row would remain a
    // pending insert, and the check would have no old value to compare with.
    const auto stored = [&visits](const QVariant& leistung) {
        visits.append();
        visits.fieldByName(S("Leistung")).setValue(leistung);
        visits.post();
        visits.mergeChangeLog();
    };
    stored(0);
    stored(2);
    stored(QVariant());

    // A visit without a service passes only if it was already stored with 0, so old records stay
    // editable. A new visit, a service changed from 2 to 0 and a stored NULL are all rejected.
    const struct {
        const char* name;
        int row; // -1: a new visit
        int leistung;
        bool ok;
    } cases[] = {
        {"new visit without service", -1, 0, false},
        {"new visit with service", -1, 2, true},
        {"stored without service, still none", 0, 0, true},
        {"stored without service, now with one", 0, 4, true},
        {"service removed", 1, 0, false},
        {"no old value, none now", 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PresetDialogs dialogs;
        if (c.row < 0) {
            visits.append();
        } else {
            // Record numbers start at 1, the rows of the table above at 0.
            visits.setRecNo(c.row + 1);
            visits.edit();
        }
        visits.fieldByName(S("Leistung")).setAsInteger(c.leistung);
        EXPECT_EQ(CheckVisitHasService(&visits, true), c.ok);
        EXPECT_EQ(dialogs.wasShown(S("Im Verlauf wurde keine Leistung ausgewählt, der Besuch ist somit ungültig!")),
                  !c.ok);
        // Discards the appended or edited record, so that the next case finds the three stored
        // rows unchanged.
        visits.cancel();
    }

    // An open dataset without the Leistung field is refused as well, and with false as second
    // argument no dialog appears.
    Dataset other;
    other.addField(S("Datum"), FieldType::DateTime);
    other.createDataSet();
    PresetDialogs dialogs;
    EXPECT_FALSE(CheckVisitHasService(&other, false));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(DomainRecords, LetterSalutationFromTheCustomerName)
{
    Dataset letter;
    EXPECT_FALSE(FillLetterSalutation(&letter, 1));
    letter.addField(S("Anrede_ID"), FieldType::Integer);
    letter.addField(S("AnredeBrief"), FieldType::String, 30);
    letter.addField(S("Kunde"), FieldType::String, 60);
    letter.addField(S("Nachname"), FieldType::String, 30);
    // Deliberately narrower than the names below, to show that a long first name is cut to the
    // field size instead of failing.
    letter.addField(S("Vorname"), FieldType::String, 6);
    letter.addField(S("Standort_ID"), FieldType::Integer);
    letter.createDataSet();

    // The name is split at comma plus blank. Without that separator, as in "Schmidt,Peter",
    // Nachname stays empty and the whole text goes to Vorname, cut to six characters: "Schmid".
    // Salutation 3 has no letter form here, so AnredeBrief keeps its earlier value "vorher".
    const struct {
        int anrede;
        const char* kunde;
        const char* salutation;
        const char* nachname;
        const char* vorname;
    } cases[] = {
        {2, "Müller, Anna", "Sehr geehrte Frau", "Müller", "Anna"},
        {1, "Meier-Lüdenscheid, Karl-Heinz", "Sehr geehrter Herr", "Meier-Lüdenscheid", "Karl-H"},
        {3, "Firma Beispiel", "vorher", "", "Firma "},
        {1, "Schmidt,Peter", "Sehr geehrter Herr", "", "Schmid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kunde);
        letter.append();
        letter.fieldByName(S("Anrede_ID")).setAsInteger(c.anrede);
        letter.fieldByName(S("AnredeBrief")).setAsString(S("vorher"));
        letter.fieldByName(S("Kunde")).setAsString(S(c.kunde));
        ASSERT_TRUE(FillLetterSalutation(&letter, 4));
        EXPECT_EQ(letter.fieldByName(S("AnredeBrief")).asString(), S(c.salutation));
        EXPECT_EQ(letter.fieldByName(S("Nachname")).asString(), S(c.nachname));
        EXPECT_EQ(letter.fieldByName(S("Vorname")).asString(), S(c.vorname));
        EXPECT_EQ(letter.fieldByName(S("Standort_ID")).asInteger(), 4);
        // Also ends the editing state, which the refusal after the loop depends on.
        letter.cancel();
    }

    // A record that can't take values (not being edited) or a missing field answers false.
    EXPECT_FALSE(FillLetterSalutation(&letter, 4));
    Dataset partial;
    partial.addField(S("Anrede_ID"), FieldType::Integer);
    partial.createDataSet();
    partial.append();
    EXPECT_FALSE(FillLetterSalutation(&partial, 4));
}
