// Receipt numbers and the closing of a case in a billing run.
#include <functional>
#include <gtest/gtest.h>

#include "billing/run/record/billing_case_record.h"
#include "billing_run_fixture.h"
#include "data/core/db_connection.h"
#include "data/domain/billing_receipts.h"
#include "support/locking_desk.h"
#include "support/qstring_print.h"

namespace {

// The stage rows of a prescription as "Stufe|AR_Bis|AR_Datum|BN|RN|EP|ATN".
QStringList Stages(const char* rezeptId)
{
    // IFNULL turns a missing value into '-', which keeps it apart from a stored 0: a case without
    // visits reads -|0, an average price that is absent next to a count that is zero. Sorting by
    // AR_Bis puts earlier periods first, so expected lists can be written in time order.
    const SqlRows rows = DbConnection::mainOrThrow().select(
        S("SELECT Stufe,AR_Bis,AR_Datum,IFNULL(BN,'-'),IFNULL(RN,'-'),IFNULL(EP,'-'),IFNULL(ATN,'-') FROM "
          "tab_rezepte_ar WHERE Rezept_ID=? ORDER BY AR_Bis"),
        {S(rezeptId)});
    QStringList stages;
    for (const QVariantList& row : rows.rows) {
        QStringList values;
        // Date-times are formatted explicitly to leave out the milliseconds that QVariant's own
        // text would add. Dates and numbers use that text, so a row reads
        // TA|2024-05-31|2024-06-14T09:30:15|05000007|-|851|2.
        for (const QVariant& value : row)
            values << (value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().toString(Qt::ISODate)
                                                                     : value.toString());
        stages << values.join(QLatin1Char('|'));
    }
    return stages;
}

// The fixture's provision of RR00000001 as a run reads it.
const QDateTime kFirstProvidedAt(QDate(2024, 5, 31), QTime(16, 0));

// Closes RR00000001 at location 1 with receipt number n alone or as one case of a batch.
void CloseFirstCase(bool batched, qint64 n, const QString& rn = {}, const QDateTime& providedAt = kFirstProvidedAt)
{
    // Both ways of closing get the same input, so the tests can demand identical stage rows from
    // them.
    DbConnection& db = DbConnection::mainOrThrow();
    if (!batched) {
        CloseBillingCase(db, 1, S("RR00000001"), kRunTime, n, rn, 3, providedAt);
        return;
    }
    // The single call takes the bare number, while the batch expects it already formatted: 5000007
    // becomes 05000007, padded to eight digits.
    const CaseClosing closing{S("RR00000001"), 1, FormatReceiptNumber(n), rn, providedAt, {}};
    // Starts at a value no index of a one-element batch can have, so the check for 0 proves that
    // the call really set it.
    size_t current = 9;
    CloseBillingCases(db, std::span(&closing, 1), kRunTime, false, current);
    EXPECT_EQ(current, 0U);
}
} // namespace

class BillingRunRecord : public BillingRunDb {};

