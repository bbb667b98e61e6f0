// Two workstations and one IK: a run keeps the IK's billing to itself, and nobody else waits on it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/run/billing_run.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing_run_fixture.h"
#include "data/core/db_connection.h"
#include "support/qstring_print.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {
// Desk 0 bills RR00000001 and, while it would show its abort question, waits; desk 1 (at the
// other location) then tries the same IK and saves a prescription in between. Arguments: the
// database, a folder for the files, the two readiness files and, for desk 1 to bill another IK
// instead, that IK and its case.
const bool g_deskRun = RegisterWorkstationRole("billing-run-desks", [](const WorkstationContext& context) {
    DbConnection db(S("mvt_billing_desk"));
    db.open(TestServerParams(context.arguments.value(0)));
    const QString asking = context.arguments.value(2);
    const QString answered = context.arguments.value(3);
    const bool otherIk = context.index == 1 && !context.arguments.value(4).isEmpty();
    BillingRunData data;
    data.billingIk = otherIk ? context.arguments.value(4) : S("260000011");
    data.runKind = 1;
    data.runTime = QDateTime(QDate(2024, 6, 14), QTime(9, 30, 15 + context.index));
    data.billingDate = QDate(2024, 6, 13);
    data.cases = {{otherIk ? context.arguments.value(5) : S("RR00000001"), 1, 0}};
    data.exportFolder = context.arguments.value(1);
    BillingRun run(db, data);
    QString hints;
    run.addHint = [&hints](const QString& text) { hints += text; };
    run.stepProgress = [&] {
        QFile(asking).open(QIODevice::WriteOnly);
        if (!WaitUntil([&] { return QFile::exists(answered); }, 60000))
            throw DataError(S("no answer"));
    };
    context.ready();
    if (context.index == 1) {
        if (!WaitUntil([&] { return QFile::exists(asking); }, 60000))
            return 2;
        // The editor elsewhere: a short lock wait would fail were the run holding a transaction.
        db.execute(S("SET SESSION innodb_lock_wait_timeout=2"));
        db.execute(S("UPDATE tab_rezepte SET Anzahl=40 WHERE Rezept_ID='RR00000001'"));
        context.report(S("saved"));
    }
    run.CaseIndex = 0;
    try {
        ExportDmrzCsv(run);
        context.report(S("billed"));
    } catch (const DataError&) {
        context.report(hints.split(S("\r\n"), Qt::SkipEmptyParts).join(u'|'));
    }
    if (context.index == 1)
        QFile(answered).open(QIODevice::WriteOnly);
    return 0;
});
} // namespace

class BillingRunDesks : public BillingRunDb {};

TEST_F(BillingRunDesks, TheSecondDeskIsRefusedAndItsEditorSaveGoesThrough)
{
    Rows(db()).visits({{"BV00000001", "RR00000001", "2024-03-05 10:00:00"}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString asking = QDir(folder.path()).filePath(S("asking"));
    const QString answered = QDir(folder.path()).filePath(S("answered"));
    const auto runs =
        RunWorkstationProcesses(S("billing-run-desks"), 2, {databaseName(), folder.path(), asking, answered});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    EXPECT_EQ(runs[0].lines, QStringList{S("billed")});
    EXPECT_EQ(
        runs[1].lines,
        (QStringList{S("saved"),
                     S("Fehler bei der Bearbeitung:|Für das gewählte IK kann zur Zeit nicht abgerechnet werden.")}));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Stufe='TA' AND BN='05000001'")).toInt(), 1);
    EXPECT_EQ(db().scalar(S("SELECT Anzahl FROM tab_rezepte WHERE Rezept_ID='RR00000001'")).toInt(), 40);
}

// Two IKs of one IK_ID share one series of receipt numbers: while one bills, the other is told
// that another run of the IK is going on.
TEST_F(BillingRunDesks, AnotherIkOfTheSameIkIdIsToldThatARunIsGoingOn)
{
    Rows(db()).ik(2, 1, "260000022").at(1).set({{"IK_ID", 5}, {"AnzeigeRE", "Reha-Sport Bonn"}}).insert();
    person("KN00000002", "KV00000002", "Bernd", "Albers");
    prescription("RR00000002", "KN00000002", "KV00000002").ik(2).insert();
    Rows(db())
        .billingStage(S("RR00000002"), S("bereitTA"), "2999-12-31")
        .on("2024-05-31 16:00:00")
        .set("IK_lfd", 2)
        .insert();
    Rows(db()).visits(
        {{"BV00000001", "RR00000001", "2024-03-05 10:00:00"}, {"BV00000002", "RR00000002", "2024-03-06 10:00:00"}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString asking = QDir(folder.path()).filePath(S("asking"));
    const QString answered = QDir(folder.path()).filePath(S("answered"));
    const auto runs = RunWorkstationProcesses(
        S("billing-run-desks"), 2, {databaseName(), folder.path(), asking, answered, S("260000022"), S("RR00000002")});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    EXPECT_EQ(runs[0].lines, QStringList{S("billed")});
    EXPECT_EQ(runs[1].lines,
              (QStringList{S("saved"), S("Fehler bei der Bearbeitung:|Zur Zeit läuft eine andere Abrechnung dieses IK "
                                         "(IK-ID 5). Bitte versuchen Sie es später noch einmal.")}));
    EXPECT_EQ(db().scalar(S("SELECT Stufe FROM tab_rezepte_ar WHERE Rezept_ID='RR00000002'")).toString(),
              S("bereitTA"));
}
