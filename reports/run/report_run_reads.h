#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

#include "data/core/read_limit.h"

class Dataset;

// What the statements of one report run (SelectData, GetReportData) may read all together, in MB
// as rows take it in the program.
constexpr int ReportReadLimitMB = 64;

// A limit of ReportReadLimitMB with its German message.
ReadLimit ReportReadLimit();

// The reads of one report run: the limit its statements share, and the datasets it filled, which
// go when the run ends. The preview and the printout keep the prepared pages, not the rows.
class ReportRunReads {
public:
    ReportRunReads();
    ~ReportRunReads();
    ReportRunReads(const ReportRunReads&) = delete;
    ReportRunReads& operator=(const ReportRunReads&) = delete;

    ReadLimit& limit() { return m_limit; }
    // The run's own dataset `objectName` (GetReportData's "Query_<name>"), made at the first call.
    Dataset& dataset(const QString& objectName);
    // A dataset of the frame the run opens anew (SelectData's statistic query): closed at the end
    // unless it was open when the run began. Call before it is opened.
    void reopens(Dataset* dataset);

private:
    ReadLimit m_limit;
    std::vector<std::unique_ptr<Dataset>> m_datasets;
    std::vector<QPointer<Dataset>> m_reopened; // closed before the run
};