// The base is the highest number already given in the year of the run, or IK_ID times 1,000,000 if
// there is none: 5 gives 5000000. With 05000017 from February and 05000009 from March it is
// 5000017, so the highest counts and not the latest. A missing IK and an IK_ID of 100, whose
// numbers would need nine digits, are refused.
TEST_F(BillingRunRecord, ReceiptNumberBaseRunsPerIkIdAndYear)
{
    const struct {
        const char* name;
        // Runs after the fixture's set-up and changes only what the case is about. The lambdas
        // capture nothing because the fixture's helpers are static.
        std::function<void()> setUp;
        QDateTime runTime;
        qint64 base;       // -1: refused
        const char* error; // when refused
    } cases[] = {
        {"IK_ID 5, no number yet", [] {}, kRunTime, 5000000, nullptr},
        {"highest number 17 above the base",
         [] {
             prescription("RR00000002", "KN00000001", "KV00000001").insert();
             billed("RR00000002", "2024-01-31", "2024-02-01 10:00:00", "05000017");
             billed("RR00000002", "2024-02-29", "2024-03-01 10:00:00", "05000009");
         },
         kRunTime, 5000017, nullptr},
        {"a number of another form is ignored",
         [] {
             prescription("RR00000002", "KN00000001", "KV00000001").insert();
             billed("RR00000002", "2024-01-31", "2024-02-01 10:00:00", "B310800001");
         },
         kRunTime, 5000000, nullptr},
        {"the next year starts again",
         [] {
             prescription("RR00000002", "KN00000001", "KV00000001").insert();
             billed("RR00000002", "2024-01-31", "2024-02-01 10:00:00", "05000017");
         },
         QDateTime(QDate(2025, 1, 2), QTime(8, 0)), 5000000, nullptr},
        {"IK_ID 100", [] { db().execute(S("UPDATE tab_iknummern SET IK_ID=100")); }, kRunTime, -1,
         "Fehler bei Erstellung der Belegnummer"},
        {"IK missing", [] { db().execute(S("DELETE FROM tab_iknummern")); }, kRunTime, -1, "IK-ID nicht gefunden"},
        {"IK_ID NULL goes on with its series",
         [] {
             db().execute(S("UPDATE tab_iknummern SET IK_ID=NULL"));
             prescription("RR00000002", "KN00000001", "KV00000001").insert();
             billed("RR00000002", "2024-01-31", "2024-02-01 10:00:00", "00000042");
         },
         kRunTime, 42, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh rows, since the ones before it leave receipt numbers behind
        // or change and delete the IK rows.
        SetUp();
        c.setUp();
        try {
            const ReceiptNumbers numbers(db(), S("260000011"), c.runTime);
            // Also catches a refusal that did not happen: such a case expects -1, which no real
            // base equals.
            EXPECT_EQ(numbers.base(), c.base);
        } catch (const DataError& e) {
            EXPECT_EQ(c.base, -1) << e.message().toStdString();
            EXPECT_EQ(e.message(), S(c.error));
        }
    }
}

TEST_F(BillingRunRecord, ASecondRunOfTheSameIkIdIsRefused)
{
    // Has to stay in scope until the second attempt is over, because it is what occupies the
    // series of IK_ID 5.
    const ReceiptNumbers first(db(), S("260000011"), kRunTime);
    // A connection of its own plays the other workstation; on the shared one the two runs would
    // not be separate sessions.
    const std::unique_ptr<DbConnection> other = openSecondConnection(S("second"));
    try {
        const ReceiptNumbers second(*other, S("260000011"), kRunTime);
        ADD_FAILURE() << "two runs share one series";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), S("Zur Zeit läuft eine andere Abrechnung dieses IK (IK-ID 5). Bitte versuchen Sie es "
                                 "später noch einmal."));
    }
}

// Closing sets the end of the period, the average price in cents and the number of visits. Visits
// at 8,50 € and 8,51 € average (850 + 851) / 2 = 850.5, stored as 851 with a count of 2. If March
// is already billed, only the April visit remains: 851 and 1. A visit at 23:59:59 on the provision
// day counts, one a second later does not, and neither do those entered with 1 or 129.
TEST_F(BillingRunRecord, CloseBillingCaseCountsTheVisitsUpToTheProvisionDay)
{
    const Rows rows(db());
    const struct {
        const char* name;
        std::vector<VisitLine> visits;
        bool billedBefore; // TA up to 31.03.2024
        const char* rn;
        QStringList stages;
    } cases[] = {
        {"two fee periods: 8,505 € rounds half up",
         {{"BV00000001", "RR00000001", "2024-03-05 10:00:00"}, {"BV00000002", "RR00000001", "2024-04-10 10:00:00"}},
         false,
         "",
         {S("TA|2024-05-31|2024-06-14T09:30:15|05000007|-|851|2")}},
        {"after an earlier period only the new visits",
         {{"BV00000001", "RR00000001", "2024-03-05 10:00:00"}, {"BV00000002", "RR00000001", "2024-04-10 10:00:00"}},
         true,
         "R-77",
         {S("TA|2024-03-31|2024-04-02T09:00:00|05000001|-|0|0"),
          S("TA|2024-05-31|2024-06-14T09:30:15|05000007|R-77|851|1")}},
        {"the whole provision day, nothing after it, no absence",
         {{"BV00000001", "RR00000001", "2024-05-31 23:59:59"},
          {"BV00000002", "RR00000001", "2024-06-01 00:00:00"},
          {"BV00000003", "RR00000001", "2024-05-20 10:00:00", 1}},
         false,
         "",
         {S("TA|2024-05-31|2024-06-14T09:30:15|05000007|-|851|1")}},
        {"no visit: no average price",
         {{"BV00000003", "RR00000001", "2024-05-20 10:00:00", 129}},
         false,
         "",
         {S("TA|2024-05-31|2024-06-14T09:30:15|05000007|-|-|0")}},
    };
    for (const auto& c : cases) {
        for (const bool batched : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (batched ? " (batch)" : ""));
            // Closing turns the provided stage into a billed one, so each pass needs its provision
            // back.
            SetUp();
            for (const VisitLine& visit : c.visits)
                rows.visit(S(visit.verlaufId), S(visit.rkvId), visit.datum).leistung(visit.leistung).insert();
            // The earlier period has to exist before the closing, because its end decides which
            // visits are still open.
            if (c.billedBefore)
                billed("RR00000001", "2024-03-31", "2024-04-02 09:00:00", "05000001");
            CloseFirstCase(batched, 5000007, S(c.rn));
            EXPECT_EQ(Stages("RR00000001"), c.stages);
        }
    }
}

