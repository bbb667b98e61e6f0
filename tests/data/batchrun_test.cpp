/*
 * Checks how the batch run recounts the units of prescriptions from their end date, weekly rate
 * and visits so far. The arithmetic and the parameter checks run first on values built by hand.
 * The BatchrunDb tests then write prescriptions and visits into the server, let a batch for a
 * fixed day work on them and read the stored counts back. A trigger logs each row update on the
 * prescription table, so the tests can tell a row that was left alone from one rewritten with the
 * same count.
 */
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/domain/batchrun_movanta.h"
#include "support/raised.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

const QDate kBatchDay(2024, 6, 12); // a Wednesday

} // namespace

TEST(Batchrun, CalcAnzahlCountsBegunWeeksUpToTheEnd)
{
    // The location and id only serve to build the object; CalcAnzahl gets a TRez filled by hand
    // and no prescription is written here.
    const auto batch = TBatchrunMovanta::CreateForRezept(kBatchDay, 1, S("FR00000001"));
    struct Case {
        int daysToEnd;
        int perWeek;
        int visitsWeek;
        int visitsTotal;
        int expected;
    };
    // The last row shows the cap: 700 days are 100 weeks, at 3 a week 300 units, plus 40 visits
    // makes at least 340, and 312 comes back. The three rows of 14 days differ only in the weekly
    // rate: 2 * 2 + 2 = 6, 2 * 1 + 1 = 3, 2 * 5 + 0 = 10.
    const Case cases[] = {
        {0, 2, 0, 0, 2},      // ends today
        {0, 3, 0, 0, 2},      // today at most 2
        {3, 2, 0, 0, 2},      // a begun week counts whole
        {3, 2, 1, 1, 2},      // 2 - 1 this week + 1 so far
        {10, 2, 0, 0, 4},     // two begun weeks
        {14, 2, 0, 0, 6},     // 2 whole weeks + 2
        {14, 1, 0, 0, 3},     // + 1
        {14, 5, 0, 0, 10},    // + 0
        {-1, 2, 0, 20, 20},   // ended yesterday: the visits only
        {700, 3, 0, 40, 312}, // capped
    };
    for (const Case& c : cases) {
        TRez rez;
        rez.GueltigBis = kBatchDay.addDays(c.daysToEnd);
        rez.DurchfuehrungProWoche = c.perWeek;
        rez.VisitsWeek = c.visitsWeek;
        rez.VisitsTotal = c.visitsTotal;
        EXPECT_EQ(batch->CalcAnzahl(rez), c.expected) << c.daysToEnd << " days, " << c.perWeek << " a week";
    }
}

TEST(Batchrun, ParametersAndKeysAreChecked)
{
    // The last day of 2010 is refused and the first day of 2011, further down, is accepted, which
    // pins the boundary from both sides. A null date gives the same message as one that is too
    // early.
    EXPECT_EQ(RaisedText([] { (void)TBatchrunMovanta::CreateForAll(QDate(2010, 12, 31)); }),
              S("<inv Date Today (Batchrun)>"));
    EXPECT_EQ(RaisedText([] { (void)TBatchrunMovanta::CreateForAll(QDate()); }), S("<inv Date Today (Batchrun)>"));
    EXPECT_EQ(RaisedText([] { (void)TBatchrunMovanta::CreateForRezept(kBatchDay, 1000, S("FR00000001")); }),
              S("<inv Parameter Batchrun (StID=1000)>"));
    // The id has nine characters, one digit short, and the message quotes it as given.
    EXPECT_EQ(RaisedText([] { (void)TBatchrunMovanta::CreateForRezept(kBatchDay, 1, S("FR0000001")); }),
              S("<inv Key \"FR0000001\" (Batchrun)>"));
    EXPECT_TRUE(RaisedText([] { (void)TBatchrunMovanta::CreateForAll(QDate(2011, 1, 1)); }).isEmpty());

    // The key is the ten-character id followed by the location padded to three digits, so 7
    // becomes 007. A wrong prefix, the number zero or a four-digit location raise nothing here:
    // they yield one fixed text instead.
    EXPECT_EQ(TRez_List::MakeKey(S("FR00000012"), 7), S("FR00000012007"));
    EXPECT_EQ(TRez_List::MakeKey(S("XX00000012"), 7), S("XXNoIDNoID"));
    EXPECT_EQ(TRez_List::MakeKey(S("FR00000000"), 7), S("XXNoIDNoID"));
    EXPECT_EQ(TRez_List::MakeKey(S("FR00000012"), 1000), S("XXNoIDNoID"));
    EXPECT_EQ(RaisedText([] { TRez_List::IsValidKey(S("FR12"), true); }), S("<inv Key 'FR12'>"));
    EXPECT_EQ(RaisedText([] { isValidStID(-1, true); }), S("<inv StID -1 (isValidStID) >"));
    TRez_List list;
    // The list is empty, so index 0 is already out of range. The wording of the message is left
    // open.
    EXPECT_FALSE(RaisedText([&list] { list.RezByID(0); }).isEmpty());
}

