/*
 * Holds what one report run reads: a shared limit, datasets made for the run, and frame datasets
 * to close afterwards.
 */
#include "reports/run/report_run_reads.h"

#include <QString>

#include <algorithm>
#include <memory>

#include "data/dataset/dataset.h"

ReadLimit ReportReadLimit()
{
    // The cast comes first so that the product is computed in 64 bits; in int, 2048 MB would
    // already overflow.
    return {qint64(ReportReadLimitMB) * 1024 * 1024,
            QStringLiteral("Report_Error: Die Abfragen des Reports liefern mehr Daten, als ein Report laden darf "
                           "(%1 MB). Bitte schränken Sie die Abfragen im Skript des Reports ein (Bedingungen, "
                           "weniger Spalten).")
                .arg(ReportReadLimitMB)};
}

ReportRunReads::ReportRunReads() : m_limit(ReportReadLimit()) {}

ReportRunReads::~ReportRunReads()
{
    for (const QPointer<Dataset>& dataset : m_reopened)
        if (dataset)
            dataset->close();
}

Dataset& ReportRunReads::dataset(const QString& objectName)
{
    for (const auto& dataset : m_datasets)
        if (dataset->objectName() == objectName)
            return *dataset;
    auto made = std::make_unique<Dataset>();
    made->setObjectName(objectName);
    made->setReadOnly(true);
    m_datasets.push_back(std::move(made));
    return *m_datasets.back();
}

// The list check matters when a statement failed and left the dataset closed: the next call would
// otherwise enter it twice.
void ReportRunReads::reopens(Dataset* dataset)
{
    if (dataset->active() || std::any_of(m_reopened.begin(), m_reopened.end(),
                                         [dataset](const QPointer<Dataset>& d) { return d == dataset; }))
        return;
    m_reopened.emplace_back(dataset);
}
