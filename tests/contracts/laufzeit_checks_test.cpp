/*
 * Runs the daily contract checks against a test database on a chosen server date and compares the
 * run-time rows and contract state they leave. The tests insert contracts and rows, set the day
 * with on(), run a check and read the result back as text; where a test moves the day on, later
 * expectations build on rows stored by earlier runs. The check for pauses and prolongations
 * appends rows, while the one for contracts bound to a prescription rewrites the existing row. The
 * last test lets two processes append to one contract.
 */
#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include "contracts/terms/daily_contract_checks.h"
#include "contracts/terms/laufzeit_checks.h"
#include "contracts/terms/laufzeit_rules.h"
#include "contracts/terms/laufzeit_sql.h"
#include "data/core/db_connection.h"
#include "laufzeit_db_test.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/workstation_processes.h"

namespace {

TEST(LaufzeitRules, ShiftByLaufzeitIntervall)
{
    // The cases pin each code by its result: "0012" back from 31 March gives 28 February, the last
    // day of the shorter month, and "0021" moves 14 days on. An unknown code such as "abc" hands
    // the date back unchanged instead of an invalid one.
    const struct {
        const char* text;
        bool backwards;
        const char* from;
        const char* to;
    } cases[] = {
        {"0012", true, "2027-03-31", "2027-02-28"},  {"0013", false, "2027-03-31", "2028-03-31"},
        {"0021", false, "2027-03-01", "2027-03-15"}, {"0030", true, "2027-03-31", "2027-03-28"},
        {"0032", false, "2026-11-30", "2027-02-28"}, {"abc", false, "2027-03-31", "2027-03-31"},
        {"", true, "2027-03-31", "2027-03-31"},      {"0019", false, "2027-03-31", "2027-04-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftByLaufzeitIntervall(S(c.text), c.backwards, D(c.from)), D(c.to)) << c.text << ' ' << c.from;
    // A valid interval must not turn a null date into a real one.
    EXPECT_FALSE(ShiftByLaufzeitIntervall(S("0012"), false, QDate()).isValid());
}

class LaufzeitChecks : public LaufzeitDbTest {};

TEST_F(LaufzeitChecks, APauseBeginsAndEndsAndProlongsTheContract)
{
    contract("VG00000001", "2026-01-01", "2026-12-31");
    term("VG00000001", 1, "2026-01-01", "2026-12-31")
        .set({{"PauseBeginn", D("2026-06-01")},
              {"PauseEnde", D("2026-06-08")},
              {"PauseGrund", S("1")},
              {"PauseModus", S("1")}})
        .insert();
    // One day before PauseBeginn nothing may be written; the pause starts on the day itself.
    on("2026-05-31");
    ASSERT_TRUE(laufzeit());
    EXPECT_EQ(rows("VG00000001").size(), 1);

    on("2026-06-01");
    ASSERT_TRUE(laufzeit());
    // The pause is a second row with status 2 that keeps the old end. Row 1 stays as history, so
    // value(1) is the new row in the order of Laufzeit_ID.
    EXPECT_EQ(rows("VG00000001").value(1), S("2 2 2026-01-01 2026-12-31 2026-06-01 2026-06-08 1"));
    EXPECT_EQ(contractState("VG00000001"), S("2 2026-12-31 -"));

    // The check runs the day after PauseEnde. The end moves by the 7 days from 1 to 8 June, from
    // 31 December to 7 January, and the new row carries no pause fields.
    on("2026-06-09");
    ASSERT_TRUE(laufzeit());
    EXPECT_EQ(rows("VG00000001").value(2), S("3 0 2026-01-01 2027-01-07 - - -"));
    EXPECT_EQ(contractState("VG00000001"), S("0 2027-01-07 -"));
    ASSERT_TRUE(laufzeit());
    EXPECT_EQ(rows("VG00000001").size(), 3) << "nothing left to do";
}

TEST_F(LaufzeitChecks, ProlongationAtTheNoticeDeadlineAndEnds)
{
    // The deadline is the end less KuendigungIntervall: 31 March 2027 less one month is 28
    // February, so nothing happens on the 27th and row 2 is due on the 28th. It counts the year
    // from the old end, not from the day of the check, and so reaches 31 March 2028.
    contract("VG00000001", "2026-04-01", "2027-03-31");
    term("VG00000001", 1, "2026-04-01", "2027-03-31")
        .set({{"KuendigungIntervall", S("0012")}, {"VerlaengerungIntervall", S("0013")}})
        .insert();
    // An end a year past with monthly prolongation: one month on, still past, so ended.
    contract("VG00000002", "2025-01-01", "2026-02-15");
    term("VG00000002", 1, "2025-01-01", "2026-02-15").set("VerlaengerungIntervall", S("0012")).insert();

    on("2027-02-27");
    ASSERT_TRUE(laufzeit());
    EXPECT_EQ(rows("VG00000001").size(), 1);
    EXPECT_EQ(rows("VG00000002").value(1), S("2 1 2025-01-01 2026-03-15 - - -"));
    // FertigDatum is the day the check ran, not the day the contract ended.
    EXPECT_EQ(contractState("VG00000002"), S("1 2026-03-15 2027-02-27"));

    on("2027-02-28");
    ASSERT_TRUE(laufzeit());
    EXPECT_EQ(rows("VG00000001").value(1), S("2 0 2026-04-01 2028-03-31 - - -"));
    EXPECT_EQ(contractState("VG00000001"), S("0 2028-03-31 -"));
    EXPECT_EQ(rows("VG00000002").size(), 2) << "an ended contract is left alone";
}

TEST_F(LaufzeitChecks, AContractWithoutCurrentRowGetsRowOne)
{
    // Over by 1 May and without a row, so its first row is written with status 1 straight away.
    contract("VG00000001", "2026-01-01", "2026-03-31");
    contract("VG00000002", "2026-01-01", "2026-12-31");
    // A row numbered 0 does not stand in for row 1: the check still adds that one, with the
    // contract's own dates. Row 0 sorts first, hence value(1) below.
    term("VG00000002", 0, "2025-01-01", "2025-12-31").insert();
    // Finished beforehand, yet it gets its row as well.
    contract("VG00000003", "2026-01-01", "2026-01-31", 1);
    on("2026-05-01");
    ASSERT_TRUE(laufzeit());
    EXPECT_EQ(rows("VG00000001"), QStringList{S("1 1 2026-01-01 2026-03-31 - - -")});
    EXPECT_EQ(contractState("VG00000001"), S("1 2026-03-31 2026-05-01"));
    EXPECT_EQ(rows("VG00000002").value(1), S("1 0 2026-01-01 2026-12-31 - - -"));
    EXPECT_EQ(rows("VG00000003"), QStringList{S("1 1 2026-01-01 2026-01-31 - - -")});
}

// Anna's functional training FR00000001: valid to 30 June, cancelled 10 May, last used 8 May.
class EndetMitVOChecks : public LaufzeitChecks {
protected:
    void SetUp() override
    {
        // The base empties the tables and inserts the customer, so it has to run before these rows
        // go in.
        LaufzeitChecks::SetUp();
        Rows rows(db());
        rows.prescription(S("FR00000001"), S("KN00000001"))
            .valid(D("2026-01-01"), D("2026-06-30"))
            .units(50)
            .set("AbgebrochenAm", D("2026-05-10"))
            .insert();
        rows.visit(S("BV00000001"), S("FR00000001"), QDateTime(D("2026-05-08"), QTime(9, 0))).leistung(2).insert();
        // One day after the last use named above: a visit with leistung 129 is not counted as use.
        rows.visit(S("BV00000002"), S("FR00000001"), QDateTime(D("2026-05-09"), QTime(9, 0))).leistung(129).insert();
        // Used up in February: 1 of 1 unit, valid and not cancelled.
        rows.prescription(S("FR00000002"), S("KN00000001")).valid(D("2026-01-01"), D("2026-12-31")).units(1).insert();
        rows.visit(S("BV00000003"), S("FR00000002"), QDateTime(D("2026-02-10"), QTime(9, 0))).leistung(2).insert();
    }
    // Stores a contract bound to the prescription together with its run-time row and one service,
    // because the tests look for the new end in all three. The row also has a prolongation
    // interval, which must not push the end on.
    static void bound(const char* id, int endetMitVO, const char* rezept = "FR00000001", const char* ab = "2026-01-01")
    {
        Rows(db())
            .contract(S(id), S("KN00000001"))
            .valid(D(ab), D("2026-12-31"))
            .set({{"Verordnung_ID", S(rezept)}, {"EndetMitVO", endetMitVO}})
            .insert();
        term(id, 1, ab, "2026-12-31").set("VerlaengerungIntervall", S("0013")).insert();
        Rows(db()).contractService(S(id), 1).insert();
    }
};

TEST_F(EndetMitVOChecks, BoundContractsEndWithTheirPrescription)
{
    // EndetMitVO decides how the end follows the prescription. With 1 it is the cancellation day,
    // 10 May; 16 moves that to 15 May; 32 moves the last visit of FR00000002, 10 February, to 28
    // February. VG00000004 begins after its prescription ended and stays unchanged. So does
    // VG00000005 with 40, which is named in the dialog instead.
    const struct {
        const char* id;
        int endetMitVO;
        const char* rezept;
        const char* ab;
        const char* state; // istFertig GueltigBis FertigDatum
        const char* row;   // the current run-time row afterwards
    } cases[] = {
        {"VG00000001", 1, "FR00000001", "2026-01-01", "1 2026-05-10 2026-05-10", "1 1 2026-01-01 2026-05-10 - - -"},
        {"VG00000002", 16, "FR00000001", "2026-01-01", "1 2026-05-15 2026-05-15", "1 1 2026-01-01 2026-05-15 - - -"},
        {"VG00000003", 32, "FR00000002", "2026-01-01", "1 2026-02-28 2026-02-28", "1 1 2026-01-01 2026-02-28 - - -"},
        {"VG00000004", 1, "FR00000001", "2026-07-01", "0 2026-12-31 -", "1 0 2026-07-01 2026-12-31 - - -"},
        {"VG00000005", 40, "FR00000001", "2026-01-01", "0 2026-12-31 -", "1 0 2026-01-01 2026-12-31 - - -"},
    };
    for (const auto& c : cases)
        bound(c.id, c.endetMitVO, c.rezept, c.ab);
    // Later than the three computed ends, so those contracts finish in this run. Their FertigDatum
    // is the computed end, not this day as in the run-time check.
    on("2026-06-02");
    PresetDialogs dialogs;
    EXPECT_TRUE(TPruefeVertraege::instance().CheckVertraegeEndetMitVO({})) << "the day counts as done";
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_TRUE(dialogs.texts().at(0).endsWith(S(":\r\nVG00000005 (Standort 1)")))
        << dialogs.texts().at(0).toStdString();
    for (const auto& c : cases) {
        EXPECT_EQ(contractState(c.id), S(c.state)) << c.id;
        // A list of one row also proves that nothing was appended.
        EXPECT_EQ(rows(c.id), QStringList{S(c.row)}) << c.id;
    }
    // Rezept_ID holds the contract's ID in this table.
    const SqlRows services = db().select(S("SELECT Rezept_ID,IFNULL(GueltigBis,'-') FROM tab_vertrag_leistungen "
                                           "ORDER BY Rezept_ID"));
    QStringList ends;
    for (const QVariantList& r : services.rows)
        ends << r.value(0).toString() + u' ' + r.value(1).toString();
    EXPECT_EQ(ends, (QStringList{S("VG00000001 2026-05-10"), S("VG00000002 2026-05-15"), S("VG00000003 2026-02-28"),
                                 S("VG00000004 -"), S("VG00000005 -")}));
}

TEST_F(EndetMitVOChecks, APaidInvoiceBeyondTheLastVisitHoldsTheEnd)
{
    // The prescription alone would end the contract on 10 May, already past on 20 May. The invoice
    // reaches to 31 May, so the end is set there, and as that day is still ahead, contract and row
    // stay unfinished.
    bound("VG00000001", 1);
    Rows(db()).invoice(S("VG00000001"), D("2026-05-31")).set("Status", 4).insert();
    on("2026-05-20");
    EXPECT_TRUE(CheckVertraegeEndetMitVO(db(), {}).isEmpty());
    EXPECT_EQ(contractState("VG00000001"), S("0 2026-05-31 -"));
    EXPECT_EQ(rows("VG00000001"), QStringList{S("1 0 2026-01-01 2026-05-31 - - -")});
}

// Appends run-time rows to VG00000001 as fast as it can.
const bool g_termWriter = RegisterWorkstationRole("laufzeit-writer", [](const WorkstationContext& context) {
    // Arguments are the database name and the number of rows. Each process has its own connection,
    // and its index plus one goes in as the last argument, which the test finds again in
    // Erfass_ID.
    DbConnection db(S("mvt_laufzeit_writer"));
    db.open(TestServerParams(context.arguments.value(0)));
    LaufzeitStand zeile;
    zeile.vertragId = S("VG00000001");
    zeile.standortId = 1;
    zeile.pauseKommentar = QString::number(context.index);
    context.ready();
    for (int i = 0; i < context.arguments.value(1).toInt(); ++i)
        InsertVertragLaufzeit(db, zeile, D("2026-06-01"), context.index + 1);
    return 0;
});

TEST_F(LaufzeitChecks, TwoWorkstationsAppendingRowsNumberThemApart)
{
    contract("VG00000001", "2026-01-01", "2026-12-31");
    const auto runs = RunWorkstationProcesses(S("laufzeit-writer"), 2, {databaseName(), S("25")});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    // Two processes with 25 rows each: 50 distinct numbers from 1 to 50 mean no duplicate and no
    // gap. No WHERE is needed, as SetUp emptied the table.
    const SqlRows r = db().select(S("SELECT COUNT(*),COUNT(DISTINCT Laufzeit_ID),MIN(Laufzeit_ID),MAX(Laufzeit_ID),"
                                    "SUM(Erfass_ID=1),SUM(Erfass_ID=2) FROM tab_vertraege_laufzeit"));
    QStringList got;
    for (const QVariant& v : r.rows.at(0))
        got << v.toString();
    EXPECT_EQ(got.join(u' '), S("50 50 1 50 25 25"));
}

} // namespace
