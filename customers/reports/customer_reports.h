#pragma once

// Registers the resources of the customer screens' built-in reports (":/customers/reports/"),
// before AddBuiltInReportResource reads one.
void InitCustomerReports();
