#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "billing/provision/auto_provision_frame.h"
#include "billing/run/billing_run.h"
#include "billing/run/new_run.h"
#include "billing/run/record/billing_case_record.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/lock_wait.h"
#include "data/domain/billing_state.h"
#include "data/domain/check_ar.h"
#include "prescriptions/prescriptions_test_support.h"
#include "support/rows.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {

// Provides the prescriptions, each once if it can, on a connection to the database named first;
// reports "<id> provided" or "<id> already".
int ProvideEach(const WorkstationContext& context, const QStringList& ids)
{
    DbConnection connection(S("provide-once"));
    connection.open(TestServerParams(context.arguments.value(0)));
    context.ready();
    for (const QString& id : ids) {
        const ProvisionResult result = InsertProvisionOnce(connection, id, 1, 1, false, QDate(2024, 6, 13), 0, {});
        context.report(id + (result == ProvisionResult::Provided ? S(" provided") : S(" already")));
    }
    return 0;
}

// A workstation that provides the prescriptions named after the database.
const bool g_provideOnce = RegisterWorkstationRole(
    "provide-once", [](const WorkstationContext& context) { return ProvideEach(context, context.arguments.mid(1)); });

// One of `count` workstations (named after the database) that provide the prescriptions after it
// between them, each its every count-th: neighbours in the stages' index go to different desks.
const bool g_provideShare = RegisterWorkstationRole("provide-share", [](const WorkstationContext& context) {
    const int count = context.arguments.value(1).toInt();
    const QStringList ids = context.arguments.mid(2);
    QStringList share;
    for (qsizetype i = context.index; i < ids.size(); i += count)
        share << ids[i];
    return ProvideEach(context, share);
});

// Another desk in the middle of a change of the prescription named after the database: holds its
// row until the file named third exists.
const bool g_provisionHeldRow = RegisterWorkstationRole("provision-held-row", [](const WorkstationContext& context) {
    DbConnection connection(S("provision-held-row"));
    connection.open(TestServerParams(context.arguments.value(0)));
    Transaction transaction(connection);
    connection.execute(S("SELECT * FROM tab_rezepte WHERE Rezept_ID=? FOR UPDATE"), {context.arguments.value(1)});
    context.ready();
    return WaitUntil([&] { return QFile::exists(context.arguments.value(2)); }, 60000) ? 0 : 2;
});

// Another desk that bills prescriptions at location 1 through the program's calls, each argument
// after the database "<final|partial|cancel> <Rezept_ID>": provided up to 10.06. (final) or 05.06.
// (partial) and closed by a run of 13.06., or its latest billing cancelled.
const bool g_billElsewhere = RegisterWorkstationRole("bill-elsewhere", [](const WorkstationContext& context) {
    DbConnection db(S("bill-elsewhere"));
    db.open(TestServerParams(context.arguments.value(0)));
    context.ready();
    try {
        for (const QString& step : context.arguments.mid(1)) {
            const QString what = step.section(u' ', 0, 0);
            TCheckAr checkAr(1, step.section(u' ', 1, 1), 8, &db);
            if (what == QLatin1String("cancel")) {
                if (checkAr.CancelBilling({checkAr.LastBillingDate(), S("TA"), QString()}) != ShownWrite::Written)
                    return 1;
                continue;
            }
            const bool final = what == QLatin1String("final");
            const QDate day(2024, 6, final ? 10 : 5);
            if (!checkAr.ProvideForBilling({checkAr.LastBilledUntil().date()}, 1, final, day))
                return 1;
            CloseBillingCase(db, 1, checkAr.RezeptID(), QDateTime(QDate(2024, 6, 13), QTime(9, 0)),
                             S("05") + checkAr.RezeptID().right(6), QString(), 8, day.startOfDay());
        }
    } catch (const DataError& error) {
        context.report(error.message());
        return 2;
    }
    return 0;
});

