// The check of the values kept beside their rows (data/domain/kept_state.h): each kind of value a
// writer can forget is named with its record, column, kept and derived value, and the repair sets
// them from the rows without touching the rows.
#include <functional>
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/domain/kept_state.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/visit_month_checks.h"

namespace {

// RR00000001 of KN00000001 at location 1 with visits on 10.06. and 12.06.2025 (the second signed),
// billed up to 31.05. and provided for the next billing; a contract's visit on 11.06.
class KeptState : public DbTest {
protected:
    // Also called by hand before each case below, so it must build the same state every time,
    // whatever the previous case left in these tables.
    void SetUp() override
    {
        truncate({S("tab_rezepte"), S("tab_rezepte_ar"), S("tab_besuchsverlauf"), S("tab_besuchsverlauf_dsig")});
        Rows rows(db());
        // These rows go in through the builders' own insert(), which brings the kept values up to
        // date; the tests call TableRow::insert() instead to skip that step.
        rows.prescription(S("RR00000001"), S("KN00000001")).fee(1, S("50101")).insert();
        rows.visit(S("BV00000001"), S("RR00000001"), S("2025-06-10T17:00:00")).leistung(2).insert();
        // The later visit is the signed one, so the two dates differ: signed up to 12 June,
        // unsigned up to 10 June.
        rows.visit(S("BV00000002"), S("RR00000001"), S("2025-06-12T17:00:00")).leistung(2).insert();
        rows.visitSignature(S("BV00000002"), S("Unterschrift")).insert();
        rows.visit(S("BV00000003"), S("VG00000001"), S("2025-06-11T17:00:00")).leistung(2).insert();
        rows.billingStage(S("RR00000001"), S("TA"), S("2025-05-31")).insert();
        // The far-off date only marks the provision. It sets Bereitgestellt to 1 and must not
        // count as billed, so AbgerechnetBis stays at 2025-05-31.
        rows.billingStage(S("RR00000001"), S("bereitTA"), S("2999-12-31")).insert();
    }

