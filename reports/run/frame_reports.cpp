/*
 * Keeps a frame's reports and named datasets and answers the functions that report scripts call. A
 * script's statement passes acceptedReportSql first and then openAcceptedReportQuery, which fills
 * a Dataset inside a read-only transaction, bounded in time and in data. SelectData fills the
 * frame's statistic query, which CanPrint has to create beforehand; GetReportData fills a dataset
 * the script names and attaches it to the report with the given handle. While m_runReads is set,
 * these statements share one limit and a refusal ends the run.
 */
#include "reports/run/frame_reports.h"

#include <QEventLoop>
#include <QLocale>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/read_limit.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/domain/iban.h"
#include "data/domain/receipt_number.h"
#include "reports/run/report_host.h"
#include "reports/run/report_rules.h"
#include "reports/run/report_run_reads.h"
#include "reports/run/report_windows.h"
#include "reports/run/reports_sql.h"
#include "reports/run/zorv_dev_report.h"
#include "reports/script/report_sql_guard.h"
#include "reports/script/report_sql_money.h"

namespace {

const QString StatisticQueryName = QStringLiteral("ADOQuery_Statistik");
const QString CustomerCardClass = QStringLiteral("TFRAME_Kundenstammdaten_ZorvDevCtrl");
// The server's code for a statement stopped by max_statement_time.
constexpr int StatementTimeoutCode = 1969;

// Refused statements show the one message; one that reads data of the money right's list for a
// user without the right names what it reads. Without a host the caller answers for the user.
bool acceptedReportSql(const QString& sql, DbConnection& connection, const ReportHost* host)
{
    const ReportSqlCheck check = CheckReportSql(sql, ReportSqlTables(connection));
    if (!check.accepted) {
        ShowError(ForbiddenReportSqlMessage());
        return false;
    }
    // The host reads the user's rights: asked once, for what the statement reads first.
    const QString money = MoneyReadBy(sql);
    if (host && !money.isEmpty() && !host->ReportMayReadMoney()) {
        ShowError(MoneyReportTableMessage(money));
        return false;
    }
    return true;
}

// Expects a statement that acceptedReportSql let through. Every exception after the transaction
// has begun leads to a rollback, so that the next report statement does not find a transaction
// still open and refuse to run.
bool openAcceptedReportQuery(Dataset& query, const QString& sql, DbConnection& connection, ReadLimit& limit)
{
    // START TRANSACTION would silently commit a transaction of the caller.
    if (connection.scalar(SqlInTransaction()).toInt() != 0)
        throw DataError(QStringLiteral("Report_Error: Berichtsabfragen laufen nicht innerhalb einer Transaktion."));
    query.close();
    query.setConnection(&connection);
    query.setReadOnly(true);
    query.setCommandText(TimeLimitedReportSql(sql));
    auto rollback = [&connection] {
        try {
            connection.execute(SqlRollback());
        } catch (const DbError&) {
            // The connection is gone; the server ends the transaction itself.
        }
    };
    // Stands outside the try block: if the start fails, there is nothing to roll back.
    connection.execute(SqlStartReadOnlyTransaction());
    try {
        {
            // The inner block ends the limit before COMMIT goes over the same connection, so only
            // the opening of the query is counted.
            const ScopedReadLimit bounded(connection, limit);
            query.open();
        }
        connection.execute(SqlCommit());
    } catch (const DbError& e) {
        // The transaction is ended before the error is translated. Only the timeout gets a message
        // of its own; other server errors go on unchanged.
        rollback();
        if (e.nativeCode() == StatementTimeoutCode)
            throw DataError(QStringLiteral("Report_Error: Die Abfrage des Reports lief länger als %1 Sekunden und "
                                           "wurde abgebrochen.")
                                .arg(QLocale(QLocale::German).toString(ReportStatementSecondsInForce())));
        throw;
    } catch (...) {
        rollback();
        throw;
    }
    return query.active();
}

} // namespace

bool OpenReportQuery(Dataset& query, const QString& sql, DbConnection& connection, ReadLimit* limit)
{
    // Serves a caller without a limit, for this one statement. The && below keeps a refused
    // statement away from the query, whose earlier rows then stay as they were.
    ReadLimit own = ReportReadLimit();
    return acceptedReportSql(sql, connection, nullptr) &&
           openAcceptedReportQuery(query, sql, connection, limit ? *limit : own);
}