// Another desk in the middle of a write of one prescription's stages, stopped just before its
// commit (a provision: before its insert) until the file named last exists. Arguments: the
// database, the write ("storno" or "invoice" of the billing of 03.06. with invoice number R-W1,
// "closing" of its provision by a run, or "provide" up to 13.06.), the prescription and its
// location, the file.
const bool g_stageHold = RegisterWorkstationRole("stage-hold", [](const WorkstationContext& context) {
    const QStringList& args = context.arguments;
    DbConnection db(S("stage-hold"));
    db.open(TestServerParams(args.value(0)));
    const QString what = args.value(1);
    const QString stopAt = what == QLatin1String("provide") ? S("INSERT INTO tab_rezepte_ar") : S("COMMIT");
    bool held = false;
    DbConnection::setStatementSink([&](DbConnection& connection, const QString& sql, const QVariantList&) {
        if (held || &connection != &db || !sql.startsWith(stopAt))
            return;
        held = true;
        context.ready();
        (void)WaitUntil([&] { return QFile::exists(args.value(4)); }, 60000);
    });
    const int standort = args.value(3).toInt();
    bool written = false;
    try {
        if (what == QLatin1String("provide")) {
            TCheckAr checkAr(standort, args.value(2), 8, &db);
            written = checkAr.ProvideForBilling({checkAr.LastBilledUntil().date()}, 1, false, QDate(2024, 6, 13));
        } else if (what == QLatin1String("closing")) {
            BillingRunData data;
            data.billingIk = S("260000022");
            data.runKind = 1;
            data.runTime = QDateTime(QDate(2024, 6, 13), QTime(9, 0));
            data.billingDate = QDate(2024, 6, 13);
            data.cases = {{args.value(2), standort, 0}};
            data.benutzerId = 8;
            BillingRun run(db, data);
            run.CaseIndex = 0;
            NewRunSteps steps;
            steps.prepareCase = [](const BillingRun::TakenCase&, qint64) { return PreparedClosing{}; };
            steps.putInPlace = [] {};
            BillNewRun(run, steps);
            written = true;
        } else {
            TCheckAr checkAr(standort, args.value(2), 8, &db);
            const ShownBilling shown{checkAr.LastBillingDate(), S("TA"), S("R-W1")};
            written =
                (what == QLatin1String("storno") ? checkAr.CancelBilling(shown)
                                                 : checkAr.SetInvoiceNumber(shown, S("R-W2"))) == ShownWrite::Written;
        }
    } catch (const DataError& error) {
        context.report(error.message());
    }
    DbConnection::setStatementSink({});
    return written && held ? 0 : 1;
});

} // namespace

// Prescriptions of the fixture's customer whose visits are signed; the clock stands at 14.06.2024.
class AutoProvision : public PrescriptionTest {
protected:
    void SetUp() override
    {
        PrescriptionTest::SetUp();
        window->user.StandortListe = {S("1")};
        // The fixture's own prescriptions have no fee position or no signed visits after billing.
        exec(S("UPDATE tab_rezepte SET istFertig=1"));
    }

    // A prescription approved from `from` with `signed` signed and `unsigned` unsigned visits on
    // the days before 10.06.2024.
    void candidate(const char* id, const char* from, const char* to, int signedVisits, int unsignedVisits = 0,
                   const char* card = "KV00000002")
    {
        const Rows rows(db());
        rows.prescription(S(id), S("KN00000001"))
            .issued(from)
            .valid(from, to)
            .units(50)
            .card(S(card))
            .ik(1)
            .doctor("MD00000001", "721234500")
            .fee(1, "604503")
            .insert();
        for (int i = 0; i < signedVisits + unsignedVisits; ++i) {
            const QString verlaufId = S("BV") + QString(id).right(4) + QString::number(i).rightJustified(4, u'0');
            const QDateTime when(QDate(2024, 6, 10).addDays(-2 * i), QTime(17, 0));
            rows.visit(verlaufId, S(id), when).leistung(2).insert();
            if (i < signedVisits)
                rows.visitSignature(verlaufId, S("MVSIG1\nend\n")).insert();
        }
    }
    QStringList listed(TAutoBereitstellungAR& frame)
    {
        QStringList ids;
        Dataset& rows = frame.ADOQuery_Bereitstellung();
        for (int row = 0; row < rows.recordCount(); ++row)
            ids << rows.rowValue(row, rows.fieldByName(S("Rezept_ID"))).toString();
        ids.sort();
        return ids;
    }
    QStringList stages()
    {
        const SqlRows rows =
            db().select(S("SELECT CONCAT(Rezept_ID,' ',Stufe,' ',DATE(AR_Datum)) FROM tab_rezepte_ar "
                          "WHERE Stufe LIKE 'bereit%' AND Rezept_ID LIKE 'RR000001%' ORDER BY Rezept_ID"));
        QStringList result;
        for (const QVariantList& row : rows.rows)
            result << row.value(0).toString();
        return result;
    }
};

