#include "customers/reports/customer_reports.h"

#include "shell/frames/builtin_reports.h"

// The resources of a static library are registered by hand, outside any namespace.
static void InitCustomerReports()
{
    Q_INIT_RESOURCE(customer_reports);
}

ZorvDevReport* AddCustomerReport(TFRAME_DEFAULT& frame, const QString& fileName)
{
    InitCustomerReports();
    return AddBuiltInReportResource(frame, QStringLiteral(":/customers/reports/") + fileName);
}
