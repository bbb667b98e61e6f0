/*
 * Joins id, padded location and count: RR00000001, 7, 2 gives RR000000010072.
 */
#include "billing/cases/billing_case.h"

QString BillingCaseKey(const BillingCase& billingCase)
{
    return billingCase.rezeptId + QStringLiteral("%1").arg(billingCase.standort, 3, 10, QLatin1Char('0')) +
           QString::number(billingCase.ar);
}