TEST_F(AutoProvision, CandidatesAreSignedDueAndOfAnAcceptedPayer)
{
    candidate("RR00000101", "2023-12-01", "2025-12-31", 3);
    candidate("RR00000102", "2023-12-01", "2025-12-31", 3, 1); // one unsigned visit
    candidate("RR00000103", "2023-12-15", "2025-12-31", 3);    // approved 182 days ago
    candidate("RR00000104", "2023-12-14", "2025-12-31", 6);    // 183 days ago
    candidate("RR00000105", "2023-12-01", "2025-12-31", 2, 0, "KV00000001");
    Rows(db()).insurer("0000001", "Privat").insert();
    Rows(db()).insuranceCard("KV00000009", "KN00000001").insured("0000001", "123").insert();
    candidate("RR00000106", "2023-12-01", "2025-12-31", 2, 0, "KV00000009"); // a private payer
    // Billed up to 01.06.2024: its later visits are too early for the next billing.
    candidate("RR00000107", "2023-06-01", "2025-12-31", 3);
    Rows(db()).billingStage("RR00000107", "TA", "2024-06-01").on("2024-06-03 09:00:00").insert();

    TAutoBereitstellungAR frame;
    frame.AfterConstruction();
    frame.RefreshList();
    EXPECT_EQ(listed(frame), (QStringList{S("RR00000101"), S("RR00000104"), S("RR00000105")}));
    frame.CheckBox_6_Monatsregel()->click();
    EXPECT_EQ(listed(frame),
              (QStringList{S("RR00000101"), S("RR00000103"), S("RR00000104"), S("RR00000105"), S("RR00000107")}));
    frame.CheckBox_6_Monatsregel()->click();

    frame.Edit_NTN()->setText(S("5"));
    Q_EMIT frame.Edit_NTN()->returnPressed();
    EXPECT_EQ(listed(frame), QStringList{S("RR00000104")});
    frame.Edit_NTN()->clear();
    Q_EMIT frame.Edit_NTN()->returnPressed();
    EXPECT_EQ(listed(frame).size(), 3) << "no minimum";

    // An unticked payer stays hidden after a refresh.
    EXPECT_EQ(frame.ClientDataSet_KostentragerFilter().recordCount(), 2);
    frame.SetPayerShown(S("2000002"), false);
    EXPECT_EQ(frame.PayerFilterText(), S("KK_IK <> '%' AND KK_IK <> '2000002'"));
    EXPECT_EQ(listed(frame), (QStringList{S("RR00000101"), S("RR00000104")}));
    frame.ExtRefresh()->trigger();
    EXPECT_EQ(listed(frame), (QStringList{S("RR00000101"), S("RR00000104")}));
    frame.SetPayerShown(S("2000002"), true);
    EXPECT_EQ(listed(frame).size(), 3);
}

// The prescriptions the visit summary cannot answer for are counted visit by visit: one billed
// before, and those with a visit of today.
TEST_F(AutoProvision, BilledBeforeOrVisitedTodayCountsVisitByVisit)
{
    const Rows rows(db());
    // Unsigned before its last billed day, signed since.
    candidate("RR00000111", "2023-06-01", "2025-12-31", 3);
    rows.visit("BV01119999", "RR00000111", "2023-11-20 17:00:00").leistung(2).insert();
    rows.billingStage("RR00000111", "TA", "2023-12-01").on("2023-12-03 09:00:00").insert();
    // Signed, and today's visit not yet.
    candidate("RR00000112", "2023-12-01", "2025-12-31", 3);
    rows.visit("BV01129999", "RR00000112", "2024-06-14 09:00:00").leistung(2).insert();
    // Today's visit unsigned, and one of last week as well.
    candidate("RR00000113", "2023-12-01", "2025-12-31", 3, 1);
    rows.visit("BV01139999", "RR00000113", "2024-06-14 09:00:00").leistung(2).insert();

    TAutoBereitstellungAR frame;
    frame.AfterConstruction();
    frame.RefreshList();
    Dataset& list = frame.ADOQuery_Bereitstellung();
    QStringList counts;
    for (int row = 0; row < list.recordCount(); ++row) {
        counts << QStringList{list.rowValue(row, list.fieldByName(S("Rezept_ID"))).toString(),
                              list.rowValue(row, list.fieldByName(S("LTND"))).toDate().toString(Qt::ISODate),
                              list.rowValue(row, list.fieldByName(S("ANZNT"))).toString(),
                              list.rowValue(row, list.fieldByName(S("DSCOUNT"))).toString(),
                              list.rowValue(row, list.fieldByName(S("ATN"))).toString()}
                      .join(u' ');
    }
    counts.sort();
    EXPECT_EQ(counts, (QStringList{S("RR00000111 2024-06-10 3 3 4"), S("RR00000112 2024-06-10 3 3 4")}));
}

