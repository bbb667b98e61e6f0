#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <span>

#include "billing/cases/billing_case.h"
#include "data/domain/check_ar.h"

struct BillingCase;

// The statements of a billing run that number and close its cases.

// IK_ID of the first IK entry with the number.
QString SqlIkIdOfBillingIk(const QString& billingIk);
// The greatest run receipt number (8 digits) of the year among the stages of the IKs of the
// IK_ID (NULL counts as 0).
QString SqlHighestReceiptNumber(int ikId, int year);
// The greatest AR_Bis of the prescription's billed stages.
QString SqlLastBilledUntilOf(const QString& rezeptId, int standort);
// Closes the provided stage of a case in one statement; the assignments run left to right, so EP
// and ATN count the visits up to the AR_Bis set before them. providedAt: the stage's AR_Datum as
// read when the run prepared the case. With the mark of `visits`, EP and ATN are what the output
// carried, and the stage is closed only while its visits still give that mark.
QString SqlCloseBillingCase(const QString& rezeptId, int standort, const QDateTime& runTime, const QString& bn,
                            const QString& rn, const QDate& prevEnd, const QDateTime& providedAt,
                            const OutputVisits& visits = {});

// The cases as a condition on the columns of the prescription id and location: per location its
// ids, so that the key of location and id serves.
QString SqlCasesAre(const QString& rezeptColumn, const QString& standortColumn, std::span<const BillingCase> cases);
// The provided stages of the cases, locked for the transaction with their prescriptions' rows:
// Rezept_ID, Standort_ID, AR_Datum and the last billed day (NULL for none).
QString SqlProvidedStagesToClose(std::span<const BillingCase> cases);
// The provided stages of the cases as they stand: Rezept_ID, Standort_ID, AR_Datum.
QString SqlProvidedStamps(std::span<const BillingCase> cases);
// One case of SqlCloseBillingCases, with its provided stage's AR_Datum as read and locked.
struct StageToClose {
    QString rezeptId;
    int standort = 0;
    QDateTime providedAt;
    QDate prevEnd; // the last billed day; invalid for none
    QString bn;
    QString rn;          // empty: kept
    OutputVisits visits; // as SqlCloseBillingCase takes them
};
// Closes the provided stages of several cases in one statement as SqlCloseBillingCase closes
// one; no assignment reads a column another one sets, since a multi-table UPDATE keeps no order.
QString SqlCloseBillingCases(std::span<const StageToClose> stages, const QDateTime& runTime);

// The billed stages of the cases for their totals: Rezept_ID and Standort_ID, then the columns of
// kTotalsStageColumns, in AR_Datum order.
QString SqlBilledStagesOfCases(std::span<const BillingCase> cases);
// The totals of one prescription for SqlPrescriptionTotals.
struct CaseTotals {
    QString rezeptId;
    int standort = 0;
    PrescriptionTotals totals;
};
// Copies the totals into the prescription rows of several cases in one statement, as
// TCheckAr::UpdatePrescriptionTotals copies those of one.
QString SqlPrescriptionTotals(std::span<const CaseTotals> cases);
