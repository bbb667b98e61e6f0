/*
 * Checks the billing of a prescription: reading its state, providing it for billing and
 * withdrawing that, setting invoice numbers, cancelling a billing, and what follows for contracts
 * and course assignments. A TCheckAr is bound to one location, one prescription and one user, and
 * most tests put rows of a second location or prescription beside it that must stay untouched.
 * CheckArDb fixes the server's clock at 14 June 2024, since trimming and cancelling depend on
 * today. CheckArTotals adds four billings, whose sums are copied back into the prescription row if
 * an option is on. Calls that change a stage are given the stage as the caller last saw it and
 * answer whether it was written, had changed or failed.
 */
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/domain/check_ar.h"
#include "data/domain/course_assignment_trim.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Turns the constructor's outcome into text: the message of the DataError it throws, or an empty
// string if the key is accepted.
QString KeyError(int standort, const QString& rezeptId)
{
    try {
        TCheckAr checkAr(standort, rezeptId, 5);
    } catch (const DataError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// A key passes with a location from 1 to 9999 and an id of one of the prefixes RR, FR, PR or ER
// with eight digits that are not all zero. The table tries both ends of the location range and the
// value just beyond each.
TEST(CheckAr, KeysAndStageTexts)
{
    const struct {
        int standort;
        const char* id;
        bool valid;
    } keys[] = {
        {1, "RR00000001", true},  {9999, "FR12345678", true}, {1, "PR00000002", true},  {1, "ER00000003", true},
        {1, "RR00000000", false}, {1, "RR0000001", false},    {0, "RR00000001", false}, {10000, "RR00000001", false},
        {1, "VG00000001", false}, {1, "RX00000001", false},   {1, "RR0000000a", false},
    };
    for (const auto& key : keys) {
        const QString error = KeyError(key.standort, S(key.id));
        if (key.valid)
            EXPECT_TRUE(error.isEmpty()) << key.id;
        else
            EXPECT_EQ(error, QStringLiteral("Interner Fehler CheckAr: Schlüssel ungültig\n\r(%1\"%2\")")
                                 .arg(key.standort)
                                 .arg(S(key.id)))
                << key.id << " at " << key.standort;
    }

    // Upper and lower case make no difference. The two kinds of storno share one value, and an
    // unknown text is treated like an empty one, with 6.
    const std::pair<const char*, int> stages[] = {
        {"bereitTA", 0}, {"BEREITea", 1}, {"TA", 2}, {"ea", 3}, {"storno", 4}, {"SysStorno", 4}, {"INV", 6}, {"", 6},
    };
    for (const auto& [text, ordinal] : stages)
        EXPECT_EQ(ArStufeFromText(S(text)), ordinal) << text;
    // A dataset in memory is enough here, because GetArStufe reads the field of the current row.
    // The field has to be declared before createDataSet.
    Dataset row;
    row.addField(S("Stufe"), FieldType::String, 10);
    row.createDataSet();
    row.append();
    row.fieldByName(S("Stufe")).setValue(S("bereitEA"));
    row.post();
    EXPECT_EQ(GetArStufe(row), 1);
}

// Gives two customers, one of them inactive, and three prescriptions: one running, one finished
// and cancelled, and one of the inactive customer. The clock is fixed for the length of a test and
// handed an invalid time afterwards, so the fixed day does not carry over.
class CheckArDb : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("tab_kunden"), S("tab_rezepte"), S("tab_rezepte_ar"), S("tab_besuchsverlauf"), S("tab_vertraege"),
                  S("tab_vertraege_laufzeit"), S("tab_kurse_zuordnungen")});
        SetServerClock(db(), QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
        const Rows rows(db());
        rows.customer("KN00000001", "Anna", "Müller").insert();
        rows.customer("KN00000002", "Ben", "Alt").active(false).insert();
        rows.prescription("RR00000001", "KN00000001").units(50).insert();
        rows.prescription("FR00000002", "KN00000001").units(24).finished().cancelled("2024-05-31").insert();
        rows.prescription("RR00000003", "KN00000002").units(50).insert();
    }
    void TearDown() override { SetServerClock(db(), QDateTime()); }
    int count(const char* sql) { return db().scalar(S(sql)).toInt(); }
};

