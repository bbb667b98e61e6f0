// The visits' month counts (data/domain/visit_months.h) as every writer of visits leaves them,
// alone, rolled back, and with two workstations writing the same prescriptions at once.
#include <functional>
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/domain/visit_writers.h"
#include "support/locking_desk.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/visit_month_checks.h"
#include "support/workstation_processes.h"

namespace {

QDateTime at(int month, int day, int hour = 17)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, 0));
}

// Two workstations at the same prescriptions and days: both delete the same given visits at the
// same moments, then each checks in visits of RR00000001 in May and of RR00000002 in June, an
// arrival of both at once (in opposite orders), and moves its June visit into July.
const bool g_countAtOnce = RegisterWorkstationRole("count-visits-at-once", [](const WorkstationContext& context) {
    DbConnection connection(S("count-visits-at-once"));
    connection.open(TestServerParams(context.arguments.value(0)));
    DbConnection::setMain(&connection);
    const QStringList shared = context.arguments.mid(1);
    context.ready();
    for (const QString& verlaufId : shared) {
        if (!DeleteVisits(verlaufId, 1, dvVerlaufId))
            return 4;
    }
    for (int i = 0; i < 10; ++i) {
        const int hour = 8 + context.index;
        if (!DbInsertVisit(connection, S("RR00000001"), 1, 2, at(5, 1 + i, hour), {}, {}) ||
            !DbInsertVisit(connection, S("RR00000002"), 1, 2, at(6, 1 + i, hour), {}, {}))
            return 1;
        std::vector<ArrivingVisit> arrival{{S("RR00000001"), 2, {}, at(5, 20, hour)},
                                           {S("RR00000002"), 2, {}, at(5, 20, hour)}};
        if (context.index == 1)
            std::swap(arrival.front(), arrival.back());
        if (!VisitInsertBatch(connection).InsertArrival(1, arrival))
            return 2;
        const QString june = connection
                                 .scalar(S("SELECT Verlauf_ID FROM tab_besuchsverlauf WHERE RKV_ID='RR00000002' "
                                           "AND Datum=?"),
                                         {at(6, 1 + i, hour)})
                                 .toString();
        if (!DbUpdateVisit(june, 1, 2, {}, at(7, 1 + i, hour)))
            return 3;
    }
    DbConnection::setMain(nullptr);
    return 0;
});

// Another desk runs the statements in one transaction and commits at once.
const bool g_changePrescription =
    RegisterWorkstationRole("change-prescription-at-once", [](const WorkstationContext& context) {
        DbConnection connection(S("change-prescription-at-once"));
        connection.open(TestServerParams(context.arguments.value(0)));
        context.ready();
        Transaction transaction(connection);
        for (const QString& statement : context.arguments.mid(1))
            connection.execute(statement);
        transaction.commit();
        return 0;
    });

// RR00000001 with visits on 10.05., 17.05. (BV00000002) and 24.05. and one on 03.06., RR00000002
// with one on 10.05., and the contract VG00000001 at "Nord" on 10.05.
class VisitMonths : public DbTest {
protected:
    void SetUp() override
    {
        db().execute(S("DROP TRIGGER IF EXISTS fail_tagesliste"));
        truncate({S("tab_besuchsverlauf"), S("tab_besuchsverlauf_details"), S("tab_besuchsverlauf_dsig"),
                  S("tab_tagesliste"), S("systab_sperrtabelle")});
        for (const QDateTime& when : {at(5, 10), at(5, 17), at(5, 24), at(6, 3)})
            ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, when, {}, {}));
        ASSERT_TRUE(DbInsertVisit(S("RR00000002"), 1, 2, at(5, 10), {}, {}));
        ASSERT_TRUE(DbInsertVisit(S("VG00000001"), 2, 2, at(5, 10), {}, {}));
    }

    static int months() { return db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf_monate")).toInt(); }
};

