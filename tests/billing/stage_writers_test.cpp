// Every writer of billing stages meets another desk that changed the case after this desk showed
// it: the writer answers "changed" and writes nothing. The table has a row for each routine that
// scripts/check-house lists as a writer of billing stages, so a writer added later needs its row.
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "billing/run/record/billing_case_record.h"
#include "billing_run_fixture.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/domain/billing_state.h"
#include "data/domain/check_ar.h"
#include "data/domain/stage_writes_sql.h"
#include "support/qstring_print.h"
#include "support/stage_desk.h"
#include "support/test_environment.h"

namespace {

// Takes each row of a table of writers through two passes on the test database. In the first the
// write follows directly on the read and must alter the stored billing; in the second a separate
// process changes the case in between, and the write must notice it and leave that process's data
// alone. A row's showThenWrite does the reading when called and returns the function that writes
// later, which is what opens the gap between the two. Two further tests compare the table with the
// list that check-house prints, and give that script generated source to search.
const QString kWriterCase = QStringLiteral("RR00000001");
// The billing this desk shows: a partial one up to March, made on 2 April.
const QDateTime kShownRun(QDate(2024, 4, 2), QTime(9, 0));
constexpr int kWriterDeskUser = 1;

// How the case stands when this desk reads it.
enum class StageStart {
    Provided,         // provided up to 31 May (the fixture's)
    Billed,           // billed partially up to March, without an invoice number
    Numbered,         // the same with the invoice number "R-W2"
    NumberedRemarked, // the same with a remark
    BilledFinally,    // billed finally up to March
};

// The common answer of writers that report in different ways: a ShownWrite, an exception, a bool
// with a text or a list of changed cases. Failed is kept apart from Changed so that a broken
// statement can't pass for a change that was noticed.
enum class WriterAnswer { Written, Changed, Failed };

// googletest finds PrintTo through the namespace of its argument, so it has to stay in the
// namespace of WriterAnswer. A failed comparison then shows a word instead of raw bytes.
void PrintTo(WriterAnswer answer, std::ostream* out)
{
    *out << (answer == WriterAnswer::Written ? "written" : answer == WriterAnswer::Changed ? "changed" : "failed");
}

WriterAnswer AnswerOf(ShownWrite write)
{
    return write == ShownWrite::Written   ? WriterAnswer::Written
           : write == ShownWrite::Changed ? WriterAnswer::Changed
                                          : WriterAnswer::Failed;
}

// A closing that finds its case changed ends with this text and closes nothing.
WriterAnswer ClosingAnswer(const std::function<void()>& close)
{
    // Only a DataError is turned into an answer; another exception goes on to the test and fails
    // it there.
    try {
        close();
        return WriterAnswer::Written;
    } catch (const DataError& error) {
        // The text is compared as a whole, so new wording in the closing turns Changed into Failed
        // here until this literal follows.
        return error.message() == QLatin1String("Die Verordnung konnte nicht aktualisiert werden")
                   ? WriterAnswer::Changed
                   : WriterAnswer::Failed;
    }
}

// A write that the door runs on the billing shown, with the statements the screens hand it.
WriterAnswer OnShownBilling(DbConnection& db, const ShownBilling& shown, ProvisionBeside beside,
                            const std::function<bool()>& holds, const std::function<void()>& steps)
{
    // The TCheckAr is made at the moment of writing and knows nothing of the earlier read. What
    // this desk showed reaches the write through the argument shown alone.
    TCheckAr check(1, kWriterCase, kWriterDeskUser, &db);
    return AnswerOf(check.WriteOnBilling(shown, beside, holds, steps, false));
}

// The date and the run time must match the row that startFrom stores, or the statements find no
// stage. The invoice number is not part of the key: in the payment row the other desk bills again
// with the same period, stage and run time, so the key fits the new stage too and only the number
// shown, "R-W2" against "R-B-NEU", tells them apart.
BilledStageKey ShownStageKey(const QString& stufe)
{
    return {kWriterCase, 1, QDate(2024, 3, 31), stufe, kShownRun};
}

// Reads what this desk shows and answers the write of it, which runs after the other desk.
using ShowThenWrite = std::function<std::function<WriterAnswer()>(DbConnection& db)>;

// One writer with the state it starts from, the change that must stop it and the code that runs
// it. One row may cover several listed routines when its writer runs them together.
struct StageWriterRow {
    // Goes into the test's trace, so a failure inside the shared loop says which writer it belongs
    // to.
    const char* name;
    StageStart start;
    // The routines of `check-house --stage-writers` ("<file> <routine>") that this row's writer runs.
    QStringList writers;
    // The commands for RunStageDesk. Their order matters: a case is taken back before it is
    // provided anew.
    QStringList otherDesk;
    // To be called after startFrom, because the outer call may read the database. The function it
    // returns may hold a reference to the connection, so it must not outlive it.
    ShowThenWrite showThenWrite;
};

// Leaves the case provided again, but with 2024-06-10 in place of the provision shown. A writer
// that asked only whether some provision exists would miss the change.
const QString kTakeBackAndProvideAnew[] = {QStringLiteral("take back RR00000001"),
                                           QStringLiteral("provide RR00000001 1 TA 2024-06-10")};
// The run time in this command is that of kShownRun; the two have to be changed together.
const QString kRenumber = QStringLiteral("invoice RR00000001 2024-04-02T09:00:00 R-NEU");

QStringList TakenBackAndProvidedAnew()
{
    return {kTakeBackAndProvideAnew[0], kTakeBackAndProvideAnew[1]};
}

// What this desk shows of a case provided: its provided stage as stored.
ShownProvision ShownProvisionOf(DbConnection& db)
{
    // Without a provided stage this gives an empty ShownProvision. The rows that call it start
    // from StageStart::Provided, so they get the stored one.
    return TCheckAr(1, kWriterCase, kWriterDeskUser, &db).ProvidedStage().value_or(ShownProvision{});
}

// Builds a writer that reads nothing while showing: the stage and the number come from the
// arguments and the run time from kShownRun, as startFrom stores them. The row's start must
// therefore fit stufe and rn, for example StageStart::BilledFinally for "EA".
ShowThenWrite ShownBillingWrite(const QString& stufe, const QString& rn, ProvisionBeside beside,
                                std::function<void(DbConnection& db)> steps, bool withPaymentCheck = false)
{
    // Captures by value, since the arguments of ShownBillingWrite are gone by the time the row
    // runs. The inner function copies them again and refers only to db.
    return [=](DbConnection& db) {
        return [=, &db] {
            const BilledStageKey key = ShownStageKey(stufe);
            // With the payment check the write goes ahead only if the select still finds a row for
            // the key; without it the condition holds at once.
            const auto holds = [&] { return !withPaymentCheck || !db.select(SqlLockedStagePayment(key)).isEmpty(); };
            return OnShownBilling(db, {kShownRun, stufe, rn}, beside, holds, [&] { steps(db); });
        };
    };
}

// A write on the invoice "R-W2" shown (payments, remarks): the statement of the shown stage.
ShowThenWrite ShownInvoiceWrite(const std::function<QString(const BilledStageKey& key)>& statementOf)
{
    // "R-W2" must be the number that startFrom gives to Numbered and NumberedRemarked. The last
    // argument switches the payment check on.
    return ShownBillingWrite(
        QStringLiteral("TA"), QStringLiteral("R-W2"), ProvisionBeside::Allowed,
        [statementOf](DbConnection& db) { db.execute(statementOf(ShownStageKey(QStringLiteral("TA")))); }, true);
}

// Builds the table anew on each call, without touching the database; the reads happen only when a
// test calls showThenWrite.
std::vector<StageWriterRow> StageWriterRows()
{
    // The space at the end belongs to the entry: with "TCheckAr::DeleteProvision" added it becomes
    // "data/domain/check_ar.cpp TCheckAr::DeleteProvision", which must equal the script's line
    // character for character.
    const QString checkAr = QStringLiteral("data/domain/check_ar.cpp ");
    const QString statements = QStringLiteral("data/domain/stage_writes_sql.cpp ");
    const QString closing = QStringLiteral("billing/run/billing_run_sql.cpp ");
    const auto closeOne = [](DbConnection& db) {
        // Read here and not in the returned function. Read there, it would be the time of the
        // other desk's new provision, and the closing would find nothing changed.
        const QDateTime providedAt = ShownProvisionOf(db).arDatum;
        return [&db, providedAt] {
            return ClosingAnswer([&] {
                CloseBillingCase(db, 1, kWriterCase, QDateTime(QDate(2024, 6, 14), QTime(11, 0)),
                                 QStringLiteral("05000001"), QString(), kWriterDeskUser, providedAt);
            });
        };
    };
    const auto closeBatch = [](DbConnection& db) {
        const QDateTime providedAt = ShownProvisionOf(db).arDatum;
        return [&db, providedAt] {
            return ClosingAnswer([&] {
                // The batch runs inside a transaction that its caller opens. The commit is reached
                // only if CloseBillingCases doesn't throw, so a case found changed leaves through
                // ClosingAnswer with nothing committed.
                Transaction transaction(db);
                const CaseClosing cases[] = {{kWriterCase, 1, QStringLiteral("05000001"), QString(), providedAt, {}}};
                size_t current = 0;
                CloseBillingCases(db, cases, QDateTime(QDate(2024, 6, 14), QTime(11, 0)), true, current);
                transaction.commit();
            });
        };
    };
    return {
        {"provision",
         StageStart::Billed,
         {QStringLiteral("data/domain/check_ar.cpp InsertProvisionOnce"),
          QStringLiteral("data/domain/billing_state.cpp SqlRefreshBillingStates")},
         // Provided and billed up to May meanwhile.
         {QStringLiteral("provide RR00000001 1 TA 2024-05-31"),
          QStringLiteral("sql UPDATE tab_rezepte_ar SET Stufe='TA',AR_Bis='2024-05-31',AR_Datum='2024-06-03 09:00:00' "
                         "WHERE Rezept_ID='RR00000001' AND Stufe='bereitTA'")},
         [](DbConnection& db) {
             // The same TCheckAr serves the read and the later write. It is held by a shared_ptr
             // because a std::function must be able to copy what it captures.
             auto check = std::make_shared<TCheckAr>(1, kWriterCase, kWriterDeskUser, &db);
             // From StageStart::Billed this is 31 March. The other desk then provides and bills up
             // to 31 May, so the date shown no longer holds when ProvideForBilling runs.
             const ShownForProvision shown{check->LastBilledUntil().date()};
             return [check, shown] {
                 QString failure;
                 if (check->ProvideForBilling(shown, 1, false, QDate(2024, 6, 14), &failure))
                     return WriterAnswer::Written;
                 // ProvideForBilling gives only false and a text, so the text has to tell a
                 // changed case from another failure.
                 return failure == StagesChangedElsewhereText(kWriterCase) ? WriterAnswer::Changed
                                                                           : WriterAnswer::Failed;
             };
         }},
        {"withdrawing the provision",
         StageStart::Provided,
         {checkAr + QStringLiteral("TCheckAr::DeleteProvision")},
         TakenBackAndProvidedAnew(),
         [](DbConnection& db) {
             const ShownProvision shown = ShownProvisionOf(db);
             return [&db, shown] {
                 return AnswerOf(TCheckAr(1, kWriterCase, kWriterDeskUser, &db).DeleteProvision(shown));
             };
         }},
        {"cancelling the billing",
         StageStart::Billed,
         {checkAr + QStringLiteral("TCheckAr::CancelBilling"),
          checkAr + QStringLiteral("TCheckAr::UpdatePrescriptionTotals")},
         {kRenumber},
         [](DbConnection& db) {
             // Nothing is read beforehand: the billing shown is known from startFrom, and the
             // empty braces say that it had no invoice number. The other desk's R-NEU contradicts
             // just that part.
             return [&db] {
                 return AnswerOf(TCheckAr(1, kWriterCase, kWriterDeskUser, &db)
                                     .CancelBilling({kShownRun, QStringLiteral("TA"), {}}));
             };
         }},
        {"invoice number",
         StageStart::Billed,
         {checkAr + QStringLiteral("TCheckAr::SetInvoiceNumber")},
         {kRenumber},
         [](DbConnection& db) {
             // Here too the billing is shown without a number. If the writer missed the change,
             // R-MEIN would replace the other desk's R-NEU.
             return [&db] {
                 return AnswerOf(
                     TCheckAr(1, kWriterCase, kWriterDeskUser, &db)
                         .SetInvoiceNumber({kShownRun, QStringLiteral("TA"), {}}, QStringLiteral("R-MEIN")));
             };
         }},
        // Provided again while the question was open.
        {"run reset",
         StageStart::Billed,
         {statements + QStringLiteral("SqlResetRunStage")},
         {QStringLiteral("provide RR00000001 1 TA 2024-06-10")},
         ShownBillingWrite(QStringLiteral("TA"), {}, ProvisionBeside::Refused,
                           [](DbConnection& db) {
                               // The stage goes first and the state is refreshed after it, since
                               // the state is worked out from the stages. In this row the other
                               // desk leaves the billing as it is and adds a provision beside it,
                               // which ProvisionBeside::Refused must turn into Changed.
                               db.execute(SqlResetRunStage(kWriterCase, 1, kShownRun, false));
                               RefreshBillingState(db, 1, kWriterCase);
                           })},
        {"final stage reset",
         StageStart::BilledFinally,
         {statements + QStringLiteral("SqlResetFinalStage")},
         {QStringLiteral("cancel RR00000001")},
         ShownBillingWrite(QStringLiteral("EA"), {}, ProvisionBeside::Allowed,
                           [](DbConnection& db) { db.execute(SqlResetFinalStage(kWriterCase, 1, kShownRun)); })},
        // Cancelled and billed again for the same period and run time under a new invoice.
        {"payment",
         StageStart::Numbered,
         {statements + QStringLiteral("SqlUpdateStagePayment")},
         {QStringLiteral("cancel RR00000001"),
          QStringLiteral("sql INSERT INTO tab_rezepte_ar (Rezept_ID,Standort_ID,IK_lfd,AR_Bis,Stufe,AR_Datum,BN,RN,"
                         "Benutzer_ID) VALUES ('RR00000001',1,1,'2024-03-31','TA','2024-04-02 09:00:00','05000009',"
                         "'R-B-NEU',8)")},
         ShownInvoiceWrite(
             [](const BilledStageKey& key) { return SqlUpdateStagePayment(key, {PaymentAmountAssignment(500)}); })},
        {"remark written",
         StageStart::Numbered,
         {statements + QStringLiteral("SqlInsertStageRemark")},
         {kRenumber},
         ShownInvoiceWrite([](const BilledStageKey& key) { return SqlInsertStageRemark(key, S("gekürzt"), 1); })},
        {"remark changed",
         StageStart::NumberedRemarked,
         {statements + QStringLiteral("SqlUpdateStageRemark")},
         {kRenumber},
         ShownInvoiceWrite([](const BilledStageKey& key) { return SqlUpdateStageRemark(key, S("gekürzt"), 1); })},
        {"remark removed",
         StageStart::NumberedRemarked,
         {statements + QStringLiteral("SqlDeleteStageRemark")},
         {kRenumber},
         ShownInvoiceWrite(SqlDeleteStageRemark)},
        {"billing signature",
         StageStart::Provided,
         {statements + QStringLiteral("SqlAttachSignature")},
         TakenBackAndProvidedAnew(),
         [](DbConnection& db) {
             const ShownSignatureCase shown{kWriterCase, 1, ShownProvisionOf(db)};
             return [&db, shown] {
                 // Takes a list of cases, here a pointer and the count 1, and returns those it
                 // found changed. One entry therefore means that this case was left out.
                 const std::vector<ShownSignatureCase> changed =
                     AttachBillingSignature(db, BillingSigner::CourseLeader, QStringLiteral("UL00000001"), {&shown, 1});
                 return changed.size() == 1 ? WriterAnswer::Changed : WriterAnswer::Written;
             };
         }},
        // The run's closing of one case (SRZH, external provision) and of a batch (DMRZ, EDL).
        {"closing a case",
         StageStart::Provided,
         {closing + QStringLiteral("SqlCloseBillingCase")},
         TakenBackAndProvidedAnew(),
         closeOne},
        {"closing a batch",
         StageStart::Provided,
         {closing + QStringLiteral("SqlCloseBillingCases"), closing + QStringLiteral("SqlPrescriptionTotals")},
         TakenBackAndProvidedAnew(),
         closeBatch},
    };
}

// What scripts/check-house answers to the arguments, one entry a line; none when it failed.
QStringList HouseRuleLines(const QStringList& arguments)
{
    // A failed start, a run of more than 60 seconds and an exit code other than 0 all give an
    // empty list, the same as a run that found nothing. Callers must therefore not take an empty
    // list for a good result.
    QProcess check;
    check.start(QStringLiteral("python3"),
                QStringList{SourceDir() + QStringLiteral("/scripts/check-house")} + arguments);
    if (!check.waitForFinished(60000) || check.exitCode() != 0)
        return {};
    return QString::fromUtf8(check.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The routines that write billing stages, as the house rule finds them.
QStringList ListedStageWriters()
{
    return HouseRuleLines({QStringLiteral("--stage-writers")});
}

// A statement as a routine of a source builds it, and what the house rule must find it writing
// (nullptr: a read, or a write of other rows, that it must let pass).
struct BuiltStatement {
    // Serves twice: as the name of the generated function and as the first word of the line
    // expected from the script.
    const char* routine;
    // A C++ expression, placed unchanged between "return" and the semicolon.
    const char* body;
    const char* writes;
};

// The raw strings need the delimiter s because some bodies contain a bracket followed by a
// quotation mark, as in "VALUES (1)", which would end a plain raw string early. The entries with
// nullptr mention the stage table or tab_rezepte too, but only read the one or set another column
// of the other.
const BuiltStatement kBuiltStatements[] = {
    {"SplitAcrossLiterals", R"s(QStringLiteral("UPDATE ") + QStringLiteral("tab_rezepte_ar SET Stufe='TA'"))s",
     "tab_rezepte_ar"},
    {"ListOfLines",
     R"s(QStringList{QStringLiteral("UPDATE tab_rezepte_ar"), QStringLiteral("SET RN=NULL")}.join(' '))s",
     "tab_rezepte_ar"},
    {"LowerCase", R"s(QStringLiteral("delete from tab_rezepte_ar_bemerkungen where 1"))s",
     "tab_rezepte_ar_bemerkungen"},
    {"ReplaceWithoutInto", R"s(QStringLiteral("REPLACE tab_rezepte_ar (AR_ID) VALUES (1)"))s", "tab_rezepte_ar"},
    {"InsertSelectIntoDatabase",
     R"s(QStringLiteral("INSERT IGNORE INTO movanta.tab_rezepte_ar (Rezept_ID) SELECT Rezept_ID FROM tab_rezepte"))s",
     "tab_rezepte_ar"},
    {"UpdateJoined", R"s(QStringLiteral("UPDATE tab_rezepte r JOIN tab_rezepte_ar a USING(Rezept_ID) SET a.Stufe=1"))s",
     "tab_rezepte_ar"},
    {"UpdateOfTwoTables", R"s(QStringLiteral("UPDATE tab_kunden k, `tab_rezepte_ar` a SET a.RN=NULL"))s",
     "tab_rezepte_ar"},
    {"DeleteJoined",
     R"s(QStringLiteral("DELETE a FROM tab_rezepte_ar a JOIN tab_rezepte r USING(Rezept_ID) WHERE r.istFertig=2"))s",
     "tab_rezepte_ar"},
    {"Truncate", R"s(QStringLiteral("TRUNCATE TABLE tab_rezepte_ar"))s", "tab_rezepte_ar"},
    {"InsertWithTotals",
     R"s(QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID,BN1,RN1) VALUES ('RR00000002','1','2')"))s",
     "die Abrechnungsspalten von tab_rezepte"},
    {"FinalInvoiceNumber", R"s(QStringLiteral("UPDATE tab_rezepte SET RN='R-1' WHERE Rezept_ID='RR00000001'"))s",
     "die Abrechnungsspalten von tab_rezepte"},
    {"ReadLocked", R"s(QStringLiteral("SELECT MAX(AR_Bis) FROM tab_rezepte_ar WHERE AR_ID=1 FOR UPDATE"))s", nullptr},
    {"UpdateFromStages",
     R"s(QStringLiteral("UPDATE tab_kunden k SET k.Info=(SELECT COUNT(*) FROM tab_rezepte_ar a WHERE a.AR_ID=k.Id)"))s",
     nullptr},
    {"CopyOfStages",
     R"s(QStringLiteral("INSERT INTO tab_log (Id) SELECT AR_ID FROM tab_rezepte_ar ON DUPLICATE KEY UPDATE Id=Id"))s",
     nullptr},
    {"OtherColumnOfThePrescription", R"s(QStringLiteral("UPDATE tab_rezepte SET korrigiert=0"))s", nullptr},
};

} // namespace