// A case may be closed only against the provision the run has read, identified by its time. A
// different time, no time and a provision that is already closed all end in the same error.
TEST_F(BillingRunRecord, CloseBillingCaseRefusesACaseWithoutItsProvision)
{
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "batch" : "alone");
        SetUp();
        // With bereitEA instead of bereitTA the closed row has to read EA: the billed stage
        // follows the provided one and is not fixed to TA.
        db().execute(S("UPDATE tab_rezepte_ar SET Stufe='bereitEA'"));
        // The provision the run read was replaced meanwhile, or the run read none.
        for (const QDateTime& read : {QDateTime(QDate(2024, 5, 30), QTime(16, 0)), QDateTime()}) {
            try {
                CloseFirstCase(batched, 5000001, {}, read);
                ADD_FAILURE() << "closed another provision";
            } catch (const DataError& e) {
                EXPECT_EQ(e.message(), S("Die Verordnung konnte nicht aktualisiert werden"));
            }
        }
        // The right time still closes the case, which shows that the two refusals before it left
        // the provision untouched.
        CloseFirstCase(batched, 5000001, {}, QDateTime(QDate(2024, 5, 31), QTime(16, 0)));
        EXPECT_EQ(Stages("RR00000001"), QStringList{S("EA|2024-05-31|2024-06-14T09:30:15|05000001|-|-|0")});
        // Withdrawn (or closed already): nothing to close, an error and not a billed case.
        try {
            CloseFirstCase(batched, 5000002);
            ADD_FAILURE() << "a case without provision counted as closed";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), S("Die Verordnung konnte nicht aktualisiert werden"));
        }
        // The row keeps 05000001, so the refused second closing with 5000002 has overwritten
        // nothing.
        EXPECT_EQ(Stages("RR00000001"), QStringList{S("EA|2024-05-31|2024-06-14T09:30:15|05000001|-|-|0")});
    }
}

// Another desk holds the prescription's row and then goes on to its stages, as every writer of
// stages does: the closing waits for the row before it takes a stage, so the two never deadlock and
// the desk's write is not the one the server takes back.
TEST_F(BillingRunRecord, AClosingTakesThePrescriptionBeforeItsStages)
{
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "batch" : "alone");
        SetUp();
        // The first statement takes the row lock on the prescription, the second goes on to its
        // stages. ATN=ATN changes no value but still locks the stage rows, so the outcome can be
        // compared with that of an undisturbed closing.
        LockingDesk other(databaseName(), LockingDesk::Ending::RunsLastThenCommits,
                          {S("SELECT Rezept_ID FROM tab_rezepte WHERE Rezept_ID='RR00000001' FOR UPDATE"),
                           S("UPDATE tab_rezepte_ar SET ATN=ATN WHERE Rezept_ID='RR00000001'")});
        // The desk must hold its lock before the closing starts; otherwise the closing could be
        // through first and the order of locks would never be put to the test.
        ASSERT_TRUE(other.waitUntilLocked());
        CloseFirstCase(batched, 5000001);
        // The desk's second statement has to run and commit. Had the closing held the stages while
        // waiting for the prescription, the two would block each other here.
        EXPECT_EQ(other.finish().lines, (QStringList{S("waited"), S("ran last"), S("committed")}));
        EXPECT_EQ(Stages("RR00000001"), QStringList{S("TA|2024-05-31|2024-06-14T09:30:15|05000001|-|-|0")});
    }
}
