#pragma once

#include <QString>
#include <QtGlobal>

// One case of a billing run: a prescription with its provided stage at its location.
struct BillingCase {
    QString rezeptId;
    int standort = 0;
    int ar = 0; // earlier billings
};
// The case as messages name it: the id, the location with at least three digits and the number
// of earlier billings. Message text only: the run keeps id and location apart, so locations above
// 999 work.
QString BillingCaseKey(const BillingCase& billingCase);

// What a run's output carried of a case's visits, so that its closing stores just that: their number
// and sum, and the mark of the case's visits (SqlStageVisitsMark) read before them. A closing takes
// place only while the visits still give that mark; without one it counts the visits itself.
struct OutputVisits {
    QString mark; // empty: none read
    int count = 0;
    qint64 cents = 0;
};
