#pragma once

#include <QDate>
#include <QString>

struct SqlRows;

// The customer's consent to electronic signatures for one prescription: at most one row of
// tab_rezepte_dsig per prescription and location, with the period it was given for.

// Rezept_ID, Standort_ID, gueltigAb, gueltigBis of the prescription's consent rows.
SqlRows ReadPrescriptionConsent(const QString& rezeptId, int standort);
// Takes the consent back.
void DeletePrescriptionConsent(const QString& rezeptId, int standort);
// Writes the consent's row; an invalid date is left out of the row.
void ReplacePrescriptionConsent(const QString& rezeptId, int standort, const QDate& gueltigAb, const QDate& gueltigBis);
