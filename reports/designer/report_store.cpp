#include "reports/designer/report_store.h"

#include <QDateTime>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/session/helper_class.h"
#include "reports/engine/report_definition.h"
#include "reports/run/reports_sql.h"

namespace {
const QString ReportTable = QStringLiteral("systab_reports");
// Rounds of a save whose new report met one of the same name stored meanwhile.
constexpr int kSaveAttempts = 3;

// The name, frame class and location were taken between the look-up and the insert.
struct NameTakenMeanwhile {};
} // namespace

std::optional<QString> ReportStore::Save(const StoredReport& report)
{
    // What is stored must run: the definition passes the reader every run reads it with.
    QString why;
    if (!ParseReportDefinition(report.definition, &why))
        throw DataError(QStringLiteral("Der Report \"%1\" kann nicht gespeichert werden.\n%2").arg(report.name, why));
    // A first save that another workstation's first save of the name overtook looks again: it
    // now finds that report and asks whether to overwrite it, as any save of a known name does.
    for (int attempt = 1; attempt <= kSaveAttempts; ++attempt) {
        try {
            return saveOnce(report);
        } catch (const NameTakenMeanwhile&) {
        }
    }
    throw DataError(QStringLiteral("Der Report \"%1\" wird gerade an einem anderen Arbeitsplatz gespeichert. Bitte "
                                   "versuchen Sie es erneut.")
                        .arg(report.name));
}

std::optional<QString> ReportStore::saveOnce(const StoredReport& report)
{
    const int user = m_helper.currentUser();
    const SqlRows found = m_db.select(SqlStoredReport(report.name, report.frameClass, report.standortId));
    if (found.rows.size() > 1) {
        ShowError(QStringLiteral("Fehler beim Abruf der Reportdaten aus der Datenbank!"));
        return std::nullopt;
    }
    const bool overwrite = found.rows.size() == 1;
    if (overwrite && !AskYesNo(QStringLiteral("Soll der bestehende Report überschrieben werden?")))
        return std::nullopt;
    // A new id is reserved as a lock at once; an existing report is locked for the user.
    const QString id = overwrite ? found.value(0, QStringLiteral("Report_ID")).toString()
                                 : m_helper.NextRecordId(ReportTable, QStringLiteral("RP"), 0, user);
    const ScopeGuard release([&] { (void)m_helper.UnlockRecord(ReportTable, id, false, user); });
    if (overwrite && !m_helper.LockRecord(ReportTable, id, true, user))
        return std::nullopt;

    const QVariantList values = {
        report.name, report.description, report.frameClass, m_helper.ServerNow(), report.standortId, user, id};
    Transaction transaction(m_db);
    if (overwrite)
        m_db.execute(SqlUpdateStoredReport(), values);
    else
        insertReport(values);
    const SqlRows data = m_db.select(SqlStoredReportData(id, report.standortId));
    if (data.rows.size() > 1) {
        // The report row written above goes back with the transaction.
        ShowError(QStringLiteral("Fehler beim Abruf der binären Reportdaten aus der Datenbank!"));
        return std::nullopt;
    }
    if (data.rows.size() == 1)
        m_db.execute(SqlUpdateStoredReportData(), {report.definition, report.standortId, id, report.standortId});
    else
        m_db.execute(SqlInsertStoredReportData(), {id, report.standortId, report.definition});
    transaction.commit();
    return id;
}

void ReportStore::insertReport(const QVariantList& values)
{
    try {
        m_db.execute(SqlInsertStoredReport(), values);
    } catch (const DbError& e) {
        if (e.nativeCode() == kServerDuplicateKey)
            throw NameTakenMeanwhile();
        throw;
    }
}