FrameReports::FrameReports(ReportHost& host) : m_host(host) {}

FrameReports::~FrameReports() = default;

DbConnection& FrameReports::connection() const
{
    return m_connection ? *m_connection : DbConnection::mainOrThrow();
}

// The entries are QPointers: a report deleted by its owner leaves a null entry behind, so whoever
// walks through Reports() must test each one, as FindReport does.
void FrameReports::AddReport(ZorvDevReport* report)
{
    m_reports.emplace_back(report);
}

ZorvDevReport* FrameReports::FindReport(qint64 handle) const
{
    for (const auto& report : m_reports)
        if (report && report->Handle() == handle)
            return report;
    return nullptr;
}

void FrameReports::AddReportDataSet(const QString& name, Dataset* dataset)
{
    // Names compare without regard to case: adding "STATISTIK" after "Statistik" swaps the
    // dataset, but keeps the entry's place and its first spelling.
    for (ReportDataSet& entry : m_dataSets) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = dataset;
            return;
        }
    }
    m_dataSets.emplace_back(name, dataset);
}

bool FrameReports::endRunAfterRefusal() const
{
    // A run ends at its first refused statement: the script would go on to the next refusal (a
    // report with page totals runs twice) and show a report without the rows it was refused.
    if (m_runReads)
        throw AbortOperation();
    return false;
}

// The frame's object becomes the Qt parent, so the dataset lives as long as that object and a
// later call finds it by name instead of making a second. A like-named dataset deeper in the
// object tree is not taken.
Dataset* FrameReports::frameQuery(const QString& name)
{
    QObject* owner = m_host.ReportOwner();
    auto* query = owner->findChild<Dataset*>(name, Qt::FindDirectChildrenOnly);
    if (!query) {
        query = new Dataset(owner);
        query->setObjectName(name);
        query->setConnection(&connection());
        query->setReadOnly(true);
    }
    return query;
}

// Empties the list first, so a frame has to add datasets of its own after this call.
bool FrameReports::CanPrint()
{
    ClearReportDataSets();
    AddReportDataSet(QStringLiteral("Statistik"), frameQuery(StatisticQueryName));
    return true;
}

Dataset* FrameReports::StatisticQuery() const
{
    return m_host.ReportOwner()->findChild<Dataset*>(StatisticQueryName, Qt::FindDirectChildrenOnly);
}

// Each entry saved here has its controls disabled once, and RestoreReportBookmarks enables them
// once per entry. The two must alternate: a second save would clear the list and lose the entries
// still waiting for their enableControls. An empty dataset is saved with an invalid bookmark,
// because it has no row to return to.
void FrameReports::SaveReportBookmarks()
{
    m_bookmarks.clear();
    for (const ReportDataSet& entry : m_dataSets) {
        Dataset* dataset = entry.second;
        if (!dataset || !dataset->active())
            continue;
        m_bookmarks.push_back({dataset, dataset->isEmpty() ? Bookmark() : dataset->bookmark()});
        dataset->disableControls();
    }
}

void FrameReports::RestoreReportBookmarks()
{
    for (const SavedPosition& saved : m_bookmarks) {
        if (!saved.dataset)
            continue;
        // The row may have gone or the dataset may have been closed meanwhile; then only the
        // position is given up. The controls are enabled in either case, after the move.
        if (saved.bookmark.isValid() && saved.dataset->active() && saved.dataset->bookmarkValid(saved.bookmark))
            saved.dataset->gotoBookmark(saved.bookmark);
        saved.dataset->enableControls();
    }
    m_bookmarks.clear();
}

void FrameReports::ShowPrintDialog()
{
    RunFrameReportList(m_host, *this);
}

// The script's name for a function is cut out of its declaration, and CallStandardScriptFunction
// compares that name in upper case, so a new function needs an entry in both. Call this once per
// report: AddFunction appends without looking for duplicates.
void FrameReports::RegisterStandardScriptFunctions(ZorvDevReport& report, const QString& frameClassName)
{
    const QString category = QStringLiteral("ZorvDevelop");
    report.AddFunction(QStringLiteral("function SelectData(SQLString: String): Boolean"), category);
    report.AddFunction(QStringLiteral("function GetReportData(Report:Cardinal;DSName:String;SQLCmd:String):Boolean"),
                       category);
    report.AddFunction(QStringLiteral("function GetStandort_ID:Integer"), category);
    report.AddFunction(QStringLiteral("function sqlfString(AValue: String): String"), category);
    report.AddFunction(QStringLiteral("function GetSignaturBitmap(ABVID: String;AStandort_ID:Integer)"), category);
    report.AddFunction(QStringLiteral("function MakeIBAN(BLZ:String;KNTONR:String)"), category);
    if (frameClassName == CustomerCardClass)
        report.AddFunction(QStringLiteral("function MakeBelegnummerOnPrint(AIK: String; ARezept_ID:String; "
                                          "AStandort_ID:Integer): String"),
                           category);
}

