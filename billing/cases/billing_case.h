#pragma once

#include <QString>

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