// Fixture with a log of row updates. The trigger fires for an updated row even if its values stay
// the same, so a needless write shows up although the count looks right.
class BatchrunDb : public DbTest {
protected:
    void SetUp() override
    {
        // A trigger left behind by an aborted run would make the CREATE TRIGGER below fail, so it
        // is dropped first.
        db().execute(S("DROP TRIGGER IF EXISTS log_anzahl"));
        db().execute(S("CREATE TABLE IF NOT EXISTS test_anzahl_updates (Rezept_ID VARCHAR(10))"));
        truncate({S("tab_rezepte"), S("tab_besuchsverlauf"), S("test_anzahl_updates")});
        db().execute(S("CREATE TRIGGER log_anzahl AFTER UPDATE ON tab_rezepte FOR EACH ROW "
                       "INSERT INTO test_anzahl_updates VALUES (NEW.Rezept_ID)"));
    }
    void TearDown() override { db().execute(S("DROP TRIGGER IF EXISTS log_anzahl")); }

    // The defaults describe a prescription that is recounted: not broken off, and with code 1.
    // Passing code 0 takes it out of the recount.
    static void prescription(const char* id, int standort, const char* ab, const char* bis, int anzahl, int perWeek,
                             const char* abgebrochen = nullptr, int code = 1)
    {
        Rows(db())
            .prescription(id, "KN00000001")
            .at(standort)
            .kind(2)
            .valid(ab, bis)
            .units(anzahl)
            .perWeek(0, perWeek)
            .set("EinheitenUndLaufzeit", code)
            .cancelled(abgebrochen)
            .insert();
    }
    // Writes one visit a day at 17:00, beginning with the given day; 20 visits from 8 January thus
    // reach to 27 January.
    static void visits(const char* id, int standort, const QDate& from, int count, int leistung = 2)
    {
        // The counter runs on across calls and tests, so no visit id is given out twice within the
        // process.
        static int number = 0;
        for (int i = 0; i < count; ++i)
            Rows(db())
                .visit(RecordId("BV", ++number), id, QDateTime(from.addDays(i), QTime(17, 0)))
                .at(standort)
                .leistung(leistung)
                .insert();
    }
    static int anzahl(const char* id, int standort)
    {
        return db()
            .scalar(S("SELECT Anzahl FROM tab_rezepte WHERE Rezept_ID='%1' AND StandortID=%2").arg(S(id)).arg(standort))
            .toInt();
    }
    // Sorted, because the order in which the run updates does not matter. An id is listed once per
    // logged update, so a prescription written twice would break the comparison as well.
    static QStringList updated()
    {
        QStringList ids;
        for (const QVariantList& row : db().select(S("SELECT Rezept_ID FROM test_anzahl_updates ORDER BY 1")).rows)
            ids << row.at(0).toString();
        return ids;
    }
};