void FrameReports::CallStandardScriptFunction(const QString& name, const QVariantList& params, QVariant& answer)
{
    // value() answers an invalid QVariant for a missing argument, which becomes empty text here
    // and 0 in the number conversions, so a call with too few arguments does not read past the
    // list.
    auto text = [&params](int i) { return params.value(i).toString(); };
    if (name == QLatin1String("SELECTDATA")) {
        answer = RunReportSelect(text(0));
    } else if (name == QLatin1String("GETREPORTDATA")) {
        answer = RunGetReportData(params.value(0).toLongLong(), text(1), text(2));
    } else if (name == QLatin1String("GETSTANDORT_ID")) {
        answer = m_host.ReportStandortId();
    } else if (name == QLatin1String("SQLFSTRING")) {
        answer = sqlfString(text(0), true);
    } else if (name == QLatin1String("GETSIGNATURBITMAP")) {
        answer = SignatureDataUrl(connection(), text(0), params.value(1).toInt());
    } else if (name == QLatin1String("MAKEIBAN")) {
        answer = MakeIban(text(0), text(1));
    } else if (name == QLatin1String("MAKEBELEGNUMMERONPRINT") && m_host.ReportFrameClassName() == CustomerCardClass) {
        answer = BuildBelegnummer(text(0), text(1), params.value(2).toInt());
    }
}

bool FrameReports::RunReportSelect(const QString& sql)
{
    if (!acceptedReportSql(sql, connection(), &m_host))
        return endRunAfterRefusal();
    Dataset* query = StatisticQuery();
    if (!query)
        return false;
    ReadLimit own = ReportReadLimit();
    // Must come before close(): reopens() judges by active() whether the dataset was open before
    // the run. After a close, a query the frame had open would look like one the run may close at
    // its end.
    if (m_runReads)
        m_runReads->reopens(query);
    query->close();
    // Pending events are handled here, but user input waits, so no click can start another action
    // in the middle of the script.
    ProcessMessages(QEventLoop::ExcludeUserInputEvents);
    // Both arms of the conditional are lvalues, so the run's own limit is passed by reference and
    // successive statements use it up together; a copy would give each the full amount.
    const bool open = openAcceptedReportQuery(*query, sql, connection(), m_runReads ? m_runReads->limit() : own);
    ProcessMessages(QEventLoop::ExcludeUserInputEvents);
    return open;
}

bool FrameReports::RunGetReportData(qint64 reportHandle, const QString& name, const QString& sql)
{
    if (!acceptedReportSql(sql, connection(), &m_host))
        return endRunAfterRefusal();
    ZorvDevReport* report = FindReport(reportHandle);
    if (!report)
        return false;
    // A dataset of the frame's own by that name serves; else the run makes one that goes with it.
    const QString objectName = QStringLiteral("Query_") + name;
    // For the name "Posten" this looks for "Query_Posten", while the report knows the dataset as
    // "Posten". Inside a run a new dataset belongs to the run and not to the frame, so a later run
    // does not find it here.
    Dataset* query = m_host.ReportOwner()->findChild<Dataset*>(objectName, Qt::FindDirectChildrenOnly);
    if (query && m_runReads)
        m_runReads->reopens(query);
    else if (!query)
        query = m_runReads ? &m_runReads->dataset(objectName) : frameQuery(objectName);
    ReadLimit own = ReportReadLimit();
    const bool open = openAcceptedReportQuery(*query, sql, connection(), m_runReads ? m_runReads->limit() : own);
    // A second call with the same name refills the same dataset, which the report already has. On
    // the first call it is added after opening, and AddDataSet hands it to the script that is
    // running.
    if (!report->HasDataSet(name)) {
        report->AddDataSet(name, query);
        ProcessMessages(QEventLoop::ExcludeUserInputEvents);
    }
    return open;
}