// Puts the one case into a chosen state and takes a text snapshot of all that the writers may
// alter. The tests compare snapshots instead of single columns, so a stray write to another of
// these columns shows as well.
class StageWriters : public BillingRunDb {
protected:
    void SetUp() override
    {
        BillingRunDb::SetUp();
        truncate({S("tab_rezepte_ar_bemerkungen")});
        // The writers copy the totals back as well.
        db().execute(S("DELETE FROM systab_global_values WHERE name='opt_FixLegacyARFields'"));
        // The delete before it makes sure that only one row carries this name, even if an earlier
        // run left its own behind.
        Rows(db()).globalValue(S("opt_FixLegacyARFields"), S("-1")).insert();
    }
    void TearDown() override
    {
        // Takes the option out again so that tests which follow on the same database don't run
        // with it.
        db().execute(S("DELETE FROM systab_global_values WHERE name='opt_FixLegacyARFields'"));
        BillingRunDb::TearDown();
    }
    // Called twice for each row, so it must undo whatever the pass before left. The ASSERT_TRUE at
    // its end leaves only this function, not the test that called it.
    static void startFrom(StageStart start)
    {
        truncate({S("tab_rezepte_ar"), S("tab_rezepte_ar_bemerkungen")});
        if (start == StageStart::Provided) {
            provide("RR00000001", "2024-05-31 16:00:00");
        } else {
            Rows(db())
                .billingStage(kWriterCase, S(start == StageStart::BilledFinally ? "EA" : "TA"), "2024-03-31")
                .on("2024-04-02 09:00:00")
                .set({{"IK_lfd", 1}, {"BN", "05000000"}})
                .insert();
            // Needs no WHERE, as the table was emptied above and holds just the stage inserted
            // here.
            if (start == StageStart::Numbered || start == StageStart::NumberedRemarked)
                db().execute(S("UPDATE tab_rezepte_ar SET RN='R-W2'"));
            // The remark is tied to its stage by case, location, period and stage, so these values
            // have to repeat those of the stage above.
            if (start == StageStart::NumberedRemarked)
                Rows(db())
                    .row(S("tab_rezepte_ar_bemerkungen"))
                    .set({{"Rezept_ID", kWriterCase},
                          {"Standort_ID", 1},
                          {"AR_Bis", "2024-03-31"},
                          {"Stufe", "TA"},
                          {"Bemerkung", S("Teilzahlung")}})
                    .insert();
        }
        // The prescription keeps its own copy of the billing state, which truncating the stages
        // doesn't reset. It is cleared first, then worked out from the new stages, and the totals
        // follow last; otherwise the second pass would start with columns from the first.
        db().execute(S("UPDATE tab_rezepte SET istFertig=0"));
        db().execute(SqlRefreshAllBillingStates());
        TCheckAr check(1, kWriterCase, kWriterDeskUser, &db());
        ASSERT_TRUE(check.UpdatePrescriptionTotals());
    }
    // The case's stages, payments, signatures, remarks and the billing columns of its prescription.
    static QString storedBilling()
    {
        // CONCAT_WS leaves out NULL, so without the IFNULL a BN of 'X' with no RN would read the
        // same as an RN of 'X' with no BN. With it they give "X|-" and "-|X". The order by AR_ID
        // keeps the text the same for the same rows.
        return db().scalar(S("SELECT GROUP_CONCAT(CONCAT_WS('|',AR_ID,Stufe,AR_Bis,AR_Datum,IFNULL(BN,'-'),"
                             "IFNULL(RN,'-'),IFNULL(Zahlung_Betrag,'-'),IFNULL(Signatur_ID_UEL,'-'),IFNULL(Storno,'-'))"
                             " ORDER BY AR_ID SEPARATOR ' / ') FROM tab_rezepte_ar"))
                   .toString() +
               S(" # ") +
               db().scalar(
                       S("SELECT GROUP_CONCAT(CONCAT_WS('|',Stufe,AR_Bis,Bemerkung)) FROM tab_rezepte_ar_bemerkungen"))
                   .toString() +
               S(" # ") +
               db().scalar(
                       S("SELECT CONCAT_WS('|',istFertig,AR,IFNULL(RN,'-'),IFNULL(AR1_Datum,'-'),"
                         "IFNULL(AbgerechnetBis,'-'),Bereitgestellt) FROM tab_rezepte WHERE Rezept_ID='RR00000001'"))
                   .toString();
    }
};

