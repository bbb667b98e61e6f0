#pragma once

class TFRAME_DEFAULT;

// The runs list's own reports: the list of runs, and the invoice of the shown run per invoice
// number (what the invoice-printing channel prints), on the frame's datasets.
void AddRunsListReports(TFRAME_DEFAULT& frame);