TEST_F(AutoProvision, StagesFollowTheApprovalAndAPeerProvisionIsNotRepeated)
{
    candidate("RR00000101", "2023-12-01", "2025-12-31", 3);
    candidate("RR00000102", "2023-12-01", "2024-06-13", 3); // ended yesterday, units left
    candidate("RR00000103", "2023-12-01", "2025-12-31", 2);
    TAutoBereitstellungAR frame;
    frame.AfterConstruction();
    frame.RefreshList();
    ASSERT_EQ(listed(frame).size(), 3);

    // Another workstation provides one of them after the list was read.
    const auto runs = RunWorkstationProcesses(S("provide-once"), 1, {databaseName(), S("RR00000103")});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    dialogs->answer(DlgButton::Yes);
    frame.ProvideSelected();
    EXPECT_EQ(stages(), (QStringList{S("RR00000101 bereitTA 2024-06-10"), S("RR00000102 bereitEA 2024-06-10"),
                                     S("RR00000103 bereitTA 2024-06-13")}));
    EXPECT_EQ(dialogs->texts().back(),
              S("2 Verordungen wurden bereitgestellt\r\n1 Verordnung war bereits bereitgestellt"));
    EXPECT_TRUE(listed(frame).isEmpty()) << "provided prescriptions leave the list";
    EXPECT_EQ(AutoProvisionMessage(1, 0), S("1 Verordung wurde bereitgestellt"));
}

// Another desk holds the first prescription of the list for as long as the provision runs: its
// provision gives up after one short wait with the reason, the window's events go on meanwhile, and
// the others are provided.
TEST_F(AutoProvision, APrescriptionAnotherDeskHoldsIsListedAndTheOthersAreProvided)
{
    candidate("RR00000101", "2023-12-01", "2025-12-31", 3);
    candidate("RR00000102", "2023-12-01", "2024-06-13", 3);
    candidate("RR00000103", "2023-12-01", "2025-12-31", 2);
    TAutoBereitstellungAR frame;
    frame.AfterConstruction();
    frame.RefreshList();
    Dataset& list = frame.ADOQuery_Bereitstellung();
    ASSERT_EQ(list.recordCount(), 3);
    const QString held = list.rowValue(0, list.fieldByName(S("Rezept_ID"))).toString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString done = QDir(folder.path()).filePath(S("done"));
    WorkstationProcess other(S("provision-held-row"), {databaseName(), held, done});
    ASSERT_TRUE(other.waitUntilReady());

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    dialogs->answer(DlgButton::Yes);
    QElapsedTimer clock;
    clock.start();
    frame.ToolButton_Bereitstellung()->click();
    const qint64 took = clock.elapsed();
    QFile(done).open(QIODevice::WriteOnly);
    EXPECT_EQ(other.finish().exitCode, 0);

    // Ten times the one short wait for the other desk; the fault was four of the server's 50 s.
    EXPECT_LT(took, 10 * kLockWaitSeconds * 1000) << "one short wait for the other desk, not four of the server's";
    EXPECT_GT(ticks, 0) << "the window's events went on";
    const QStringList provided = stages();
    EXPECT_EQ(provided.size(), 2);
    EXPECT_TRUE(provided.filter(held).isEmpty()) << held.toStdString();
    // The held prescription is named with its customer, in German alone: the server's English
    // "Lock wait timeout exceeded" tells the desk nothing.
    EXPECT_EQ(dialogs->texts().back(),
              S("2 Verordungen wurden bereitgestellt\r\n1 Verordnung wurde nicht bereitgestellt:\r\n") + held +
                  S(" (Müller, Anna): Die Daten werden gerade an einem anderen Arbeitsplatz bearbeitet, und das "
                    "Warten auf sie hat zu lange gedauert. Bitte versuchen Sie es gleich noch einmal."));
    EXPECT_EQ(listed(frame), QStringList{held}) << "what was not provided stays in the list";
}