// Compares both ways: a row may not name a routine that the script no longer lists, and a listed
// routine may not be without a row.
TEST_F(StageWriters, EveryListedWriterHasItsRow)
{
    const QStringList listed = ListedStageWriters();
    // With an empty list the last loop would check nothing, so a script that didn't run has to
    // stop the test here.
    ASSERT_FALSE(listed.isEmpty()) << "scripts/check-house --stage-writers";
    QSet<QString> covered;
    for (const StageWriterRow& row : StageWriterRows()) {
        for (const QString& writer : row.writers) {
            EXPECT_TRUE(listed.contains(writer))
                << row.name << ": " << writer.toStdString() << " writes no stage (any more)";
            covered.insert(writer);
        }
    }
    for (const QString& writer : listed)
        EXPECT_TRUE(covered.contains(writer))
            << writer.toStdString() << " writes billing stages and needs its row in the table";
}

// A writer outside the files of the rule is found however its statement is built.
TEST_F(StageWriters, TheHouseRuleFindsAStageWriteHoweverItIsBuilt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("writers.cpp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringList expected;
    for (const BuiltStatement& statement : kBuiltStatements) {
        // Each entry becomes a small function, such as QString LowerCase() with a return of its
        // body, so the script has a routine name to report.
        file.write(QByteArray("QString ") + statement.routine + "()\n{\n    return " + statement.body + ";\n}\n");
        // For LowerCase the expected line is "LowerCase tab_rezepte_ar_bemerkungen". Entries with
        // nullptr add none.
        if (statement.writes)
            expected << QString::fromUtf8(statement.routine) + u' ' + QString::fromUtf8(statement.writes);
    }
    // Closing writes out what is still buffered, before another process reads the file.
    file.close();
    const QStringList found = HouseRuleLines({QStringLiteral("--stage-writes-in"), file.fileName()});
    // Compared as sets, so the order of the lines doesn't matter, but a line too many fails as
    // well. That is how the nullptr entries are tested.
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), QSet<QString>(expected.begin(), expected.end()));
}

