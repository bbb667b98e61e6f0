#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "data/dataset/dataset.h"

class TFRAME_DEFAULT;

// A dataset a frame offers to its reports, under the name the report definitions use
// ("Statistik" and the names the frames give). A child of the frame, named like that.
class ZorvDevReportDataSet : public QObject {
    Q_OBJECT
public:
    ZorvDevReportDataSet(const QString& name, Dataset* dataset, QObject* frame);
    Dataset* DataSet() const { return m_dataset; }

private:
    QPointer<Dataset> m_dataset;
};

// A report dataset's position while the report list is open; no bookmark when it was empty.
struct ZorvDevReportDataSetBM {
    QPointer<Dataset> dataset;
    Bookmark bookmark;
};

// The report list of a frame: the reports library provides it. Until one is installed no frame
// can print, and the main window keeps its print command disabled.
class FrameReportDialog {
public:
    virtual ~FrameReportDialog() = default;
    // Loads the frame's database reports and fills the list.
    virtual void LoadReports() = 0;
    // Modal; the reports run from here and walk the frame's report datasets.
    virtual void exec() = 0;
};
using FrameReportDialogFactory = std::function<std::unique_ptr<FrameReportDialog>(TFRAME_DEFAULT& frame)>;

void SetFrameReportDialogFactory(FrameReportDialogFactory factory);
bool FrameReportsAvailable();
std::unique_ptr<FrameReportDialog> CreateFrameReportDialog(TFRAME_DEFAULT& frame);