// The list is read; another desk then bills one listed prescription finally, one partially, and
// cancels the billing of a third: none of them gets a provision as the list showed it, which would
// be dated before that desk's billing, the message names them, and the fourth is provided.
TEST_F(AutoProvision, APrescriptionBilledOrCancelledElsewhereSinceTheListIsNotProvided)
{
    candidate("RR00000101", "2023-12-01", "2025-12-31", 3);
    candidate("RR00000102", "2023-12-01", "2025-12-31", 3);
    candidate("RR00000103", "2023-06-01", "2025-12-31", 3);
    Rows(db()).billingStage("RR00000103", "TA", "2023-12-01").on("2023-12-03 09:00:00").insert();
    candidate("RR00000104", "2023-12-01", "2025-12-31", 3);
    TAutoBereitstellungAR frame;
    frame.AfterConstruction();
    frame.RefreshList();
    ASSERT_EQ(listed(frame), (QStringList{S("RR00000101"), S("RR00000102"), S("RR00000103"), S("RR00000104")}));

    const auto runs = RunWorkstationProcesses(
        S("bill-elsewhere"), 1,
        {databaseName(), S("final RR00000101"), S("partial RR00000102"), S("cancel RR00000103")});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    dialogs->answer(DlgButton::Yes);
    frame.ToolButton_Bereitstellung()->click();

    EXPECT_EQ(stages(), QStringList{S("RR00000104 bereitTA 2024-06-10")});
    const QString text = dialogs->texts().back();
    EXPECT_TRUE(text.startsWith(S("1 Verordung wurde bereitgestellt\r\n3 Verordnungen wurden nicht bereitgestellt:")))
        << text.toStdString();
    // Each named with its customer, as the desk knows it.
    for (const char* id : {"RR00000101", "RR00000102", "RR00000103"})
        EXPECT_TRUE(text.contains(QRegularExpression(
            S(id) +
            S(" \\([^)]+\\): Die Abrechnungsdaten wurden inzwischen an einem anderen Arbeitsplatz geändert\\."))))
            << id << ": " << text.toStdString();
}

// While another desk holds one prescription's stages in the middle of a write, the prescriptions
// beside it in the stages' index and one numbered above it at another location are provided at
// once: the hold keeps its own prescription only, whichever write it is.
TEST_F(AutoProvision, AHoldOnOnePrescriptionKeepsNoOtherFromItsProvision)
{
    const QStringList others = {S("RR00004603"), S("RR00004604"), S("RR00007000")};
    for (const QString& id : others)
        candidate(id.toLatin1().constData(), "2023-12-01", "2025-12-31", 3);
    Rows(db()).prescription(S("RR00006206"), S("KN00000001")).at(2).insert();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* write;
        const char* stufe;
        const char* arBis;
    } holds[] = {
        {"storno", "TA", "2024-05-31"}, {"invoice", "TA", "2024-05-31"}, {"closing", "bereitTA", "2999-12-31"}};
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.write);
        exec(S("DELETE FROM tab_rezepte_ar WHERE Rezept_ID IN ('RR00004603','RR00004604','RR00007000','RR00006206')"));
        for (const QString& id : others)
            RefreshBillingState(db(), 1, id);
        Rows(db())
            .billingStage(S("RR00006206"), S(hold.stufe), hold.arBis)
            .at(2)
            .on("2024-06-03 09:00:00")
            .set({{"RN", S("R-W1")}, {"IK_lfd", 1}})
            .insert();
        TAutoBereitstellungAR frame;
        frame.AfterConstruction();
        frame.RefreshList();
        ASSERT_EQ(listed(frame), others);

        const QString done = QDir(folder.path()).filePath(S(hold.write));
        WorkstationProcess other(S("stage-hold"), {databaseName(), S(hold.write), S("RR00006206"), S("2"), done});
        ASSERT_TRUE(other.waitUntilReady());
        dialogs->answer(DlgButton::Yes);
        frame.ToolButton_Bereitstellung()->click();
        QFile(done).open(QIODevice::WriteOnly);
        const WorkstationRun held = other.finish();
        EXPECT_EQ(held.exitCode, 0) << held.lines.join(u' ').toStdString() << held.errorOutput.toStdString();

        EXPECT_EQ(dialogs->texts().back(), S("3 Verordungen wurden bereitgestellt"));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Stufe='bereitTA' AND Rezept_ID IN "
                          "('RR00004603','RR00004604','RR00007000')")),
                  3);
    }
}