TEST_F(StageWriters, EachWritesWhatItShowedAndNothingOnACaseAnotherDeskChanged)
{
    for (const StageWriterRow& row : StageWriterRows()) {
        SCOPED_TRACE(row.name);
        startFrom(row.start);
        const QString unchanged = storedBilling();
        // Reads and writes with nothing in between. Without this pass a writer that refuses
        // everything, or never finds its row, would pass the second one.
        EXPECT_EQ(row.showThenWrite(db())(), WriterAnswer::Written);
        EXPECT_NE(storedBilling(), unchanged) << "the case as shown is written";

        // The first pass has changed the case, so the state is built again before the second read.
        startFrom(row.start);
        // This desk reads the case, the other desk changes it in a process of its own, then this
        // desk writes what it showed.
        const std::function<WriterAnswer()> write = row.showThenWrite(db());
        // Must come between the call of showThenWrite and the call of write. If the other desk
        // fails, the test ends here, since its case would be unchanged and the answer would mean
        // nothing.
        ASSERT_TRUE(AllWorkstationsSucceeded({RunStageDesk(databaseName(), row.otherDesk)}));
        // Taken after the other desk has finished, so the comparison below sees only what this
        // desk's write adds.
        const QString byOtherDesk = storedBilling();
        EXPECT_EQ(write(), WriterAnswer::Changed);
        // The answer alone is not enough: a writer could report Changed and still have written
        // part of its work.
        EXPECT_EQ(storedBilling(), byOtherDesk);
    }
}