TEST_F(CheckArDb, BillingStateCountsVisitsAfterTheLastPartialBillingAndReadsTheStages)
{
    // Two visits on the billed day, one after it, an absence, and a billing without invoice number.
    const Rows rows(db());
    // The first three visits decide where the billed day ends: 23:59 on 20 May still belongs to
    // the billing up to that day, 00:00 on the 21st is already new. With the absence and the other
    // location's visit left out, three visits count and one of them is new.
    rows.visit("BV00000001", "RR00000001", "2024-05-20 08:00:00").leistung(2).insert();
    rows.visit("BV00000002", "RR00000001", "2024-05-20 23:59:00").leistung(2).insert();
    rows.visit("BV00000003", "RR00000001", "2024-05-21 00:00:00").leistung(2).insert();
    rows.visit("BV00000004", "RR00000001", "2024-05-22 17:00:00").leistung(1).insert();
    rows.visit("BV00000005", "RR00000001", "2024-05-22 17:00:00").at(2).leistung(2).insert();
    rows.billingStage("RR00000001", "TA", "2024-04-30").on("2024-05-02 09:00:00").invoice("R1").insert();
    // This billing has no invoice number, which is what sets InBilling, the count of billings
    // without number and LastBillingWithoutRN below.
    rows.billingStage("RR00000001", "TA", "2024-05-20").on("2024-05-21 09:00:00").insert();
    rows.billingStage("RR00000001", "bereitEA", "2999-12-31").at(2).on("2024-06-01").insert();
    TCheckAr checkAr(1, S("RR00000001"), 5);
    // Asked before GetBillingState, the kind is still unknown and a placeholder text comes back.
    // The same call after it gives the real text, so the order of the two calls matters.
    EXPECT_EQ(checkAr.KindText(true), S("<ungültige Leistungsart> ")) << "the kind is read with the state";
    TCheckArState state;
    ASSERT_TRUE(checkAr.GetBillingState(state));
    EXPECT_TRUE(state.CustomerActive);
    EXPECT_FALSE(state.Finished);
    EXPECT_EQ(state.Anzahl, 50);
    EXPECT_EQ(state.VisitsAll, 3);
    EXPECT_EQ(state.VisitsNew, 1);
    EXPECT_EQ(state.Billed, 2);
    EXPECT_EQ(state.BilledWithoutRN, 1);
    EXPECT_TRUE(state.InBilling);
    EXPECT_FALSE(state.HasProvision) << "the provision of another location's prescription";
    EXPECT_FALSE(state.HasFinalBilling);
    EXPECT_EQ(state.LastBillingWithoutRN, QDateTime(QDate(2024, 5, 21), QTime(9, 0)));
    // The argument chooses a capital or a small first letter, for use at the start of or within a
    // sentence.
    EXPECT_EQ(checkAr.KindText(true), S("Die Verordnung "));
    EXPECT_EQ(checkAr.KindText(false), S("die Verordnung "));

    // Finished, broken off, finally billed with a provision; absences only still answer.
    rows.visit("BV00000006", "FR00000002", "2024-05-02 10:00:00").leistung(128).insert();
    rows.billingStage("FR00000002", "EA", "2024-05-31").on("2024-06-03 09:00:00").invoice("R2").insert();
    rows.billingStage("FR00000002", "bereitTA", "2999-12-31").on("2024-06-10").insert();
    TCheckAr finished(1, S("FR00000002"), 5);
    // The struct filled for the first prescription is used again on purpose or not, the effect is
    // the same: InBilling and LastBillingWithoutRN must be cleared and may not keep their earlier
    // values.
    ASSERT_TRUE(finished.GetBillingState(state));
    EXPECT_TRUE(state.Finished);
    EXPECT_TRUE(state.Cancelled);
    EXPECT_EQ(state.CancelledAt, QDate(2024, 5, 31));
    EXPECT_TRUE(state.HasFinalBilling);
    EXPECT_TRUE(state.HasProvision);
    EXPECT_FALSE(state.InBilling);
    EXPECT_EQ(state.VisitsAll, 0);
    EXPECT_FALSE(state.LastBillingWithoutRN.isValid());

    TCheckArState inactive;
    // An inactive customer does not make the call fail; the state is filled and only its flag
    // tells. False is the answer for a prescription that does not exist.
    ASSERT_TRUE(TCheckAr(1, S("RR00000003"), 5).GetBillingState(inactive));
    EXPECT_FALSE(inactive.CustomerActive);
    EXPECT_FALSE(TCheckAr(1, S("RR00000099"), 5).GetBillingState(inactive)) << "no such prescription";
}

