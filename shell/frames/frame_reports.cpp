/*
 * Holds one factory for the whole process that makes a frame's report list; while it is unset,
 * availability is false and creation yields nullptr.
 */
#include "shell/frames/frame_reports.h"

namespace {
FrameReportDialogFactory& reportDialogFactory()
{
    // Built on first use, so installing a factory does not depend on static initialisation order.
    static FrameReportDialogFactory factory;
    return factory;
}
} // namespace

ZorvDevReportDataSet::ZorvDevReportDataSet(const QString& name, Dataset* dataset, QObject* frame)
    : QObject(frame), m_dataset(dataset)
{
    setObjectName(name);
}

void SetFrameReportDialogFactory(FrameReportDialogFactory factory)
{
    reportDialogFactory() = std::move(factory);
}

bool FrameReportsAvailable()
{
    return static_cast<bool>(reportDialogFactory());
}

std::unique_ptr<FrameReportDialog> CreateFrameReportDialog(TFRAME_DEFAULT& frame)
{
    const FrameReportDialogFactory& factory = reportDialogFactory();
    return factory ? factory(frame) : nullptr;
}