// Another desk provides a listed prescription and stops between its read of the stages and its
// insert: this desk's provision of it waits for that desk and writes no second stage.
TEST_F(AutoProvision, AProvisionAnotherDeskIsAboutToWriteIsNotWrittenTwice)
{
    candidate("RR00000101", "2023-12-01", "2025-12-31", 3);
    TAutoBereitstellungAR frame;
    frame.AfterConstruction();
    frame.RefreshList();
    ASSERT_EQ(listed(frame), QStringList{S("RR00000101")});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString done = QDir(folder.path()).filePath(S("done"));
    WorkstationProcess other(S("stage-hold"), {databaseName(), S("provide"), S("RR00000101"), S("1"), done});
    ASSERT_TRUE(other.waitUntilReady());
    dialogs->answer(DlgButton::Yes);
    frame.ToolButton_Bereitstellung()->click();
    QFile(done).open(QIODevice::WriteOnly);
    EXPECT_EQ(other.finish().exitCode, 0);

    EXPECT_EQ(stages(), QStringList{S("RR00000101 bereitTA 2024-06-13")}) << "the other desk's stage alone";
    const QString text = dialogs->texts().back();
    EXPECT_TRUE(text.startsWith(S("1 Verordnung wurde nicht bereitgestellt:\r\nRR00000101 (Müller, Anna): Die Daten "
                                  "werden gerade an einem anderen Arbeitsplatz bearbeitet")))
        << text.toStdString();
}

TEST_F(AutoProvision, TwoWorkstationsProvidingAtOnceWriteOneStageEach)
{
    QStringList ids;
    for (int i = 1; i <= 20; ++i)
        ids << RecordId("RR", 200 + i);
    for (const QString& id : ids)
        Rows(db()).prescription(id, S("KN00000001")).insert();
    const auto runs = RunWorkstationProcesses(S("provide-once"), 4, QStringList{databaseName()} + ids);
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    EXPECT_EQ(ReportedLines(runs).filter(S(" provided")).size(), 20);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Stufe='bereitTA'")), 20);
    EXPECT_EQ(count(S("SELECT COUNT(DISTINCT Rezept_ID) FROM tab_rezepte_ar WHERE Stufe='bereitTA'")), 20);
}

// Desks providing different prescriptions at the same instant meet at the stages' gap and
// auto-increment locks; a desk whose insert the server gave up on tries again, so every
// prescription ends provided once, by the desk that was given it.
TEST_F(AutoProvision, DesksProvidingDifferentPrescriptionsAtOnceLoseNone)
{
    int next = 1000;
    for (const int desks : {2, 8}) {
        QStringList ids;
        QStringList expected;
        for (int i = 0; i < 800; ++i) {
            ids << RecordId("RR", next++);
            Rows(db()).prescription(ids.back(), S("KN00000001")).insert();
            expected << ids.back() + S(" provided");
        }
        const auto runs = RunWorkstationProcesses(S("provide-share"), desks,
                                                  QStringList{databaseName(), QString::number(desks)} + ids);
        ASSERT_TRUE(AllWorkstationsSucceeded(runs)) << desks << " desks";
        QStringList reported = ReportedLines(runs);
        reported.sort();
        EXPECT_EQ(reported, expected) << desks << " desks: each reports its own as provided";
        const QString range = S(" WHERE Rezept_ID BETWEEN '%1' AND '%2'").arg(ids.front(), ids.back());
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_ar") + range + S(" AND Stufe='bereitTA'")), ids.size())
            << desks << " desks";
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte") + range + S(" AND Bereitgestellt=1")), ids.size())
            << desks << " desks: the billing state written with the stage";
    }
}