TEST_F(VisitMonths, EveryWriterKeepsThemInItsTransaction)
{
    EXPECT_EQ(months(), 4);
    const struct {
        const char* name;
        std::function<bool()> write;
    } cases[] = {
        {"a visit checked in", [] { return DbInsertVisit(S("RR00000001"), 1, 2, at(5, 31), {}, {}); }},
        {"with its series", [] { return DbInsertVisit(S("RR00000001"), 1, 2, at(5, 31), S("TM00000001"), {}); }},
        {"an absence at another location", [] { return DbInsertVisit(S("RR00000001"), 2, 1, at(5, 1), {}, {}); }},
        {"past visits entered in two months",
         [] {
             VisitInsertBatch batch(db());
             return batch.Insert(S("RR00000001"), 1, 2, at(4, 30), {}) &&
                    batch.Insert(S("RR00000001"), 1, 2, at(5, 1), {});
         }},
        {"an arrival with its contract",
         [] {
             return VisitInsertBatch(db()).InsertArrival(
                 1, {{S("RR00000001"), 2, S("TM00000001"), at(5, 28)}, {S("VG00000001"), 2, {}, at(5, 28)}});
         }},
        {"a remark changed", [] { return DbUpdateVisit(S("BV00000002"), 1, 2, S("Knie"), {}); }},
        {"moved to another day", [] { return DbUpdateVisit(S("BV00000002"), 1, 2, {}, at(5, 3)); }},
        {"moved to another month", [] { return DbUpdateVisit(S("BV00000002"), 1, 2, {}, at(6, 30)); }},
        {"moved into a series",
         [] { return DbInsertVisitDetail(S("BV00000002"), 1, 2, {}, at(5, 31), S("TM00000001")); }},
        {"deleted", [] { return DeleteVisits(S("BV00000002"), 1, dvVerlaufId); }},
        {"the first of a month deleted, then another checked in",
         [] {
             // The prescription's row takes the count of a month row that is there (one left at zero).
             PrescriptionRow(db(), S("RR00000009"), S("KN00000009")).insert();
             if (!DbInsertVisit(S("RR00000009"), 1, 2, at(7, 1), {}, {}))
                 return false;
             const QString first =
                 db().scalar(S("SELECT Verlauf_ID FROM tab_besuchsverlauf WHERE RKV_ID='RR00000009'")).toString();
             return DeleteVisits(first, 1, dvVerlaufId) && DbInsertVisit(S("RR00000009"), 1, 2, at(7, 2), {}, {});
         }},
        {"a list deleted", [] { return DeleteVisits(S("'BV00000001','BV00000004'"), 1, dvVerlaufIdList); }},
        {"every visit of a prescription deleted", [] { return DeleteVisits(S("RR00000001"), 1, dvRkvId); }},
        {"every visit of a list deleted",
         [] { return DeleteVisits(S("\"RR00000001\",\"RR00000002\""), 1, dvRkvIdList); }},
        {"a contract deleted",
         [] {
             PresetDialogs dialogs;
             dialogs.answer(DlgButton::Yes).answerInputWith([](const QString& prompt) {
                 return prompt.section(S("Code: "), -1).trimmed();
             });
             return DeleteContract(S("VG00000001"), 2, true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(c.write());
        EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    }
    db().execute(S("DELETE FROM tab_rezepte WHERE Rezept_ID='RR00000009'"));
}

TEST_F(VisitMonths, AWriteRolledBackLeavesThemAsTheyWere)
{
    {
        Transaction abandoned(db());
        ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, at(5, 31), {}, {}));
        ASSERT_TRUE(DeleteVisits(S("BV00000001"), 1, dvVerlaufId));
    }
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    // Nothing of the abandoned transaction is written with the next one.
    ASSERT_TRUE(DbInsertVisit(S("RR00000002"), 1, 2, at(6, 1), {}, {}));
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());

    // A delete whose statement fails counts nothing off.
    db().execute(S("CREATE TRIGGER fail_tagesliste BEFORE DELETE ON tab_tagesliste FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Löschen gesperrt'"));
    Rows(db()).dayList(S("BV00000001")).insert();
    EXPECT_THROW((void)DeleteVisits(S("RR00000001"), 1, dvRkvId), DataError);
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
}

// A new month row takes the prescription as another desk last committed it: a change whose
// transaction still holds the prescription's month rows while the visit is written, and one
// committed before.
TEST_F(VisitMonths, ANewMonthRowTakesThePrescriptionAsLastCommitted)
{
    truncate({S("tab_rezepte")});
    Rows(db()).prescription(S("RR00000001"), S("KN00000001")).fee(1, S("604503")).insert();
    // The change as the prescription editor writes it: the prescription, then its month rows.
    const auto changeTo = [](const char* kunde, const char* position) {
        return S("UPDATE tab_rezepte SET Kunden_ID='%1',RehaPosNr='%2' WHERE Rezept_ID='RR00000001' AND "
                 "StandortID=1;UPDATE tab_besuchsverlauf_monate SET Kunden_ID='%1',RehaKatNr=1,RehaPosNr='%2' "
                 "WHERE RKV_ID='RR00000001' AND StandortID=1")
            .arg(S(kunde), S(position))
            .split(u';');
    };
    const auto monthRow = [](const char* monat) {
        return db()
            .scalar(S("SELECT CONCAT_WS('/',Kunden_ID,RehaKatNr,RehaPosNr,BisTag31) FROM tab_besuchsverlauf_monate "
                      "WHERE RKV_ID='RR00000001' AND StandortID=1 AND Monat=?"),
                    {S(monat)})
            .toString();
    };
    LockingDesk desk(databaseName(), LockingDesk::Ending::Commits, changeTo("KN00000002", "604504"));
    ASSERT_TRUE(desk.waitUntilLocked());
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, at(7, 1), {}, {}));
    EXPECT_EQ(desk.finish().lines, (QStringList{S("waited"), S("committed")}));
    EXPECT_EQ(monthRow("2024-07-01"), S("KN00000002/1/604504/1"));

    ASSERT_TRUE(AllWorkstationsSucceeded(RunWorkstationProcesses(
        S("change-prescription-at-once"), 1, QStringList{databaseName()} + changeTo("KN00000003", "604505"))));
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, at(8, 1), {}, {}));
    EXPECT_EQ(monthRow("2024-08-01"), S("KN00000003/1/604505/1"));
    EXPECT_EQ(monthRow("2024-07-01"), S("KN00000003/1/604505/1"));
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
}

TEST_F(VisitMonths, WorkstationsWritingTheSamePrescriptionsAtOnceLeaveThemRight)
{
    // Visits in March that both workstations delete at the same moments.
    QStringList shared;
    for (int day = 1; day <= 31; ++day) {
        ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, at(3, day), {}, {}));
        shared << db().scalar(S("SELECT MAX(Verlauf_ID) FROM tab_besuchsverlauf WHERE StandortID=1")).toString();
    }
    const auto runs = RunWorkstationProcesses(S("count-visits-at-once"), 2, QStringList{databaseName()} + shared);
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Datum<'2024-04-01'")).toInt(), 0);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE Datum>='2024-07-01'")).toInt(), 20);
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
}

} // namespace