TEST_F(BatchrunDb, ExecuteWritesChangedCountsOfEveryLocationOnly)
{
    // Ends in 14 days with 2 a week and 3 visits (one this week): 3 + 4 + 2 = 9.
    prescription("FR00000001", 1, "2024-05-01", "2024-06-26", 30, 2);
    visits("FR00000001", 1, QDate(2024, 5, 2), 2);
    // 10 June is the Monday of the batch day's week, so this is the one visit that falls into the
    // current week.
    visits("FR00000001", 1, QDate(2024, 6, 10), 1);
    visits("FR00000001", 1, QDate(2024, 6, 11), 1, 1); // excused: no unit
    // Already right: 0 visits, ends in 3 days: 2.
    prescription("FR00000002", 1, "2024-05-01", "2024-06-15", 2, 2);
    // Broken off yesterday after 20 visits: 20 and no more.
    prescription("FR00000003", 2, "2024-01-01", "2024-12-31", 104, 2, "2024-06-11");
    visits("FR00000003", 2, QDate(2024, 1, 8), 20);
    // Far too much for the cap.
    prescription("FR00000004", 2, "2024-01-01", "2030-12-31", 100, 3);
    // Not recounted: no approval code, or rehabilitation sport.
    prescription("FR00000005", 1, "2024-01-01", "2024-12-31", 11, 2, nullptr, 0);
    // Writing the visits set their prescriptions' unsigned-visit marks: only the run's writes count.
    db().execute(S("DELETE FROM test_anzahl_updates"));

    const auto batch = TBatchrunMovanta::CreateForAll(kBatchDay);
    ASSERT_TRUE(batch->Execute());
    EXPECT_EQ(anzahl("FR00000001", 1), 9);
    EXPECT_EQ(anzahl("FR00000002", 1), 2);
    EXPECT_EQ(anzahl("FR00000003", 2), 20);
    // From 12 June 2024 to the end of 2030 there are 341 whole weeks, at 3 a week 1023 units, far
    // above 312.
    EXPECT_EQ(anzahl("FR00000004", 2), 312);
    EXPECT_EQ(anzahl("FR00000005", 1), 11);
    // FR00000002 is missing because its stored 2 equals the recount, FR00000005 because it is not
    // recounted at all.
    EXPECT_EQ(updated(), (QStringList{S("FR00000001"), S("FR00000003"), S("FR00000004")}));

    // A second run finds every count right and writes nothing.
    db().execute(S("DELETE FROM test_anzahl_updates"));
    ASSERT_TRUE(TBatchrunMovanta::CreateForAll(kBatchDay)->Execute());
    EXPECT_TRUE(updated().isEmpty());
}

TEST_F(BatchrunDb, RemainingUnitsOfOnePrescription)
{
    // 10 whole weeks with 2 a week, 3 units used: 17 remain.
    prescription("FR00000001", 1, "2024-05-01", "2024-07-14", 0, 2);
    visits("FR00000001", 1, QDate(2024, 5, 2), 3);
    // The term runs 75 days with both ends counted, which holds 10 whole weeks: 10 * 2 - 3 = 17.
    // The stored count is 0, so the answer does not come from that column.
    EXPECT_EQ(TBatchrunMovanta::CreateForRezept(kBatchDay, 1, S("FR00000001"))->RemainingUnits(), 17);
    // Not begun yet: the recount of it (4 whole weeks to its end: 4 * 2 + 2).
    prescription("FR00000002", 1, "2024-07-01", "2024-07-10", 0, 2);
    // From the batch day, not from the later start, to 10 July are 28 days, which gives the 4
    // weeks.
    EXPECT_EQ(TBatchrunMovanta::CreateForRezept(kBatchDay, 1, S("FR00000002"))->RemainingUnits(), 10);
    // Another location's or an unknown prescription has none.
    EXPECT_EQ(TBatchrunMovanta::CreateForRezept(kBatchDay, 2, S("FR00000001"))->RemainingUnits(), 0);
    // An id that is well formed but not found gives 0 and no exception, unlike a malformed one,
    // which CreateForRezept refuses.
    EXPECT_EQ(TBatchrunMovanta::CreateForRezept(kBatchDay, 1, S("FR00000099"))->RemainingUnits(), 0);
}
