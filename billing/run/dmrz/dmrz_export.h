#pragma once

#include "billing/run/billing_run.h" // kBillingRunLockedText

class BillingRun;

// The two DMRZ channels of a billing run. Both write the file under a temporary name and put it
// in place only when it is complete; a failure or an abort leaves no file and, for a new run,
// closes no case. The failure text (with the key of the case) goes to the run's hints, and the
// exception is raised again.

// A new run: under the run's server lock of the IK it numbers the cases, prepares the whole file,
// then closes every case in one short transaction and puts the file in place.
void ExportDmrzCsv(BillingRun& run);
// The file of a past run again (the run's time is its AR_Datum): reads the billed stages with the
// receipt numbers stored then and writes nothing into the database.
void ReExportDmrzCsv(BillingRun& run);
