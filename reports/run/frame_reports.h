#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>
#include <vector>

#include "data/dataset/dataset.h"

class DbConnection;
class ReadLimit;
class ReportHost;
class ReportRunReads;
class ZorvDevReport;

// The report half of a frame: its report objects, the datasets it offers its reports, their
// saved positions while the report list is open, the statistic query and the report-script
// functions every frame offers. The frame base holds one and forwards its report hooks here.
class FrameReports {
public:
    using ReportDataSet = std::pair<QString, QPointer<Dataset>>;

    explicit FrameReports(ReportHost& host);
    ~FrameReports();
    FrameReports(const FrameReports&) = delete;
    FrameReports& operator=(const FrameReports&) = delete;

    // The frame's report objects (owned by the frame as components), in list order.
    const std::vector<QPointer<ZorvDevReport>>& Reports() const { return m_reports; }
    void AddReport(ZorvDevReport* report);
    ZorvDevReport* FindReport(qint64 handle) const;

    const std::vector<ReportDataSet>& ReportDataSets() const { return m_dataSets; }
    // Registers a dataset under the name report definitions use; the same name replaces the entry.
    void AddReportDataSet(const QString& name, Dataset* dataset);
    void ClearReportDataSets() { m_dataSets.clear(); }

    // The base print preparation: the list is rebuilt with the statistic query as "Statistik".
    bool CanPrint();
    // "ADOQuery_Statistik" of the frame; null before the first print preparation.
    Dataset* StatisticQuery() const;

    // While the report list is open the datasets keep their rows (and their grids stay still).
    void SaveReportBookmarks();
    void RestoreReportBookmarks();
    // The report list dialog of the frame (Ctrl+P).
    void ShowPrintDialog();

    // The functions every frame registers, in their order ("MakeBelegnummerOnPrint" only for
    // the customer card).
    static void RegisterStandardScriptFunctions(ZorvDevReport& report, const QString& frameClassName);
    // Answers the standard functions by upper-case name; others leave the answer untouched.
    void CallStandardScriptFunction(const QString& name, const QVariantList& params, QVariant& answer);

    // SelectData: the statement replaces the statistic query's rows. A refused statement answers
    // false, and inside a report run ends the run (AbortOperation) after its one message.
    bool RunReportSelect(const QString& sql);
    // GetReportData: the statement's rows become the running report's dataset `name`.
    bool RunGetReportData(qint64 reportHandle, const QString& name, const QString& sql);
    // The reads of the report run under way (its report sets them while it runs): the statements
    // above count against its limit, and what they fill goes with the run. Without a run each
    // statement has a limit of its own.
    void setRunReads(ReportRunReads* reads) { m_runReads = reads; }

    // The connection the queries use (the main one unless set).
    void setConnection(DbConnection* connection) { m_connection = connection; }

private:
    DbConnection& connection() const;
    Dataset* frameQuery(const QString& name);
    bool endRunAfterRefusal() const;

    struct SavedPosition {
        QPointer<Dataset> dataset;
        Bookmark bookmark;
    };

    ReportHost& m_host;
    DbConnection* m_connection = nullptr;
    ReportRunReads* m_runReads = nullptr;
    std::vector<QPointer<ZorvDevReport>> m_reports;
    std::vector<ReportDataSet> m_dataSets;
    std::vector<SavedPosition> m_bookmarks;
};

// Opens a read-only query with a statement from a report script: refused statements show
// "Unerlaubte SQL-Abfrage an Movanta-Datenbank!" and answer false; accepted ones run inside a
// read-only transaction, under the server's time limit and reading at most what `limit` leaves
// (a ReportReadLimit of its own without one). Throws DbError when the server rejects the
// statement, DataError when the time limit stops it, ReadLimitExceeded when its rows pass the limit.
// Whether the user may read bank and invoice tables is the caller's to answer; a frame's reports
// ask their host (ReportHost::ReportMayReadMoney).
[[nodiscard]] bool OpenReportQuery(Dataset& query, const QString& sql, DbConnection& connection,
                                   ReadLimit* limit = nullptr);