    static QStringList Differences() { return KeptStateDiffers(db()); }
};

// Comparing the complete list proves two things for each case: the forgotten values are named, and
// no other value is reported along with them. The month rows hold copies of the customer and the
// position number, so a change in the prescription alone shows up there as well.
TEST_F(KeptState, NamesEveryValueAWriterForgot)
{
    // The starting state must be free of differences, otherwise those found later could not be put
    // down to the write.
    ASSERT_EQ(Differences(), QStringList());
    // Each write leaves the kept values as they were, as a writer that forgets them does.
    const struct {
        const char* name;
        std::function<void()> write;
        QStringList expected;
    } cases[] = {
        {"a visit",
         [] {
             // The qualified call runs the base class's insert and so bypasses the upkeep of the
             // kept values. BisTag20 counts the visits up to and including day 20: 10 and 12 June
             // give the stored 2, and this visit makes it 3. It is unsigned, so UnsigniertBis
             // moves to 20 June too.
             Rows(db())
                 .visit(S("BV00000004"), S("RR00000001"), S("2025-06-20T17:00:00"))
                 .leistung(2)
                 .TableRow::insert();
         },
         {S("RR00000001 (Standort 1) BesuchtBis: gespeichert 2025-06-12, aus den Zeilen 2025-06-20"),
          S("RR00000001 (Standort 1) BesuchteEinheiten: gespeichert 2, aus den Zeilen 3"),
          S("RR00000001 (Standort 1) BisTag20 (2025-06): gespeichert 2, aus den Zeilen 3"),
          S("RR00000001 (Standort 1) UnsigniertBis: gespeichert 2025-06-10, aus den Zeilen 2025-06-20")}},
        {"a contract's visits deleted",
         [] { db().execute(S("DELETE FROM tab_besuchsverlauf WHERE RKV_ID='VG00000001'")); },
         {S("VG00000001 (Standort 1) BisTag11 (2025-06): gespeichert 1, aus den Zeilen 0")}},
        {"a signature",
         [] { Rows(db()).visitSignature(S("BV00000001"), S("Unterschrift")).TableRow::insert(); },
         {S("RR00000001 (Standort 1) UnsigniertBis: gespeichert 2025-06-10, aus den Zeilen NULL")}},
        {"a billed stage",
         [] { Rows(db()).billingStage(S("RR00000001"), S("EA"), S("2025-06-30")).TableRow::insert(); },
         {S("RR00000001 (Standort 1) AbgerechnetBis: gespeichert 2025-05-31, aus den Zeilen 2025-06-30")}},
        {"the provision deleted",
         [] { db().execute(S("DELETE FROM tab_rezepte_ar WHERE Stufe='bereitTA'")); },
         {S("RR00000001 (Standort 1) Bereitgestellt: gespeichert 1, aus den Zeilen 0")}},
        {"a prescription row copied whole under a new number, kept values included",
         [] {
             // The detour through a temporary table allows the number to be changed before the row
             // goes back, so it does not collide with the original. SELECT * carries the kept
             // columns along, though the new number has no visits or stages to support them.
             db().execute(S("CREATE TEMPORARY TABLE kopie SELECT * FROM tab_rezepte"));
             // No WHERE is needed, as the set-up creates a single prescription.
             db().execute(S("UPDATE kopie SET Rezept_ID='RR00000002'"));
             db().execute(S("INSERT INTO tab_rezepte SELECT * FROM kopie"));
             db().execute(S("DROP TEMPORARY TABLE kopie"));
         },
         {S("RR00000002 (Standort 1) AbgerechnetBis: gespeichert 2025-05-31, aus den Zeilen NULL"),
          S("RR00000002 (Standort 1) Bereitgestellt: gespeichert 1, aus den Zeilen 0"),
          S("RR00000002 (Standort 1) BesuchtBis: gespeichert 2025-06-12, aus den Zeilen NULL"),
          S("RR00000002 (Standort 1) BesuchteEinheiten: gespeichert 2, aus den Zeilen 0"),
          S("RR00000002 (Standort 1) SigniertBis: gespeichert 2025-06-12, aus den Zeilen NULL"),
          S("RR00000002 (Standort 1) UnsigniertBis: gespeichert 2025-06-10, aus den Zeilen NULL")}},
        {"the customer of a prescription",
         [] { db().execute(S("UPDATE tab_rezepte SET Kunden_ID='KN00000002', RehaPosNr='50102'")); },
         {S("RR00000001 (Standort 1) Kunden_ID (2025-06): gespeichert KN00000001, aus den Zeilen KN00000002"),
          S("RR00000001 (Standort 1) RehaPosNr (2025-06): gespeichert 50101, aus den Zeilen 50102")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case, so the cases do not depend on their order.
        SetUp();
        c.write();
        EXPECT_EQ(Differences(), c.expected);
    }
}

TEST_F(KeptState, RepairSetsThemFromTheRowsAlone)
{
    Rows(db()).visit(S("BV00000004"), S("RR00000001"), S("2025-07-02T17:00:00")).leistung(2).TableRow::insert();
    Rows(db()).billingStage(S("RR00000001"), S("EA"), S("2025-06-30")).TableRow::insert();
    // Another kind of damage than the two inserts: the kept customer is missing altogether instead
    // of being out of date.
    db().execute(S("UPDATE tab_besuchsverlauf_monate SET Kunden_ID=NULL"));
    // Taken after the writes and before the repair, so that any change to the source rows by the
    // repair itself would show. The rows are sorted, so their order in the table does not matter.
    const QStringList visits = SortedRows(db(), S("SELECT * FROM tab_besuchsverlauf"));
    const QStringList stages = SortedRows(db(), S("SELECT * FROM tab_rezepte_ar"));
    // Makes sure there is something to repair; otherwise the empty list afterwards would prove
    // nothing.
    ASSERT_EQ(Differences().size(), 6);

    RepairKeptState(db());

    EXPECT_EQ(Differences(), QStringList());
    // A second check of the month counts, so the result does not rest on KeptStateDiffers alone.
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    EXPECT_EQ(SortedRows(db(), S("SELECT * FROM tab_besuchsverlauf")), visits);
    EXPECT_EQ(SortedRows(db(), S("SELECT * FROM tab_rezepte_ar")), stages);
    // The expected values follow from the rows: the EA stage of 30 June is later than the TA stage
    // of 31 May, the added visit is on 2 July, and there are three visits in all.
    EXPECT_EQ(SortedRows(db(), S("SELECT AbgerechnetBis, BesuchtBis, BesuchteEinheiten FROM tab_rezepte")),
              QStringList{S("2025-06-30|2025-07-02|3")});
}

} // namespace
