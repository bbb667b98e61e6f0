#include "customers/reports/customer_reports.h"

#include <QtGlobal>

// The resources of a static library are registered by hand, outside any namespace.
static void InitCustomerReportResources()
{
    Q_INIT_RESOURCE(customer_reports);
}

void InitCustomerReports()
{
    InitCustomerReportResources();
}
