#pragma once

#include <QString>

// The statements of the check of kept values (kept_state.h). Each answers only the rows whose kept
// values differ from the derived ones: the record (RKV_ID), its location, then per column the kept
// and the derived value side by side.

// The visit summary of the prescriptions: UnsigniertBis, SigniertBis, BesuchtBis, BesuchteEinheiten.
QString SqlVisitSummaryDifferences();

// The billing state of the prescriptions: AbgerechnetBis, Bereitgestellt.
QString SqlBillingStateDifferences();

// The visits' month counts, with the month after the location: BisTag01 to BisTag31 (a record's
// month without a kept row counts as zeros).
QString SqlVisitMonthDifferences();

// The prescription's columns of the month rows, with the month after the location: Kunden_ID,
// RehaKatNr, RehaPosNr.
QString SqlVisitMonthPrescriptionDifferences();

// The signatures whose visit is gone (left by older versions, which stored a signature for a visit
// another desk deleted meanwhile): Verlauf_ID, Standort_ID.
QString SqlSignaturesWithoutVisit();

// The signatures taken before their visit's check-in: older versions left a signature of a
// deleted visit, which the next visit given that number then showed as its own. Verlauf_ID,
// Standort_ID.
QString SqlSignaturesBeforeTheirVisit();

// Sets every kept value from its rows again, in the order given (inside one transaction).
QStringList SqlRepairKeptState();
