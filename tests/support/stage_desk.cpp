/*
 * Plays a scripted list of writes from a process of its own and hands back how that process ended.
 * RunStageDesk starts it with the database name followed by the steps. The role registered as
 * "stage-desk" opens its own connection, signals ready and gives the steps in order to
 * RunStageStep, stopping at the first one that is refused or throws a DataError.
 */
#include "support/stage_desk.h"

#include <QDateTime>

#include <optional>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/domain/check_ar.h"
#include "data/domain/visit_writers.h"
#include "support/test_database.h"

namespace {

constexpr int kStageDeskUser = 8;

// The billed stage of the run as stored now, as a list of this desk would show it.
ShownBilling StoredBilling(DbConnection& db, const QString& rezeptId, const QDateTime& run)
{
    const SqlRows rows = db.select(QStringLiteral("SELECT Stufe,IFNULL(RN,'') RN FROM tab_rezepte_ar WHERE Rezept_ID=? "
                                                  "AND Standort_ID=1 AND AR_Datum=? AND Stufe IN('TA','EA') LIMIT 1"),
                                   {rezeptId, run});
    return {run, rows.value(0, QStringLiteral("Stufe")).toString(), rows.value(0, QStringLiteral("RN")).toString()};
}

bool RunStageStep(DbConnection& db, const QString& step)
{
    // Missing words read as empty strings through value(), so a step that is too short does not
    // index past the list.
    const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
    if (words.value(0) == QLatin1String("sql")) {
        // The statement is cut from the untouched step, because joining the split words again
        // would lose repeated spaces: "sql DELETE FROM t" gives "DELETE FROM t".
        db.execute(step.mid(4));
        return true;
    }
    if (words.value(0) == QLatin1String("visit"))
        return DbInsertVisit(db, words.value(1), 1, 2, QDateTime::fromString(words.value(2), Qt::ISODate), {}, {});
    const bool takeBack = words.value(0) == QLatin1String("take");
    // "take back" is two words, so its Rezept_ID is word 2; for the other steps it is word 1.
    TCheckAr checkAr(1, words.value(takeBack ? 2 : 1), kStageDeskUser, &db);
    if (words.value(0) == QLatin1String("provide"))
        return checkAr.ProvideForBilling({checkAr.LastBilledUntil().date()}, words.value(2).toInt(),
                                         words.value(3) == QLatin1String("EA"),
                                         QDate::fromString(words.value(4), Qt::ISODate));
    if (takeBack) {
        // Without a provided stage the optional is empty, and the step counts as refused without
        // calling DeleteProvision.
        const std::optional<ShownProvision> provided = checkAr.ProvidedStage();
        return provided && checkAr.DeleteProvision(*provided) == ShownWrite::Written;
    }
    if (words.value(0) == QLatin1String("cancel"))
        return checkAr.CancelBilling(StoredBilling(db, checkAr.RezeptID(), checkAr.LastBillingDate())) ==
               ShownWrite::Written;
    if (words.value(0) == QLatin1String("invoice"))
        return checkAr.SetInvoiceNumber(
                   StoredBilling(db, checkAr.RezeptID(), QDateTime::fromString(words.value(2), Qt::ISODate)),
                   words.value(3)) == ShownWrite::Written;
    return false;
}

// Arguments: the database, then the steps.
const bool g_stageDesk = RegisterWorkstationRole("stage-desk", [](const WorkstationContext& context) {
    DbConnection db(QStringLiteral("mvt_stage_desk"));
    db.open(TestServerParams(context.arguments.value(0)));
    context.ready();
    // If the second of three steps is refused, the reports are one "done: " and one "refused: ",
    // the exit code is 1 and the third step does not run. A DataError gives 2 instead.
    for (const QString& step : context.arguments.mid(1)) {
        try {
            if (!RunStageStep(db, step)) {
                context.report(QStringLiteral("refused: ") + step);
                return 1;
            }
        } catch (const DataError& error) {
            context.report(step + QStringLiteral(": ") + error.message());
            return 2;
        }
        context.report(QStringLiteral("done: ") + step);
    }
    return 0;
});

} // namespace

WorkstationRun RunStageDesk(const QString& database, const QStringList& steps)
{
    // Named here, so that the role's registration is linked wherever the desk is used.
    (void)g_stageDesk;
    WorkstationProcess desk(QStringLiteral("stage-desk"), QStringList{database} + steps);
    (void)desk.waitUntilReady();
    return desk.finish();
}