TEST_F(CheckArDb, ProvisionIsWrittenOnlyWithDateAndIkAndWithdrawnAgain)
{
    TCheckAr checkAr(1, S("RR00000001"), 7);
    // Three calls that must write nothing: the second argument is 0, the date is null, or the date
    // is 30 December 1899, which is valid for QDate but refused as if it were empty.
    EXPECT_FALSE(checkAr.ProvideForBilling({}, 0, false, QDate(2024, 6, 13)));
    EXPECT_FALSE(checkAr.ProvideForBilling({}, 1, false, QDate()));
    EXPECT_FALSE(checkAr.ProvideForBilling({}, 1, true, QDate(1899, 12, 30)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_rezepte_ar"), 0);

    ASSERT_TRUE(checkAr.ProvideForBilling({}, 3, true, QDate(2024, 6, 13)));
    const SqlRows row = db().select(S("SELECT Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, Benutzer_ID "
                                      "FROM tab_rezepte_ar"));
    ASSERT_EQ(row.rows.size(), 1u);
    // True as third argument gives the stage bereitEA. The period end is the far date 2999-12-31,
    // the given day is stored at midnight, and the 7 is the user passed to the constructor.
    EXPECT_EQ(row.rows[0], (QVariantList{S("RR00000001"), 1, QDate(2999, 12, 31), S("bereitEA"),
                                         QDateTime(QDate(2024, 6, 13), QTime(0, 0)), 3, 7}));
    // Found already provided: answered as done, and still one provided stage.
    ASSERT_TRUE(checkAr.ProvideForBilling({}, 3, false, QDate(2024, 6, 13)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Stufe LIKE 'bereit%'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Stufe='bereitEA'"), 1);

    // Two neighbours for the deletion: a real billing of the same prescription, and a provided
    // stage of the same id at location 2. Both must survive.
    Rows(db()).billingStage("RR00000001", "TA", "2024-05-20").insert();
    Rows(db()).billingStage("RR00000001", "bereitTA", "2999-12-31").at(2).insert();
    const std::optional<ShownProvision> provided = checkAr.ProvidedStage();
    ASSERT_TRUE(provided);
    // The stage just read is handed back, so what gets deleted is what the caller has seen.
    EXPECT_EQ(checkAr.DeleteProvision(*provided), ShownWrite::Written);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_rezepte_ar"), 2) << "the billing and the other location's stay";
}

// Each contract but the first misses one condition: VG00000002 does not end with the prescription,
// VG00000003 is already finished, VG00000004 is bound to another prescription, and VG00000005 has
// only term numbers of 0 or below. VG00000001 has two terms, of which only the second may change.
TEST_F(CheckArDb, BoundContractsEndWithTheirLatestRunTimeRow)
{
    const Rows rows(db());
    rows.contract("VG00000001", "KN00000001").boundTo("RR00000001", true).insert();
    rows.contract("VG00000002", "KN00000001").boundTo("RR00000001").insert();
    rows.contract("VG00000003", "KN00000001").boundTo("RR00000001", true).finished().insert();
    rows.contract("VG00000004", "KN00000001").boundTo("RR00000003", true).insert();
    // Rows numbered 0 or below are never the current one, not even as the only rows.
    rows.contract("VG00000005", "KN00000001").boundTo("RR00000001", true).insert();
    // The first entry names the tuple type, which the other braces take over, so it has to stay
    // spelled out.
    for (const auto& [vertrag, laufzeit, bis] : {std::tuple{"VG00000001", 1, "2024-12-31"},
                                                 {"VG00000001", 2, "2025-12-31"},
                                                 {"VG00000002", 1, "2025-12-31"},
                                                 {"VG00000003", 1, "2025-12-31"},
                                                 {"VG00000004", 1, "2025-12-31"},
                                                 {"VG00000005", 0, "2025-12-31"},
                                                 {"VG00000005", -2, "2025-12-31"}})
        rows.contractTerm(vertrag, laufzeit).set("VertragGueltigBis", bis).insert();
    ASSERT_TRUE(EndContractsWithPrescription(S("KN00000001"), S("RR00000001"), QDate(2024, 6, 13), 1));
    // Only the latest row of the running contract that ends with the prescription.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertraege_laufzeit WHERE VertragGueltigBis='2024-06-13'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertraege_laufzeit WHERE Vertrag_ID='VG00000001' AND Laufzeit_ID=2 "
                    "AND VertragGueltigBis='2024-06-13'"),
              1);
    // The customer has to match as well: KN00000002 has no contract bound to this prescription, so
    // the answer is false.
    EXPECT_FALSE(EndContractsWithPrescription(S("KN00000002"), S("RR00000001"), QDate(2024, 6, 13), 1));
}

TEST_F(CheckArDb, CourseAssignmentsEndAtTheLastVisit)
{
    // Today is 14.06.2024. Each id on its own, and all of them at once as a billing run trims them.
    for (const bool together : {false, true}) {
        // The first pass changes the assignments, so the second one needs the starting data again.
        // Calling SetUp once more is harmless in the first pass, because it empties the tables
        // before filling them.
        SCOPED_TRACE(together);
        SetUp();
        const Rows data(db());
        data.assignment("RR00000001", "TM00000001", "2024-05-06").insert(); // running: cut to the last visit
        data.assignment("RR00000001", "TM00000002", "2024-05-06", "2024-06-07").insert(); // ended last week: stays
        data.assignment("RR00000001", "TM00000003", "2024-06-15").insert();               // begins tomorrow: goes
        data.assignment("RR00000001", "TM00000004", "2024-06-14", "2024-09-30").insert(); // begins today: goes
        data.assignment("RR00000001", "TM00000001", "2024-05-06").at(2).insert();         // another location
        data.assignment("FR00000002", "TM00000001", "2024-05-06").insert();               // no visit: all of it goes
        data.assignment("FR00000002", "TM00000002", "2024-04-01", "2024-04-30").insert();
        data.assignment("RR00000003", "TM00000002", "2024-04-01", "2024-04-30").insert(); // no visit, ended: stays
        // The latest visit is an absence and still sets the end: the running assignment is cut to
        // 13 June, not to 3 June, the day of the last visit that counts as a unit.
        data.visit("BV00000001", "RR00000001", "2024-06-13 17:00:00").leistung(1).insert();
        data.visit("BV00000002", "RR00000001", "2024-06-03 17:00:00").leistung(2).insert();
        // The last id has nine characters and is paired with location 2, where a row of RR00000001
        // exists. That row must stay open.
        const std::vector<std::pair<QString, int>> owners = {
            {S("RR00000001"), 1}, {S("FR00000002"), 1}, {S("RR00000003"), 1}, {S("RR0000001"), 2}};
        if (together) {
            TrimKursZuordnungenOf(owners, db());
        } else {
            // The return value is false for all four owners, also for those whose rows change, so
            // the result is judged by the rows left over.
            for (const auto& [rkvId, standort] : owners)
                EXPECT_FALSE(TrimKursZuordnungen(rkvId, standort)) << "a 9-character id changes nothing";
        }
        // CONCAT gives NULL as soon as one argument is NULL, so an open end is written as a dash;
        // otherwise the whole line of that row would be lost.
        const SqlRows rows = db().select(S("SELECT CONCAT(RKV_ID, '/', Standort_ID, '/', Serien_ID, '/', "
                                           "IFNULL(GueltigBis, '-')) FROM tab_kurse_zuordnungen ORDER BY 1"));
        QStringList left;
        for (const QVariantList& row : rows.rows)
            left << row.value(0).toString();
        // FR00000002, finished and cancelled, loses its ended assignment too, while RR00000003,
        // which runs on, keeps its own. The assignment that ended on 7 June is not extended to the
        // last visit.
        EXPECT_EQ(left, (QStringList{S("RR00000001/1/TM00000001/2024-06-13"), S("RR00000001/1/TM00000002/2024-06-07"),
                                     S("RR00000001/2/TM00000001/-"), S("RR00000003/1/TM00000002/2024-04-30")}));
    }
}

// Three partial billings, one final billing; the invoice run of the third has no number yet.
class CheckArTotals : public CheckArDb {
protected:
    // Runs the base SetUp first, since the billings belong to its prescription RR00000001. EP is
    // given in cents: 1250 appears as 12.50 in the copied values.
    void SetUp() override
    {
        CheckArDb::SetUp();
        truncate({S("systab_global_values")});
        const Rows rows(db());
        const struct {
            const char* stufe;
            const char* bis;
            const char* on;
            int ep, atn;
            const char *bn, *rn;
        } stages[] = {
            {"TA", "2024-01-31", "2024-02-02 09:00:00", 1250, 10, "1100000001", "R-1"},
            {"TA", "2024-02-29", "2024-03-04 09:00:00", 1250, 8, "1100000002", "R-2"},
            {"TA", "2024-03-31", "2024-04-02 09:00:00", 1250, 6, "1100000003", nullptr},
            {"EA", "2024-04-30", "2024-05-03 09:00:00", 1250, 4, "1100000004", "R-4"},
        };
        for (const auto& stage : stages)
            rows.billingStage("RR00000001", stage.stufe, stage.bis)
                .on(stage.on)
                .invoice(stage.rn)
                .set({{"EP", stage.ep}, {"ATN", stage.atn}, {"BN", stage.bn}})
                .insert();
        // It begins after the fixed day of 14 June, so trimming removes it entirely, and its
        // absence shows that the trimming took place.
        rows.assignment("RR00000001", "TM00000001", "2024-06-20").insert(); // begins later: trimmed away
    }
    // The option is stored as text, -1 for on and 0 for off. The helper inserts a row, so the
    // table is emptied before a test switches the option over.
    void fixLegacyFields(bool on) { Rows(db()).globalValue("opt_FixLegacyARFields", on ? "-1" : "0").insert(); }
    // Gives 16 fields of the prescription row. CONCAT_WS skips NULL arguments, so without the
    // dashes later fields would move forward and the index 10, used for RN2, would point at
    // something else.
    QStringList totals()
    {
        const SqlRows row = db().select(
            S("SELECT CONCAT_WS('|', AR, RezeptwertGesamt1, IFNULL(AR1_Datum,'-'), IFNULL(AR1_BisDatum,'-'), "
              "IFNULL(BN1,'-'), IFNULL(RN1,'-'), RezeptwertGesamt2, IFNULL(AR2_Datum,'-'), IFNULL(AR2_BisDatum,'-'), "
              "IFNULL(BN2,'-'), IFNULL(RN2,'-'), IFNULL(BN,'-'), IFNULL(RN,'-'), IFNULL(AR3_Datum,'-'), Rezeptwert, "
              "istFertig) FROM tab_rezepte WHERE Rezept_ID='RR00000001' AND StandortID=1"));
        return row.rows.at(0).value(0).toString().split(u'|');
    }
};

TEST_F(CheckArTotals, BillingsAreCopiedBackIntoThePrescriptionWhileTheOptionIsOn)
{
    TCheckAr checkAr(1, S("RR00000001"), 5);
    EXPECT_EQ(checkAr.LastBillingDate(), QDateTime(QDate(2024, 5, 3), QTime(9, 0)));
    // The period end is a plain date in the table and comes back as the last millisecond of that
    // day, so visits on 30 April still lie within it. Without a billing both calls give an invalid
    // time.
    EXPECT_EQ(checkAr.LastBilledUntil(), QDateTime(QDate(2024, 4, 30), QTime(23, 59, 59, 999)));
    EXPECT_FALSE(TCheckAr(1, S("FR00000002"), 5).LastBillingDate().isValid());
    EXPECT_FALSE(TCheckAr(1, S("FR00000002"), 5).LastBilledUntil().isValid());

    // Off: the stage gets its number, the prescription row stays as it was.
    fixLegacyFields(false);
    const QStringList untouched = totals();
    // Describes the billing as the caller saw it: its date, its stage and the number it had, here
    // none. The later calls must name R-3, the number written meanwhile.
    const ShownBilling third{QDateTime(QDate(2024, 4, 2), QTime(9, 0)), S("TA"), QString()};
    ASSERT_EQ(checkAr.SetInvoiceNumber(third, S("R-3")), ShownWrite::Written);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_rezepte_ar WHERE RN='R-3'"), 1);
    EXPECT_EQ(totals(), untouched);

    truncate({S("systab_global_values")});
    fixLegacyFields(true);
    // Writing the same number again is enough to start the copy-back, now that the option is on.
    ASSERT_EQ(checkAr.SetInvoiceNumber({third.arDatum, S("TA"), S("R-3")}, S("R-3")), ShownWrite::Written);
    // Slot 1: both earlier partial billings (10 + 8 visits) under the second's dates and numbers.
    EXPECT_EQ(totals(),
              (QStringList{S("3"), S("225.00"), S("2024-03-04 09:00:00"), S("2024-02-29"), S("1100000002"), S("R-2"),
                           S("75.00"), S("2024-04-02 09:00:00"), S("2024-03-31"), S("1100000003"), S("R-3"),
                           S("1100000004"), S("R-4"), S("2024-05-03 09:00:00"), S("12.50"), S("1")}));
    // Setting the number also trims the assignments, since the prescription has its final billing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_kurse_zuordnungen"), 0) << "the assignments end with the final billing";

    // An empty number is no number.
    ASSERT_EQ(checkAr.SetInvoiceNumber({third.arDatum, S("TA"), S("R-3")}, QString()), ShownWrite::Written);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_rezepte_ar WHERE AR_Datum='2024-04-02 09:00:00' AND RN IS NULL"), 1);
    // Index 10 is RN2, the number of the third billing: clearing it in the stage clears the copy
    // as well.
    EXPECT_EQ(totals().at(10), S("-"));
}

// A caller saving many numbers reads the option once and hands it on: the flag given decides.
TEST_F(CheckArTotals, InvoiceNumberFollowsTheOptionAsTheCallerReadIt)
{
    // The stored option says on, while the first call below is told off. Only if the argument wins
    // do the totals stay as they are.
    fixLegacyFields(true);
    TCheckAr checkAr(1, S("RR00000001"), 5);
    const QDateTime run(QDate(2024, 4, 2), QTime(9, 0));
    // Given as off: the prescription's lock, the locked read and the update in their transaction
    // (which reads committed), without the copy-back.
    const QStringList untouched = totals();
    const qint64 before = DbConnection::statementCount();
    ASSERT_EQ(checkAr.SetInvoiceNumber({run, S("TA"), QString()}, S("R-3"), false), ShownWrite::Written);
    // The difference is taken before any further query, because those made by count() would add to
    // it. If the call read the option itself, one more statement would show here.
    EXPECT_EQ(DbConnection::statementCount() - before, 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_rezepte_ar WHERE RN='R-3'"), 1);
    EXPECT_EQ(totals(), untouched);
    // Given as on: the totals follow.
    ASSERT_EQ(checkAr.SetInvoiceNumber({run, S("TA"), S("R-3")}, S("R-5"), true), ShownWrite::Written);
    EXPECT_EQ(totals().at(10), S("R-5"));
}

TEST_F(CheckArTotals, CancellingTheLastBillingKeepsOneStornoRowPerPeriodEnd)
{
    fixLegacyFields(true);
    const Rows rows(db());
    // An earlier cancellation of the same period end, and one of another.
    rows.billingStage("RR00000001", "storno", "2024-04-30").on("2024-05-02 09:00:00").insert();
    rows.billingStage("RR00000001", "storno", "2024-03-31").on("2024-04-01 09:00:00").insert();
    // Marks the prescription as finished, so that the 0 at the end can only come from the
    // cancellation.
    db().execute(S("UPDATE tab_rezepte SET istFertig=1 WHERE Rezept_ID='RR00000001'"));
    // Lists the stages with period end, storno date and user. It is called before and after each
    // case, so an unwanted change in any of the rows is seen.
    const auto stages = [] {
        const SqlRows rows = db().select(S("SELECT CONCAT_WS('/', Stufe, AR_Bis, IFNULL(Storno,'-'), Benutzer_ID) "
                                           "FROM tab_rezepte_ar ORDER BY AR_Bis, Stufe"));
        QStringList list;
        for (const QVariantList& row : rows.rows)
            list << row.value(0).toString();
        return list;
    };

    // The order matters: the two cases that must change nothing come first, and the last one uses
    // up the final billing.
    const struct {
        const char* name;
        const char* rezeptId;
        const char* failingTrigger; // makes the copy-back fail
        ShownWrite result;
        bool written;
    } cases[] = {
        {"without any billing", "FR00000002", nullptr, ShownWrite::Changed, false},
        {"a failing copy-back", "RR00000001", "UPDATE ON tab_rezepte", ShownWrite::Failed, false},
        {"the final billing", "RR00000001", nullptr, ShownWrite::Written, true},
    };
    // The same billing is handed in for FR00000002, which has none at all; what the caller saw is
    // then not found and the answer is Changed.
    const ShownBilling finalBilling{QDateTime(QDate(2024, 5, 3), QTime(9, 0)), S("EA"), S("R-4")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = stages();
        // The trigger lets each update of the prescription table fail. The stage was to change in
        // the same step, so it must be back as it was when the call returns.
        if (c.failingTrigger)
            db().execute(S("CREATE TRIGGER billing_fails BEFORE %1 FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no'")
                             .arg(S(c.failingTrigger)));
        EXPECT_EQ(TCheckAr(1, S(c.rezeptId), 9).CancelBilling(finalBilling), c.result);
        // Dropped at once, or the next case would fail on it too.
        if (c.failingTrigger)
            db().execute(S("DROP TRIGGER billing_fails"));
        if (!c.written) {
            EXPECT_EQ(stages(), before);
            continue;
        }
        // The final billing has turned into the storno row of 30 April, with the fixed day and
        // user 9. The earlier storno of that period end is gone, so one is left, while the one of
        // 31 March stays beside its billing.
        EXPECT_EQ(stages(), (QStringList{S("TA/2024-01-31/-/0"), S("TA/2024-02-29/-/0"), S("storno/2024-03-31/-/0"),
                                         S("TA/2024-03-31/-/0"), S("storno/2024-04-30/2024-06-14/9")}));
        EXPECT_EQ(totals().at(0), S("2")) << "the copy-back follows in the same step";
        // The last field is istFertig: with its final billing cancelled the prescription is open
        // again.
        EXPECT_EQ(totals().last(), S("0"));
    }
}

// The answer is yes only where three things meet: the contract is finished, it ends with the
// prescription, and the prescription itself is finished. The second and third prescription each
// lack one of them.
TEST_F(CheckArDb, AnEndedContractCountsOnlyWithTheFinishedPrescription)
{
    const Rows rows(db());
    rows.contract("VG00000001", "KN00000001").boundTo("FR00000002", true).finished().insert();
    rows.contract("VG00000002", "KN00000001").boundTo("RR00000001", true).finished().insert();
    rows.contract("VG00000003", "KN00000001").boundTo("RR00000003").finished().insert();
    EXPECT_TRUE(TCheckAr(1, S("FR00000002"), 5).HasEndedContract());
    EXPECT_FALSE(TCheckAr(1, S("RR00000001"), 5).HasEndedContract()) << "the prescription runs on";
    // Finished first, so that the no below cannot come from a prescription still running, as it
    // does for RR00000001.
    db().execute(S("UPDATE tab_rezepte SET istFertig=1 WHERE Rezept_ID='RR00000003'"));
    EXPECT_FALSE(TCheckAr(1, S("RR00000003"), 5).HasEndedContract()) << "the contract does not end with it";
}
